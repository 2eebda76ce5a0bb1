// The object store the ranking exchange talks to: save a record, run a find query, and
// advance the requests once per frame. The game's client (ParseClient) is one; tests
// substitute one that answers in memory.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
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

  RankingBackend() = default;
  RankingBackend(const RankingBackend&) = delete;
  RankingBackend& operator=(const RankingBackend&) = delete;
  virtual ~RankingBackend() = default;  // drops the callbacks of what is in flight

  // Creates the record, or updates the one with its object id; on success `saved` carries
  // the object id. Callbacks run from Poll(), never from the call itself.
  virtual void SaveAsync(const ParseObject& object, SaveCallback done) = 0;
  virtual void FindAsync(const ParseQuery& query, FindCallback done) = 0;
  virtual void Poll() = 0;
  virtual std::size_t InFlight() const = 0;
};
