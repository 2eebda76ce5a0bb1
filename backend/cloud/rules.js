// The value rules of a ranking record, as plain functions so they are tested
// without a server (rules.test.js).
'use strict';

const RANKING_CLASSES = ['WeeklyHighScore', 'WeeklyHighScoreTimeLimit'];
const FIELDS = ['Name', 'Score', 'Week'];
const MAX_NAME_LENGTH = 16; // characters (code points), not bytes
const MAX_INT32 = 2147483647;
// Week 0 starts on Monday 1 January 2018. Clients count weeks in their local
// time, so a client may be up to a day off the server's UTC week: one week of
// slack either side.
const WEEK_ZERO_MS = Date.UTC(2018, 0, 1);
const WEEK_MS = 7 * 24 * 3600 * 1000;
const WEEK_SLACK = 1;

// Parse's error codes used here.
const INVALID_KEY_NAME = 105;
const VALIDATION_ERROR = 142;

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
  if (/\p{Cc}/u.test(name)) return 'Name must not hold control characters';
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

module.exports = { RANKING_CLASSES, FIELDS, MAX_NAME_LENGTH, MAX_INT32, currentWeek, recordProblem };
