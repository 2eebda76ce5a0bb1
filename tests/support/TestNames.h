// Names for the cases of parameterised suites. GoogleTest takes only letters, digits and '_' in
// a name, and without a name generator CTest lists a case by its printed bytes (addresses among
// them), which change from build to build. These give every case a readable name that is the
// same in every build.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>

namespace test_support {

// The shortest text that reads back as `value` ("0.25", "-1", "inf").
inline std::string Num(double value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}
inline std::string Num(float value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

// `text` as a case name: letters and digits stay; signs, a decimal point, a fraction bar and
// white space become words ("-3/2" is "Minus3Over2", "0.25" is "0p25"); any other run of
// characters is one '_' ("2018-01-05 09:03" is "2018_01_05_09_03"), and each comma one '_'.
inline std::string CaseName(std::string_view text) {
  std::string name;
  auto separate = [&name] {
    if (!name.empty() && name.back() != '_') name += '_';
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const bool digitBefore = i > 0 && std::isdigit(static_cast<unsigned char>(text[i - 1]));
    const bool digitAfter =
        i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]));
    if (std::isalnum(c)) {
      name += static_cast<char>(c);
    } else if (c == '.' && digitBefore && digitAfter) {
      name += 'p';
    } else if (c == '-' && !digitBefore) {
      name += "Minus";  // a sign; between digits (a date) it separates
    } else if (c == '+') {
      name += "Plus";
    } else if (c == '/') {
      name += "Over";
    } else if (c == '\n') {
      name += "Newline";
    } else if (c == '\t') {
      name += "Tab";
    } else if (c == '\r') {
      name += "Return";
    } else if (c == ',') {
      name += '_';  // every comma counts: "9,3," is not "9,3"
    } else {
      separate();
    }
  }
  if (text.empty() || text.back() != ',')
    while (!name.empty() && name.back() == '_') name.pop_back();
  return name.empty() ? "Empty" : name;
}

// A name generator: the case as PrintTo (or operator<<) writes it, numbers in their shortest
// form.
struct PrintedName {
  template <class T>
  std::string operator()(const ::testing::TestParamInfo<T>& info) const {
    if constexpr (std::is_floating_point_v<T>)
      return CaseName(Num(info.param));
    else
      return CaseName(::testing::PrintToString(info.param));
  }
};

}  // namespace test_support
