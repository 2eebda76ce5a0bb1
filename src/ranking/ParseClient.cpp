/*
 * Turns saves, finds and function calls into REST requests, and their answers into callbacks.
 * Saves and function calls go through withSession_(), which continues at once on a stored token or
 * queues them behind a single login; finds skip it. Answers arrive inside http_.Poll() and are
 * read by ParseAnswer; an invalid session drops the token and passes through withSession_() once
 * more. Failures found before sending wait in deferred_, so they too report from Poll(). The token
 * lives in the preferences, not in a member, and is read afresh for each request that needs it.
 */
#include "ranking/ParseClient.h"

#include <array>
#include <cstdio>
#include <random>
#include <utility>

#include "engine/platform/UrlPolicy.h"
#include "engine/prefs/PlayerPrefs.h"
#include "ranking/CurlLibrary.h"
#include "ranking/ParseAnswer.h"
#include "ranking/RankingClassNames.h"

namespace {

// Guards values that end up in header lines, where a line break would end the header early. Bytes
// of 0x80 and above pass, so UTF-8 text is accepted.
bool hasControlCharacters(const std::string& text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

// Object ids and class names go into URL paths: only these characters are passed as they are.
bool isPathSafe(const std::string& text) {
  // The unsigned type matters: std::isalnum is undefined for negative values, which a plain char
  // may give for non-ASCII bytes.
  for (unsigned char c : text) {
    if (!std::isalnum(c) && c != '_' && c != '-') return false;
  }
  return !text.empty();
}

}  // namespace

ParseClient::ParseClient(Config config) : config_(std::move(config)), http_(config_.http) {
  base_ = config_.serverUrl;
  while (!base_.empty() && base_.back() == '/') base_.pop_back();
  std::string why;
  if (!engine::UrlPolicy::Allows(base_, engine::UrlPolicy::Use::Send, &why)) {
    configError_ = BackendError{BackendError::cRefused, "backend URL refused: " + why};
  } else if (config_.applicationId.empty() || hasControlCharacters(config_.applicationId) ||
             hasControlCharacters(config_.clientKey)) {
    configError_ = BackendError{BackendError::cRefused, "backend application id or key unusable"};
  }
}

std::string ParseClient::NewInstallationId() {
  std::random_device device;
  std::array<unsigned char, 16> b{};
  for (auto& byte : b) byte = static_cast<unsigned char>(device() & 0xff);
  // Bits are forced while the rest stay random: 0xff becomes 0x4f here and 0xbf in the next line,
  // so the third group starts with 4 and the fourth with 8, 9, a or b.
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);  // version 4
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
  // 32 hex digits, 4 hyphens and the terminating zero.
  char text[37];
  std::snprintf(text, sizeof text,
                "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14],
                b[15]);
  return text;
}

std::string ParseClient::InstallationId() {
  std::string id = engine::PlayerPrefs::GetString(INSTALLATION_ID);
  if (id.empty() || hasControlCharacters(id)) {
    id = NewInstallationId();
    engine::PlayerPrefs::SetString(INSTALLATION_ID, id);
  }
  return id;
}

void ParseClient::Poll() {
  // The list is swapped out first because a callback may start a request that defers again; that
  // entry lands in the emptied deferred_ and runs at the next Poll(), instead of growing the
  // vector being walked.
  std::vector<std::function<void()>> due;
  due.swap(deferred_);
  for (auto& run : due) run();
  http_.Poll();
}

void ParseClient::later_(std::function<void()> run) { deferred_.push_back(std::move(run)); }

std::string ParseClient::escape_(const std::string& text) const {
  // Requests are only built once the URL was allowed, which loaded libcurl.
  const CurlLibrary* curl = CurlLibrary::Get();
  if (!curl) return {};
  // The result is allocated by libcurl, so it must go back through curl's own Free, not free() or
  // delete.
  char* e = curl->EasyEscape(nullptr, text.c_str(), static_cast<int>(text.size()));
  std::string out = e ? e : "";
  curl->Free(e);
  return out;
}

HttpRequest ParseClient::request_(std::string method, std::string path, std::string body,
                                  bool with_session) const {
  HttpRequest r;
  r.method = std::move(method);
  r.url = base_ + path;
  r.body = std::move(body);
  r.headers.push_back("X-Parse-Application-Id: " + config_.applicationId);
  if (!config_.clientKey.empty()) r.headers.push_back("X-Parse-Client-Key: " + config_.clientKey);
  // Reads the token from the preferences at build time, so callers pass through withSession_()
  // first, which has checked that it is present and free of control characters.
  if (with_session) {
    r.headers.push_back("X-Parse-Session-Token: " + engine::PlayerPrefs::GetString(SESSION_TOKEN));
  }
  if (!r.body.empty()) r.headers.push_back("Content-Type: application/json");
  return r;
}

void ParseClient::withSession_(SessionCallback then) {
  const std::string token = engine::PlayerPrefs::GetString(SESSION_TOKEN);
  // With a usable token `then` runs inside this call. Otherwise it waits, and requests that arrive
  // during a login join the queue without starting another.
  if (!token.empty() && !hasControlCharacters(token)) {
    then(std::nullopt);
    return;
  }
  waitingForSession_.push_back(std::move(then));
  if (!loggingIn_) logIn_();
}

void ParseClient::logIn_() {
  loggingIn_ = true;
  nlohmann::json body = {{"authData", {{"anonymous", {{"id", InstallationId()}}}}}};
  HttpRequest r = request_("POST", "/users", body.dump(), /*with_session=*/false);
  r.headers.push_back("X-Parse-Revocable-Session: 1");
  http_.Send(std::move(r), [this](const HttpResponse& response) {
    // Cleared before the waiting callbacks run: if one of them finds no token and calls
    // withSession_() again, it must be able to start a new login.
    loggingIn_ = false;
    std::optional<BackendError> error;
    auto answer = ParseAnswer::Read(response);
    if (auto* e = std::get_if<BackendError>(&answer)) {
      error = *e;
    } else {
      auto token = ParseAnswer::SessionToken(std::get<nlohmann::json>(answer));
      if (auto* t = std::get_if<std::string>(&token); t && !hasControlCharacters(*t)) {
        engine::PlayerPrefs::SetString(SESSION_TOKEN, *t);
      } else {
        // `t` is set when a token came but holds control characters; otherwise the error is the
        // one SessionToken() gave.
        error = t ? BackendError{BackendError::cBadAnswer, "unusable session token"}
                  : std::get<BackendError>(token);
      }
    }
    std::vector<SessionCallback> waiting;
    // Swapped out so that callbacks queued while these run wait for the next login. A failed login
    // reaches each waiting request as its own error.
    waiting.swap(waitingForSession_);
    for (auto& then : waiting) then(error);
  });
}

void ParseClient::SaveAsync(const ParseObject& object, SaveCallback done) {
  if (configError_) {
    auto error = *configError_;
    later_([error, object, done] { done(error, object); });
    return;
  }
  withSession_([this, object, done](const std::optional<BackendError>& error) {
    if (error) {
      done(error, object);
      return;
    }
    sendSave_(object, done, /*retried=*/false);
  });
}

void ParseClient::sendSave_(const ParseObject& object, SaveCallback done, bool retried) {
  // An empty object id is valid here and means a create, so it is exempt from the path check,
  // which refuses empty text.
  if (!isPathSafe(object.ClassName()) ||
      (!object.ObjectId().empty() && !isPathSafe(object.ObjectId()))) {
    auto error = BackendError{BackendError::cRefused, "unusable class name or object id"};
    later_([error, object, done] { done(error, object); });
    return;
  }
  const bool create = object.ObjectId().empty();
  std::string path = "/classes/" + escape_(object.ClassName());
  if (!create) path += "/" + escape_(object.ObjectId());
  HttpRequest r = request_(create ? "POST" : "PUT", std::move(path), object.Fields().dump(),
                           /*with_session=*/true);
  // A save with a game record gets 60 seconds in place of the client's whole-request timeout,
  // which is 15 by default.
  if (object.Fields().contains(std::string(RankingKeys::Record))) r.totalTimeoutMs = cSaveTimeoutMs;
  http_.Send(std::move(r), [this, object, done, retried](const HttpResponse& response) {
    auto answer = ParseAnswer::Read(response);
    if (auto* e = std::get_if<BackendError>(&answer)) {
      if (e->code == BackendError::cInvalidSession && !retried) {
        // Without this, withSession_() would find the rejected token and continue with it instead
        // of logging in. `retried` then limits the save to two attempts: a second invalid-session
        // answer goes to the caller.
        engine::PlayerPrefs::DeleteKey(SESSION_TOKEN);
        withSession_([this, object, done](const std::optional<BackendError>& error) {
          if (error) {
            done(error, object);
          } else {
            sendSave_(object, done, /*retried=*/true);
          }
        });
        return;
      }
      done(*e, object);
      return;
    }
    auto id = ParseAnswer::SavedObjectId(std::get<nlohmann::json>(answer), object.ObjectId());
    if (auto* e = std::get_if<BackendError>(&id)) {
      done(*e, object);
      return;
    }
    // The callback gets a copy with the id filled in, so the caller can keep it and have the next
    // save update this record.
    ParseObject saved = object;
    saved.SetObjectId(std::get<std::string>(id));
    done(std::nullopt, saved);
  });
}

void ParseClient::FindAsync(const ParseQuery& query, FindCallback done) {
  if (configError_ || !isPathSafe(query.ClassName())) {
    // A configuration error takes precedence over the class name's own.
    auto error = configError_.value_or(BackendError{BackendError::cRefused, "unusable class name"});
    later_([error, done] { done(error, {}); });
    return;
  }
  // The condition is JSON, whose quotes and braces cannot stand in a URL: {"Week":12} is sent as
  // %7B%22Week%22%3A12%7D.
  std::string path = "/classes/" + escape_(query.ClassName()) +
                     "?where=" + escape_(query.Where().dump()) +
                     "&limit=" + std::to_string(query.Limit());
  if (!query.Order().empty()) path += "&order=" + escape_(query.Order());
  // Finding is open to everyone: no session, so a stale token cannot fail a fetch.
  HttpRequest r = request_("GET", std::move(path), "", /*with_session=*/false);
  // Copied because the answer arrives in a later Poll(), when the caller's query may be gone.
  const std::string className = query.ClassName();
  http_.Send(std::move(r), [className, done](const HttpResponse& response) {
    auto answer = ParseAnswer::Read(response);
    if (auto* e = std::get_if<BackendError>(&answer)) {
      done(*e, {});
      return;
    }
    auto records = ParseAnswer::FindResults(std::get<nlohmann::json>(answer), className);
    if (auto* e = std::get_if<BackendError>(&records)) {
      done(*e, {});
      return;
    }
    done(std::nullopt, std::get<std::vector<ParseObject>>(records));
  });
}

void ParseClient::CallAsync(const std::string& name, const nlohmann::json& params,
                            CallCallback done) {
  if (configError_ || !isPathSafe(name)) {
    auto error =
        configError_.value_or(BackendError{BackendError::cRefused, "unusable function name"});
    later_([error, done] { done(error, nullptr); });
    return;
  }
  withSession_([this, name, params, done](const std::optional<BackendError>& error) {
    if (error) {
      done(error, nullptr);
      return;
    }
    sendCall_(name, params, done, /*retried=*/false);
  });
}

// Follows the same single-retry scheme as sendSave_(). Name and parameters are captured by value
// so that the request can be built again after a new login.
void ParseClient::sendCall_(const std::string& name, const nlohmann::json& params,
                            CallCallback done, bool retried) {
  HttpRequest r =
      request_("POST", "/functions/" + escape_(name), params.dump(), /*with_session=*/true);
  http_.Send(std::move(r), [this, name, params, done, retried](const HttpResponse& response) {
    auto answer = ParseAnswer::Read(response);
    if (auto* e = std::get_if<BackendError>(&answer)) {
      if (e->code == BackendError::cInvalidSession && !retried) {
        engine::PlayerPrefs::DeleteKey(SESSION_TOKEN);
        withSession_([this, name, params, done](const std::optional<BackendError>& error) {
          if (error)
            done(error, nullptr);
          else
            sendCall_(name, params, done, /*retried=*/true);
        });
        return;
      }
      done(*e, nullptr);
      return;
    }
    const nlohmann::json& body = std::get<nlohmann::json>(answer);
    // Tests that the key is there, not its value: {"result": null} is a success that hands null to
    // the callback, which must tell it from a failure by `error`.
    if (!body.is_object() || !body.contains("result")) {
      done(BackendError{BackendError::cBadAnswer, "a function's answer without its result"},
           nullptr);
      return;
    }
    done(std::nullopt, body.at("result"));
  });
}
