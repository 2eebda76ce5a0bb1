// The text table read from small documents, one edge case each, and from a
// sheet saved by LibreOffice Calc ("XML Spreadsheet 2003").
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"
#include "pn/translate/Config.h"
#include "pn/translate/TagProcessor.h"
#include "pn/translate/TranslateManager.h"
#include "support/FrameRig.h"
#include "support/LogCapture.h"
#include "support/TestTempDir.h"

namespace {

using PN::Scene::Config;
using PN::Translate::TagProcessor;
using PN::Translate::TranslateManager;
using PN::Translate::TranslateText;

// The manager is one object shared by the whole test run, so a table, language or tag processor
// set in one test would still be there in the next. The TextTable fixture below puts all three
// back.
TranslateManager& table() { return TranslateManager::Instance(); }

// A workbook around `body` (worksheets, or rows for one worksheet).
std::string workbook(const std::string& body) {
  // The mere word "Worksheet" in `body` decides: with it, the body goes straight into the
  // workbook; without it, the body is taken as rows and wrapped in one sheet named S. Row text
  // passed here must therefore not contain that word, or the rows would end up outside any Table.
  const bool sheets = body.find("Worksheet") != std::string::npos;
  return R"(<?xml version="1.0"?>
<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet"
 xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet"
 xmlns:html="http://www.w3.org/TR/REC-html40">)" +
         (sheets ? body : "<Worksheet ss:Name=\"S\"><Table>" + body + "</Table></Worksheet>") +
         "</Workbook>";
}

// A row of plain string cells.
std::string row(const std::vector<std::string>& values) {
  // Values are pasted in unescaped, so a case can pass character references such as `&#13;` or an
  // entity and have the parser see them. A bare `<` or `&` would break the document.
  std::string s = "<Row>";
  for (const auto& v : values) s += "<Cell><Data ss:Type=\"String\">" + v + "</Data></Cell>";
  return s + "</Row>";
}

// The columns are the id, then Japanese, English, Korean, simplified and traditional Chinese. Each
// text carries a prefix of its own, so a lookup that takes the wrong column shows up: tag "x"
// gives "ja x", "en x" and so on.
std::string fullRow(const std::string& id, const std::string& tag) {
  return row({id, "ja " + tag, "en " + tag, "ko " + tag, "sim " + tag, "tra " + tag});
}

using LogLines = test_support::LogCapture;

// Starts each test in English whatever the machine's language is, and leaves no state behind in
// the shared manager.
class TextTable : public ::testing::Test {
 protected:
  void SetUp() override { Config::ChangeLanguage("en"); }
  void TearDown() override {
    table().SetTagProcessor(nullptr);
    // A workbook with one empty sheet is a valid document, so reading it replaces the test's table
    // with an empty one.
    table().ReadDocument(workbook(""));
    Config::UseSystemLanguage();
  }
};

// --- What a document yields -------------------------------------------------

struct ReadCase {
  const char* name;
  // The raw XML handed to ReadDocument.
  std::string document;
  // Expected rows, by id (all five columns); nullopt-like empty id list means "refused".
  bool read;
  std::vector<std::pair<std::string, TranslateText>> rows;
  // The size of the whole table. `rows` proves only that the listed ids are there; the size proves
  // that nothing else was kept.
  std::size_t size;
};

// googletest finds this by the argument's type. Without it a failure would print the bytes of the
// struct instead of the case name.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// The parsed counterpart of fullRow: reading fullRow(id, "x") must give texts("x") under that id.
TranslateText texts(const std::string& tag) {
  return {"ja " + tag, "en " + tag, "ko " + tag, "sim " + tag, "tra " + tag};
}

class DocumentTable : public TextTable, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(DocumentTable, YieldsTheRowsOfTheCase) {
  const ReadCase& c = GetParam();
  // The capture has to exist before the read, or the line logged by a refusal would be missed.
  LogLines log;
  EXPECT_EQ(table().ReadDocument(c.document), c.read);
  EXPECT_EQ(table().Texts().size(), c.size);
  for (const auto& [id, expected] : c.rows) {
    auto it = table().Texts().find(id);
    // ASSERT, not EXPECT: a missing id must end the test here, because the next line dereferences
    // the iterator.
    ASSERT_NE(it, table().Texts().end()) << "id " << id;
    EXPECT_EQ(it->second, expected) << "id " << id;
  }
  // Accepted documents are not held to an empty log, since a short row is accepted and still logs
  // a line.
  if (!c.read) {
    EXPECT_EQ(log.lines.size(), 1u) << "a refused document logs one line";
  }
}

// Each entity from b to g names the one before it twenty times, so a file of a few lines stands
// for a huge text: b is 20 copies of a, c is 400, and g is 20^6, or 64 million. Five cells ask for
// g. The document is refused instead of being expanded.
const std::string kBillionLaughs = R"(<?xml version="1.0"?>
<!DOCTYPE Workbook [
 <!ENTITY a "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa">
 <!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">
 <!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">
 <!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">
 <!ENTITY e "&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;">
 <!ENTITY f "&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;">
 <!ENTITY g "&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;">
]>
<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet"
 xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet"><Worksheet><Table>
<Row><Cell><Data>1</Data></Cell><Cell><Data>&g;</Data></Cell><Cell><Data>&g;</Data></Cell>
<Cell><Data>&g;</Data></Cell><Cell><Data>&g;</Data></Cell><Cell><Data>&g;</Data></Cell></Row>
</Table></Worksheet></Workbook>)";

// The entity names a file on the local disk. If it were resolved, the file's content would become
// the Japanese text of id 1. All six cells are present, so the row itself gives no reason to
// refuse the document.
const std::string kExternalEntity = R"(<?xml version="1.0"?>
<!DOCTYPE Workbook [ <!ENTITY secret SYSTEM "file:///etc/passwd"> ]>
<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet"
 xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet"><Worksheet><Table>
<Row><Cell><Data>1</Data></Cell><Cell><Data>&secret;</Data></Cell><Cell><Data>e</Data></Cell>
<Cell><Data>k</Data></Cell><Cell><Data>s</Data></Cell><Cell><Data>t</Data></Cell></Row>
</Table></Worksheet></Workbook>)";

// The row is complete and ordinary; only the reference to an outside DTD sets this document apart.
// The address points back at the local machine, so even a parser that tried to fetch it would not
// reach the network.
const std::string kExternalDtd = R"(<?xml version="1.0"?>
<!DOCTYPE Workbook SYSTEM "http://127.0.0.1:9/spreadsheet.dtd">
<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet"
 xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet"><Worksheet><Table>)" +
                                 fullRow("1", "x") + "</Table></Worksheet></Workbook>";

// An empty `<Cell/>` adds no value, so "A" after it becomes the Japanese text of id 9. In texts,
// CR and CR LF each become one line feed, and two CRs become two; the id keeps its CR. A prefixed
// `ss:Row` or `html:Cell` is skipped even though the document is accepted, which leaves "2" as the
// first value and so the id. Row 9 has an id but no text and is dropped. The 200-character cut
// falls inside the Worksheet start tag. Names become test names, so they hold letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentTable,
    ::testing::Values(
        ReadCase{"OneRowGivesItsFiveTexts",
                 workbook(fullRow("2100", "x")),
                 true,
                 {{"2100", texts("x")}},
                 1},
        ReadCase{"DuplicateIdKeepsTheLastRow",
                 workbook(fullRow("5", "first") + fullRow("6", "other") + fullRow("5", "last")),
                 true,
                 {{"5", texts("last")}, {"6", texts("other")}},
                 2},
        ReadCase{"CellWithoutDataShiftsTheColumns",
                 workbook("<Row><Cell><Data>9</Data></Cell><Cell/><Cell><Data>A</Data></Cell>"
                          "<Cell><Data>B</Data></Cell><Cell><Data>C</Data></Cell>"
                          "<Cell><Data>D</Data></Cell><Cell><Data>E</Data></Cell></Row>"),
                 true,
                 {{"9", {"A", "B", "C", "D", "E"}}},
                 1},
        ReadCase{"CarriageReturnsBecomeLineFeedsButNotInTheId",
                 workbook(row({"a&#13;b", "1&#13;2", "3&#13;&#10;4", "5&#10;6", "7&#13;&#13;8",
                               "&#13;"})),
                 true,
                 {{"a\rb", {"1\n2", "3\n4", "5\n6", "7\n\n8", "\n"}}},
                 1},
        ReadCase{"FormattedCellIsTheTextOfEverythingInside",
                 workbook("<Row><Cell><Data ss:Type=\"Number\">42</Data></Cell>"
                          "<Cell><ss:Data xmlns=\"http://www.w3.org/TR/REC-html40\" "
                          "ss:Type=\"String\">a <B>bold</B> <Font>red</Font> end</ss:Data></Cell>"
                          "<Cell><Data>e</Data></Cell><Cell><Data>k</Data></Cell>"
                          "<Cell><Data>s</Data></Cell><Cell><Data>t</Data></Cell></Row>"),
                 true,
                 {{"42", {"a bold red end", "e", "k", "s", "t"}}},
                 1},
        ReadCase{
            "RowsOfEveryWorksheetInDocumentOrder",
            workbook("<Worksheet ss:Name=\"A\"><Table>" + fullRow("1", "a") + fullRow("2", "a") +
                     "</Table></Worksheet><Worksheet ss:Name=\"B\"><Table>" + fullRow("2", "b") +
                     fullRow("3", "b") + "</Table></Worksheet>"),
            true,
            {{"1", texts("a")}, {"2", texts("b")}, {"3", texts("b")}},
            3},
        ReadCase{"OnlyUnprefixedRowsAndSpreadsheetCellsCount",
                 workbook("<ss:Row><Cell><Data>1</Data></Cell></ss:Row>" +
                          std::string("<Row><html:Cell><Data>x</Data></html:Cell>"
                                      "<Cell><html:Data>y</html:Data></Cell>") +
                          "<Cell><Data>2</Data></Cell><Cell><Data>j</Data></Cell>"
                          "<Cell><Data>e</Data></Cell><Cell><Data>k</Data></Cell>"
                          "<Cell><Data>s</Data></Cell><Cell><Data>t</Data></Cell></Row>"),
                 true,
                 {{"2", {"j", "e", "k", "s", "t"}}},
                 1},
        ReadCase{
            "ShortRowShowsEnglishForTheMissingLanguages",
            workbook(row({"7", "ja", "en"}) + row({"8", "ja only"}) + row({"9"}) + "<Row></Row>"),
            true,
            {{"7", {"ja", "en", "en", "en", "en"}},
             {"8", {"ja only", "ja only", "ja only", "ja only", "ja only"}}},
            2},
        ReadCase{"EmptyDocumentIsRefused", "", false, {}, 0},
        ReadCase{"BlankDocumentIsRefused", " \n\t ", false, {}, 0},
        ReadCase{
            "NotWellFormedIsRefused", workbook(fullRow("1", "x")).substr(0, 200), false, {}, 0},
        ReadCase{"UndeclaredEntityIsRefused", workbook(row({"1", "&nope;"})), false, {}, 0},
        ReadCase{"BillionLaughsIsRefused", kBillionLaughs, false, {}, 0},
        ReadCase{"ExternalEntityIsRefused", kExternalEntity, false, {}, 0},
        ReadCase{"ExternalDtdIsRefusedWithoutFetching", kExternalDtd, false, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The table of cases checks that this document is refused; this test adds a time limit, since a
// reader that expanded the entities first and refused afterwards would pass there too.
TEST_F(TextTable, BillionLaughsIsRefusedAtOnce) {
  // steady_clock does not jump when the system time is set, so the measured span is real.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(table().ReadDocument(kBillionLaughs));
  // Expanded, the document would be 72 × 20^6 bytes (several gigabytes) per cell.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(TextTable, ShortRowsAndRefusalsSayWhatWentWrongInOneLineEach) {
  LogLines log;
  // Row 7 lacks three languages and is kept; row 9 has no text at all and is dropped. Each gives
  // one line, in row order.
  table().ReadDocument(workbook(row({"7", "ja", "en"}) + row({"9"})));
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_NE(log.lines[0].find("id 7"), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[1].find("id 9"), std::string::npos) << log.lines[1];
  // Cleared so that the refusal below is counted on its own.
  log.lines.clear();
  table().ReadDocument(kBillionLaughs);
  ASSERT_EQ(log.lines.size(), 1u);
  // The message names the document type, which shows that the DOCTYPE itself was the reason and
  // not some limit met while expanding.
  EXPECT_NE(log.lines[0].find("document type"), std::string::npos) << log.lines[0];
}

// --- Lookups ------------------------------------------------------------------

struct LanguageCase {
  const char* language;
  const char* expected;
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.language; }

class LanguageColumn : public TextTable, public ::testing::WithParamInterface<LanguageCase> {};

// The table is read while the fixture's English is in force and the language is changed
// afterwards, so the column has to be chosen at the lookup.
TEST_P(LanguageColumn, PicksTheLanguagesColumnAndEnglishForAnyOther) {
  table().ReadDocument(workbook(fullRow("2100", "x")));
  Config::ChangeLanguage(GetParam().language);
  EXPECT_EQ(table().GetText("2100"), GetParam().expected);
}

// Codes are matched whole: "zh" without a script is neither of the two Chinese columns and falls
// back to English, just as "de" does.
INSTANTIATE_TEST_SUITE_P(Languages, LanguageColumn,
                         ::testing::Values(LanguageCase{"ja", "ja x"}, LanguageCase{"en", "en x"},
                                           LanguageCase{"ko", "ko x"},
                                           LanguageCase{"zh-Hans", "sim x"},
                                           LanguageCase{"zh-Hant", "tra x"},
                                           LanguageCase{"de", "en x"}, LanguageCase{"zh", "en x"}),
                         [](const auto& info) {
                           std::string n = info.param.language;
                           // googletest allows only letters, digits and underscores in a test
                           // name, so "zh-Hans" becomes "zh_Hans".
                           for (char& ch : n)
                             if (ch == '-') ch = '_';
                           return n;
                         });

// Two languages are asked of one table without reading it again. A column fixed at the read, or a
// text cached by id alone, would give "ko x" twice.
TEST_F(TextTable, LanguageIsReadAtEveryLookup) {
  table().ReadDocument(workbook(fullRow("1", "x")));
  Config::ChangeLanguage("ko");
  EXPECT_EQ(table().GetText("1"), "ko x");
  Config::ChangeLanguage("zh-Hant");
  EXPECT_EQ(table().GetText("1"), "tra x");
}

// Unlike a short row, this one has all six cells, four of them with empty text. The fallback to
// English has to cover a cell that is present but empty as well as one that is absent.
TEST_F(TextTable, EmptyCellOfTheLanguageShowsTheEnglishText) {
  table().ReadDocument(workbook(row({"1", "", "English", "", "", ""})));
  Config::ChangeLanguage("ja");
  EXPECT_EQ(table().GetText("1"), "English");
}

// A missing id comes back in brackets at each lookup, so it is visible on screen, but only the
// first lookup of that id writes to the log. A label refreshed often would otherwise flood it.
TEST_F(TextTable, MissingIdShowsItselfAndLogsOnce) {
  table().ReadDocument(workbook(fullRow("1", "x")));
  LogLines log;
  EXPECT_EQ(table().GetText("404"), "[404]");
  EXPECT_EQ(table().GetText("404"), "[404]");
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("404"), std::string::npos);
}

TEST_F(TextTable, HourTagIsFilledEverywhereAndOtherTextsComeBackAsTheyAre) {
  EXPECT_EQ(TagProcessor("3").Process("#{hour} h, every #{hour} hours"), "3 h, every 3 hours");
  // The tag is matched exactly: a capital H or a missing closing brace leaves the text untouched.
  EXPECT_EQ(TagProcessor("3").Process("no tag #{Hour} #{hour"), "no tag #{Hour} #{hour");
  EXPECT_EQ(TagProcessor("12").Process("#{hour}#{hour}"), "1212");
  table().ReadDocument(
      workbook(row({"2103", "j", "every #{hour} hours, #{hour}!", "k", "s", "t"})));
  // Without a processor the raw tag is shown, not an empty text.
  EXPECT_EQ(table().GetText("2103"), "every #{hour} hours, #{hour}!") << "no processor yet";
  // The table is not read again after this, so the changed result below proves that tags are
  // filled at the lookup and that the stored text keeps its tag.
  table().SetTagProcessor(std::make_shared<TagProcessor>("3"));
  EXPECT_EQ(table().GetText("2103"), "every 3 hours, 3!");
}

// --- Labels -------------------------------------------------------------------

struct LabelCase {
  const char* name;
  const char* label;
  // The label's text after the first pass and also after the second.
  const char* expected;
};

void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }

class LabelText : public TextTable, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(LabelText, IsSubstitutedOnlyWhenMarked) {
  // The document holds a row with an empty id on purpose. The "$$" case still expects "[]", so
  // such a row must not be found under the empty id.
  table().ReadDocument(workbook(fullRow("2103", "done") + fullRow("", "no id")));
  engine::Text label(GetParam().label, 40);
  table().InterpretText(label);
  EXPECT_EQ(label.text, GetParam().expected);
  // The first pass replaces the "$$" mark along with the id, so the second finds nothing marked.
  // That is what lets the texts be applied again over labels already filled.
  table().InterpretText(label);
  EXPECT_EQ(label.text, GetParam().expected) << "a second pass changes nothing";
}

// Only a mark at the very start counts: "a $$2103" stays as it is, and so does a single dollar. A
// marked id that is not in the table shows the same bracketed form as a lookup, "[77]".
INSTANTIATE_TEST_SUITE_P(Labels, LabelText,
                         ::testing::Values(LabelCase{"MarkedId", "$$2103", "en done"},
                                           LabelCase{"SingleDollarIsLeftAlone", "$2103", "$2103"},
                                           LabelCase{"PlainIdIsLeftAlone", "2103", "2103"},
                                           LabelCase{"MarkInsideIsLeftAlone", "a $$2103",
                                                     "a $$2103"},
                                           LabelCase{"MarkedMissingIdShowsIt", "$$77", "[77]"},
                                           LabelCase{"MarkAloneAsksForTheEmptyId", "$$", "[]"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Follows four kinds of label through one ApplyAllUIText call: a shown one, one on an inactive
// object, those of a template copied afterwards, and one created afterwards. The first three are
// filled; the last keeps its mark.
TEST_F(TextTable, ApplyAllUITextReachesInactiveLabelsAndLaterTemplatesButNotLaterLabels) {
  // Both texts carry the hour tag, so each label shows whether a processor was at work when it was
  // filled.
  table().ReadDocument(workbook(row({"1", "j", "one #{hour}", "k", "s", "t"}) +
                                row({"2", "j", "two #{hour}", "k", "s", "t"})));
  engine::Engine e;
  engine::GameObject* shown = e.scene().CreateObject("Shown");
  engine::Text* a = shown->AddComponent<engine::Text>("$$1", 40);
  engine::GameObject* hidden = e.scene().CreateObject("Hidden", shown->transform());
  engine::Text* b = hidden->AddComponent<engine::Text>("$$2", 40);
  hidden->SetActive(false);
  // The builder makes one label on the root and one on an inactive child, both still marked with
  // "$$". The template exists before the texts are applied, but its copy is made only after.
  const engine::Template row_template("Row", [](engine::GameObject* root) {
    root->AddComponent<engine::Text>("$$2", 40);
    engine::GameObject* child = engine::CreateGameObject("Off", root->transform());
    child->AddComponent<engine::Text>("$$1", 40);
    child->SetActive(false);
  });

  // The order of these two calls is the point: the labels are filled while no processor is set, so
  // they keep "#{hour}", and installing one afterwards does not go back over them.
  table().ApplyAllUIText();
  table().SetTagProcessor(std::make_shared<TagProcessor>("3"));
  EXPECT_EQ(a->text, "one #{hour}") << "substituted before the processor was installed";
  EXPECT_EQ(b->text, "two #{hour}") << "inactive labels too";

  // The processor is installed by now, yet the copy must show the raw tag, in step with the labels
  // filled earlier.
  engine::GameObject* copy = row_template.Instantiate(shown->transform());
  EXPECT_EQ(copy->GetComponent<engine::Text>()->text, "two #{hour}")
      << "a template's labels read as they did when the texts were applied";
  std::vector<engine::Text*> labels;
  // `true` includes inactive objects; without it the label on "Off" would be left out. The root's
  // label comes first and the child's second.
  copy->GetComponentsInChildren<engine::Text>(labels, true);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[1]->text, "one #{hour}");

  engine::Text* later = e.scene().CreateObject("Later")->AddComponent<engine::Text>("$$1", 40);
  EXPECT_EQ(later->text, "$$1") << "a label made by code later is the code's to fill";
  EXPECT_EQ(table().GetText("1"), "one 3") << "lookups from now on are processed";
}

// --- Resources ----------------------------------------------------------------

TEST_F(TextTable, MissingResourceLeavesAnEmptyTableAndLogsOneLine) {
  // Filled first, so that the empty table after the failed read shows the old rows being dropped
  // and not just never loaded.
  table().ReadDocument(workbook(fullRow("1", "x")));
  engine::Resources::SetRoot(QUOLIX_SOURCE_DIR "/tests/pn/translate/fixtures");
  LogLines log;
  EXPECT_FALSE(table().Read("Text/texts"));
  EXPECT_TRUE(table().Texts().empty()) << "the earlier table is gone too";
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(table().GetText("1"), "[1]");
  // The resource root is set for the whole process, so it is cleared again before other tests read
  // resources.
  engine::Resources::SetRoot({});
}

// A table that cannot be read says so once; the ids the game then asks for (about ninety at
// start) are not each reported on top of it.
TEST_F(TextTable, ARefusedTableWritesOneLineInAllHoweverManyIdsAreAskedFor) {
  app::testing::TestTempDir dir;
  std::filesystem::create_directories(dir / "Text");
  // A well-formed document followed by as many spaces as the limit allows, so the file is over the
  // limit by the length of the document and its size is the only thing wrong with it. The unnamed
  // stream closes at the end of the statement, so the file is complete before it is read.
  std::ofstream(dir / "Text" / "texts.xml", std::ios::binary)
      << workbook(fullRow("1", "x")) << std::string(TranslateManager::cMaxTableBytes, ' ');
  struct Case {
    const char* name;
    // Makes one failing read and returns its result, which must be false.
    std::function<bool()> read;
    // A phrase that the single log line must contain, so each kind of failure is told apart from
    // the others.
    const char* says;
  };
  const Case cases[] = {
      {"not well-formed", [] { return table().ReadDocument("<Workbook><Row>"); }, "refused"},
      {"missing",
       [] {
         engine::Resources::SetRoot(QUOLIX_SOURCE_DIR "/tests/pn/translate/fixtures");
         return table().Read("Text/texts");
       },
       "could not be read"},
      {"larger than the limit",
       [&] {
         engine::Resources::SetRoot(dir.path());
         return table().Read("Text/texts");
       },
       "larger than 4 MB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A good read comes first in each round. It gives the failed read something to drop, and it
    // ends the silence about missing ids left by the round before.
    table().ReadDocument(workbook(fullRow("1", "x")));
    LogLines log;
    EXPECT_FALSE(c.read());
    // Two of the cases change the root; clearing it here covers both.
    engine::Resources::SetRoot({});
    // Ninety different ids, because one missing id asked for repeatedly would log only once anyway
    // and prove nothing.
    for (int id = 1000; id < 1090; ++id) table().GetText(std::to_string(id));
    // Id 1 was in the good table, so the brackets show that a failed read leaves no old texts
    // behind.
    EXPECT_EQ(table().GetText("1"), "[1]");
    std::string all;
    for (const std::string& line : log.lines) all += line + "\n";
    // Printing all the lines shows which extra ones were written, and stopping here keeps the next
    // line from indexing an empty list.
    ASSERT_EQ(log.lines.size(), 1u) << all;
    EXPECT_NE(log.lines[0].find(c.says), std::string::npos) << log.lines[0];
  }
  // A table read again reports missing ids as before.
  table().ReadDocument(workbook(fullRow("1", "x")));
  LogLines log;
  table().GetText("404");
  EXPECT_EQ(log.lines.size(), 1u);
}

// Exercises the size limit in Resources::ReadText alone, without touching the shared table, so the
// TextTable fixture is not needed.
TEST(TextTableSize, UpToTheLimitIsReadAndOneBytePastItIsNot) {
  app::testing::TestTempDir dir;
  std::filesystem::create_directories(dir / "Text");
  const std::string document = workbook(fullRow("1", "x"));
  for (const std::size_t size :
       {TranslateManager::cMaxTableBytes, TranslateManager::cMaxTableBytes + 1}) {
    SCOPED_TRACE(size);
    // Pads the document to exactly `size` bytes. Binary mode keeps each line feed one byte on
    // every platform, and `trunc` replaces the file of the round before.
    std::ofstream(dir / "Text" / "texts.xml", std::ios::binary | std::ios::trunc)
        << document << std::string(size - document.size(), '\n');
    engine::Resources::SetRoot(dir.path());
    const engine::Resources::TextFile found =
        engine::Resources::ReadText("Text/texts", TranslateManager::cMaxTableBytes);
    engine::Resources::SetRoot({});
    // A file over the limit is reported by a flag as well as by having no text, so a caller can
    // tell it from other failures.
    EXPECT_EQ(found.tooLarge, size > TranslateManager::cMaxTableBytes);
    EXPECT_EQ(found.text.has_value(), size <= TranslateManager::cMaxTableBytes);
    if (found.text) {
      // A file exactly at the limit comes back whole, not cut short.
      EXPECT_EQ(found.text->size(), size);
    }
  }
}

// The sheet LibreOffice Calc 7.4 wrote from tests/pn/translate/fixtures/office-sheet.fods
// ("Save as: Excel 2003 XML"): number cells, a formatted cell, an empty cell
// (skipped with ss:Index), carriage returns, a blank row, two worksheets.
TEST_F(TextTable, ReadsTheSheetAnOfficeSuiteSaved) {
  engine::Resources::SetRoot(QUOLIX_SOURCE_DIR "/tests/pn/translate/fixtures");
  LogLines log;
  ASSERT_TRUE(table().Read("office-sheet"));
  engine::Resources::SetRoot({});
  const auto& t = table().Texts();
  // A missing id gives a marker row instead of an end iterator, so the comparison fails with a
  // readable value and the other checks still run.
  auto at = [&](const std::string& id) {
    auto it = t.find(id);
    return it == t.end() ? TranslateText{"<missing>", "", "", "", ""} : it->second;
  };
  EXPECT_EQ(at("2100"), TranslateText("直す", "Try again later", "다시", "一直", "一直"));
  // The skipped empty cell adds no value, so the texts after it move one column to the left, as
  // with an empty `<Cell/>`.
  EXPECT_EQ(at("7"), TranslateText("shifted", "b", "c", "d", "e"));
  EXPECT_EQ(at("two lines"), TranslateText("一行目\n二行目", "first\nsecond", "첫째\n둘째",
                                           "第一行\n第二行", "第一行\n第二行"));
  // Number cells are taken as the text written in the file, for the id as well as for a text.
  EXPECT_EQ(at("3.5"), TranslateText("10800", "every #{hour} hours", "k", "s", "t"));
  EXPECT_EQ(at("dup"), TranslateText("二番目", "second", "두 번째", "第二", "第二"))
      << "the second worksheet's row comes later";
  EXPECT_EQ(at("id"), TranslateText("日本語", "English", "한국어", "简体中文", "繁體中文"))
      << "a header row is a row like any other";
  // The six ids checked above and no more: "dup" counts once, and the blank row adds nothing.
  EXPECT_EQ(t.size(), 6u);
  ASSERT_EQ(log.lines.size(), 1u) << "the one-value row of the second sheet";
  EXPECT_NE(log.lines[0].find("from column C"), std::string::npos);
}

}  // namespace
