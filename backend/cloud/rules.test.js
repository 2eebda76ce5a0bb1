// The value rules of ranking records, without a server: node --test cloud/rules.test.js
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const { recordProblem, currentWeek } = require('./rules');

const now = Date.UTC(2026, 11, 24, 12); // a Thursday
const week = currentWeek(now);
const create = (values) => ({ dirtyKeys: Object.keys(values), isNew: true, values });
const good = { Name: 'Ada', Score: 900, Week: week };

test('week 0 starts on Monday 1 January 2018 and weeks turn on Mondays', () => {
  assert.strictEqual(currentWeek(Date.UTC(2018, 0, 1)), 0);
  assert.strictEqual(currentWeek(Date.UTC(2018, 0, 7, 23, 59)), 0);
  assert.strictEqual(currentWeek(Date.UTC(2018, 0, 8)), 1);
});

test('each broken rule gives its error code', () => {
  const cases = [
    [{ ...good }, null],
    [{ ...good, Name: '\u{1F600}'.repeat(16) }, null], // 16 characters of two UTF-16 units each
    [{ ...good, Name: '\u{1F600}'.repeat(17) }, 142],
    [{ ...good, Name: '' }, 142],
    [{ ...good, Name: 'a\u0007' }, 142],
    [{ ...good, Name: 'tab\there' }, 142],
    [{ ...good, Name: '   ' }, null], // blanks are a name
    [{ ...good, Score: 2147483647 }, null],
    [{ ...good, Score: 2147483648 }, 142],
    [{ ...good, Score: -1 }, 142],
    [{ ...good, Score: 0.5 }, 142],
    [{ ...good, Score: Number.NaN }, 142],
    [{ ...good, Week: week + 1 }, null],
    [{ ...good, Week: week - 1 }, null],
    [{ ...good, Week: week + 2 }, 142],
    [{ ...good, Week: '468' }, 142],
    [{ Name: 'Ada', Score: 900 }, 142], // a new record needs all three fields
    [{ ...good, Extra: 1 }, 105],
  ];
  for (const [values, code] of cases) {
    const problem = recordProblem(create(values), now);
    assert.strictEqual(problem ? problem.code : null, code, JSON.stringify(values));
  }
});

test('an update checks the fields it changes', () => {
  const update = { dirtyKeys: ['Score'], isNew: false, values: { Name: 'Ada', Score: 950, Week: week - 3 } };
  assert.strictEqual(recordProblem(update, now), null, 'an old Week it does not touch is left alone');
  update.dirtyKeys = ['Week'];
  assert.strictEqual(recordProblem(update, now).code, 142);
});
