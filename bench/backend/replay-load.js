// Accepted scores per second of a running backend that re-plays each score, on loopback
// only, in one bounded round (a time limit and a count of games):
//   node replay-load.js URL APP_ID WEEK CLIENTS SECONDS
// Each client is an installation: it logs in, then over and over takes a seed ticket,
// makes the record of a game with that ticket (the fake verifier's record format) and
// saves its score with it. Prints one JSON line.
'use strict';

const crypto = require('crypto');
const http = require('http');

const [url, appId, week, clientsArg, secondsArg] = process.argv.slice(2);
const target = new URL(url);
if (!['127.0.0.1', 'localhost', '[::1]'].includes(target.hostname)) {
  console.error('replay-load.js sends traffic to loopback only');
  process.exit(2);
}
const clients = Number(clientsArg || 16);
const seconds = Number(secondsArg || 10);
const agent = new http.Agent({ keepAlive: true, maxSockets: clients * 2 });

function call(method, path, body, token) {
  return new Promise((resolve, reject) => {
    const text = body === undefined ? undefined : JSON.stringify(body);
    const headers = { 'X-Parse-Application-Id': appId, 'Content-Type': 'application/json' };
    if (token) headers['X-Parse-Session-Token'] = token;
    const req = http.request({ host: target.hostname, port: target.port, path: `${target.pathname}${path}`,
      method, agent, headers, timeout: 30000 }, (res) => {
      let data = '';
      res.on('data', (c) => { data += c; });
      res.on('end', () => resolve({ status: res.statusCode, body: JSON.parse(data || '{}') }));
    });
    req.on('error', reject);
    if (text) req.write(text);
    req.end();
  });
}

function record(seed, ticket, score) {
  const body = `quolix-fake-record\nseed=${seed}\nticket=${ticket}\nmode=normal\nweek=${week}\nrulesVersion=1\nscore=${score}\n`;
  const check = crypto.createHash('sha256').update(body).digest('hex');
  return Buffer.from(`${body}check=${check}\n`).toString('base64');
}

async function main() {
  const deadline = Date.now() + seconds * 1000;
  let accepted = 0, refused = 0;
  const latencies = [];
  const reasons = {};
  async function client(i) {
    const login = await call('POST', '/users', { authData: { anonymous: { id: crypto.randomUUID() } } });
    const token = login.body.sessionToken;
    let objectId = null;
    for (let n = 1; Date.now() < deadline && n < 100000; n++) {
      const t = await call('POST', '/functions/newGameTicket', {}, token);
      if (t.status !== 200) { refused++; reasons[t.body.error] = (reasons[t.body.error] || 0) + 1; continue; }
      const score = i * 100000 + n;
      const started = process.hrtime.bigint();
      const save = await call(objectId ? 'PUT' : 'POST', `/classes/WeeklyHighScore${objectId ? `/${objectId}` : ''}`,
        { Name: `bench ${i}`, Score: score, Week: Number(week), Record: record(t.body.result.seed, t.body.result.ticket, score) },
        token);
      if (save.status === 200 || save.status === 201) {
        accepted++;
        latencies.push(Number(process.hrtime.bigint() - started) / 1e6);
        objectId = objectId || save.body.objectId;
      } else {
        refused++;
        reasons[save.body.error] = (reasons[save.body.error] || 0) + 1;
      }
    }
  }
  const t0 = Date.now();
  await Promise.all(Array.from({ length: clients }, (_, i) => client(i)));
  const elapsed = (Date.now() - t0) / 1000;
  latencies.sort((a, b) => a - b);
  const pct = (p) => +(latencies[Math.min(latencies.length - 1, Math.floor((p / 100) * latencies.length))] || 0).toFixed(1);
  console.log(JSON.stringify({ clients, seconds: +elapsed.toFixed(1), accepted, refused,
    acceptedPerSecond: +(accepted / elapsed).toFixed(1), saveP50ms: pct(50), saveP99ms: pct(99), reasons }));
  agent.destroy();
}

main().catch((err) => { console.error(err.message); process.exit(1); });
