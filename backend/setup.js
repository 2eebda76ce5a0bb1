// Sets up the ranking schema on a running Parse Server with the master key:
//   node setup.js DATA_DIR
// Creates the two ranking classes with exactly the fields Name (text), Score and
// Week (numbers), the index the weekly top-100 query runs on, and class-level
// permissions: anyone may find and get, a logged-in user may create and update
// (the ACL then limits updates to the owner), nobody may delete, count or add a
// field. Also closes adding fields to Parse's own classes. Safe to run again.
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

const rankingPermissions = {
  find: EVERYONE,
  get: EVERYONE,
  count: NOBODY,
  create: LOGGED_IN,
  update: LOGGED_IN,
  delete: NOBODY,
  addField: NOBODY,
  protectedFields: { '*': [] },
};
const rankingFields = { Name: { type: 'String' }, Score: { type: 'Number' }, Week: { type: 'Number' } };
// The weekly top 100 is "Week = w ORDER BY Score DESC LIMIT 100": with this
// index PostgreSQL reads the 100 rows of the week's end of the index in order
// (a backward index scan) instead of sorting every record of the week.
const rankingIndexes = { week_score: { Week: 1, Score: -1 } };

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

async function setUpRankingClass(className) {
  const existing = await call('GET', `/schemas/${className}`);
  if (existing.status === 200) {
    const fields = existing.json.fields || {};
    const missing = {};
    for (const [name, def] of Object.entries(rankingFields)) {
      if (!fields[name]) missing[name] = def;
      else if (fields[name].type !== def.type) {
        throw new Error(`${className}.${name} has type ${fields[name].type}, not ${def.type}`);
      }
    }
    const indexes = {};
    for (const [name, def] of Object.entries(rankingIndexes)) {
      if (!(existing.json.indexes || {})[name]) indexes[name] = def;
    }
    await must('PUT', `/schemas/${className}`, {
      className,
      fields: missing,
      indexes,
      classLevelPermissions: rankingPermissions,
    });
  } else {
    await must('POST', `/schemas/${className}`, {
      className,
      fields: rankingFields,
      indexes: rankingIndexes,
      classLevelPermissions: rankingPermissions,
    });
  }
}

async function closeAddField(className) {
  const existing = await call('GET', `/schemas/${className}`);
  const current = existing.status === 200 ? existing.json.classLevelPermissions || {} : {};
  const classLevelPermissions = { ...current, addField: NOBODY };
  const method = existing.status === 200 ? 'PUT' : 'POST';
  await must(method, `/schemas/${className}`, { className, classLevelPermissions });
}

async function main() {
  for (const className of RANKING_CLASSES) await setUpRankingClass(className);
  for (const className of ['_User', '_Installation', '_Role']) await closeAddField(className);
  console.log(`schema set up: ${RANKING_CLASSES.join(', ')}`);
}

main().catch((err) => {
  console.error(`setup failed: ${err.message}`);
  process.exit(1);
});
