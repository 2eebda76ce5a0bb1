// The text table the game ships: complete rows, one row per id, line breaks
// that survive an office suite's save, and every id the game asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Text.h"
#include "pn/translate/Config.h"
#include "pn/translate/TextTableReader.h"
#include "pn/translate/TranslateManager.h"
#include "support/GameSceneRig.h"

namespace {

using PN::Translate::TextTableReader;

std::string shippedTable() {
  std::ifstream in(QUOLIX_SOURCE_ASSETS "/Text/texts.xml", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(TextTableAsset, EveryRowHasAllFiveTextsUnderAnIdOfItsOwn) {
  const TextTableReader::Result table = TextTableReader::Parse(shippedTable());
  ASSERT_TRUE(table.ok) << table.error;
  std::set<std::string> ids;
  int rows = 0;
  for (const auto& row : table.rows) {
    if (row.values.empty() || row.values[0] == "id") continue;  // blank rows, headers
    ++rows;
    const std::string& id = row.values[0];
    ASSERT_GE(row.values.size(), 6u) << "row at line " << row.line << " (id " << id << ")";
    for (std::size_t i = 1; i < 6; ++i) {
      EXPECT_FALSE(row.values[i].empty()) << "id " << id << ", column " << i + 1;
      // A line feed in the file is lost at an office suite's next save; a
      // carriage return is kept (and read as a line break).
      EXPECT_EQ(row.values[i].find('\n'), std::string::npos)
          << "id " << id << ": write a line break as &#13;";
    }
    EXPECT_TRUE(ids.insert(id).second) << "id " << id << " is used twice";
    EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << "id " << id;
  }
  EXPECT_GT(rows, 100);
}

TEST(TextTableAsset, HoldsEveryIdTheGameAsksFor) {
  game_test::GameSceneRig rig(true);
  auto& table = PN::Translate::TranslateManager::Instance();
  for (const char* id : {"2100", "2101", "2102", "2103", "2300", "2301", "50000", "2900"})
    EXPECT_TRUE(table.Has(id)) << id;
  // The scene's "$$" labels were substituted at start: none shows a missing id.
  for (engine::Text* t : rig.engine().scene().FindObjectsOfTypeAll<engine::Text>()) {
    EXPECT_FALSE(t->text.starts_with("[")) << t->gameObject()->name() << ": " << t->text;
    EXPECT_FALSE(t->text.starts_with("$$")) << t->gameObject()->name();
  }
}

TEST(TextTableAsset, NamesTheRankingIntervalWithTheHourTag) {
  auto& table = PN::Translate::TranslateManager::Instance();
  game_test::GameSceneRig rig(true);
  for (const char* language : {"ja", "en", "ko", "zh-Hans", "zh-Hant"}) {
    PN::Scene::Config::ChangeLanguage(language);
    const std::string text = table.GetText("2103");
    EXPECT_NE(text.find('3'), std::string::npos) << language << ": " << text;
    EXPECT_EQ(text.find("#{"), std::string::npos) << language << ": " << text;
  }
  PN::Scene::Config::UseSystemLanguage();
}

// The key hint calls the keep slot by the name its caption shows ("K: keep" beside "KEEP").
TEST(TextTableAsset, TheKeyHintNamesTheKeepSlotAsItsCaptionDoes) {
  auto& table = PN::Translate::TranslateManager::Instance();
  game_test::GameSceneRig rig(true);
  const auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  for (const char* language : {"ja", "en", "ko", "zh-Hans", "zh-Hant"}) {
    PN::Scene::Config::ChangeLanguage(language);
    const std::string hint = table.GetText("1904");
    std::size_t at = std::string::npos;
    std::size_t from = 0;
    for (const char* key : {"K: ", "K\uFF1A"})
      if (const std::size_t k = hint.find(key); k != std::string::npos) {
        at = k;
        from = k + std::string_view(key).size();
      }
    ASSERT_NE(at, std::string::npos) << language << ": " << hint;
    // The name runs to the next separator: " ·", a full-width space, or the end.
    std::size_t end = hint.size();
    for (const char* separator : {" \u00B7", "\u3000"})
      end = std::min(end, hint.find(separator, from));
    EXPECT_EQ(lower(hint.substr(from, end - from)), lower(table.GetText("1204")))
        << language << ": " << hint;
  }
  PN::Scene::Config::UseSystemLanguage();
}

}  // namespace
