// The game's client of a Parse-compatible object store, over its REST API: saves a record
// (create, or update by object id) and runs a find query. Writes need a session: the
// installation logs in as an anonymous user whose id is made once at random and kept in
// the preferences with the session token; an invalid session (error 209) logs in again
// once and retries. Requests advance in Poll(), once per frame; callbacks run from there.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ranking/BackendError.h"
#include "ranking/HttpClient.h"
#include "ranking/ParseObject.h"
#include "ranking/ParseQuery.h"
#include "ranking/RankingBackend.h"

class ParseClient : public RankingBackend {
 public:
  // Preference keys of the installation's login. The token is a credential: it is kept
  // only in the preference store and never logged.
  static constexpr const char* INSTALLATION_ID = "rankingInstallationId";
  static constexpr const char* SESSION_TOKEN = "rankingSessionToken";
  // How long a save that carries a game record may take: the server re-plays the game
  // before it answers. Other requests keep the client's whole-request timeout.
  static constexpr long cSaveTimeoutMs = 60000;

  struct Config {
    std::string serverUrl;  // e.g. http://127.0.0.1:21337/parse
    std::string applicationId;
    std::string clientKey;  // sent only when not empty
    HttpClient::Options http;
  };
  explicit ParseClient(Config config);

  // Creates the record, or updates the one with its object id. On success `saved` carries
  // the object id (the one the service assigned, for a new record).
  void SaveAsync(const ParseObject& object, SaveCallback done) override;
  void FindAsync(const ParseQuery& query, FindCallback done) override;
  // POST /functions/NAME with the session (an invalid one logs in again once and retries).
  void CallAsync(const std::string& name, const nlohmann::json& params, CallCallback done) override;
  // Advances the requests; run once per frame.
  void Poll() override;
  std::size_t InFlight() const override { return http_.InFlight() + deferred_.size(); }

  // The settings' problem, when the URL or the application id cannot be used; every request
  // then fails with it.
  const std::optional<BackendError>& ConfigError() const { return configError_; }

  // The installation id, made and stored at the first call.
  static std::string InstallationId();
  // A random version-4 UUID.
  static std::string NewInstallationId();

 private:
  using SessionCallback = std::function<void(const std::optional<BackendError>& error)>;

  void withSession_(SessionCallback then);
  void logIn_();
  void sendSave_(const ParseObject& object, SaveCallback done, bool retried);
  void sendCall_(const std::string& name, const nlohmann::json& params, CallCallback done,
                 bool retried);
  HttpRequest request_(std::string method, std::string path, std::string body,
                       bool with_session) const;
  std::string escape_(const std::string& text) const;
  // Runs `run` at the next Poll(): failures found before sending still report from Poll().
  void later_(std::function<void()> run);

  Config config_;
  std::string base_;
  std::optional<BackendError> configError_;
  HttpClient http_;
  std::vector<SessionCallback> waitingForSession_;
  bool loggingIn_ = false;
  std::vector<std::function<void()>> deferred_;
};
