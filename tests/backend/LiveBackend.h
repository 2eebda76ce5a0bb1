// The ranking backend the integration tests run against: scripts/backend's status line,
// written by tests/backend/fixture.sh into the file named by QUOLIX_BACKEND_STATUS (the
// backend that takes scores as sent) or beside it with "-replay" (the one that re-plays
// each score's record with the test's fake verifier) or "-verify" (the one that re-plays it
// with the game binary), and small blocking helpers for raw REST calls.
#pragma once

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "ranking/HttpClient.h"
#include "ranking/ParseAnswer.h"

namespace backend_testing {

struct LiveBackend {
  std::string url;
  std::string appId;
  std::string dataDir;

  // Fails the test when the fixture wrote no status or the backend is not up.
  static std::optional<LiveBackend> Find(bool replaying = false) {
    return FindWithSuffix(replaying ? "-replay" : "");
  }
  // The backend that re-plays each score with the game binary itself.
  static std::optional<LiveBackend> FindVerifying() { return FindWithSuffix("-verify"); }
  static std::optional<LiveBackend> FindWithSuffix(const std::string& suffix) {
    const char* given = std::getenv("QUOLIX_BACKEND_STATUS");
    if (!given) {
      ADD_FAILURE() << "QUOLIX_BACKEND_STATUS is not set (run through ctest)";
      return std::nullopt;
    }
    std::string file = given;
    if (!suffix.empty()) file.replace(file.rfind(".json"), 5, suffix + ".json");
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    auto status = nlohmann::json::parse(text.str(), nullptr, false);
    if (!status.is_object() || status.value("up", false) != true) {
      ADD_FAILURE() << "the ranking backend is not up: " << text.str();
      return std::nullopt;
    }
    return LiveBackend{status["url"], status["appId"], status["dataDir"]};
  }

  // A file of the backend's data folder, whole (a secret, a log).
  std::string ReadFile(const std::string& relative) const {
    std::ifstream in(dataDir + "/" + relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string MasterKeyHeader() const {
    std::string key = ReadFile("secrets/master.key");
    while (!key.empty() && (key.back() == '\n' || key.back() == ' ')) key.pop_back();
    return "X-Parse-Master-Key: " + key;
  }
};

struct Reply {
  long status = 0;
  nlohmann::json body;
  std::string Code() const {
    return body.is_object() && body.contains("code") ? body["code"].dump() : "";
  }
};

// One request, waited for; the callback runs from Poll() as in the game.
inline Reply Call(const LiveBackend& backend, const std::string& method, const std::string& path,
                  const nlohmann::json& body = nullptr, const std::string& session = "",
                  const std::vector<std::string>& extra_headers = {}) {
  HttpClient client;
  HttpRequest r;
  r.method = method;
  r.url = backend.url + path;
  r.headers = {"X-Parse-Application-Id: " + backend.appId, "Content-Type: application/json"};
  if (!session.empty()) r.headers.push_back("X-Parse-Session-Token: " + session);
  for (const auto& h : extra_headers) r.headers.push_back(h);
  if (!body.is_null()) r.body = body.dump();
  std::optional<HttpResponse> got;
  client.Send(r, [&](const HttpResponse& response) { got = response; });
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!got && std::chrono::steady_clock::now() < end) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Reply reply;
  if (got) {
    reply.status = got->status;
    reply.body = nlohmann::json::parse(got->body, nullptr, false);
  }
  return reply;
}

// One request sent from the loopback address `source` (127.0.0.2 and so on: Linux
// answers the whole of 127/8), which the server counts as a client address of its own.
inline Reply CallFrom(const LiveBackend& backend, const std::string& source,
                      const std::string& method, const std::string& path,
                      const nlohmann::json& body = nullptr, const std::string& session = "") {
  Reply reply;
  CURL* curl = curl_easy_init();
  if (!curl) return reply;
  std::string answer, text = body.is_null() ? "" : body.dump();
  const std::string url = backend.url + path, interface = "host!" + source;
  curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, ("X-Parse-Application-Id: " + backend.appId).c_str());
  headers = curl_slist_append(headers, "Content-Type: application/json");
  if (!session.empty())
    headers = curl_slist_append(headers, ("X-Parse-Session-Token: " + session).c_str());
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_INTERFACE, interface.c_str());
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (!body.is_null()) curl_easy_setopt(curl, CURLOPT_POSTFIELDS, text.c_str());
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
  curl_easy_setopt(
      curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t n, void* out) -> size_t {
        static_cast<std::string*>(out)->append(data, size * n);
        return size * n;
      });
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
  if (curl_easy_perform(curl) == CURLE_OK) {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    reply.body = nlohmann::json::parse(answer, nullptr, false);
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return reply;
}

// Logs in as a new anonymous installation; returns its session token.
inline std::string NewInstallation(const LiveBackend& backend, const std::string& id) {
  Reply r = Call(backend, "POST", "/users", {{"authData", {{"anonymous", {{"id", id}}}}}});
  EXPECT_TRUE(r.status == 200 || r.status == 201) << r.body.dump();
  return r.body.value("sessionToken", "");
}

// The week id the server accepts now: whole weeks since Monday 1 January 2018 (UTC here;
// the server allows one week either side for clients' time zones).
inline int CurrentWeek() {
  const std::time_t now = std::time(nullptr);
  const std::time_t weekZero = 1514764800;  // 2018-01-01 00:00:00 UTC
  return static_cast<int>((now - weekZero) / (7 * 24 * 3600));
}

}  // namespace backend_testing
