// Parse Server's log, one line per entry, on standard output (scripts/backend sends it to
// DATA_DIR/logs/parse.log). An entry keeps its level, its message's first line and its
// error code; stacks, request bodies and the rest of the message are never written.
// Entries written while a request is served are left out: RefusalLog writes the one line
// of a refused request (with the first error's first line for a server fault). With QUOLIX_BACKEND_LOG_LEVEL=verbose
// or debug every entry is written whole, for a developer's own machine.
'use strict';

const { clean, requestScope } = require('./RefusalLog');

const LEVELS = ['error', 'warn', 'info', 'verbose', 'debug', 'silly'];

class OneLineLogger {
  constructor({ level = 'warn', write = (line) => process.stdout.write(line) } = {}) {
    this.level = LEVELS.includes(level) ? level : 'warn';
    this.whole = this.level === 'verbose' || this.level === 'debug' || this.level === 'silly';
    this.write = write;
  }

  log(level, message, meta) {
    if (LEVELS.indexOf(level) < 0 || LEVELS.indexOf(level) > LEVELS.indexOf(this.level)) return;
    const text = typeof message === 'string' ? message : String(message);
    if (this.whole) {
      this.write(`${new Date().toISOString()} ${level} ${text} ${meta ? JSON.stringify(meta) : ''}\n`);
      return;
    }
    const scope = requestScope.getStore();
    if (scope) {
      if (level === 'error' && !scope.cause) scope.cause = text.split('\n')[0];
      return;
    }
    const code = meta && (meta.code !== undefined ? meta.code : meta.error && meta.error.code);
    const firstLine = clean(text.split('\n')[0], 200);
    this.write(`${new Date().toISOString()} ${level}${code !== undefined ? ` ${clean(String(code), 12)}` : ''} ${firstLine}\n`);
  }

  // The log is not served back through the API (GET /scriptlog).
  query(_options, callback) {
    if (callback) callback([]);
    return Promise.resolve([]);
  }
}

module.exports = OneLineLogger;
