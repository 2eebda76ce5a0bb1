// Rules for the weekly ranking records. Every installation logs in as an
// anonymous user and owns one record per mode; these hooks make sure a record
// is written only by a logged-in user, only by its owner, only with the three
// fields, only with sane values, with the ACL public read / owner write, and
// that nobody deletes one. A find on a ranking class is only the game's own
// weekly top 100. With a verifier set (settings.js), a score is kept only when
// the replay of its record reproduces it, with a seed ticket the server gave the
// same user for that game, and finds show only records kept that way.
//
// Parse's own classes are closed to clients beyond what the anonymous login needs:
// no sign-up with a user name or password, no roles. (Sessions take no hooks but
// afterLogout: their class-level permissions, set by setup.js, close them to clients.)
// The schema and class-level permissions are set by setup.js; the other hooks hold
// even if those were loosened.
'use strict';

const crypto = require('crypto');
const rules = require('./rules');
const settings = require('./settings');
const { Verifier, ReplayFailure, verdictProblem } = require('./replay');

const MODE_OF_CLASS = { WeeklyHighScore: 'normal', WeeklyHighScoreTimeLimit: 'timeLimit' };
const TICKET_CLASS = 'SeedTicket';
const DAY_MS = 24 * 3600 * 1000;

const forbidden = (message) => new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, message);

let verifier = null;
function currentVerifier() {
  const { verifier: program, verifierLimits } = settings.get();
  if (!program) return null;
  if (!verifier || verifier.program !== program) verifier = new Verifier(program, verifierLimits);
  return verifier;
}

// The record as bytes, from the base64 text the save carried (server.js moves it out of
// the save's fields into the request's context).
function recordBytes(text) {
  if (typeof text !== 'string' || text.length === 0) {
    throw new Parse.Error(Parse.Error.VALIDATION_ERROR, 'a score needs the record of its game');
  }
  if (!/^[A-Za-z0-9+/]*={0,2}$/.test(text) || text.length % 4 !== 0) {
    throw new Parse.Error(Parse.Error.VALIDATION_ERROR, 'the record is not base64');
  }
  return Buffer.from(text, 'base64');
}

async function replayOrRefuse(className, object, user, context) {
  const check = currentVerifier();
  const bytes = recordBytes(context && context.record);
  let verdict;
  try {
    verdict = await check.verify(bytes);
  } catch (err) {
    if (!(err instanceof ReplayFailure)) throw err;
    if (err.kind === 'busy') throw new Parse.Error(Parse.Error.REQUEST_LIMIT_EXCEEDED, err.message);
    if (err.kind === 'broken') throw new Parse.Error(Parse.Error.SCRIPT_FAILED, 'the score cannot be checked now');
    throw new Parse.Error(Parse.Error.VALIDATION_ERROR, err.message);
  }
  const { rulesVersions, ticketLifetimeDays } = settings.get();
  const problem = verdictProblem(verdict, {
    mode: MODE_OF_CLASS[className],
    score: object.get('Score'),
    week: object.get('Week'),
    rulesVersions,
    currentWeek: rules.currentWeek(Date.now()),
    weekSlack: rules.WEEK_SLACK,
  });
  if (problem) throw new Parse.Error(Parse.Error.VALIDATION_ERROR, problem);

  const ticket = await new Parse.Query(TICKET_CLASS)
    .get(verdict.ticket, { useMasterKey: true })
    .catch(() => null);
  if (!ticket) throw new Parse.Error(Parse.Error.VALIDATION_ERROR, 'the record\'s ticket is unknown');
  if (ticket.get('user') !== user.id) throw new Parse.Error(Parse.Error.VALIDATION_ERROR, 'the record\'s ticket is another player\'s');
  if (ticket.get('seed') !== verdict.seed) throw new Parse.Error(Parse.Error.VALIDATION_ERROR, 'the record\'s seed is not its ticket\'s');
  if ((ticket.get('uses') || 0) > 0) throw new Parse.Error(Parse.Error.VALIDATION_ERROR, 'the record\'s ticket is used');
  if (Date.now() - ticket.createdAt.getTime() > ticketLifetimeDays * DAY_MS) {
    throw new Parse.Error(Parse.Error.VALIDATION_ERROR, 'the record\'s ticket has expired');
  }
  // The increment is one UPDATE in the database, so of two saves racing with the same
  // ticket only the first sees 1.
  ticket.increment('uses');
  await ticket.save(null, { useMasterKey: true });
  if (ticket.get('uses') !== 1) throw new Parse.Error(Parse.Error.VALIDATION_ERROR, 'the record\'s ticket is used');
  object.set('verified', true);
}

for (const className of rules.RANKING_CLASSES) {
  Parse.Cloud.beforeSave(className, async (request) => {
    const { object, original, user, master } = request;
    if (master) return;
    if (!user) {
      throw forbidden('a ranking record needs a logged-in user');
    }
    if (original) {
      const acl = original.getACL();
      if (!acl || !acl.getWriteAccess(user)) {
        throw forbidden('only the owner may change a ranking record');
      }
      if (object.dirty('ACL')) {
        throw forbidden('the access of a ranking record is fixed');
      }
    }
    const problem = rules.recordProblem(
      {
        dirtyKeys: object.dirtyKeys().filter((key) => key !== 'ACL'),
        isNew: !original,
        values: { Name: object.get('Name'), Score: object.get('Score'), Week: object.get('Week') },
      },
      Date.now(),
    );
    if (problem) {
      throw new Parse.Error(problem.code, problem.message);
    }
    if (currentVerifier()) await replayOrRefuse(className, object, user, request.context);
    if (!original) {
      const acl = new Parse.ACL();
      acl.setPublicReadAccess(true);
      acl.setPublicWriteAccess(false);
      acl.setWriteAccess(user, true);
      object.setACL(acl);
    }
  });

  Parse.Cloud.beforeFind(className, (request) => {
    if (request.master) return undefined;
    const problem = rules.findProblem(request.query.toJSON(), { count: request.count, isGet: request.isGet });
    if (problem) throw new Parse.Error(problem.code, problem.message);
    if (currentVerifier()) request.query.equalTo('verified', true);
    return request.query;
  });

  Parse.Cloud.beforeDelete(className, () => {
    throw forbidden('ranking records are never deleted');
  });
}

// A seed for the game about to start, on a single-use ticket bound to the caller.
Parse.Cloud.define('newGameTicket', async (request) => {
  if (!request.user) throw forbidden('a ticket needs a logged-in user');
  const ticket = new Parse.Object(TICKET_CLASS);
  ticket.set('user', request.user.id);
  ticket.set('seed', crypto.randomBytes(8).readBigUInt64BE().toString());
  ticket.set('uses', 0);
  ticket.setACL(new Parse.ACL());
  await ticket.save(null, { useMasterKey: true });
  return { ticket: ticket.id, seed: ticket.get('seed') };
});

Parse.Cloud.beforeSave(TICKET_CLASS, (request) => {
  if (!request.master) throw forbidden('tickets are made by the server');
});

// The anonymous login is the only way in: no user name and password, no e-mail, and a
// user changes nothing of itself afterwards.
Parse.Cloud.beforeSave(Parse.User, (request) => {
  if (request.master) return;
  const { object, original } = request;
  if (original) throw forbidden('a user is not changed by clients');
  const authData = object.get('authData') || {};
  const providers = Object.keys(authData);
  if (providers.length !== 1 || providers[0] !== 'anonymous') {
    throw forbidden('only the anonymous login is open');
  }
  for (const key of ['password', 'email']) {
    if (object.get(key) !== undefined) throw forbidden('only the anonymous login is open');
  }
});

Parse.Cloud.beforeSave(Parse.Role, (request) => {
  if (!request.master) throw forbidden('roles are made by the server');
});
Parse.Cloud.beforeDelete(Parse.Role, (request) => {
  if (!request.master) throw forbidden('roles are made by the server');
});
