// The refusal log and the one-line logger: node --test RefusalLog.test.js
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const { RefusalLog } = require('./RefusalLog');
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

test('a long reason is cut, and a flood of refusals is counted past the cap', () => {
  const lines = [];
  let now = 5000;
  const log = new RefusalLog({ write: (l) => lines.push(l), now: () => now, maxPerSecond: 3 });
  for (let i = 0; i < 10; i++) log.refused(request(), 400, { code: 1, error: 'x'.repeat(1000) });
  assert.strictEqual(lines.length, 3);
  assert.ok(lines.every((l) => l.length < 400), 'a line holds the whole reason');
  now += 1000;
  log.refused(request(), 429, { code: 100, error: 'slow down' });
  assert.strictEqual(lines.length, 5);
  assert.match(lines[3], /refused 7 more requests/);
  assert.match(lines[4], / 429 100 "slow down"/);
});

test('the logger writes one line per entry and leaves out Parse\'s own entries of a refusal', () => {
  const lines = [];
  const logger = new OneLineLogger({ level: 'warn', write: (l) => lines.push(l) });
  logger.log('error', 'beforeSave failed for WeeklyHighScore for user u:\n  Input: {"Name":"evil"}\n  Error: x', { triggerType: 'beforeSave' });
  logger.log('error', 'Parse error: ', { code: 142, stack: 'Error: at a\n at b' });
  logger.log('error', 'Uncaught internal server error. boom', { stack: 'TypeError\n at x' });
  assert.deepStrictEqual(lines, []);
  logger.log('error', 'database connection lost\nretrying', { code: 1, stack: 'Error\n at pg' });
  logger.log('info', 'not shown at warn', {});
  assert.strictEqual(lines.length, 1);
  assert.match(lines[0], /^\S+ error 1 database connection lost\n$/);
});
