// Rules for the weekly ranking records. Every installation logs in as an
// anonymous user and owns one record per mode; these hooks make sure a record
// is written only by a logged-in user, only by its owner, only with the three
// fields, only with sane values, with the ACL public read / owner write, and
// that nobody deletes one. The schema and class-level permissions are set by
// setup.js; these hooks hold even if those were loosened.
'use strict';

const rules = require('./rules');

for (const className of rules.RANKING_CLASSES) {
  Parse.Cloud.beforeSave(className, (request) => {
    const { object, original, user } = request;
    if (!user) {
      throw new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, 'a ranking record needs a logged-in user');
    }
    if (original) {
      const acl = original.getACL();
      if (!acl || !acl.getWriteAccess(user)) {
        throw new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, 'only the owner may change a ranking record');
      }
      if (object.dirty('ACL')) {
        throw new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, 'the access of a ranking record is fixed');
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
    if (!original) {
      const acl = new Parse.ACL();
      acl.setPublicReadAccess(true);
      acl.setPublicWriteAccess(false);
      acl.setWriteAccess(user, true);
      object.setACL(acl);
    }
  });

  Parse.Cloud.beforeDelete(className, () => {
    throw new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, 'ranking records are never deleted');
  });
}
