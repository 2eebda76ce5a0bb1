// The object store the ranking exchange talks to: save a record, run a find query, call a
// function of the server's (a seed ticket for a new game), and advance the requests once per
// frame. The game's client (ParseClient) is one; tests substitute one that answers in memory.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ranking/BackendError.h"
#include "ranking/ParseObject.h"
#include "ranking/ParseQuery.h"

class RankingBackend {
 public:
  using SaveCallback =
      std::function<void(const std::optional<BackendError>& error, const ParseObject& saved)>;
  using FindCallback = std::function<void(const std::optional<BackendError>& error,
                                          const std::vector<ParseObject>& records)>;
  using CallCallback =
      std::function<void(const std::optional<BackendError>& error, const nlohmann::json& result)>;

  RankingBackend() = default;
  RankingBackend(const RankingBackend&) = delete;
  RankingBackend& operator=(const RankingBackend&) = delete;
  virtual ~RankingBackend() = default;  // drops the callbacks of what is in flight

  // Creates the record, or updates the one with its object id; on success `saved` carries
  // the object id. Callbacks run from Poll(), never from the call itself.
  virtual void SaveAsync(const ParseObject& object, SaveCallback done) = 0;
  virtual void FindAsync(const ParseQuery& query, FindCallback done) = 0;
  // Runs the server's function `name` with `params` as the installation's user; `result` is
  // what it returned.
  virtual void CallAsync(const std::string& name, const nlohmann::json& params,
                         CallCallback done) = 0;
  virtual void Poll() = 0;
  virtual std::size_t InFlight() const = 0;
};
