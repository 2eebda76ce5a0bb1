// Runs Parse Server for the Quolix ranking on loopback, from a data folder that
// scripts/backend prepared:
//   node server.js DATA_DIR [PORT]
// PORT runs one more process of the same backend on another port (behind a balancer);
// only the process on backend.json's port records its pid.
// DATA_DIR/backend.json holds the ports and the application id, DATA_DIR/settings.json
// (optional) the server's settings (cloud/settings.js); the master key and the database
// password are read from DATA_DIR/secrets (owner-only files), never taken from the
// command line or the environment, and never printed.
'use strict';

const fs = require('fs');
const path = require('path');

if (!process.argv[2]) {
  console.error('usage: node server.js DATA_DIR [PORT]');
  process.exit(2);
}
const dataDir = path.resolve(process.argv[2]);
// Parse Server's logger opens its files when the module loads.
process.env.PARSE_SERVER_LOGS_FOLDER = path.join(dataDir, 'logs');

const { ParseServer } = require('parse-server');
const express = require('express');
const settings = require('./cloud/settings');
const { RANKING_CLASSES, findProblem } = require('./cloud/rules');
const OneLineLogger = require('./OneLineLogger');
const { RefusalLog } = require('./RefusalLog');
const { RefusalBrake } = require('./RefusalBrake');

// The ranking stores no files: every file operation is refused.
class NoFilesAdapter {
  createFile() { return Promise.reject(new Error('this server stores no files')); }
  deleteFile() { return Promise.reject(new Error('this server stores no files')); }
  getFileData() { return Promise.reject(new Error('this server stores no files')); }
  getFileLocation() { return ''; }
  validateFilename() { return new Error('this server stores no files'); }
}

const readSecret = (name) => fs.readFileSync(path.join(dataDir, 'secrets', name), 'utf8').trim();
const config = JSON.parse(fs.readFileSync(path.join(dataDir, 'backend.json'), 'utf8'));
let serverSettings;
try {
  serverSettings = settings.load(dataDir);
} catch (err) {
  console.error(`parse-server failed to start: ${err.message}`);
  process.exit(1);
}
const host = '127.0.0.1';
const mountPath = '/parse';
const extraPort = process.argv[3] ? Number(process.argv[3]) : null;
const port = extraPort || config.port;
const serverURL = `http://${host}:${port}${mountPath}`;
const logLevel = process.env.QUOLIX_BACKEND_LOG_LEVEL || 'warn';
const MINUTE_MS = 60 * 1000;
const { signUpsPerMinute, writesPerMinute, ticketsPerHour } = serverSettings.rateLimits;

// Per client address (req.ip: the peer, or X-Forwarded-For's client with trustProxy).
// Parse Server leaves 127.0.0.1 out of its limits: the set-up and a game on this machine.
// A path with no wildcard would match only without a query string ("/users?x=1" would
// pass), so every path ends in one.
const rateLimit = [
  { requestPath: '/users(.*)', requestMethods: ['POST'], requestTimeWindow: MINUTE_MS, requestCount: signUpsPerMinute,
    errorResponseMessage: 'too many sign-ups from this address; try again in a minute' },
  { requestPath: '/classes/(.*)', requestMethods: ['POST', 'PUT', 'DELETE'], requestTimeWindow: MINUTE_MS,
    requestCount: writesPerMinute, errorResponseMessage: 'too many writes from this address; try again in a minute' },
  { requestPath: '/functions/(.*)', requestMethods: ['POST'], requestTimeWindow: MINUTE_MS,
    requestCount: writesPerMinute, errorResponseMessage: 'too many calls from this address; try again in a minute' },
  { requestPath: '/functions/newGameTicket(.*)', requestMethods: ['POST'], requestTimeWindow: 60 * MINUTE_MS,
    requestCount: ticketsPerHour, zone: 'user', errorResponseMessage: 'too many games started; try again later' },
];

const databaseURI = `postgres://parse:${readSecret('db.password')}@${host}:${config.pgPort}/quolix`;

const api = new ParseServer({
  appId: config.appId,
  masterKey: readSecret('master.key'),
  // Master-key requests are honoured from this machine only (the set-up script).
  masterKeyIps: ['127.0.0.1', '::1'],
  // The password is made of A-Z a-z 0-9 - _ (scripts/backend), so it needs no escaping;
  // the logs are checked for it by the backend's integration tests.
  databaseURI,
  databaseOptions: { allowPublicExplain: false, maxPoolSize: 20 },
  rateLimit,
  trustProxy: serverSettings.trustProxy,
  // Queries nest no $or/$and, no subqueries and no includes: the ranking has no pointers.
  requestComplexity: { includeDepth: 1, includeCount: 1, subqueryDepth: 1, queryDepth: 2, graphQLDepth: 1, graphQLFields: 1 },
  // Parse's security check runs on request (GET /parse/security with the master key,
  // backend/security-check.js); its report never goes to the log.
  security: { enableCheck: true, enableCheckLog: false },
  graphQLPublicIntrospection: false,
  loggerAdapter: new OneLineLogger({ level: logLevel }),
  filesAdapter: new NoFilesAdapter(),
  fileUpload: { enableForPublic: false, enableForAnonymousUser: false, enableForAuthenticatedUser: false },
  cloud: path.join(__dirname, 'cloud', 'main.js'),
  serverURL,
  // The schema is fixed by the set-up script: clients create no classes, pick no
  // object ids, and read at most one top 100 per query.
  allowClientClassCreation: false,
  allowCustomObjectId: false,
  enableAnonymousUsers: true,
  enforcePrivateUsers: true,
  enableInsecureAuthAdapters: false,
  encodeParseObjectInCloudFunction: true,
  pages: { enableRouter: true },
  maxLimit: 100,
  maxUploadSize: '64kb',
  // No files, push, live queries or GraphQL: only the REST API the game uses.
  mountGraphQL: false,
  mountPlayground: false,
  logsFolder: path.join(dataDir, 'logs'),
  logLevel,
  silent: false,
  verbose: false,
});

async function main() {
  await api.start();
  // Parse's security check reads the database password from the adapter's `_uri`,
  // which only its MongoDB adapter keeps; the PostgreSQL adapter is given it here so
  // that the check judges the real password instead of failing on a missing field.
  require('parse-server/lib/Config').get(config.appId).database.adapter._uri = databaseURI;
  const app = express();
  app.disable('x-powered-by');
  if (serverSettings.trustProxy) app.set('trust proxy', serverSettings.trustProxy);
  app.use(new RefusalLog().middleware());
  app.use(new RefusalBrake(serverSettings.refusalBrake).middleware());
  // Sessions come from the login alone: Parse Server makes one on POST /sessions (for the
  // caller's user) with no hook or permission to stop it, so the route is closed here.
  app.post([`${mountPath}/sessions`, `${mountPath}/upgradeToRevocableSession`], (_req, res) => {
    res.status(400).json({ code: 119, error: 'sessions are made by the login' });
  });
  // The game sends no batches; one is refused whole rather than half served.
  app.all(`${mountPath}/batch`, (_req, res) => {
    res.status(400).json({ code: 119, error: 'batch requests are not served: send each request alone' });
  });
  // A find on a ranking class that is not the game's weekly top 100 is refused here, before
  // Parse Server reads the session or builds the query: a flood of them then costs this
  // process little. The beforeFind hook holds the same rule for every other road.
  const rankingFind = new RegExp(`^${mountPath}/classes/(${RANKING_CLASSES.join('|')})/?$`, 'i');
  app.get(rankingFind, (req, res, next) => {
    if (req.get('X-Parse-Master-Key')) return next();
    const query = {};
    let count = false;
    for (const [key, value] of Object.entries(req.query)) {
      if (key === 'count') count = value !== '0' && value !== 'false';
      else if (key === 'limit') query.limit = Number(value);
      else if (key === 'where') {
        try {
          query.where = JSON.parse(String(value));
        } catch {
          query.where = null;
        }
      } else query[key] = value;
    }
    const problem = findProblem(query, { count });
    if (!problem) return next();
    res.status(400).json({ code: problem.code, error: problem.message });
  });
  // A ranking save carries its game's record in the field "Record" (base64, at most
  // 64 KB once decoded): it goes to the beforeSave hook in the request's context and is
  // never stored with the score.
  const rankingWrite = new RegExp(`^${mountPath}/classes/(${RANKING_CLASSES.join('|')})(/[^/]*)?/?$`, 'i');
  app.use((req, res, next) => {
    if ((req.method !== 'POST' && req.method !== 'PUT') || !rankingWrite.test(req.path)) return next();
    delete req.headers['x-parse-cloud-context'];
    express.json({ type: () => true, limit: '96kb' })(req, res, (err) => {
      if (err) {
        const tooLarge = err.type === 'entity.too.large';
        res.status(tooLarge ? 413 : 400).json({
          code: tooLarge ? 142 : 107,
          error: tooLarge ? 'the save is larger than 96 KB' : 'the save is not JSON',
        });
        return;
      }
      if (req.body && typeof req.body === 'object' && 'Record' in req.body) {
        req.headers['x-parse-cloud-context'] = JSON.stringify({ record: req.body.Record });
        delete req.body.Record;
      }
      next();
    });
  });
  app.use(mountPath, api.app);
  // Parse hands some refusals on to Express after answering them; Express's own handler
  // would print their stacks. The answer is sent already and RefusalLog has its line.
  app.use((err, _req, res, _next) => {
    if (!res.headersSent) res.status(err.status || 500).json({ code: 1, error: 'Internal server error.' });
  });
  app.get('/health', (_req, res) => res.json({ status: 'ok' }));
  const server = app.listen(port, host, () => {
    if (!extraPort) fs.writeFileSync(path.join(dataDir, 'run', 'parse.pid'), `${process.pid}\n`);
    console.log(`parse-server listening on ${serverURL}`);
  });
  server.on('error', (err) => {
    console.error(`parse-server cannot listen on ${host}:${port}: ${err.code || err.message}`);
    process.exit(1);
  });
  server.keepAliveTimeout = 65 * 1000;
  const stop = () => server.close(() => process.exit(0));
  process.on('SIGTERM', stop);
  process.on('SIGINT', stop);
}

main().catch((err) => {
  // The message only: some errors carry the options they were given.
  console.error(`parse-server failed to start: ${err && err.message ? err.message : err}`);
  process.exit(1);
});
