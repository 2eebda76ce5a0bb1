// Load on the weekly top-100 query of a running ranking backend, on loopback only, in
// bounded rounds (a count of requests and a time limit each):
//   node load.js URL APP_ID WEEK
// Prints one JSON line per round: closed-loop rounds at 1, 16 and 64 concurrent clients
// (p50, p99, rate), then open-loop rounds at rising fixed rates until p99 passes 50 ms;
// the last rate that held is reported as "maxRateAtP99Under50ms". The round "attack"
// (QUOLIX_LOAD_ROUNDS=attack) measures the game's query alone and then while 20 clients
// send a $regex query over and over, and how many sign-ups one client address gets
// through in 10 s (16 at once, from 127.0.0.2). The attackers send from 127.0.0.3, an address
// the server's rate limit applies to, as an outside client's would; QUOLIX_ATTACK_ADDRESS=127.0.0.1
// sends from the address the limit exempts, to measure the query filter alone.
'use strict';

const http = require('http');

const [url, appId, week] = process.argv.slice(2);
const target = new URL(url);
if (!['127.0.0.1', 'localhost', '[::1]'].includes(target.hostname)) {
  console.error('load.js sends traffic to loopback only');
  process.exit(2);
}
const path = `${target.pathname}/classes/WeeklyHighScore?where=${encodeURIComponent(
  JSON.stringify({ Week: Number(week) }))}&limit=100&order=-Score`;

const regexPath = `${target.pathname}/classes/WeeklyHighScore?where=${encodeURIComponent(
  JSON.stringify({ Name: { $regex: '(.*){40}x' } }))}`;

function request(agent, what = path) {
  return new Promise((resolve, reject) => {
    const req = http.get({ host: target.hostname, port: target.port, path: what, agent,
      headers: { 'X-Parse-Application-Id': appId } }, (res) => {
      let n = 0;
      res.on('data', (chunk) => { n += chunk.length; });
      res.on('end', () => (res.statusCode === 200 ? resolve(n) : reject(new Error(`HTTP ${res.statusCode}`))));
    });
    req.on('error', reject);
  });
}

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

function summary(name, latencies, seconds, errors, extra = {}) {
  const sorted = latencies.slice().sort((a, b) => a - b);
  return { round: name, requests: latencies.length, errors,
    p50ms: +percentile(sorted, 50).toFixed(2), p99ms: +percentile(sorted, 99).toFixed(2),
    ratePerSecond: +(latencies.length / seconds).toFixed(1), ...extra };
}

async function closedLoop(clients, total, limitSeconds) {
  const agent = new http.Agent({ keepAlive: true, maxSockets: clients });
  const latencies = [];
  let errors = 0, started = 0;
  const t0 = process.hrtime.bigint();
  const deadline = Date.now() + limitSeconds * 1000;
  async function worker() {
    while (started < total && Date.now() < deadline) {
      started++;
      const s = process.hrtime.bigint();
      try { await request(agent); latencies.push(Number(process.hrtime.bigint() - s) / 1e6); }
      catch { errors++; }
    }
  }
  await Promise.all(Array.from({ length: clients }, worker));
  agent.destroy();
  return summary(`${clients} clients`, latencies, Number(process.hrtime.bigint() - t0) / 1e9, errors,
    { clients });
}

// Requests at a fixed rate whatever the answers do; a latency counts from the moment the
// request was due, so queueing in front of a saturated server is measured too.
async function openLoop(rate, seconds) {
  const agent = new http.Agent({ keepAlive: true, maxSockets: 256 });
  const latencies = [];
  let errors = 0, sent = 0;
  const total = Math.round(rate * seconds);
  const t0 = process.hrtime.bigint();
  const pending = [];
  await new Promise((resolve) => {
    const tick = setInterval(() => {
      const elapsed = Number(process.hrtime.bigint() - t0) / 1e9;
      const due = Math.min(total, Math.floor(elapsed * rate));
      while (sent < due) {
        const dueAt = t0 + BigInt(Math.round((sent / rate) * 1e9));
        sent++;
        pending.push(request(agent).then(
          () => latencies.push(Number(process.hrtime.bigint() - dueAt) / 1e6),
          () => { errors++; }));
      }
      if (sent >= total) { clearInterval(tick); resolve(); }
    }, 1);
  });
  await Promise.all(pending);
  agent.destroy();
  return summary(`${rate}/s open loop`, latencies, Number(process.hrtime.bigint() - t0) / 1e9,
    errors, { targetRate: rate });
}

// The game's query from one client while `attackers` clients send the $regex query; the
// attackers run in a thread of their own, so that their answers do not hold up the
// measured client's.
async function underAttack(attackers, total) {
  const { Worker } = require('worker_threads');
  const worker = new Worker(`
    const http = require('http');
    const { workerData, parentPort } = require('worker_threads');
    const agent = new http.Agent({ keepAlive: true, maxSockets: workerData.attackers,
      localAddress: workerData.from });
    let stop = false, attacks = 0, refused = 0;
    parentPort.on('message', () => { stop = true; });
    const one = () => new Promise((resolve) => {
      const req = http.get({ host: workerData.host, port: workerData.port, path: workerData.path, agent,
        headers: { 'X-Parse-Application-Id': workerData.appId } }, (res) => {
        res.resume();
        res.on('end', () => { attacks++; if (res.statusCode >= 400) refused++; resolve(); });
      });
      req.on('error', () => { attacks++; resolve(); });
    });
    Promise.all(Array.from({ length: workerData.attackers }, async () => { while (!stop) await one(); }))
      .then(() => { agent.destroy(); parentPort.postMessage({ attacks, refused }); });
  `, { eval: true, workerData: { attackers, host: target.hostname, port: target.port, path: regexPath, appId,
    from: process.env.QUOLIX_ATTACK_ADDRESS || '127.0.0.3' } });
  await new Promise((resolve) => setTimeout(resolve, 1000)); // the attack under way
  const r = await closedLoop(1, total, 60);
  const counts = await new Promise((resolve) => {
    worker.once('message', resolve);
    worker.postMessage('stop');
  });
  await worker.terminate();
  return { ...r, round: `1 client with ${attackers} attacking from ${process.env.QUOLIX_ATTACK_ADDRESS || '127.0.0.3'}`,
    attacks: counts.attacks, refusedAttacks: counts.refused };
}

async function signUpFlood(parallel, seconds) {
  const agent = new http.Agent({ keepAlive: true, maxSockets: parallel, localAddress: '127.0.0.2' });
  const deadline = Date.now() + seconds * 1000;
  const counts = {};
  const one = () => new Promise((resolve) => {
    const body = JSON.stringify({ authData: { anonymous: { id: require('crypto').randomUUID() } } });
    const req = http.request({ host: target.hostname, port: target.port, path: `${target.pathname}/users`, method: 'POST', agent,
      headers: { 'X-Parse-Application-Id': appId, 'Content-Type': 'application/json' } }, (res) => {
      res.resume();
      res.on('end', () => { counts[res.statusCode] = (counts[res.statusCode] || 0) + 1; resolve(); });
    });
    req.on('error', () => { counts.error = (counts.error || 0) + 1; resolve(); });
    req.end(body);
  });
  const t0 = Date.now();
  await Promise.all(Array.from({ length: parallel }, async () => { while (Date.now() < deadline) await one(); }));
  agent.destroy();
  const elapsed = (Date.now() - t0) / 1000;
  return { round: `sign-up flood from one address, ${parallel} at once`, seconds: +elapsed.toFixed(1), answers: counts,
    acceptedPerSecond: +(((counts[201] || 0) + (counts[200] || 0)) / elapsed).toFixed(2) };
}

async function main() {
  const only = process.env.QUOLIX_LOAD_ROUNDS || 'closed,open';
  await closedLoop(8, 200, 10); // warm-up: connections, the schema cache, PostgreSQL's buffers
  if (only.includes('closed')) {
    for (const clients of [1, 16, 64]) {
      console.log(JSON.stringify(await closedLoop(clients, clients === 1 ? 2000 : 8000, 30)));
    }
  }
  if (only.includes('attack')) {
    const idle = await closedLoop(1, 1000, 60);
    console.log(JSON.stringify({ ...idle, round: '1 client, idle' }));
    const attacked = await underAttack(20, 1000);
    console.log(JSON.stringify(attacked));
    console.log(JSON.stringify({ p99UnderAttackOverIdle: +(attacked.p99ms / idle.p99ms).toFixed(2) }));
    console.log(JSON.stringify(await signUpFlood(16, 10)));
  }
  if (only.includes('open')) {
    let best = null;
    for (const rate of [100, 200, 400, 600, 800, 1000, 1200, 1400, 1600, 1800, 2000, 2400, 2800, 3200]) {
      const r = await openLoop(rate, 5);
      console.log(JSON.stringify(r));
      if (r.errors > 0 || r.p99ms > 50 || r.ratePerSecond < rate * 0.95) break;
      best = rate;
    }
    console.log(JSON.stringify({ maxRateAtP99Under50ms: best }));
  }
}

main().catch((err) => { console.error(err.message); process.exit(1); });
