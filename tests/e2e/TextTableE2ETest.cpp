// The game binary run headless on a copy of the assets whose text table is
// replaced: what `state` reports as shown comes from that table, and a table
// that cannot be read leaves every label showing its id.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/ChildProcess.h"
#include "e2e/ScriptRun.h"
#include "support/TestTempDir.h"

namespace {

using app::testing::TestTempDir;
using Texts = std::vector<std::string>;

// A copy of the source assets with `table` as Text/texts.xml.
std::filesystem::path assetsWith(const TestTempDir& dir, const std::string& table) {
  // The ofstream creates no folders, so the Text folder has to come from the copy. `copy` is given
  // no overwrite option and throws on a file that already exists, so call this once per
  // TestTempDir.
  const auto assets = dir / "assets";
  std::filesystem::copy(QUOLIX_SOURCE_ASSETS, assets, std::filesystem::copy_options::recursive);
  std::ofstream(assets / "Text" / "texts.xml", std::ios::trunc) << table;
  return assets;
}

// The same text fills five cells after the id, so whichever of the five is read for a language,
// the words are the same. Nothing is escaped: `id` and `text` must not hold `<` or `&`, or the
// table stops being well-formed XML.
std::string row(const std::string& id, const std::string& text) {
  std::string s = "<Row><Cell><Data ss:Type=\"Number\">" + id + "</Data></Cell>";
  for (int i = 0; i < 5; ++i) s += "<Cell><Data ss:Type=\"String\">" + text + "</Data></Cell>";
  return s + "</Row>\n";
}

// `code` stays -1 when the child could not be started, so the tests assert that it is 0 before
// they look at the states.
struct Played {
  int code = -1;
  std::vector<nlohmann::json> states;
  std::string errors;
};

// Runs the game to its end and collects its answers. Each line read from the child is parsed as
// JSON and a line that is not JSON throws, so the script may only cause state lines to be printed.
Played play(const TestTempDir& dir, const std::filesystem::path& assets,
            std::vector<std::string> extra = {}) {
  const auto script = dir / "script.txt";
  // Two `state` commands give two entries: states[0] is the game before Escape, states[1] forty
  // frames after it. The temporary stream closes at the end of the statement, so the script is
  // complete on disk before the child starts.
  std::ofstream(script) << "frames 2\nstate\nkey escape\nframes 40\nstate\n";
  std::vector<std::string> args = {"--headless",
                                   "--lang",
                                   "en",
                                   "--seed",
                                   "1",
                                   "--data-dir",
                                   (dir / "data").string(),
                                   "--assets",
                                   assets.string(),
                                   "--script",
                                   script.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  e2e::ChildProcess child(QUOLIX_BINARY, args);
  Played r;
  if (!child.started()) return r;
  while (auto line = child.ReadLine()) r.states.push_back(nlohmann::json::parse(*line));
  r.code = child.Wait();
  r.errors = child.errors();
  return r;
}

// Compares whole texts, so a label that merely contains `text` does not count. `state` must have a
// "texts" array, since operator[] on a const json cannot add a missing key.
bool has(const nlohmann::json& state, const std::string& text) {
  const Texts texts = state["texts"].get<Texts>();
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(TextTableE2E, ReplacedTableShowsInTheLabelsAndTheQuitQuestion) {
  TestTempDir dir;
  const std::string table =
      "<?xml version=\"1.0\"?>\n<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
      "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"><Worksheet "
      "ss:Name=\"T\"><Table>\n" +
      row("1200", "NIVEAU") + row("1201", "POINTS") + row("1202", "RECORD") +
      row("1203", "SUIVANT") + row("1204", "RÉSERVE") + row("50000", "Quitter le jeu ?") +
      row("50001", "Quitter") + row("50002", "Continuer") + row("1903", "Échap : continuer") +
      "</Table></Worksheet></Workbook>\n";
  // The run asks for English while the table holds French in every cell, so a label such as NIVEAU
  // shows that the replaced table was read.
  const Played r = play(dir, assetsWith(dir, table));
  ASSERT_EQ(r.code, 0) << r.errors;
  // Checked with ASSERT because the lines below index states[0] and states[1].
  ASSERT_EQ(r.states.size(), 2u) << r.errors;
  for (const char* label : {"NIVEAU", "POINTS", "RECORD", "SUIVANT", "RÉSERVE"})
    EXPECT_TRUE(has(r.states[0], label)) << label << " in " << r.states[0]["texts"].dump();
  EXPECT_FALSE(has(r.states[0], "Quitter le jeu ?")) << "the question is closed";
  for (const char* text : {"Quitter le jeu ?", "Quitter", "Continuer", "Échap : continuer"})
    EXPECT_TRUE(has(r.states[1], text)) << text << " in " << r.states[1]["texts"].dump();
  // JSON arrays compare in order, so this wants the yes button first, the no button second and no
  // other button on screen.
  EXPECT_EQ(r.states[1]["buttons"], nlohmann::json({"QuitYesButton", "QuitNoButton"}));
}

TEST(TextTableE2E, UnreadableTableStillStartsWithEveryLabelShowingItsId) {
  TestTempDir dir;
  const Played r = play(dir, assetsWith(dir, "<Workbook><Row>not closed"));
  ASSERT_EQ(r.code, 0) << r.errors;
  ASSERT_EQ(r.states.size(), 2u) << r.errors;
  EXPECT_TRUE(has(r.states[0], "[1201]"));
  EXPECT_TRUE(has(r.states[1], "[50000]"));
  EXPECT_EQ(r.states[1]["buttons"], nlohmann::json({"QuitYesButton", "QuitNoButton"}))
      << "the question can still be answered";
}

// Every line of `log` that starts with `prefix`.
std::vector<std::string> linesWith(const std::string& log, const std::string& part) {
  std::vector<std::string> found;
  std::size_t start = 0;
  while (start < log.size()) {
    std::size_t end = log.find('\n', start);
    // A last line without a newline still counts. For "a\nb" (size 3) the first pass takes "a" and
    // moves `start` to 2; the second finds no newline, sets `end` to 3, takes "b", and `start`
    // becomes 4, which ends the loop.
    if (end == std::string::npos) end = log.size();
    const std::string line = log.substr(start, end - start);
    // `part` may stand anywhere in the line, so whatever the log writes before it does not matter.
    if (line.find(part) != std::string::npos) found.push_back(line);
    start = end + 1;
  }
  return found;
}

TEST(TextTableE2E, ARefusedTableSaysSoInOneLineAndNoIdIsReportedOnTopOfIt) {
  struct Case {
    const char* name;
    std::string table;
    const char* says;
  };
  const std::string valid =
      "<?xml version=\"1.0\"?>\n<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
      "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"><Worksheet "
      "ss:Name=\"T\"><Table>\n" +
      row("1201", "POINTS") + "</Table></Worksheet></Workbook>\n";
  // The second table is the valid one followed by 5 MiB of spaces, which XML allows after the root
  // element, so only its size can get it refused.
  const Case cases[] = {
      {"not well-formed", "<Workbook><Row>not closed", "refused"},
      {"larger than 4 MB", valid + std::string(5 * 1024 * 1024, ' '), "larger than 4 MB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestTempDir dir;
    const Played r = play(dir, assetsWith(dir, c.table), {"--log"});
    ASSERT_EQ(r.code, 0) << r.errors;
    ASSERT_EQ(r.states.size(), 2u) << r.errors;
    // In the oversized case the table does hold POINTS for 1201; seeing the id instead shows that
    // none of it was used.
    EXPECT_TRUE(has(r.states[0], "[1201]"));
    const std::vector<std::string> table = linesWith(r.errors, "Text table");
    // Exactly one line: a second "Text table" line, for instance one for each id without a text,
    // fails here.
    ASSERT_EQ(table.size(), 1u) << r.errors;
    EXPECT_NE(table[0].find(c.says), std::string::npos) << table[0];
  }
}

TEST(TextTableE2E, NoticeGalleryOpensEachNoticeInTurn) {
  TestTempDir dir;
  const auto script = dir / "script.txt";
  // The first state is taken with a notice open; closing it and waiting 60 frames lets the next
  // one open for the second state.
  std::ofstream(script) << "frames 40\nstate\nclick DialogCloseButton\nframes 60\nstate\n";
  e2e::ChildProcess child(QUOLIX_BINARY,
                          {"--headless", "--scene", "notices", "--lang", "ko", "--data-dir",
                           (dir / "data").string(), "--script", script.string()});
  ASSERT_TRUE(child.started());
  std::vector<nlohmann::json> states;
  while (auto line = child.ReadLine()) states.push_back(nlohmann::json::parse(*line));
  ASSERT_EQ(child.Wait(), 0) << child.errors();
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0]["notice"], "2100");
  EXPECT_TRUE(
      has(states[0],
          "랭킹 서버에 연결하지 못했어요. 네트워크 상태를 확인한 뒤 잠시 후 다시 시도해 주세요."));
  EXPECT_EQ(states[0]["buttons"], nlohmann::json({"DialogCloseButton"}));
  EXPECT_EQ(states[1]["notice"], "2103");
  EXPECT_TRUE(has(states[1], "랭킹을 갱신했어요. 랭킹은 3시간마다 갱신됩니다."))
      << "the hour filled";
}

}  // namespace

namespace {

// The texts the first frame of a headless run shows (one seed for all), with the options and
// the environment given.
Texts firstTexts(std::vector<std::string> options, const std::vector<std::string>& env) {
  TestTempDir dir;
  // Texts of separate runs are compared with each other, so all runs share a seed, and each has a
  // fresh folder so that no saved data carries over.
  options.insert(options.end(), {"--seed", "1"});
  const e2e::ScriptRun run =
      e2e::RunScript(dir, "frames 2\nstate\n", options, std::chrono::seconds(20), env);
  // Checked before `front()`, which must not be called on an empty vector. The errors travel in
  // the returned text, so a failed comparison prints them.
  if (run.code != 0 || run.states.empty()) return {"(the run failed: " + run.errors + ")"};
  return run.states.front()["texts"].get<Texts>();
}

// Headless takes its language as the window does: --lang, else LC_ALL, LC_MESSAGES, LANG.
struct LanguageCase {
  const char* name;
  std::vector<std::string> env;
  std::vector<std::string> options;
  const char* shown;  // the --lang whose texts the run shows
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LanguageCase.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class HeadlessLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(HeadlessLanguage, ComesFromTheEnvironmentUnlessLangIsGiven) {
  const LanguageCase& c = GetParam();
  const Texts shown = firstTexts(c.options, c.env);
  EXPECT_EQ(shown, firstTexts({"--lang", c.shown}, {}));
  // If the language were ignored both in the environment and in --lang, the two runs would match
  // in English; this comparison catches that. For "en" itself the texts are meant to be equal, so
  // it is skipped.
  if (std::string(c.shown) != "en") {
    EXPECT_NE(shown, firstTexts({"--lang", "en"}, {}));
  }
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores. Where two sources are set they name different languages, so the result tells
// which one won: ko_KR in LC_ALL against ja_JP in LANG must show "ko".
INSTANTIATE_TEST_SUITE_P(
    E2E, HeadlessLanguage,
    ::testing::Values(
        LanguageCase{"LangJapanese", {"LANG=ja_JP.UTF-8"}, {}, "ja"},
        LanguageCase{"LcAllBeforeLang", {"LC_ALL=ko_KR.UTF-8", "LANG=ja_JP.UTF-8"}, {}, "ko"},
        LanguageCase{
            "LcMessagesBeforeLang", {"LC_MESSAGES=zh_TW.UTF-8", "LANG=ja_JP.UTF-8"}, {}, "zh-Hant"},
        LanguageCase{"LangOptionBeforeTheEnvironment",
                     {"LANG=ja_JP.UTF-8"},
                     {"--lang", "zh-Hans"},
                     "zh-Hans"},
        LanguageCase{"NoneSetIsEnglish", {}, {}, "en"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
