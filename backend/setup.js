// Sets up the ranking schema on a running Parse Server with the master key:
//   node setup.js DATA_DIR
// Creates the two ranking classes with exactly the fields Name (text), Score and
// Week (numbers) and verified (set by the server when a replay reproduced the score),
// the indexes the weekly top-100 query runs on, and class-level permissions: anyone
// may find, a logged-in user may create and update (the ACL then limits updates to
// the owner), nobody may get by id, delete, count or add a field. Records stored
// before replays were checked have no verified flag, so they leave the top 100 once
// the server has a verifier. The seed tickets' class is the server's alone. Parse's
// own classes take no new fields; sessions, roles and installations are the master
// key's alone (the login and the logout use it inside Parse Server). Safe to run again.
'use strict';

const fs = require('fs');
const path = require('path');
const { RANKING_CLASSES } = require('./cloud/rules');

const dataDir = path.resolve(process.argv[2] || '');
const config = JSON.parse(fs.readFileSync(path.join(dataDir, 'backend.json'), 'utf8'));
const masterKey = fs.readFileSync(path.join(dataDir, 'secrets', 'master.key'), 'utf8').trim();
const base = `http://127.0.0.1:${config.port}/parse`;

const NOBODY = {};
const EVERYONE = { '*': true };
const LOGGED_IN = { requiresAuthentication: true };

const MASTER_ONLY = {
  find: NOBODY,
  get: NOBODY,
  count: NOBODY,
  create: NOBODY,
  update: NOBODY,
  delete: NOBODY,
  addField: NOBODY,
  protectedFields: { '*': [] },
};
const rankingPermissions = {
  find: EVERYONE,
  get: NOBODY,
  count: NOBODY,
  create: LOGGED_IN,
  update: LOGGED_IN,
  delete: NOBODY,
  addField: NOBODY,
  protectedFields: { '*': [] },
};
const rankingFields = {
  Name: { type: 'String' },
  Score: { type: 'Number' },
  Week: { type: 'Number' },
  verified: { type: 'Boolean' },
};
// The weekly top 100 is "Week = w ORDER BY Score DESC LIMIT 100" (with "verified =
// true" in front when the server re-plays scores): with these indexes PostgreSQL
// reads the 100 rows of the week's end of the index in order (a backward index
// scan) instead of sorting every record of the week.
const rankingIndexes = {
  week_score: { Week: 1, Score: -1 },
  verified_week_score: { verified: 1, Week: 1, Score: -1 },
};
const ticketFields = { user: { type: 'String' }, seed: { type: 'String' }, uses: { type: 'Number' } };

async function call(method, route, body) {
  const res = await fetch(`${base}${route}`, {
    method,
    headers: {
      'X-Parse-Application-Id': config.appId,
      'X-Parse-Master-Key': masterKey,
      'Content-Type': 'application/json',
    },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const json = await res.json().catch(() => ({}));
  return { status: res.status, json };
}

async function must(method, route, body) {
  const res = await call(method, route, body);
  if (res.status >= 300) {
    throw new Error(`${method} ${route}: HTTP ${res.status} ${JSON.stringify(res.json)}`);
  }
  return res.json;
}

async function setUpClass(className, fields, indexes, classLevelPermissions) {
  const existing = await call('GET', `/schemas/${className}`);
  if (existing.status === 200) {
    const have = existing.json.fields || {};
    const missing = {};
    for (const [name, def] of Object.entries(fields)) {
      if (!have[name]) missing[name] = def;
      else if (have[name].type !== def.type) {
        throw new Error(`${className}.${name} has type ${have[name].type}, not ${def.type}`);
      }
    }
    const newIndexes = {};
    for (const [name, def] of Object.entries(indexes)) {
      if (!(existing.json.indexes || {})[name]) newIndexes[name] = def;
    }
    // Fields first: an index may name a field this run adds.
    if (Object.keys(missing).length > 0) await must('PUT', `/schemas/${className}`, { className, fields: missing });
    await must('PUT', `/schemas/${className}`, { className, indexes: newIndexes, classLevelPermissions });
  } else {
    await must('POST', `/schemas/${className}`, { className, fields, indexes, classLevelPermissions });
  }
}

async function closeParseClass(className, closed) {
  const existing = await call('GET', `/schemas/${className}`);
  const current = existing.status === 200 ? existing.json.classLevelPermissions || {} : {};
  const classLevelPermissions = { ...current, ...closed, addField: NOBODY };
  const method = existing.status === 200 ? 'PUT' : 'POST';
  await must(method, `/schemas/${className}`, { className, classLevelPermissions });
}

async function main() {
  for (const className of RANKING_CLASSES) {
    await setUpClass(className, rankingFields, rankingIndexes, rankingPermissions);
  }
  await setUpClass('SeedTicket', ticketFields, {}, MASTER_ONLY);
  await closeParseClass('_User', {});
  // The login makes a session and the logout ends it, both with the master key inside
  // Parse Server; a client reads or writes none directly.
  await closeParseClass('_Session', MASTER_ONLY);
  await closeParseClass('_Role', MASTER_ONLY);
  await closeParseClass('_Installation', MASTER_ONLY);
  console.log(`schema set up: ${RANKING_CLASSES.join(', ')}`);
}

main().catch((err) => {
  console.error(`setup failed: ${err.message}`);
  process.exit(1);
});
