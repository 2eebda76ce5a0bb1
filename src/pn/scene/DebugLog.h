// A file logger kept for the maker's tools; in the game it writes nothing.
#pragma once

#include <string_view>

#include "pn/utils/Singleton.h"

namespace PN::Scene {

class DebugLog : public PN::Utils::Singleton<DebugLog> {
 public:
  // Where the log would be written; the file is never created.
  static constexpr std::string_view fileName = "Temp/LogData.txt";

  void Write(std::string_view str);
  void Dump();

 private:
  friend class PN::Utils::Singleton<DebugLog>;
  DebugLog() = default;
};

}  // namespace PN::Scene
