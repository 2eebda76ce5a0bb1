// Finds the copyright line in a licence text and shortens lists of years
// ("1998, 1999, 2000, 2003" becomes "1998-2000, 2003").
#pragma once

#include <string>
#include <string_view>

namespace notices {

class CopyrightLine {
 public:
  CopyrightLine() = delete;

  // The first copyright statement of `text` ("Copyright (C) 2001 Someone",
  // "Copyright 2015 Google Inc.", "© 2009 X"), from the word on, with the
  // lines it runs on to when a line ends in a comma; templates such as
  // "Copyright [yyyy] [name of copyright owner]" are skipped. Empty when none.
  static std::string FindIn(std::string_view text);
  // Runs of whole years separated by commas become ranges.
  static std::string CompressYears(std::string_view line);
};

}  // namespace notices
