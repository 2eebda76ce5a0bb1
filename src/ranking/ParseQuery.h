// A query on one class of the object store: equality conditions, one sort order and a
// maximum count, written as the REST API's find parameters.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

class ParseQuery {
 public:
  explicit ParseQuery(std::string class_name) : className_(std::move(class_name)) {}

  const std::string& ClassName() const { return className_; }
  ParseQuery& SetLimit(int limit) {
    limit_ = limit;
    return *this;
  }
  ParseQuery& WhereEqualTo(std::string_view key, std::int32_t value) {
    where_[std::string(key)] = value;
    return *this;
  }
  ParseQuery& OrderByDescending(std::string_view key) {
    order_ = "-" + std::string(key);
    return *this;
  }

  int Limit() const { return limit_; }
  const nlohmann::json& Where() const { return where_; }
  const std::string& Order() const { return order_; }

 private:
  std::string className_;
  nlohmann::json where_ = nlohmann::json::object();
  std::string order_;
  int limit_ = 100;
};
