// The replay runner against small verifier programs written by the test (and the fake
// verifier of the backend's tests): node --test cloud/replay.test.js
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { Verifier, ReplayFailure, readVerdict, verdictProblem } = require('./replay');

const FAKE = path.join(__dirname, '..', '..', 'tests', 'backend', 'fake-verifier');
const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quolix-replay-test-'));
test.after(() => fs.rmSync(dir, { recursive: true, force: true }));

// A verifier program: a shell script with the given body.
function program(name, body) {
  const file = path.join(dir, name);
  fs.writeFileSync(file, `#!/bin/sh\n${body}\n`, { mode: 0o755 });
  return file;
}

function fakeRecord(fields, extra = '') {
  const body = ['quolix-fake-record', ...Object.entries(fields).map(([k, v]) => `${k}=${v}`)].join('\n') + '\n';
  const check = require('crypto').createHash('sha256').update(body).digest('hex');
  return Buffer.from(`${body}check=${check}\n${extra}`);
}

const fields = { seed: '99', ticket: 'T1', mode: 'normal', week: 470, rulesVersion: 1, score: 1234 };

async function failure(promise) {
  try {
    await promise;
  } catch (err) {
    assert.ok(err instanceof ReplayFailure, `not a ReplayFailure: ${err}`);
    return err;
  }
  assert.fail('the replay was not refused');
}

test('a record that holds gives the verifier\'s verdict', async () => {
  const verdict = await new Verifier(FAKE).verify(fakeRecord(fields));
  assert.deepStrictEqual(
    { score: verdict.score, mode: verdict.mode, week: verdict.week, seed: verdict.seed, ticket: verdict.ticket },
    { score: 1234, mode: 'normal', week: 470, seed: '99', ticket: 'T1' },
  );
});

test('each way a replay goes wrong is refused with its kind and reason', async () => {
  const cases = [
    ['a damaged record', new Verifier(FAKE), fakeRecord(fields).toString().replace('1234', '9999'), 'refused', /damaged/],
    ['an empty record', new Verifier(FAKE), '', 'refused', /empty/],
    ['a record over 64 KB', new Verifier(FAKE), Buffer.alloc(64 * 1024 + 1, 'a'), 'refused', /larger/],
    ['a replay past its CPU time', new Verifier(FAKE, { cpuSeconds: 1 }), fakeRecord(fields, 'spin=1\n'), 'refused', /out of time/],
    ['a replay past its wall time', new Verifier(FAKE, { wallSeconds: 1 }), fakeRecord(fields, 'sleep=30\n'), 'refused', /out of time/],
    ['a verifier that writes without end', new Verifier(FAKE), fakeRecord(fields, 'flood=1\n'), 'refused', /too much/],
    ['a verifier that crashes', new Verifier(program('crash', 'kill -SEGV $$')), 'x', 'broken', /no verdict/],
    ['a verifier that writes no JSON', new Verifier(program('text', 'echo hello')), 'x', 'broken', /no verdict/],
    ['ok with a failing exit', new Verifier(program('liar', `echo '${JSON.stringify({ ok: true, ...fields, digest: 'd', frames: 1 })}'; exit 3`)), 'x', 'broken', /exited 3/],
    ['a verifier that cannot run', new Verifier(path.join(dir, 'missing')), 'x', 'broken', /no verdict|cannot run/],
  ];
  for (const [name, verifier, record, kind, reason] of cases) {
    const started = Date.now();
    const err = await failure(verifier.verify(Buffer.from(record)));
    assert.strictEqual(err.kind, kind, `${name}: ${err.message}`);
    assert.match(err.message, reason, name);
    assert.ok(Date.now() - started < 8000, `${name} took ${Date.now() - started} ms`);
  }
});

test('the record reaches the verifier in a private file that is gone afterwards', async () => {
  const seen = path.join(dir, 'seen');
  const spy = program('spy', `stat -c '%a %s' "$2" > '${seen}'; echo "$2" >> '${seen}'; echo '{"ok":false,"reason":"spy"}'; exit 1`);
  await failure(new Verifier(spy).verify(Buffer.from('seven b')));
  const [modeAndSize, file] = fs.readFileSync(seen, 'utf8').trim().split('\n');
  assert.strictEqual(modeAndSize, '600 7');
  assert.strictEqual(fs.existsSync(file), false, 'the record file is left behind');
  assert.strictEqual(fs.existsSync(path.dirname(file)), false, 'the record folder is left behind');
});

test('a shell never reads the verifier\'s arguments', async () => {
  // A program path with shell syntax in it runs as that file, or not at all.
  const marker = path.join(dir, 'pwned');
  const err = await failure(new Verifier(`${path.join(dir, 'none')}; touch ${marker}`).verify(Buffer.from('x')));
  assert.strictEqual(err.kind, 'broken');
  assert.strictEqual(fs.existsSync(marker), false);
});

test('replays beyond the concurrency wait in the queue, and beyond the queue are refused as busy', async () => {
  const slow = program('slow', `sleep 0.5; echo '${JSON.stringify({ ok: true, ...fields, digest: 'd', frames: 1 })}'`);
  const verifier = new Verifier(slow, { concurrency: 2, queueLength: 2 });
  const started = Date.now();
  const results = await Promise.allSettled(Array.from({ length: 6 }, () => verifier.verify(Buffer.from('r'))));
  const done = results.filter((r) => r.status === 'fulfilled').length;
  const busy = results.filter((r) => r.status === 'rejected' && r.reason.kind === 'busy').length;
  assert.deepStrictEqual({ done, busy }, { done: 4, busy: 2 });
  const seconds = (Date.now() - started) / 1000;
  assert.ok(seconds >= 0.9, `4 replays of 0.5 s two at a time took ${seconds} s`);
  assert.strictEqual(verifier.running, 0);
});

test('a verdict must name every field the server checks', () => {
  const whole = { ok: true, ...fields, digest: 'd', frames: 600 };
  assert.strictEqual(readVerdict(JSON.stringify(whole), 0, null).score, 1234);
  for (const key of ['score', 'mode', 'week', 'rulesVersion', 'seed', 'ticket', 'digest', 'frames']) {
    const partial = { ...whole };
    delete partial[key];
    assert.ok(readVerdict(JSON.stringify(partial), 0, null) instanceof ReplayFailure, key);
  }
  assert.ok(readVerdict(JSON.stringify({ ...whole, score: '1234' }), 0, null) instanceof ReplayFailure);
});

test('a verdict counts only for the score, mode, rules and week it was saved with', () => {
  const verdict = { ok: true, ...fields };
  const claim = { mode: 'normal', score: 1234, week: 470, rulesVersions: [1], currentWeek: 470, weekSlack: 1 };
  const cases = [
    [{}, {}, null],
    [{ score: 1235 }, {}, /scores 1235, not 1234/],
    [{}, { mode: 'timeLimit' }, /normal game, not timeLimit/],
    [{ rulesVersion: 0 }, {}, /rules version 0/],
    [{ week: 469 }, {}, /week 469, not 470/],
    [{ week: 465 }, { week: 465 }, /not played this week/],
    [{ week: 471 }, { week: 471 }, null],
  ];
  for (const [change, claimChange, problem] of cases) {
    const found = verdictProblem({ ...verdict, ...change }, { ...claim, ...claimChange });
    if (problem === null) assert.strictEqual(found, null, JSON.stringify(change));
    else assert.match(found || '', problem, JSON.stringify(change));
  }
});
