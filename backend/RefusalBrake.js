// Holds back the answers to a client address that keeps being refused. Refusing costs this
// process a little for each request (Express, the route, the answer), and a client that
// sends refused requests as fast as the answers come back would take the whole event loop
// from the game's own queries. Past `perSecond` refusals in one second, each further
// refusal to that address is answered after `holdMs`: a client that waits for its answers
// then sends a few requests a second, and a held answer costs only a timer. Past `maxHeld`
// held answers in all, the connection of the next one is closed instead.
//
// 127.0.0.1, this machine's own (the set-up, a local game), is left out, as in Parse
// Server's rate limits.
'use strict';

class RefusalBrake {
  // `now`, `setTimer` and `clearTimer` are the clock's, unless a test gives its own.
  constructor({
    perSecond = 20, holdMs = 1000, maxHeld = 2000, exempt = ['127.0.0.1'],
    now = () => Date.now(), setTimer = setTimeout, clearTimer = clearTimeout,
  } = {}) {
    this.setTimer = setTimer;
    this.clearTimer = clearTimer;
    this.perSecond = perSecond;
    this.holdMs = holdMs;
    this.maxHeld = maxHeld;
    this.now = now;
    this.exempt = new Set(exempt);
    this.second = 0;
    this.refusalsByAddress = new Map();
    this.held = 0;
  }

  // Counts a refusal to `address`; true when it is past the address's allowance this second.
  overAllowance(address) {
    const second = Math.floor(this.now() / 1000);
    if (second !== this.second) {
      this.second = second;
      this.refusalsByAddress.clear();
    }
    const count = (this.refusalsByAddress.get(address) || 0) + 1;
    this.refusalsByAddress.set(address, count);
    return count > this.perSecond;
  }

  // Express middleware: every JSON answer of status 400 or more passes through it.
  middleware() {
    return (req, res, next) => {
      const address = req.ip || '';
      if (this.exempt.has(address)) return next();
      const json = res.json.bind(res);
      res.json = (body) => {
        if (res.statusCode < 400 || !this.overAllowance(address)) return json(body);
        if (this.held >= this.maxHeld) {
          req.socket.destroy();
          return res;
        }
        this.held++;
        let done = false;
        const release = () => {
          if (done) return false;
          done = true;
          this.held--;
          return true;
        };
        const timer = this.setTimer(() => {
          if (release() && !res.writableEnded) json(body);
        }, this.holdMs);
        res.once('close', () => {
          if (release()) this.clearTimer(timer);
        });
        return res;
      };
      next();
    };
  }
}

module.exports = { RefusalBrake };
