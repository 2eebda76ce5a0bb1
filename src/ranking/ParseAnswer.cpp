/*
 * Turns an HTTP response into a value or a BackendError in two steps. Read() settles transport,
 * status and JSON form; then FindResults(), SavedObjectId() or SessionToken() takes what its
 * request needs from the object Read() returned. Parsing runs without exceptions and types are
 * tested before values are taken out, so a failure comes back as a value the caller must check.
 */
#include "ranking/ParseAnswer.h"

namespace {

BackendError badAnswer(std::string message) {
  return BackendError{BackendError::cBadAnswer, std::move(message)};
}

}  // namespace

bool ParseAnswer::DepthAtMost(std::string_view body, int max_depth) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : body) {
    if (inString) {
      // A backslash shields just the next character: in "a\"[" the inner quote does not end the
      // string, so the bracket is not counted.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With a maximum of 2, "[[[" fails at its third bracket. Closers are not matched to openers
      // here; the parser does that.
      if (++depth > max_depth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

ParseAnswer::Result<nlohmann::json> ParseAnswer::Read(const HttpResponse& response) {
  if (!response.Answered()) {
    // An oversized answer did arrive, so it counts as a bad answer and not as a network failure.
    if (response.transportCode == HttpResponse::cTooLarge) {
      return badAnswer(response.transportError);
    }
    if (response.transportCode == HttpResponse::cRefusedUrl) {
      return BackendError{BackendError::cRefused, response.transportError};
    }
    return BackendError{BackendError::cNetwork, response.transportError};
  }
  const bool ok = response.status >= 200 && response.status < 300;
  // Starts in the state a failed parse gives, so a body nested too deep and broken JSON share the
  // paths below.
  nlohmann::json body = nlohmann::json::value_t::discarded;
  if (DepthAtMost(response.body, cMaxDepth)) {
    body = nlohmann::json::parse(response.body, nullptr, /*allow_exceptions=*/false);
  }
  if (body.is_object()) {
    auto code = body.find("code");
    auto error = body.find("error");
    // Tested before the status: a 200 holding {"code": 209} is an error with code "209", and a 404
    // holding it reports "209" too, not "http-404".
    if (code != body.end() && code->is_number_integer()) {
      // An answer without a message, or with an empty one, still says that it had none.
      std::string message =
          error != body.end() && error->is_string() ? error->get<std::string>() : std::string();
      if (message.empty()) message = "(no message)";
      return BackendError{std::to_string(code->get<long long>()), std::move(message)};
    }
    if (ok) return body;
  }
  if (!ok) {
    return BackendError{"http-" + std::to_string(response.status),
                        "HTTP status " + std::to_string(response.status)};
  }
  if (body.is_discarded()) return badAnswer("the answer is not JSON (or nests too deep)");
  return badAnswer("the answer is not a JSON object");
}

ParseAnswer::Result<std::vector<ParseObject>> ParseAnswer::FindResults(
    const nlohmann::json& answer, const std::string& class_name) {
  auto results = answer.find("results");
  if (results == answer.end() || !results->is_array()) {
    return badAnswer("a find answer without a results list");
  }
  std::vector<ParseObject> records;
  records.reserve(results->size());
  for (const nlohmann::json& r : *results) {
    if (!r.is_object()) return badAnswer("a find result that is not an object");
    ParseObject record(class_name);
    nlohmann::json fields = nlohmann::json::object();
    for (auto it = r.begin(); it != r.end(); ++it) {
      if (it.key() == "objectId") {
        if (it->is_string()) record.SetObjectId(it->get<std::string>());
      } else {
        // The id is kept out of the fields because a save sends them as its body. An id that is
        // not a string leaves the record without one.
        fields[it.key()] = *it;
      }
    }
    record.SetFields(std::move(fields));
    records.push_back(std::move(record));
  }
  return records;
}

ParseAnswer::Result<std::string> ParseAnswer::SavedObjectId(const nlohmann::json& answer,
                                                            const std::string& known_id) {
  auto id = answer.find("objectId");
  if (id != answer.end()) {
    // An id that is present must be usable, even on an update: a bad one is an error and does not
    // fall back to `known_id`.
    if (id->is_string() && !id->get<std::string>().empty()) return id->get<std::string>();
    return badAnswer("a save answer whose objectId is not a text");
  }
  if (!known_id.empty()) return known_id;
  return badAnswer("a create answer without an objectId");
}

ParseAnswer::Result<std::string> ParseAnswer::SessionToken(const nlohmann::json& answer) {
  auto token = answer.find("sessionToken");
  if (token != answer.end() && token->is_string() && !token->get<std::string>().empty()) {
    return token->get<std::string>();
  }
  return badAnswer("a login answer without a session token");
}
