// Re-plays a game's record with the game's own verifier (`quolix --verify FILE`) outside
// Node's event loop, and checks what the replay found against what a save claims.
//
// Each record runs in a child process of its own, never through a shell: the record is
// written to a private temporary file (a folder only this user reads, the file mode
// 600), the verifier runs under prlimit with a CPU-time cap, no core files and a cap on
// its memory, and is killed when it passes its wall time or writes more than a line.
// At most `concurrency` replays run at once; up to `queueLength` more wait their turn,
// and the rest are refused at once as "busy" so that a flood of saves cannot pile up.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const MAX_RECORD_BYTES = 64 * 1024;
const MAX_OUTPUT_BYTES = 4096;
const RESULT_TEXT_FIELDS = ['mode', 'seed', 'ticket', 'digest'];
const RESULT_NUMBER_FIELDS = ['score', 'week', 'rulesVersion', 'frames'];

const DEFAULTS = {
  cpuSeconds: 2, // CPU time of one replay
  wallSeconds: 10, // wall time of one replay, waiting for the CPU included
  memoryBytes: 1024 * 1024 * 1024, // address space of one replay
  concurrency: Math.max(1, Math.floor(os.cpus().length / 2)),
  queueLength: 64,
};

// Why a replay gave no result, for the refusal the client gets.
class ReplayFailure extends Error {
  constructor(kind, message) {
    super(message);
    this.kind = kind; // 'busy', 'refused' (the record), 'broken' (the verifier)
  }
}

// The verifier's one output line as a result, or a ReplayFailure.
function readVerdict(stdout, exitCode, signal) {
  if (signal === 'SIGXCPU' || signal === 'SIGKILL') {
    return new ReplayFailure('refused', 'the replay ran out of time');
  }
  const line = stdout.split('\n')[0];
  let verdict;
  try {
    verdict = JSON.parse(line);
  } catch {
    return new ReplayFailure('broken', `the verifier wrote no verdict (exit ${exitCode === null ? signal : exitCode})`);
  }
  if (!verdict || typeof verdict !== 'object' || typeof verdict.ok !== 'boolean') {
    return new ReplayFailure('broken', 'the verifier wrote no verdict');
  }
  if (!verdict.ok) {
    const reason = typeof verdict.reason === 'string' ? verdict.reason.slice(0, 200) : 'no reason given';
    return new ReplayFailure(exitCode === 1 ? 'refused' : 'broken', `the replay failed: ${reason}`);
  }
  if (exitCode !== 0) return new ReplayFailure('broken', `the verifier said ok but exited ${exitCode}`);
  for (const key of RESULT_TEXT_FIELDS) {
    if (typeof verdict[key] !== 'string') return new ReplayFailure('broken', `the verdict has no ${key}`);
  }
  for (const key of RESULT_NUMBER_FIELDS) {
    if (!Number.isInteger(verdict[key])) return new ReplayFailure('broken', `the verdict has no ${key}`);
  }
  return verdict;
}

class Verifier {
  // `program` is the game binary; `options` may change the DEFAULTS.
  constructor(program, options = {}) {
    this.program = program;
    this.options = { ...DEFAULTS, ...options };
    this.running = 0;
    this.waiting = [];
  }

  // Resolves to the verdict of a record (a Buffer), or rejects with a ReplayFailure.
  async verify(record) {
    if (!Buffer.isBuffer(record) || record.length === 0) throw new ReplayFailure('refused', 'the record is empty');
    if (record.length > MAX_RECORD_BYTES) {
      throw new ReplayFailure('refused', `the record is larger than ${MAX_RECORD_BYTES} bytes`);
    }
    await this.turn_();
    try {
      return await this.run_(record);
    } finally {
      this.running--;
      const next = this.waiting.shift();
      if (next) next();
    }
  }

  // Waits for a free place, or refuses when the queue is full.
  turn_() {
    if (this.running < this.options.concurrency) {
      this.running++;
      return Promise.resolve();
    }
    if (this.waiting.length >= this.options.queueLength) {
      return Promise.reject(new ReplayFailure('busy', 'too many scores are being checked; try again later'));
    }
    return new Promise((resolve) => {
      this.waiting.push(() => {
        this.running++;
        resolve();
      });
    });
  }

  async run_(record) {
    const dir = await fs.promises.mkdtemp(path.join(os.tmpdir(), 'quolix-replay-'));
    try {
      const file = path.join(dir, 'record');
      await fs.promises.writeFile(file, record, { mode: 0o600, flag: 'wx' });
      return await this.spawn_(file, dir);
    } finally {
      await fs.promises.rm(dir, { recursive: true, force: true });
    }
  }

  spawn_(file, dir) {
    const { cpuSeconds, wallSeconds, memoryBytes } = this.options;
    const args = [`--cpu=${cpuSeconds}:${cpuSeconds + 1}`, '--core=0', `--as=${memoryBytes}`, '--',
      this.program, '--verify', file];
    return new Promise((resolve, reject) => {
      const child = spawn('prlimit', args, {
        cwd: dir,
        env: { PATH: '/usr/bin:/bin', HOME: dir, LANG: 'C.UTF-8' },
        stdio: ['ignore', 'pipe', 'ignore'],
        shell: false,
        // A process group of its own, so that a kill takes whatever the verifier started.
        detached: true,
      });
      const kill = () => {
        try {
          process.kill(-child.pid, 'SIGKILL');
        } catch {
          // already gone
        }
      };
      let stdout = '';
      let tooLong = false;
      const timer = setTimeout(kill, wallSeconds * 1000);
      child.stdout.setEncoding('utf8');
      child.stdout.on('data', (chunk) => {
        stdout += chunk;
        if (stdout.length > MAX_OUTPUT_BYTES) {
          tooLong = true;
          kill();
        }
      });
      child.on('error', (err) => {
        clearTimeout(timer);
        reject(new ReplayFailure('broken', `the verifier cannot run: ${err.code || err.message}`));
      });
      child.on('close', (code, signal) => {
        clearTimeout(timer);
        if (tooLong) {
          reject(new ReplayFailure('refused', 'the verifier wrote too much'));
          return;
        }
        const verdict = readVerdict(stdout, code, signal);
        if (verdict instanceof ReplayFailure) reject(verdict);
        else resolve(verdict);
      });
    });
  }
}

// The first way a verdict differs from the save it came with, as a message, or null.
// `claim` holds the save's Score and Week, the mode its class stands for, the rules
// versions this server ranks and the server's current week.
function verdictProblem(verdict, claim) {
  if (verdict.mode !== claim.mode) return `the record is a ${verdict.mode} game, not ${claim.mode}`;
  if (!claim.rulesVersions.includes(verdict.rulesVersion)) {
    return `the record's rules version ${verdict.rulesVersion} is not ranked`;
  }
  if (verdict.score !== claim.score) return `the replay scores ${verdict.score}, not ${claim.score}`;
  if (verdict.week !== claim.week) return `the record was played in week ${verdict.week}, not ${claim.week}`;
  if (Math.abs(verdict.week - claim.currentWeek) > claim.weekSlack) return 'the record was not played this week';
  return null;
}

module.exports = { Verifier, ReplayFailure, readVerdict, verdictProblem, MAX_RECORD_BYTES, DEFAULTS };
