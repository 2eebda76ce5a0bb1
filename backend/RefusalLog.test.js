// The refusal log and the one-line logger: node --test RefusalLog.test.js
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const { RefusalLog, requestScope } = require('./RefusalLog');
const OneLineLogger = require('./OneLineLogger');

const request = (over = {}) => ({ method: 'POST', originalUrl: '/parse/classes/WeeklyHighScore?where=secret', ip: '127.0.0.9', ...over });

test('a refused request is one line with its reason and without its query or body', () => {
  const lines = [];
  const log = new RefusalLog({ write: (l) => lines.push(l), now: () => 1000 });
  log.refused(request(), 400, { code: 142, error: 'Name must not\nbe empty\u202E' });
  assert.strictEqual(lines.length, 1);
  assert.match(lines[0], /^\S+ refused POST \/parse\/classes\/WeeklyHighScore 400 142 "Name must not\?be empty\?" from 127\.0\.0\.9\n$/);
  assert.doesNotMatch(lines[0], /secret/);
});

test('a long reason is cut, and a flood of refusals is counted past the caps', () => {
  const lines = [];
  let now = 60000;
  const log = new RefusalLog({ write: (l) => lines.push(l), now: () => now, maxPerSecond: 5, maxPerAddressPerMinute: 3 });
  for (let i = 0; i < 10; i++) log.refused(request(), 400, { code: 1, error: 'x'.repeat(1000) });
  assert.strictEqual(lines.length, 3, 'one address past its cap');
  assert.ok(lines.every((l) => l.length < 400), 'a line holds the whole reason');
  for (let i = 0; i < 10; i++) log.refused(request({ ip: `10.0.0.${i}` }), 400, { code: 1, error: 'y' });
  assert.strictEqual(lines.length, 5, 'the server past its cap in one second');
  now += 1000;
  log.refused(request({ ip: '10.0.1.1' }), 400, { code: 1, error: 'z' });
  assert.strictEqual(lines.length, 6, 'a new second');
  now += 60000;
  log.refused(request(), 429, { code: 100, error: 'slow down' });
  assert.strictEqual(lines.length, 8);
  assert.match(lines[6], /refused 15 more requests in the last minute/);
  assert.match(lines[7], / 429 100 "slow down"/);
});

test('entries written while serving a request are left to its line; others are one line each', () => {
  const lines = [];
  const logger = new OneLineLogger({ level: 'warn', write: (l) => lines.push(l) });
  const scope = { cause: null };
  requestScope.run(scope, () => {
    logger.log('error', 'beforeSave failed for WeeklyHighScore for user u:\n  Input: {"Name":"evil"}', { triggerType: 'beforeSave' });
    logger.log('error', 'Parse error: ', { code: 142, stack: 'Error: at a\n at b' });
  });
  assert.deepStrictEqual(lines, []);
  assert.strictEqual(scope.cause, 'beforeSave failed for WeeklyHighScore for user u:');
  logger.log('error', 'database connection lost\nretrying', { code: 1, stack: 'Error\n at pg' });
  logger.log('info', 'not shown at warn', {});
  assert.strictEqual(lines.length, 1);
  assert.match(lines[0], /^\S+ error 1 database connection lost\n$/);
});

test('a server fault names its first error, a refusal does not', () => {
  const lines = [];
  const log = new RefusalLog({ write: (l) => lines.push(l), now: () => 1000 });
  log.refused(request(), 500, { code: 1, message: 'Internal server error.' }, 'TypeError: x is undefined');
  log.refused(request(), 400, { code: 142, error: 'bad' }, 'beforeSave failed');
  assert.match(lines[0], / 500 1 "Internal server error\." from 127\.0\.0\.9 cause "TypeError: x is undefined"\n$/);
  assert.doesNotMatch(lines[1], /cause/);
});
