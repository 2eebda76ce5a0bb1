/*
 * Runs small text scripts through HeadlessDriver on a real Application and checks the exit code,
 * the frame count, the JSON state lines and the messages. Two hand-built scenes stand in for the
 * game: one logs pointer and key events, the other mixes visible, hidden and covered widgets.
 * Events travel from script to driver to event system to the probes, which append to a global log
 * that the tests search by object and event. Cues for the probes are globals as well, so they are
 * set before run() and reset between cases. Pictures go to a callback that only notes the request.
 */
#include "app/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "engine/core/DebugHooks.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/GameSceneManager.h"
#include "ranking/PrefKeys.h"
#include "scene/build/GameSceneBuilder.h"
#include "support/TestTempDir.h"

namespace app {
namespace {

using engine::Vec2;

// What the probe scene saw, as "frame:object:event".
std::vector<std::string> gLog;
// The frame in which the probe asks to quit. Frame counts are not negative, so -1 means it does
// not ask; the screenshot cue below works alike.
int gQuitAtFrame = -1;
int gScreenshotAtFrame = -1;

// The frame comes first and the parts are split by colons, which framesOf() takes apart again. An
// object name with a colon in it would break that search.
void note(const engine::Component* c, const std::string& what) {
  gLog.push_back(std::to_string(engine::Time::frameCount()) + ":" + c->gameObject()->name() + ":" +
                 what);
}

// Logs every pointer event it gets; lets hits pass through while dragged.
class Probe : public engine::Component,
              public engine::IPointerDownHandler,
              public engine::IPointerUpHandler,
              public engine::IPointerClickHandler,
              public engine::IBeginDragHandler,
              public engine::IDragHandler,
              public engine::IEndDragHandler,
              public engine::IDropHandler {
 public:
  void OnPointerDown(engine::PointerEventData&) override { note(this, "down"); }
  void OnPointerUp(engine::PointerEventData&) override { note(this, "up"); }
  void OnPointerClick(engine::PointerEventData&) override { note(this, "click"); }
  void OnBeginDrag(engine::PointerEventData&) override {
    note(this, "begin");
    // While the piece follows the pointer it lies over whatever is below. Letting hits pass
    // through it allows the hole to be found as the drop target; otherwise the piece would be in
    // the way. The object needs a CanvasGroup for this, which Piece has and Hole has not, so only
    // Piece may be dragged.
    gameObject()->GetComponent<engine::CanvasGroup>()->blocksRaycasts = false;
  }
  void OnDrag(engine::PointerEventData&) override { note(this, "drag"); }
  void OnEndDrag(engine::PointerEventData&) override {
    note(this, "end");
    // Hits are taken again once the drag is over, so the same piece can be pressed another time.
    gameObject()->GetComponent<engine::CanvasGroup>()->blocksRaycasts = true;
  }
  void OnDrop(engine::PointerEventData&) override { note(this, "drop"); }
};

// Logs the back key and asks the platform to quit or to take a screenshot on cue.
class FrameProbe : public engine::Component {
 public:
  // The cues are compared for equality, so each request is made in one frame only. Quitting is
  // asked of the platform, the way game code does it, so the driver has to notice it in the middle
  // of a command.
  void Update() override {
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::Escape)) note(this, "escape-down");
    if (Input::GetKeyUp(KeyCode::Escape)) note(this, "escape-up");
    const auto frame = engine::Time::frameCount();
    if (frame == gQuitAtFrame) engine::Platform::Current().Quit();
    if (frame == gScreenshotAtFrame) engine::Platform::Current().RequestScreenshot("game.png");
  }
};

// The position is relative to the parent and the size is in canvas units. The parent is used
// without a check and must exist. The new object is returned so that components can be added in
// the same expression.
engine::GameObject* box(const char* name, engine::GameObject* parent, Vec2 at, Vec2 size) {
  engine::GameObject* o = engine::CreateGameObject(name, parent->transform());
  o->AddComponent<engine::RectTransform>(size);
  o->transform()->SetLocalPosition({at.x, at.y, 0});
  return o;
}

// Canvas: Title, Menu (off), Game { Piece, Hole }; canvas Overlay below it: Toast.
void buildProbeScene(engine::Engine& engine) {
  engine::Scene::BuildScope scope(engine.scene());
  engine::GameObject* canvas = engine::CreateGameObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<FrameProbe>();
  box("Title", canvas, {0, 800}, {600, 100});
  // Switched off so that tests can tell an object that exists from one that is active: it may not
  // be listed as a panel or found by a click.
  box("Menu", canvas, {0, 0}, {600, 600})->SetActive(false);
  engine::GameObject* game = box("Game", canvas, {0, 0}, {1080, 1200});
  // The centres of piece and hole are 600 units apart and their half widths are 75 and 100, so
  // they do not overlap and a drag really has to travel.
  engine::GameObject* piece = box("Piece", game, {-300, 0}, {150, 150});
  piece->AddComponent<engine::Image>();
  piece->AddComponent<engine::CanvasGroup>();
  piece->AddComponent<Probe>();
  engine::GameObject* hole = box("Hole", game, {300, 0}, {200, 200});
  hole->AddComponent<engine::Image>();
  hole->AddComponent<Probe>();

  engine::GameObject* overlay = engine::CreateGameObject("Overlay");
  // Created last but sorted below the first canvas, so a list in draw order starts with Toast and
  // one in creation order would not.
  overlay->AddComponent<engine::Canvas>()->sortingOrder = -1;
  box("Toast", overlay, {0, -800}, {400, 80});
}

// Canvas: Hud { texts }, Faded (opacity 0) { a text and a button }, Menu {
// Play, Locked (not interactable), Covered (under Cover) }; canvas Top above
// it: a text.
void buildPanelScene(engine::Engine& engine) {
  engine::Scene::BuildScope scope(engine.scene());
  engine::GameObject* canvas = engine::CreateGameObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* hud = box("Hud", canvas, {0, 800}, {1000, 200});
  // Of the three texts here only this one can be seen: the next has no characters and the third is
  // drawn with an alpha of 0.
  box("Score", hud, {0, 0}, {400, 80})->AddComponent<engine::Text>("SCORE", 40);
  box("Empty", hud, {0, -50}, {400, 80})->AddComponent<engine::Text>("", 40);
  box("Clear", hud, {0, -90}, {400, 80})
      ->AddComponent<engine::Text>("see-through", 40, engine::Color(0, 0, 0, 0));
  engine::GameObject* faded = box("Faded", canvas, {0, 0}, {1080, 1920});
  // The opacity of 0 is set on the parent alone. The text and button inside are ordinary, so they
  // are left out only if the state takes the parents' opacity into account.
  faded->AddComponent<engine::CanvasGroup>()->alpha = 0;
  box("Ghost", faded, {0, 0}, {400, 80})->AddComponent<engine::Text>("hidden", 40);
  engine::GameObject* ghostButton = box("GhostButton", faded, {0, -300}, {300, 100});
  ghostButton->AddComponent<engine::Image>();
  ghostButton->AddComponent<engine::Button>();
  engine::GameObject* menu = box("Menu", canvas, {0, 0}, {1080, 1200});
  for (const auto& [name, y] :
       {std::pair{"Play", 300.0f}, {"Locked", 0.0f}, {"Covered", -300.0f}}) {
    engine::GameObject* b = box(name, menu, {0, y}, {300, 100});
    b->AddComponent<engine::Image>();
    // Locked is the only button that does not react. Covered does react, so the only thing that
    // keeps it off the list of buttons is the picture laid over it.
    b->AddComponent<engine::Button>()->interactable = std::string(name) != "Locked";
    box("Label", b, {0, 0}, {280, 80})->AddComponent<engine::Text>(name, 40);
  }
  // Added to the menu after the buttons and so drawn over them. It shares its centre with Covered
  // and measures 400 by 200 against 300 by 100, so it hides that button completely and reaches
  // neither of the others.
  box("Cover", menu, {0, -300}, {400, 200})->AddComponent<engine::Image>();

  engine::GameObject* top = engine::CreateGameObject("Top");
  // The order of 5 puts this canvas above the first, so its text comes last in the list.
  top->AddComponent<engine::Canvas>()->sortingOrder = 5;
  box("Banner", top, {0, 0}, {600, 100})->AddComponent<engine::Text>("On top", 40);
}

// Everything a finished run leaves to check. The application is destroyed by then, so nothing in
// here may point into it.
struct RunResult {
  int code = -1;
  std::string out, err;
  long frames = 0;
  std::vector<nlohmann::json> states;
};

class HeadlessDriverTest : public ::testing::Test {
 protected:
  // The log and the cues are globals and outlive an application. The framework calls this before
  // each test, and a test with several cases calls it again between them.
  void SetUp() override {
    gLog.clear();
    gQuitAtFrame = gScreenshotAtFrame = -1;
  }

  Options options() const {
    Options o;
    o.headless = true;
    o.dataDir = dir_.path();
    return o;
  }

  // Runs `script` on a fresh application with the given scene.
  RunResult run(const std::string& script, SceneBuilder build = buildProbeScene,
                Options o = Options{.headless = true}) {
    // A run without a data folder of its own gets the fixture's. Runs within one test therefore
    // share a preference file, and a later run starts from what an earlier one stored.
    if (!o.dataDir) o.dataDir = dir_.path();
    Application application(o);
    application.Start(build, o.width, o.height);
    // The callback notes the size and file it was asked for and returns the answer the test has
    // chosen. A failed write can thus be played through without touching the disk.
    HeadlessDriver driver(application,
                          [this](engine::Scene&, int w, int h, const std::filesystem::path& file) {
                            captures_.push_back({w, h, file});
                            return captureSucceeds_;
                          });
    std::istringstream in(script);
    std::ostringstream out, err;
    RunResult r;
    r.code = driver.Run(in, out, err);
    r.out = out.str();
    r.err = err.str();
    r.frames = driver.framesRun();
    // Standard output must hold nothing but state lines, one JSON value each. Any other text makes
    // the parser throw and so fails the test.
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
      r.states.push_back(nlohmann::json::parse(line));
    return r;
  }

  // Log entries for one object and event.
  static std::vector<int> framesOf(const std::string& object, const std::string& event) {
    std::vector<int> frames;
    for (const auto& entry : gLog) {
      // For "3:Canvas:escape-down" the colons are at 1 and 8. The object is then the 6 characters
      // from 2, the event is everything after 8, and the frame is the text before 1.
      const auto a = entry.find(':');
      const auto b = entry.find(':', a + 1);
      if (entry.substr(a + 1, b - a - 1) == object && entry.substr(b + 1) == event)
        frames.push_back(std::stoi(entry.substr(0, a)));
    }
    return frames;
  }

  struct Capture {
    int width, height;
    std::filesystem::path file;
  };
  // Belongs to the fixture and so outlives every application that run() makes, and it stays the
  // same folder for the whole test.
  testing::TestTempDir dir_;
  std::vector<Capture> captures_;
  bool captureSucceeds_ = true;
};

TEST_F(HeadlessDriverTest, StateReportsFramesTimesScreenAndOpenPanels) {
  Options o = options();
  o.width = 360;
  o.height = 640;
  o.clock = engine::Clock::Parse("2018-01-07 23:59:58");
  // 90 frames and a wait of one second, which is 60 more, make 150 frames or 2.5 s. The clock goes
  // from 23:59:58 to half a second past midnight and is printed in whole seconds.
  const RunResult r = run("state\nframes 90\nwait 1\nstate\n", buildProbeScene, o);
  ASSERT_EQ(r.code, HeadlessDriver::cExitOk) << r.err;
  ASSERT_EQ(r.states.size(), 2u);
  const auto& first = r.states[0];
  const auto& last = r.states[1];
  // A state line asked for first reports frame 0: asking does not run a frame by itself.
  EXPECT_EQ(first["frame"], 0);
  EXPECT_EQ(last["frame"], 150);
  EXPECT_NEAR(last["time"].get<double>(), 150 / 60.0, 1e-9);
  EXPECT_NEAR(last["realtime"].get<double>(), 150 / 60.0, 1e-9);
  EXPECT_EQ(first["clock"], "2018-01-07 23:59:58");
  EXPECT_EQ(last["clock"], "2018-01-08 00:00:00");  // 2.5 s later
  EXPECT_EQ(last["screen"]["width"], 360);
  EXPECT_EQ(last["screen"]["height"], 640);
  // Lower sorting order first; switched-off panels are not open.
  EXPECT_EQ(last["panels"], nlohmann::json({"Toast", "Title", "Game"}));
}

TEST_F(HeadlessDriverTest, StateListsTheVisibleTextsAndPressableButtonsInDrawOrder) {
  // The list of panels also shows how panels are found: Banner, which is only a text right under
  // its canvas, counts as one, while the labels deeper inside Menu do not.
  const RunResult r = run("frames 2\nstate\n", buildPanelScene);
  ASSERT_EQ(r.states.size(), 1u) << r.err;
  const auto& state = r.states[0];
  EXPECT_EQ(state["panels"], nlohmann::json({"Hud", "Menu", "Banner"}))
      << "a panel at opacity 0 is not open";
  EXPECT_EQ(state["texts"], nlohmann::json({"SCORE", "Play", "Locked", "Covered", "On top"}))
      << "empty, transparent and faded-out texts are not seen";
  EXPECT_EQ(state["buttons"], nlohmann::json({"Play"}))
      << "not the one that does not react, nor the one under another picture";
}

TEST_F(HeadlessDriverTest, StateProvidersAddTheirFields) {
  auto provider = engine::DebugHooks::AddStateProvider(
      [](nlohmann::json& s) { s["score"] = static_cast<int>(engine::Time::frameCount()) * 10; });
  const RunResult r = run("frames 4\nstate\n");
  ASSERT_EQ(r.states.size(), 1u);
  // The provider is called when the state line is made, after the fourth frame, so it reports 4 *
  // 10 = 40.
  EXPECT_EQ(r.states[0]["score"], 40);
}

TEST_F(HeadlessDriverTest, ATextThatIsNotUtf8ShowsInTheStateLineInsteadOfEndingTheRun) {
  // The byte C3 announces a two-byte character, but 28 is a plain "(" and cannot continue it; FF
  // is not valid anywhere in UTF-8.
  auto provider = engine::DebugHooks::AddStateProvider(
      [](nlohmann::json& s) { s["name"] = std::string("Ada\xC3\x28\xFF"); });
  const RunResult r = run("frames 1\nstate\nframes 1\nstate\n");
  EXPECT_EQ(r.code, 0) << r.err;
  ASSERT_EQ(r.states.size(), 2u);
  // Each bad byte becomes the replacement character, EF BF BD in UTF-8, and the "(" between them
  // is kept. The second state line shows that the run carried on.
  EXPECT_EQ(r.states[0]["name"], "Ada\xEF\xBF\xBD(\xEF\xBF\xBD");
}

TEST_F(HeadlessDriverTest, DragGoesThroughTheEventSystemOverSeveralFrames) {
  const RunResult r = run("drag Piece Hole\n");
  ASSERT_EQ(r.code, HeadlessDriver::cExitOk) << r.err;
  const auto down = framesOf("Piece", "down");
  const auto begin = framesOf("Piece", "begin");
  const auto drags = framesOf("Piece", "drag");
  const auto drops = framesOf("Hole", "drop");
  const auto ends = framesOf("Piece", "end");
  // The sizes are asserted first because the lines below index into these lists.
  ASSERT_EQ(down.size(), 1u);
  ASSERT_EQ(begin.size(), 1u);
  ASSERT_EQ(drops.size(), 1u);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_LT(down[0], begin[0]);  // a real press first, the drag a frame later
  // One fewer than the moves made is accepted, which leaves room for a move that only begins the
  // drag.
  EXPECT_GE(drags.size(), static_cast<size_t>(HeadlessDriver::cDragMoves) - 1);
  // One move per frame, so the game sees the block travel.
  for (size_t i = 1; i < drags.size(); ++i) EXPECT_EQ(drags[i], drags[i - 1] + 1);
  EXPECT_GT(drops[0], drags.back());
  // Drop and end share a frame, so frame numbers cannot tell which came first. The order is read
  // from the positions in the log instead.
  EXPECT_EQ(drops[0], ends[0]);
  // The drop reaches the target before the end of the drag reaches the block.
  const auto dropAt = std::find(gLog.begin(), gLog.end(), std::to_string(drops[0]) + ":Hole:drop");
  const auto endAt = std::find(gLog.begin(), gLog.end(), std::to_string(ends[0]) + ":Piece:end");
  EXPECT_LT(dropAt, endAt);
  // Fixes the cost of a drag at cDragMoves + 2 frames. Scripts that count frames after a drag
  // would shift if this changed.
  EXPECT_EQ(r.frames, 1 + HeadlessDriver::cDragMoves + 2) << "the first frame, then the drag";
  // A press that turned into a drag must not count as a click when it is released.
  EXPECT_TRUE(framesOf("Piece", "click").empty());
}

TEST_F(HeadlessDriverTest, AScriptsFirstDragActsOnTheLaidOutFirstFrameOfTheGame) {
  // The stock's first block arrives when the scene starts, in its first frame. (The
  // title, which slides away at launch, takes the pointer for its first half second.)
  {
    // A game under way: the launch resumes it, keep slot open.
    auto prefs = engine::Prefs::Open(dir_.path() / Application::cPrefsFileName);
    // Written through a store of its own, which is let go at the end of this block so that the
    // values are in the file before the first run opens it.
    prefs->SetInt(GameSceneManager::IS_FIRST_KEY, 1);
    prefs->SetInt(GameSceneManager::IS_TUTORIAL_FINISHED_KEY, 1);
    prefs->SetInt(GameSceneManager::APP_VERSION_KEY, GameSceneManager::cAppVersion);
    prefs->SetInt(PrefKeys::IS_RESUMABLE, 1);
  }
  struct Case {
    const char* script;
    const char* field;  // 0 before the drag, then the block's mark
  };
  // Half a second is 30 frames, enough for the title to be out of the way. The words in the
  // scripts name places in the game scene, not objects, and each case then reads the field that
  // its drop should have filled.
  for (const Case& c : {Case{"wait 0.5\ndrag stock cell 1 1\nstate\n", "dropCounter"},
                        Case{"wait 0.5\ndrag stock keep\nstate\n", "keep"}}) {
    const RunResult r = run(c.script, scene::BuildGameScene);
    ASSERT_EQ(r.code, HeadlessDriver::cExitOk) << c.script << r.err;
    ASSERT_EQ(r.states.size(), 1u);
    // Which block arrives is left to chance, so only a mark above 0 is required.
    EXPECT_GT(r.states[0][c.field].get<int>(), 0) << c.script;
  }
}

TEST_F(HeadlessDriverTest, DragEndPointsMayBeCanvasPointsAndWords) {
  // Defines a word that takes no numbers after it and leads to the centre of the object Hole. The
  // lower-case name matches no object, so the drag can succeed only through this word.
  auto hole = engine::DebugHooks::AddPoint(
      "hole", 0, [](auto) { return engine::DebugHooks::ScreenCentreOf("Hole"); });
  // (-300, 0) is the piece's centre in canvas units.
  const RunResult r = run("drag -300,0 hole\n");
  ASSERT_EQ(r.code, HeadlessDriver::cExitOk) << r.err;
  EXPECT_EQ(framesOf("Hole", "drop").size(), 1u);
}

TEST_F(HeadlessDriverTest, ClickPressesAndReleasesOnTheNamedObject) {
  const RunResult r = run("click Hole\n");
  ASSERT_EQ(r.code, HeadlessDriver::cExitOk) << r.err;
  const auto down = framesOf("Hole", "down");
  const auto up = framesOf("Hole", "up");
  const auto click = framesOf("Hole", "click");
  ASSERT_EQ(down.size(), 1u);
  ASSERT_EQ(up.size(), 1u);
  ASSERT_EQ(click.size(), 1u);
  // Press and release fall in neighbouring frames, so the scene gets one full frame with the
  // button held. The click comes together with the release.
  EXPECT_EQ(up[0], down[0] + 1);
  EXPECT_EQ(click[0], up[0]);
  EXPECT_TRUE(framesOf("Piece", "down").empty());
}

TEST_F(HeadlessDriverTest, BackKeyIsDownForOneFrameThenUp) {
  const RunResult r = run("frames 2\nkey escape\nframes 2\n");
  ASSERT_EQ(r.code, HeadlessDriver::cExitOk) << r.err;
  // Two frames have passed, so the key goes down in frame 3 and up in frame 4. The lists are
  // compared whole, which also rules out a second report of the same press.
  EXPECT_EQ(framesOf("Canvas", "escape-down"), std::vector<int>{3});
  EXPECT_EQ(framesOf("Canvas", "escape-up"), std::vector<int>{4});
}

TEST_F(HeadlessDriverTest, QuitEndsTheRunWhetherScriptedOrAskedByTheGame) {
  struct Case {
    const char* script;
    int quitAtFrame;
    long frames;
  };
  // The limits are checked from both sides: a script may stop before its later lines are read, and
  // the game may stop a command of 100 frames after 5. An empty script is a success with no frame
  // run.
  const Case cases[] = {
      {"frames 2\nquit\nframes 100\nxyz\n", -1, 2},  // nothing after quit runs, not even a bad line
      {"frames 100\nframes 100\n", 5, 5},            // the game quits in the middle of a run
      {"frames 3\n", -1, 3},                         // the end of the script
      {"", -1, 0},
  };
  for (const Case& c : cases) {
    // Must come before the cue is set, because it puts the cues back to -1.
    SetUp();
    gQuitAtFrame = c.quitAtFrame;
    const RunResult r = run(c.script);
    EXPECT_EQ(r.code, HeadlessDriver::cExitOk) << c.script << r.err;
    EXPECT_EQ(r.frames, c.frames) << c.script;
    EXPECT_EQ(r.err, "") << c.script;
  }
}

TEST_F(HeadlessDriverTest, BadLinesStopTheRunWithTheLineNumber) {
  // A known word that takes two numbers but finds no place. It gives the message "is not there",
  // which differs from the one for an unknown object name.
  auto nowhere =
      engine::DebugHooks::AddPoint("cell", 2, [](auto) { return std::optional<Vec2>(); });
  struct Case {
    const char* script;
    int code;
    const char* message;
    long frames;  // frames run before the stop
  };
  const Case cases[] = {
      {"frames 1\n# fine\n\nxyz\nframes 5\n", 2, "script line 4: unknown command 'xyz'\n", 1},
      {"frames -2\n", 2, "script line 1: 'frames' needs", 0},
      {"frames 2\nclick Nowhere\nframes 5\n", 2, "script line 2: no active object named 'Nowhere'",
       2},
      // A first input command looks for its objects in the first frame.
      {"click Menu\n", 2, "script line 1: no active object named 'Menu'", 1},  // switched off
      {"drag Piece Nowhere\n", 2, "script line 1: no active object named 'Nowhere'", 1},
      {"drag cell 9 9 Hole\n", 2, "script line 1: 'cell 9 9' is not there", 1},
  };
  for (const Case& c : cases) {
    const RunResult r = run(c.script);
    EXPECT_EQ(r.code, c.code) << c.script;
    // Compares the beginning only, so a message may go on with further detail.
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << c.script << " gave: " << r.err;
    EXPECT_EQ(r.frames, c.frames) << c.script;
  }
}

TEST_F(HeadlessDriverTest, BadLinesAreEchoedAsTextAndOverlongLinesAreRefused) {
  struct Case {
    const char* name;
    std::string script;
    std::string message;  // the whole of stderr
    long frames;
  };
  // Long enough to be cut in the message. The text is trimmed to 197 characters and gets three
  // dots, 200 in all; the words before the command take 17 of them, so 180 of the 10,000 letters
  // remain.
  const std::string longCommand(10'000, 'z');
  const std::vector<Case> cases = {
      {"terminal escapes in a command", "\x1b]0;owned\x07\x1b[2J\n",
       "script line 1: unknown command '\\x1b]0;owned\\x07\\x1b[2J'\n", 0},
      {"a long unknown command", longCommand + "\n",
       "script line 1: " + ("unknown command '" + longCommand).substr(0, 197) + "...\n", 0},
      {"a line just within the limit",
       "frames 1\n#" + std::string(HeadlessDriver::cMaxLineBytes - 1, 'c') + "\nframes 2\n", "", 3},
      {"a line over the limit",
       "frames 1\n#" + std::string(HeadlessDriver::cMaxLineBytes, 'c') + "\nframes 2\n",
       "script line 2: the line is longer than 65536 bytes\n", 1},
      {"a last line over the limit with no newline",
       "frames 1\n" + std::string(3 * HeadlessDriver::cMaxLineBytes, 'q'),
       "script line 2: the line is longer than 65536 bytes\n", 1},
  };
  // The comment lines in the table sit right at the limit. A "#" with cMaxLineBytes - 1 letters is
  // exactly as long as allowed and 1 + 2 = 3 frames run; one letter more stops the run after the
  // first frame.
  for (const Case& c : cases) {
    const RunResult r = run(c.script);
    EXPECT_EQ(r.code, c.message.empty() ? 0 : 2) << c.name;
    EXPECT_EQ(r.err, c.message) << c.name;
    EXPECT_EQ(r.frames, c.frames) << c.name;
  }
}

TEST(HeadlessDriverLines, AnOverlongLineIsRefusedAsSoonAsItPassesTheLimitNewlineOrNot) {
  for (const bool endsInANewline : {true, false}) {
    SCOPED_TRACE(endsInANewline ? "with a newline" : "with none");
    // 1 << 22 is 4194304 bytes, 64 times the limit of 65536, so a reader that took in the whole
    // line before measuring it would be far past the expected position.
    std::istringstream in(std::string(1 << 22, 'x') + (endsInANewline ? "\nstate\n" : ""));
    std::string line;
    bool tooLong = false;
    // An overlong line still counts as a line read: the call returns true and the flag tells the
    // difference. False is kept for the end of the input.
    ASSERT_TRUE(HeadlessDriver::ReadLine(in, line, tooLong));
    EXPECT_TRUE(tooLong);
    EXPECT_EQ(line.size(), HeadlessDriver::cMaxLineBytes);
    // One byte beyond the limit has to be read to know that the line is too long, which puts the
    // position at 65537.
    EXPECT_EQ(static_cast<std::size_t>(in.tellg()), HeadlessDriver::cMaxLineBytes + 1)
        << "not one byte is read after the one that passed the limit";
  }
  std::istringstream within(std::string(HeadlessDriver::cMaxLineBytes, 'x') + "\nstate\n");
  std::string line;
  // Starts as true so that the call has to clear it; a reader that only ever set the flag would
  // fail here.
  bool tooLong = true;
  ASSERT_TRUE(HeadlessDriver::ReadLine(within, line, tooLong));
  EXPECT_FALSE(tooLong) << "a line of exactly the limit is taken";
  // The second line comes out whole, so the newline after the full-length line was consumed and
  // not taken for an empty line.
  ASSERT_TRUE(HeadlessDriver::ReadLine(within, line, tooLong));
  EXPECT_EQ(line, "state");
  EXPECT_FALSE(HeadlessDriver::ReadLine(within, line, tooLong));
}

TEST_F(HeadlessDriverTest, ScreenshotsOfTheScriptAndOfTheGameAreCaptured) {
  Options o = options();
  o.width = 300;
  o.height = 500;
  gScreenshotAtFrame = 2;
  // The script's picture is asked for before the game's, which waits for frame 2. The ten frames
  // afterwards give the game's request time to be carried out.
  const RunResult r = run("screenshot out.png\nframes 10\n", buildProbeScene, o);
  ASSERT_EQ(r.code, HeadlessDriver::cExitOk) << r.err;
  ASSERT_EQ(captures_.size(), 2u);
  // The script's path is passed on as written and not joined to the data folder, unlike the
  // game's.
  EXPECT_EQ(captures_[0].file, "out.png");
  EXPECT_EQ(captures_[0].width, 300);
  EXPECT_EQ(captures_[0].height, 500);
  // The game's request lands in the data folder, a few frames later.
  EXPECT_EQ(captures_[1].file, dir_.path() / "game.png");
}

TEST_F(HeadlessDriverTest, AFailedScreenshotFailsTheRun) {
  captureSucceeds_ = false;
  const RunResult r = run("frames 1\nscreenshot out.png\nframes 10\n");
  EXPECT_EQ(r.code, HeadlessDriver::cExitFailed);
  EXPECT_EQ(r.err.rfind("script line 2: could not write the screenshot out.png", 0), 0u) << r.err;
  // The count stays at 1, so a failed picture ends the script at once and the ten frames after it
  // are not run.
  EXPECT_EQ(r.frames, 1);
}

}  // namespace
}  // namespace app
