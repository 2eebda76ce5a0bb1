// The value rules of a ranking record and of the one query the game runs on the ranking
// classes, as plain functions so they are tested without a server (rules.test.js).
'use strict';

const RANKING_CLASSES = ['WeeklyHighScore', 'WeeklyHighScoreTimeLimit'];
const FIELDS = ['Name', 'Score', 'Week'];
const MAX_NAME_LENGTH = 16; // characters (code points), not bytes
const MAX_INT32 = 2147483647;
const MAX_FIND_LIMIT = 100;
// Week 0 starts on Monday 1 January 2018. Clients count weeks in their local
// time, so a client may be up to a day off the server's UTC week: one week of
// slack either side.
const WEEK_ZERO_MS = Date.UTC(2018, 0, 1);
const WEEK_MS = 7 * 24 * 3600 * 1000;
const WEEK_SLACK = 1;

// Parse's error codes used here.
const INVALID_QUERY = 102;
const INVALID_KEY_NAME = 105;
const VALIDATION_ERROR = 142;

// Characters a name never holds: controls, format characters (bidi overrides and
// isolates, zero-width spaces and joiners, the byte order mark, soft hyphens...) and
// the line and paragraph separators. A format character draws as nothing or reorders
// what follows, so "a\u200Bb" would pose as "ab".
const FORBIDDEN_IN_NAME = /[\p{Cc}\p{Cf}\p{Zl}\p{Zp}]/u;

function currentWeek(nowMs) {
  return Math.floor((nowMs - WEEK_ZERO_MS) / WEEK_MS);
}

function isInt32Range(value) {
  return typeof value === 'number' && Number.isInteger(value) && value >= 0 && value <= MAX_INT32;
}

function nameProblem(name) {
  if (typeof name !== 'string') return 'Name must be a text';
  const length = [...name].length;
  if (length === 0) return 'Name must not be empty';
  if (length > MAX_NAME_LENGTH) return `Name must be at most ${MAX_NAME_LENGTH} characters`;
  const bad = name.match(FORBIDDEN_IN_NAME);
  if (bad) {
    const hex = bad[0].codePointAt(0).toString(16).toUpperCase().padStart(4, '0');
    return `Name must not hold control, format or separator characters (U+${hex})`;
  }
  return null;
}

// The first rule a save breaks, as {code, message}, or null. `record` holds the
// keys the client sent (`dirtyKeys`), whether it creates the record, and the
// record's values after the save.
function recordProblem(record, nowMs) {
  const unknown = record.dirtyKeys.filter((key) => !FIELDS.includes(key));
  if (unknown.length > 0) {
    return { code: INVALID_KEY_NAME, message: `a ranking record has only the fields ${FIELDS.join(', ')}` };
  }
  const check = record.isNew ? FIELDS : record.dirtyKeys;
  if (check.includes('Name')) {
    const problem = nameProblem(record.values.Name);
    if (problem) return { code: VALIDATION_ERROR, message: problem };
  }
  for (const key of ['Score', 'Week']) {
    if (check.includes(key) && !isInt32Range(record.values[key])) {
      return { code: VALIDATION_ERROR, message: `${key} must be a whole number from 0 to ${MAX_INT32}` };
    }
  }
  if (check.includes('Week') && Math.abs(record.values.Week - currentWeek(nowMs)) > WEEK_SLACK) {
    return { code: VALIDATION_ERROR, message: 'Week is not the current week' };
  }
  return null;
}

// The first way a find on a ranking class differs from the game's own query, as
// {code, message}, or null. The game asks for one week's top 100 and nothing else:
// `where={"Week":W}&order=-Score&limit=N` with N at most 100. `query` is the find as
// Parse.Query#toJSON gives it; `count` and `isGet` come from the request.
function findProblem(query, { count = false, isGet = false } = {}) {
  const refuse = (message) => ({ code: INVALID_QUERY, message: `only the weekly top 100 may be asked: ${message}` });
  if (isGet) return refuse('no record is read by its id');
  if (count) return refuse('no counts');
  const extra = Object.keys(query).filter((key) => !['where', 'limit', 'order'].includes(key));
  if (extra.length > 0) return refuse(`no ${extra.sort().join(', ')}`);
  const where = query.where;
  if (!where || typeof where !== 'object' || Array.isArray(where)) return refuse('a condition on Week is needed');
  const keys = Object.keys(where);
  if (keys.length === 0) return refuse('a condition on Week is needed');
  if (keys.length !== 1 || keys[0] !== 'Week') return refuse('the only condition is Week');
  if (!isInt32Range(where.Week)) return refuse('Week must equal a whole number');
  if (query.order !== '-Score') return refuse('the order is -Score');
  if (query.limit !== undefined && !(Number.isInteger(query.limit) && query.limit >= 1 && query.limit <= MAX_FIND_LIMIT)) {
    return refuse(`the limit is at most ${MAX_FIND_LIMIT}`);
  }
  return null;
}

module.exports = {
  RANKING_CLASSES,
  FIELDS,
  MAX_NAME_LENGTH,
  MAX_INT32,
  MAX_FIND_LIMIT,
  WEEK_SLACK,
  currentWeek,
  nameProblem,
  recordProblem,
  findProblem,
};
