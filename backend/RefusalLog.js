// One log line for each refused request (an answer of status 400 or more): the time, the
// method, the path without its query, the status, Parse's error code and message, and the
// client's address; never the body, the query's text or a header. Lines are capped, per
// client address in a minute and for the whole server in a second, so that a flood of
// refusals costs the disk a bounded amount: what passes a cap is counted, in one line a
// minute.
//
// Each request runs in a scope of its own (`requestScope`), so the server's log can tell
// an entry written while serving a request from any other: OneLineLogger leaves the
// former to this line, which for a server fault (status 500 and up) names the first
// error written while serving it.
'use strict';

const { AsyncLocalStorage } = require('async_hooks');

const MAX_LINES_PER_SECOND = 100;
const MAX_LINES_PER_ADDRESS_PER_MINUTE = 30;
const requestScope = new AsyncLocalStorage();

// A text cut to `max` characters, with every control, format or separator character
// written as "?", so that a line stays one line and shows what it holds.
function clean(text, max) {
  const chars = [...String(text)];
  const shown = chars.slice(0, max).join('').replace(/[\p{C}\p{Zl}\p{Zp}]/gu, '?');
  return chars.length > max ? `${shown}...` : shown;
}

class RefusalLog {
  constructor({
    write = (line) => process.stdout.write(line),
    now = () => Date.now(),
    maxPerSecond = MAX_LINES_PER_SECOND,
    maxPerAddressPerMinute = MAX_LINES_PER_ADDRESS_PER_MINUTE,
  } = {}) {
    this.write = write;
    this.now = now;
    this.maxPerSecond = maxPerSecond;
    this.maxPerAddressPerMinute = maxPerAddressPerMinute;
    this.minute = 0;
    this.second = 0;
    this.linesThisSecond = 0;
    this.linesByAddress = new Map();
    this.skipped = 0;
  }

  // Express middleware: watches the answer and logs it once sent, when it refuses.
  middleware() {
    return (req, res, next) => {
      let answer = null;
      const json = res.json.bind(res);
      res.json = (body) => {
        answer = body;
        return json(body);
      };
      const scope = { cause: null };
      res.on('finish', () => {
        if (res.statusCode >= 400) this.refused(req, res.statusCode, answer, scope.cause);
      });
      requestScope.run(scope, next);
    };
  }

  refused(req, status, answer, cause = null) {
    const now = this.now();
    const minute = Math.floor(now / 60000);
    if (minute !== this.minute) {
      if (this.skipped > 0) {
        this.write(`${new Date(now).toISOString()} refused ${this.skipped} more requests in the last minute, not logged one by one\n`);
      }
      this.minute = minute;
      this.linesByAddress.clear();
      this.skipped = 0;
    }
    const second = Math.floor(now / 1000);
    if (second !== this.second) {
      this.second = second;
      this.linesThisSecond = 0;
    }
    const address = req.ip || '';
    const lines = this.linesByAddress.get(address) || 0;
    if (lines >= this.maxPerAddressPerMinute || this.linesThisSecond >= this.maxPerSecond) {
      this.skipped++;
      return;
    }
    this.linesByAddress.set(address, lines + 1);
    this.linesThisSecond++;
    const path = (req.originalUrl || req.url || '').split('?')[0];
    const code = answer && answer.code !== undefined ? clean(String(answer.code), 12) : '-';
    const message = answer && (answer.error || answer.message);
    this.write(
      `${new Date(now).toISOString()} refused ${clean(req.method, 10)} ${clean(path, 120)} ${status} ${code}` +
        ` "${message ? clean(message, 160) : ''}" from ${clean(address, 45)}` +
        `${status >= 500 && cause ? ` cause "${clean(cause, 160)}"` : ''}\n`,
    );
  }
}

module.exports = { RefusalLog, clean, requestScope };
