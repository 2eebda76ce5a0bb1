// The game's placeholders: "#{hour}" is the ranking's receive interval in
// whole hours.
#pragma once

#include <string>

#include "pn/translate/ITagProcessor.h"

namespace PN::Translate {

class TagProcessor : public ITagProcessor {
 public:
  static constexpr std::string_view cHourTag = "#{hour}";

  TagProcessor() = default;
  explicit TagProcessor(std::string hour) : Hour(std::move(hour)) {}

  std::string Hour;

  // Every "#{hour}" replaced by Hour; a text without the tag comes back as it is.
  std::string Process(std::string_view text) const override;
};

}  // namespace PN::Translate
