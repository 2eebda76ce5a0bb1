// The server's settings, shared by server.js (which reads them at start) and the Cloud
// Code hooks. Read from DATA_DIR/settings.json when it exists, over the defaults here:
//   verifier        the game binary that re-plays records (`quolix --verify FILE`); when
//                   absent, scores are taken without a replay and every record shows
//   verifierLimits  cpuSeconds, wallSeconds, memoryBytes, concurrency, queueLength
//   rulesVersions   the rules versions whose records are ranked
//   ticketLifetimeDays  how long a seed ticket may wait for its score
//   rateLimits      per client address: signUpsPerMinute, writesPerMinute;
//                   per user: ticketsPerHour
//   refusalBrake    perSecond, holdMs, maxHeld: past perSecond refusals in a second, an
//                   address's further refusals are answered holdMs late (RefusalBrake.js)
//   trustProxy      Express's "trust proxy" (e.g. "loopback" behind a balancer on this
//                   machine): the client address is then read from X-Forwarded-For
'use strict';

const fs = require('fs');
const path = require('path');

const DEFAULTS = {
  verifier: null,
  verifierLimits: {},
  rulesVersions: [1],
  ticketLifetimeDays: 8,
  rateLimits: { signUpsPerMinute: 6, writesPerMinute: 30, ticketsPerHour: 120 },
  refusalBrake: { perSecond: 20, holdMs: 1000, maxHeld: 2000 },
  trustProxy: false,
};

let current = structuredClone(DEFAULTS);

// Reads DATA_DIR/settings.json; throws with a message naming what is wrong.
function load(dataDir) {
  const file = path.join(dataDir, 'settings.json');
  let given = {};
  if (fs.existsSync(file)) {
    try {
      given = JSON.parse(fs.readFileSync(file, 'utf8'));
    } catch (err) {
      throw new Error(`${file} is not JSON: ${err.message}`);
    }
    if (!given || typeof given !== 'object' || Array.isArray(given)) throw new Error(`${file} must hold an object`);
    const unknown = Object.keys(given).filter((key) => !(key in DEFAULTS));
    if (unknown.length > 0) throw new Error(`${file}: unknown settings ${unknown.join(', ')}`);
  }
  current = {
    ...structuredClone(DEFAULTS),
    ...given,
    rateLimits: { ...DEFAULTS.rateLimits, ...(given.rateLimits || {}) },
    refusalBrake: { ...DEFAULTS.refusalBrake, ...(given.refusalBrake || {}) },
  };
  if (current.verifier !== null) {
    if (typeof current.verifier !== 'string' || !path.isAbsolute(current.verifier)) {
      throw new Error('the setting "verifier" must be the absolute path of the game binary');
    }
    try {
      fs.accessSync(current.verifier, fs.constants.X_OK);
    } catch {
      throw new Error(`the verifier ${current.verifier} is missing or not executable (build the game, or set "verifier" in ${file})`);
    }
  }
  return current;
}

function get() {
  return current;
}

module.exports = { load, get, DEFAULTS };
