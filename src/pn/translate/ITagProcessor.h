// Fills the placeholders of a text looked up in the text table.
#pragma once

#include <string>
#include <string_view>

namespace PN::Translate {

class ITagProcessor {
 public:
  virtual ~ITagProcessor() = default;
  virtual std::string Process(std::string_view text) const = 0;
};

}  // namespace PN::Translate
