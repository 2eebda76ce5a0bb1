// One row of the text table: a text in each of the five languages.
#pragma once

#include <string>

namespace PN::Translate {

struct TranslateText {
  TranslateText() = default;
  TranslateText(std::string jp_, std::string eng_, std::string kor_, std::string sim_,
                std::string tra_)
      : jp(std::move(jp_)),
        eng(std::move(eng_)),
        kor(std::move(kor_)),
        sim(std::move(sim_)),
        tra(std::move(tra_)) {}

  std::string jp;   // Japanese
  std::string eng;  // English
  std::string kor;  // Korean
  std::string sim;  // Chinese, simplified
  std::string tra;  // Chinese, traditional

  // The text of the table's column `column` (1 to 5, as engine::Language::textColumn counts;
  // English for any other).
  const std::string& InColumn(int column) const {
    switch (column) {
      case 1:
        return jp;
      case 3:
        return kor;
      case 4:
        return sim;
      case 5:
        return tra;
      default:
        return eng;
    }
  }

  bool operator==(const TranslateText&) const = default;
};

}  // namespace PN::Translate
