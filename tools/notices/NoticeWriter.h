// Writes the notices list as the C++ source of the game's NoticesList::All().
#pragma once

#include <string>
#include <vector>

#include "notices/Notice.h"

namespace notices {

class NoticeWriter {
 public:
  NoticeWriter() = delete;

  static std::string CppSource(const std::vector<Notice>& notices);
  // `text` as a C++ string literal (octal escapes for everything but printable ASCII).
  static std::string Literal(std::string_view text);
};

}  // namespace notices
