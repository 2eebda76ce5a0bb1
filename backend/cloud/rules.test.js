// The value rules of ranking records, without a server: node --test cloud/rules.test.js
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const { recordProblem, findProblem, currentWeek } = require('./rules');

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
    [{ ...good, Name: 'Zoë 山田 김' }, null],
    [{ ...good, Name: 'a\u202Eb' }, 142], // right-to-left override
    [{ ...good, Name: 'a\u200Bb\u200Bc' }, 142], // zero-width spaces draw as "abc"
    [{ ...good, Name: 'a\u200Db' }, 142], // zero-width joiner
    [{ ...good, Name: '\uFEFFAda' }, 142], // byte order mark
    [{ ...good, Name: 'a\u2066b' }, 142], // left-to-right isolate
    [{ ...good, Name: 'a\u00ADb' }, 142], // soft hyphen
    [{ ...good, Name: 'a\u2028b' }, 142], // line separator
    [{ ...good, Name: 'a\u2029b' }, 142], // paragraph separator
    [{ ...good, Name: 'a\u0085b' }, 142], // next line (a control)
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

test('a find passes only as the game asks it: one week, by score, at most 100', () => {
  const top = { where: { Week: 470 }, order: '-Score', limit: 100 };
  const cases = [
    [top, {}, null],
    [{ where: { Week: 470 }, order: '-Score' }, {}, null], // the server's own limit then
    [{ ...top, limit: 10 }, {}, null],
    [{ ...top, limit: 0 }, {}, 'limit'],
    [{ ...top, limit: 101 }, {}, 'limit'],
    [{ ...top, where: { Name: { $regex: '(.*){40}x' } } }, {}, 'only condition'],
    [{ ...top, where: { Week: { $regex: '.' } } }, {}, 'Week must equal'],
    [{ ...top, where: { Week: { $gt: 0 } } }, {}, 'Week must equal'],
    [{ ...top, where: { Week: 470, Name: 'x' } }, {}, 'only condition'],
    [{ ...top, where: { $or: [{ Week: 1 }, { Week: 2 }] } }, {}, 'only condition'],
    [{ ...top, where: {} }, {}, 'a condition on Week'],
    [{ ...top, where: { Week: '470' } }, {}, 'Week must equal'],
    [{ ...top, order: 'Score' }, {}, 'order'],
    [{ ...top, order: '-Score,Name' }, {}, 'order'],
    [{ ...top, skip: 100 }, {}, 'no skip'],
    [{ ...top, keys: 'Name' }, {}, 'no keys'],
    [{ ...top, include: 'ACL' }, {}, 'no include'],
    [{ ...top, explain: true }, {}, 'no explain'],
    [{ ...top, hint: 'week_score' }, {}, 'no hint'],
    [top, { count: true }, 'no counts'],
    [top, { isGet: true }, 'by its id'],
  ];
  for (const [query, request, reason] of cases) {
    const problem = findProblem(query, request);
    if (reason === null) assert.strictEqual(problem, null, JSON.stringify(query));
    else {
      assert.ok(problem, `${JSON.stringify(query)} ${JSON.stringify(request)} passed`);
      assert.strictEqual(problem.code, 102);
      assert.match(problem.message, new RegExp(reason));
    }
  }
});
