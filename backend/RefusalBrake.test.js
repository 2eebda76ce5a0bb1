// The brake on refused clients: node --test RefusalBrake.test.js
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const { EventEmitter } = require('events');
const { RefusalBrake } = require('./RefusalBrake');

// Timers that run only when the test moves their clock on (Node's own mock timers differ
// between the Node versions the backend runs on).
function manualTimers() {
  const timers = new Map();
  let next = 0, now = 0;
  return {
    setTimer: (fn, ms) => { timers.set(++next, { fn, at: now + ms }); return next; },
    clearTimer: (id) => { timers.delete(id); },
    tick(ms) {
      now += ms;
      for (const [id, t] of [...timers]) if (t.at <= now) { timers.delete(id); t.fn(); }
    },
  };
}

// A request and an answer as Express hands them on, with what was sent and when.
function exchange(brake, ip, status) {
  const req = { ip, socket: { destroyed: false, destroy() { this.destroyed = true; } } };
  const res = new EventEmitter();
  res.statusCode = status;
  res.writableEnded = false;
  res.sent = null;
  res.json = (body) => {
    res.sent = body;
    res.writableEnded = true;
    return res;
  };
  brake.middleware()(req, res, () => {});
  res.json({ code: 1 });
  return { req, res };
}

test('an address is answered at once up to its allowance, then held, and a new second starts afresh', () => {
  const timers = manualTimers();
  let now = 5000;
  const brake = new RefusalBrake({ perSecond: 3, holdMs: 1000, now: () => now, ...timers });
  const answers = Array.from({ length: 5 }, () => exchange(brake, '10.0.0.1', 400).res);
  assert.deepStrictEqual(answers.map((r) => r.sent !== null), [true, true, true, false, false]);
  assert.notStrictEqual(exchange(brake, '10.0.0.2', 400).res.sent, null, 'another address has its own allowance');
  assert.notStrictEqual(exchange(brake, '10.0.0.1', 200).res.sent, null, 'an accepted request is never held');
  assert.notStrictEqual(exchange(brake, '127.0.0.1', 400).res.sent, null, 'this machine is left out');
  timers.tick(999);
  assert.strictEqual(answers[3].sent, null);
  timers.tick(1);
  assert.ok(answers[3].sent && answers[4].sent, 'a held answer is sent after the hold');
  assert.strictEqual(brake.held, 0);
  now += 1000;
  assert.notStrictEqual(exchange(brake, '10.0.0.1', 400).res.sent, null);
});

test('a client gone before its held answer frees its place, and past the cap a connection is closed', () => {
  const timers = manualTimers();
  const brake = new RefusalBrake({ perSecond: 0, holdMs: 1000, maxHeld: 2, now: () => 0, ...timers });
  const first = exchange(brake, '10.0.0.1', 429);
  const second = exchange(brake, '10.0.0.1', 429);
  assert.strictEqual(brake.held, 2);
  const third = exchange(brake, '10.0.0.1', 429);
  assert.ok(third.req.socket.destroyed, 'no third answer is held');
  first.res.emit('close');
  assert.strictEqual(brake.held, 1);
  timers.tick(1000);
  assert.strictEqual(first.res.sent, null, 'nothing is sent to a closed connection');
  assert.notStrictEqual(second.res.sent, null);
  assert.strictEqual(brake.held, 0);
});
