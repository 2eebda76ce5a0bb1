// One log line for each refused request (an answer of status 400 or more): the time, the
// method, the path without its query, the status, Parse's error code and message, and the
// client's address; never the body, the query's text or a header. Lines are capped per
// second so that a flood of refusals costs the disk a bounded amount: past the cap, one
// line a second counts the refusals left out.
'use strict';

const MAX_LINES_PER_SECOND = 20;

// A text cut to `max` characters, with every control, format or separator character
// written as "?", so that a line stays one line and shows what it holds.
function clean(text, max) {
  const chars = [...String(text)];
  const shown = chars.slice(0, max).join('').replace(/[\p{C}\p{Zl}\p{Zp}]/gu, '?');
  return chars.length > max ? `${shown}...` : shown;
}

class RefusalLog {
  constructor({ write = (line) => process.stdout.write(line), now = () => Date.now(), maxPerSecond = MAX_LINES_PER_SECOND } = {}) {
    this.write = write;
    this.now = now;
    this.maxPerSecond = maxPerSecond;
    this.second = 0;
    this.lines = 0;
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
      res.on('finish', () => {
        if (res.statusCode >= 400) this.refused(req, res.statusCode, answer);
      });
      next();
    };
  }

  refused(req, status, answer) {
    const now = this.now();
    const second = Math.floor(now / 1000);
    if (second !== this.second) {
      if (this.skipped > 0) {
        this.write(`${new Date(now).toISOString()} refused ${this.skipped} more requests, not logged one by one\n`);
      }
      this.second = second;
      this.lines = 0;
      this.skipped = 0;
    }
    if (this.lines >= this.maxPerSecond) {
      this.skipped++;
      return;
    }
    this.lines++;
    const path = (req.originalUrl || req.url || '').split('?')[0];
    const code = answer && answer.code !== undefined ? clean(String(answer.code), 12) : '-';
    const message = answer && (answer.error || answer.message);
    this.write(
      `${new Date(now).toISOString()} refused ${clean(req.method, 10)} ${clean(path, 120)} ${status} ${code}` +
        ` "${message ? clean(message, 160) : ''}" from ${clean(req.ip || '', 45)}\n`,
    );
  }
}

module.exports = { RefusalLog, clean };
