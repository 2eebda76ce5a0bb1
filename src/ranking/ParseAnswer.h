// Reads the service's answers to REST requests. Anything but a well-formed answer of the
// expected shape (no answer, an HTTP error, garbage, a truncated or deeply nested body,
// fields of the wrong type) becomes a BackendError; nothing here throws or trusts the body.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ranking/BackendError.h"
#include "ranking/HttpClient.h"
#include "ranking/ParseObject.h"

class ParseAnswer {
 public:
  template <typename T>
  using Result = std::variant<T, BackendError>;

  // Bodies nested deeper than this are refused before they are parsed.
  static constexpr int cMaxDepth = 32;

  // The answer's JSON object when the request succeeded (HTTP 2xx with an object body);
  // otherwise the error: the service's {"code", "error"} when it sent one (whatever the
  // status), else "network", "bad-answer" or "http-<status>".
  static Result<nlohmann::json> Read(const HttpResponse& response);

  // A find answer, {"results": [records...]}: the records of `class_name` in the order
  // given. A result that is not an object makes the whole answer bad.
  static Result<std::vector<ParseObject>> FindResults(const nlohmann::json& answer,
                                                      const std::string& class_name);
  // A save answer: the object id it carries (a create), or `known_id` (an update, whose
  // answer holds only "updatedAt"). A create without an id is a bad answer.
  static Result<std::string> SavedObjectId(const nlohmann::json& answer,
                                           const std::string& known_id);
  // A login answer's session token.
  static Result<std::string> SessionToken(const nlohmann::json& answer);

  // Whether `body` nests arrays and objects at most `max_depth` deep (strings skipped).
  static bool DepthAtMost(std::string_view body, int max_depth);
};
