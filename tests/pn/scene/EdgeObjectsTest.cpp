// The objects at the edge of the screen on a real engine with fixed frames:
// the version label and the version it stores, the debug console and the
// performance overlay (debug builds only), the popping frame and the
// language's picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/BuildInfo.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Gui.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "pn/scene/DebugConsole.h"
#include "pn/scene/FrameController.h"
#include "pn/scene/LocalImageSwitch.h"
#include "pn/scene/PerfInfo.h"
#include "pn/scene/VersionObj.h"
#include "pn/translate/Config.h"
#include "support/FrameRig.h"
#include "support/LogCapture.h"

namespace {

using LogLines = test_support::LogCapture;
using frame_rig::Rig;

// Each test sees the build it names, and the debug flag is put back after.
class EdgeObjects : public ::testing::Test {
 protected:
  // The debug flag is read here, before a test body can change it. The store belongs to the
  // fixture and not to a Rig, so it outlives each rig a test builds, and several rigs in one test
  // act as successive runs of the game.
  EdgeObjects() : prefs_(engine::Prefs::InMemory()), wasDebug_(engine::BuildInfo::isDebugBuild) {
    engine::PlayerPrefs::Install(prefs_.get());
  }
  ~EdgeObjects() override {
    // This body runs before prefs_ is destroyed, so the global pointer is cleared while the store
    // still exists.
    engine::PlayerPrefs::Install(nullptr);
    engine::BuildInfo::isDebugBuild = wasDebug_;
  }
  std::unique_ptr<engine::Prefs> prefs_;
  bool wasDebug_;
};

PN::Scene::VersionObj* versionLabel(Rig& rig) {
  engine::GameObject* o = rig.Create("Version");
  // The Text has to be there first: VersionObj fills it while being added, as the first test reads
  // the label before any frame has run.
  o->AddComponent<engine::Text>("", 30, engine::Color(0.2f, 0.3f, 0.4f, 1));
  return o->AddComponent<PN::Scene::VersionObj>();
}

TEST_F(EdgeObjects, VersionIsStoredAndLoggedOnTheFirstRunOfANewVersionOnly) {
  // The capture spans all three runs below, so the counts are cumulative: 1 after the first run,
  // still 1 after the second, 2 after the third.
  LogLines log;
  {
    Rig rig(1.0 / 60);
    PN::Scene::VersionObj* v = versionLabel(rig);
    EXPECT_EQ(v->GetComponent<engine::Text>()->text, "v.1.8.21");
    EXPECT_EQ(v->PreviousVersion(), "");
    EXPECT_EQ(engine::PlayerPrefs::GetString("VERSION_SAVE_KEY"), "1.8.21");
    EXPECT_EQ(log.Count("Save Version Info : 1.8.21"), 1);
  }
  {
    Rig rig(1.0 / 60);
    PN::Scene::VersionObj* v = versionLabel(rig);
    EXPECT_EQ(v->PreviousVersion(), "1.8.21");
    EXPECT_EQ(log.Count("Save Version Info : 1.8.21"), 1) << "the next run stores nothing";
  }
  // Makes the store look as if the last run had been an older version.
  engine::PlayerPrefs::SetString("VERSION_SAVE_KEY", "1.8.20");
  {
    Rig rig(1.0 / 60);
    versionLabel(rig);
    EXPECT_EQ(log.Count("Save Version Info : 1.8.21"), 2) << "an upgrade stores again";
  }
}

TEST_F(EdgeObjects, VersionLabelStaysThreeHundredFramesThenFadesInFiftyAndGoes) {
  Rig rig(1.0 / 60);
  PN::Scene::VersionObj* v = versionLabel(rig);
  engine::Text* label = v->GetComponent<engine::Text>();
  rig.Frames(299);
  EXPECT_EQ(label->color.a, 1.0f) << "shown whole while it waits its 300 frames";
  rig.Frame();
  // One step of the fade is 1/50 = 0.02, which takes the opacity from 1 to 0.98.
  EXPECT_NEAR(label->color.a, 0.98f, 1e-5) << "the 300th frame starts the fade";
  EXPECT_NEAR(label->color.r, 0.2f, 1e-6) << "keeps its colour while it fades";
  // From 0.98, 49 more steps of 0.02 reach zero. The margin of one leaves room for rounding and
  // for the frame in which the object is switched off.
  const int more = rig.FramesUntil([&] { return !v->gameObject()->activeSelf(); }, 200);
  EXPECT_NEAR(more, 50, 1) << "about 50 frames of fading in all";
  EXPECT_LE(label->color.a, 1e-5f);
}

TEST_F(EdgeObjects, ConsoleShowsAMessageForItsLifeOfFrameUpdates) {
  engine::BuildInfo::isDebugBuild = true;
  Rig rig(1.0 / 60);
  auto* console = rig.Create("Console")->AddComponent<PN::Scene::DebugConsole>();
  // Keeps log lines out of the text, so that it holds nothing but what Write was given.
  console->showLog = false;
  // The life counts frame updates: 3 is shown in three frames and 0 in none. The list below holds
  // the text after each of five frames.
  console->Write("three", 3);
  console->Write("never", 0);
  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) {
    rig.Frame();
    seen.push_back(console->Text());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"three\n", "three\n", "three\n", "", ""}));
}

TEST_F(EdgeObjects, ConsoleRewrittenMessageStartsAgainAtTheEnd) {
  engine::BuildInfo::isDebugBuild = true;
  Rig rig(1.0 / 60);
  auto* console = rig.Create("Console")->AddComponent<PN::Scene::DebugConsole>();
  console->showLog = false;
  // Gives both messages room, since the console drops the lines that do not fit its box.
  console->height = 400;
  console->Write("a", 2);
  console->Write("b", 10);
  rig.Frame();
  // One of the two frames of "a" is used up by now. The second Write moves it behind "b" and gives
  // it two new ones; with its old life it would already be missing after the two frames that
  // follow.
  console->Write("a", 2);
  rig.Frames(2);
  EXPECT_EQ(console->Text(), "b\na\n");
  rig.Frame();
  EXPECT_EQ(console->Text(), "b\n");
}

TEST_F(EdgeObjects, ConsoleShowsTheLatestLogLinesThatFitItsBox) {
  engine::BuildInfo::isDebugBuild = true;
  const bool logging = engine::Log::Enabled();
  // The expected text consists of log lines, so logging must be on whatever state the test starts
  // in.
  engine::Log::SetEnabled(true);
  LogLines capture;  // keeps stderr quiet
  Rig rig(1.0 / 60);
  auto* console = rig.Create("Console")->AddComponent<PN::Scene::DebugConsole>();
  console->width = 400;
  // The height is 10 + 57 = 67. Six lines are logged below, so the first three fall out and the
  // last three stay.
  console->height = 10 + 3 * 19;  // three lines of the GUI's text
  rig.Frame();
  for (int i = 1; i <= 5; ++i) engine::Log::Info("line " + std::to_string(i));
  engine::Log::Warning("careful");
  rig.Frame();
  EXPECT_EQ(console->Text(), "line 4\nline 5\nwarning: careful\n");
  rig.Frame();
  ASSERT_FALSE(engine::Gui::items().empty());
  // The drawn item lacks the final line break that Text() ends with, so it is added before
  // comparing.
  EXPECT_EQ(std::string(engine::Gui::TextOf(engine::Gui::items().back())) + "\n", console->Text());
  engine::Log::SetEnabled(logging);
}

TEST_F(EdgeObjects, OverlaysRecordAndDrawNothingOutsideADebugBuild) {
  engine::BuildInfo::isDebugBuild = false;
  Rig rig(1.0 / 60);
  auto* console = rig.Create("Console")->AddComponent<PN::Scene::DebugConsole>();
  auto* perf = rig.Create("Perf")->AddComponent<PN::Scene::PerfInfo>();
  // Both overlays are given something to show, so that an empty result means something.
  perf->showMemory = perf->showFPS = true;
  console->Write("hidden", 10);
  engine::Log::Info("hidden too");
  rig.Frames(3);
  EXPECT_EQ(console->Text(), "");
  EXPECT_EQ(perf->Text(), "");
  EXPECT_TRUE(engine::Gui::items().empty());
}

// One choice of switches with the box it must give. The heights follow 32 + 12 × lines: 44 for one
// line, 56 for two, 116 for seven, 128 for eight. Memory adds six lines and the frame rate one.
struct PerfCase {
  const char* name;
  bool memory, fps;
  int height;
  int lines;
};
// GoogleTest finds this overload by the argument's type and prints the case by name instead of as
// raw bytes.
void PrintTo(const PerfCase& c, std::ostream* os) { *os << c.name; }

// Deriving from EdgeObjects brings the preference store and puts the debug flag back after each
// case.
class PerfOverlay : public EdgeObjects, public ::testing::WithParamInterface<PerfCase> {};

TEST_P(PerfOverlay, BoxIsAsHighAsItsLines) {
  engine::BuildInfo::isDebugBuild = true;
  Rig rig(1.0 / 60);
  auto* perf = rig.Create("Perf")->AddComponent<PN::Scene::PerfInfo>();
  perf->showMemory = GetParam().memory;
  perf->showFPS = GetParam().fps;
  rig.Frames(2);
  EXPECT_EQ(perf->Height(), GetParam().height);
  const std::string& text = perf->Text();
  // The frame rate is the last line and has no line break after it, so eight lines with it hold
  // seven breaks, while seven lines without it hold seven too.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'),
            GetParam().lines - (GetParam().fps ? 1 : 0));
  EXPECT_TRUE(text.starts_with("Quality Level : ")) << text;
  if (GetParam().fps) {
    EXPECT_TRUE(text.ends_with("60.0 fps")) << text;
  }
  // An assertion that ends the test, because the next line indexes the list.
  ASSERT_EQ(engine::Gui::items().size(), 2u);
  EXPECT_EQ(engine::Gui::items()[0].rect, (engine::Rect{5, 5, 240, float(GetParam().height)}));
}

INSTANTIATE_TEST_SUITE_P(Lines, PerfOverlay,
                         ::testing::Values(PerfCase{"QualityOnly", false, false, 44, 1},
                                           PerfCase{"WithFrameRate", false, true, 56, 2},
                                           PerfCase{"WithMemory", true, false, 116, 7},
                                           PerfCase{"WithMemoryAndFrameRate", true, true, 128, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EdgeObjects, FrameShrinksFromItsPopSizeAndStopsNearOne) {
  Rig rig(1.0 / 60);
  auto* frame = rig.Create("Frame")->AddComponent<PN::Scene::FrameController>();
  EXPECT_FLOAT_EQ(frame->transform()->localScale().x, 1.3f) << "drawn large from the start";
  std::vector<float> scales;
  for (int i = 0; i < 14; ++i) {
    rig.Frame();
    scales.push_back(frame->transform()->localScale().x);
  }
  // Each step keeps 5/6 of what exceeds 1: 0.3 becomes 0.25, then 0.2083, then 0.1736. After ten
  // steps 0.3 × (5/6)^10 = 0.0485 is left.
  EXPECT_NEAR(scales[0], 1.25f, 1e-4);
  EXPECT_NEAR(scales[1], 1.2083f, 1e-4);
  EXPECT_NEAR(scales[2], 1.1736f, 1e-4);
  EXPECT_NEAR(scales[9], 1.0485f, 1e-4) << "the tenth step is the last";
  // Compared exactly, so even a tiny further step would fail: the frame rests at about 1.0485 and
  // does not go on to 1.
  for (int i = 10; i < 14; ++i) EXPECT_EQ(scales[i], scales[9]);
}

TEST_F(EdgeObjects, PictureOfTheLanguageIsTheOneShown) {
  for (const auto& [language, japanese] :
       {std::pair{"ja", true}, {"en", false}, {"zh-Hant", false}}) {
    // The language is global state, so it is set before the rig and its switch exist.
    PN::Scene::Config::ChangeLanguage(language);
    Rig rig(1.0 / 60);
    engine::GameObject* jp = rig.Create("ImageJP");
    engine::GameObject* global = rig.Create("ImageGlb");
    auto* sw = rig.Create("Switch")->AddComponent<PN::Scene::LocalImageSwitch>();
    // The pictures are assigned after the component is added but before the first frame, after
    // which the choice is checked.
    sw->imageJP = jp;
    sw->imageGlb = global;
    rig.Frame();
    EXPECT_EQ(jp->activeSelf(), japanese) << language;
    EXPECT_EQ(global->activeSelf(), !japanese) << language;
  }
  // The language outlives the rigs, so the last one of the loop is dropped here for the tests that
  // follow.
  PN::Scene::Config::UseSystemLanguage();
}

}  // namespace
