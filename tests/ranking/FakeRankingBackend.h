// An object store in memory standing in for the ranking backend: saves create or update
// records (assigning ids "id1", "id2"...), finds filter on equality, sort and cut as the
// real one does, and each answer comes a few Poll() calls later. Faults are switched on
// per operation. Every request is recorded.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ranking/RankingBackend.h"

namespace ranking_testing {

class FakeRankingBackend : public RankingBackend {
 public:
  struct Saved {
    std::string className, objectId;  // the id sent (empty for a create)
    nlohmann::json fields;
  };
  struct Found {
    std::string className;
    nlohmann::json where;
    std::string order;
    int limit = 0;
  };
  struct Called {
    std::string name;
    nlohmann::json params;
  };
  struct State {
    std::map<std::string, std::map<std::string, nlohmann::json>> records;  // class -> id -> fields
    std::vector<Saved> saves;
    std::vector<Found> finds;
    std::vector<Called> calls;
    std::optional<BackendError> saveError, findError, callError;
    // What a function answers (none: the call fails as unknown).
    std::map<std::string, std::function<nlohmann::json(const nlohmann::json& params)>> functions;
    int answerAfterPolls = 3;
    int nextId = 1;
  };

  // The state lives outside the backend, so a test reads it after the game took ownership.
  explicit FakeRankingBackend(std::shared_ptr<State> state) : state_(std::move(state)) {}

  void SaveAsync(const ParseObject& object, SaveCallback done) override {
    state_->saves.push_back({object.ClassName(), object.ObjectId(), object.Fields()});
    later_([this, object, done] {
      if (state_->saveError) return done(state_->saveError, object);
      auto& table = state_->records[object.ClassName()];
      ParseObject saved = object;
      if (object.ObjectId().empty()) {
        saved.SetObjectId("id" + std::to_string(state_->nextId++));
        table[saved.ObjectId()] = object.Fields();
      } else if (table.count(object.ObjectId())) {
        table[object.ObjectId()].update(object.Fields());
      } else {
        return done(BackendError{"101", "Object not found."}, object);
      }
      done(std::nullopt, saved);
    });
  }

  void FindAsync(const ParseQuery& query, FindCallback done) override {
    state_->finds.push_back({query.ClassName(), query.Where(), query.Order(), query.Limit()});
    later_([this, query, done] {
      if (state_->findError) return done(state_->findError, {});
      std::vector<ParseObject> found;
      for (const auto& [id, fields] : state_->records[query.ClassName()]) {
        bool match = true;
        for (const auto& [key, value] : query.Where().items())
          match &= fields.value(key, nlohmann::json()) == value;
        if (!match) continue;
        ParseObject o(query.ClassName());
        o.SetObjectId(id);
        o.SetFields(fields);
        found.push_back(o);
      }
      if (query.Order().size() > 1 && query.Order()[0] == '-') {
        const std::string key = query.Order().substr(1);
        std::stable_sort(found.begin(), found.end(),
                         [&](const ParseObject& a, const ParseObject& b) {
                           return a.GetInt(key) > b.GetInt(key);
                         });
      }
      if (static_cast<int>(found.size()) > query.Limit()) found.resize(query.Limit());
      done(std::nullopt, found);
    });
  }

  void CallAsync(const std::string& name, const nlohmann::json& params,
                 CallCallback done) override {
    state_->calls.push_back({name, params});
    later_([this, name, params, done] {
      if (state_->callError) return done(state_->callError, nullptr);
      const auto f = state_->functions.find(name);
      if (f == state_->functions.end())
        return done(BackendError{"141", "Invalid function: \"" + name + "\""}, nullptr);
      done(std::nullopt, f->second(params));
    });
  }

  void Poll() override {
    for (auto& p : pending_) --p.pollsLeft;
    while (!pending_.empty() && pending_.front().pollsLeft <= 0) {
      auto run = std::move(pending_.front().run);
      pending_.pop_front();
      run();
    }
  }
  std::size_t InFlight() const override { return pending_.size(); }

 private:
  struct Pending {
    int pollsLeft;
    std::function<void()> run;
  };
  void later_(std::function<void()> run) {
    pending_.push_back({state_->answerAfterPolls, std::move(run)});
  }

  std::shared_ptr<State> state_;
  std::deque<Pending> pending_;
};

}  // namespace ranking_testing
