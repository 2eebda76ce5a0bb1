// Runs Parse Server for the Quolix ranking on loopback, from a data folder that
// scripts/backend prepared:
//   node server.js DATA_DIR
// DATA_DIR/backend.json holds the ports and the application id; the master key
// and the database password are read from DATA_DIR/secrets (owner-only files),
// never taken from the command line or the environment, and never printed.
'use strict';

const fs = require('fs');
const path = require('path');

if (!process.argv[2]) {
  console.error('usage: node server.js DATA_DIR');
  process.exit(2);
}
const dataDir = path.resolve(process.argv[2]);
// Parse Server's logger opens its files when the module loads.
process.env.PARSE_SERVER_LOGS_FOLDER = path.join(dataDir, 'logs');

const { ParseServer } = require('parse-server');
const express = require('express');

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
const host = '127.0.0.1';
const mountPath = '/parse';
const serverURL = `http://${host}:${config.port}${mountPath}`;

const api = new ParseServer({
  appId: config.appId,
  masterKey: readSecret('master.key'),
  // Master-key requests are honoured from this machine only (the set-up script).
  masterKeyIps: ['127.0.0.1', '::1'],
  // The password is hex, so it needs no escaping; the logs are checked for it
  // by the backend's integration tests.
  databaseURI: `postgres://parse:${readSecret('db.password')}@${host}:${config.pgPort}/quolix`,
  databaseOptions: { allowPublicExplain: false, maxPoolSize: 20 },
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
  logLevel: process.env.QUOLIX_BACKEND_LOG_LEVEL || 'warn',
  silent: false,
  verbose: false,
});

async function main() {
  await api.start();
  const app = express();
  app.disable('x-powered-by');
  app.use(mountPath, api.app);
  app.get('/health', (_req, res) => res.json({ status: 'ok' }));
  const server = app.listen(config.port, host, () => {
    fs.writeFileSync(path.join(dataDir, 'run', 'parse.pid'), `${process.pid}\n`);
    console.log(`parse-server listening on ${serverURL}`);
  });
  server.on('error', (err) => {
    console.error(`parse-server cannot listen on ${host}:${config.port}: ${err.code || err.message}`);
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
