// One record of the object store: its class, its object id (empty until the service
// assigns one) and its fields, as the REST API carries them.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

class ParseObject {
 public:
  ParseObject() = default;
  explicit ParseObject(std::string class_name) : className_(std::move(class_name)) {}

  const std::string& ClassName() const { return className_; }
  const std::string& ObjectId() const { return objectId_; }
  // With an object id set, a save updates that record instead of creating one.
  void SetObjectId(std::string object_id) { objectId_ = std::move(object_id); }

  void Set(std::string_view key, std::string_view value) { fields_[std::string(key)] = value; }
  void Set(std::string_view key, std::int32_t value) { fields_[std::string(key)] = value; }
  // A text field as text; a missing field, or one of another type, reads as `def`.
  std::string GetString(std::string_view key, std::string_view def = "") const;
  // A number field as a 32-bit integer: fractions are cut toward zero and values
  // beyond the range are clamped; a missing field, or one of another type, reads as `def`.
  std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const;

  const nlohmann::json& Fields() const { return fields_; }
  void SetFields(nlohmann::json fields) { fields_ = std::move(fields); }

 private:
  std::string className_;
  std::string objectId_;
  nlohmann::json fields_ = nlohmann::json::object();
};
