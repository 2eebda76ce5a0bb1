// The notices panel, opened from the title as a player does: it shows every
// entry of the build's generated list with its licence, the libraries, fonts
// and server packages the game ships among them, and closes back to the
// title. The title's rating button opens the game's store app link.
#include "services/LicenseSceneManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/StateReport.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "services/NoticesList.h"
#include "services/NoticesListView.h"
#include "support/GameSceneRig.h"

namespace {

namespace fs = std::filesystem;
using game_test::GameSceneRig;
using Names = std::vector<std::string>;

// The path comes from the source tree given at build time; the folder may be absent, which the
// test below allows for.
const fs::path cBackendLock = fs::path(QUOLIX_SOURCE_DIR) / "backend" / "package-lock.json";

// Each test starts on a rested title screen. The helpers go through the state report, so they see
// the panels, buttons and texts a script would see.
class NoticesPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    rig_.emplace(*prefs_, 7);
    // The result is not checked here; the extra second that follows lets the title come to rest
    // before a test clicks on it.
    rig().Until(
        [] { return GameSceneManager::Instance()->State() == GameSceneManager::eStateTitle; }, 5);
    rig().Seconds(1);
  }
  GameSceneRig& rig() { return *rig_; }
  // Built anew on each call, so a value kept from before a click or a frame is out of date.
  nlohmann::json state() { return app::StateReport::Build(rig().engine().scene()); }
  bool open(const std::string& panel) {
    const auto panels = state()["panels"];
    return std::find(panels.begin(), panels.end(), panel) != panels.end();
  }
  NoticesListView& list() { return *LicenseSceneManager::Instance()->list; }

  // Declared before rig_, which is built on it: members are destroyed in reverse order, so the
  // store outlives the rig.
  std::unique_ptr<engine::Prefs> prefs_ = GameSceneRig::PastTheTutorial();
  std::optional<GameSceneRig> rig_;
};

TEST_F(NoticesPanel, OpensFromTheTitleShowsEveryEntryOfTheGeneratedListAndClosesToTheTitle) {
  EXPECT_FALSE(open("LicensePanel"));
  EXPECT_FALSE(LicenseSceneManager::Instance()->scene->gameObject()->activeSelf())
      << "switched off while closed";
  ASSERT_TRUE(rig().Click("LicenseButton"));
  rig().Seconds(1);
  ASSERT_TRUE(open("LicensePanel"));
  EXPECT_EQ(state()["buttons"].get<Names>(), Names{"CloseLicenseButton"})
      << "the title below takes no input";

  // Page through the list a viewport at a time, reading what the panel draws.
  const auto entries = NoticesList::All();
  // Checks the count first, so that a short list is reported as such and not as many missing
  // entries.
  ASSERT_EQ(list().EntryCount(), entries.size());
  engine::ScrollRect& scroll = *list().scrollRect;
  const float pages =
      list().content->Size().y / list().viewport->Size().y;  // viewports in the whole list
  std::set<std::string> read;
  for (float page = 0; page <= pages + 1; page += 1) {
    // Moves one viewport at a time from position 1 to 0. A list 4 viewports high has 3 to scroll,
    // so pages 0 to 3 give 1, 0.67, 0.33 and 0, and the extra pages are held at 0. The inner max
    // keeps a list shorter than two viewports from dividing by zero or a negative number.
    scroll.SetNormalizedPosition(std::max(0.0f, 1.0f - page / std::max(1.0f, pages - 1)));
    // The list needs a frame after the move before the report can show the rows of the new
    // position.
    rig().Frame();
    const nlohmann::json now = state();
    // A page draws only part of the list, so the texts of all pages are gathered in one set.
    for (const auto& t : now["texts"]) read.insert(t.get<std::string>());
  }
  int missing = 0;
  for (const NoticesList::Entry& e : entries) {
    const bool shown =
        read.count(NoticesListView::TitleOf(e)) && read.count(NoticesListView::LicenseLineOf(e));
    // Names at most the first five missing entries, to keep a broken list from flooding the
    // output, but goes on counting them all for the check below.
    if (!shown && ++missing <= 5) ADD_FAILURE() << "not shown: " << NoticesListView::TitleOf(e);
  }
  EXPECT_EQ(missing, 0);

  // What the game links, loads and serves is among them, with its licence.
  struct Case {
    const char* package;
    // More than one spelling is given where the licence may be worded differently, as with "MIT"
    // and "Expat"; finding one of them is enough.
    std::vector<const char*> licenses;  // one of these is part of its licence line
  };
  std::vector<Case> cases = {
      {"libsdl2-2.0-0", {"zlib"}},
      {"libsdl2-ttf-2.0-0", {"zlib"}},
      {"libsdl2-mixer-2.0-0", {"zlib"}},
      {"libsdl2-image-2.0-0", {"zlib"}},
      {"libsqlite3-0", {"public-domain"}},
      {"libcurl4", {"curl"}},
      {"libxml2", {"MIT"}},
      {"nlohmann-json3-dev", {"MIT", "Expat"}},
      {"libcli11-dev", {"BSD-3"}},
      {"fonts-noto-cjk", {"OFL", "SIL"}},
      {"fonts-noto-core", {"OFL", "SIL"}},
  };
  // The server package is expected only when the source tree has the backend's lock file.
  if (fs::exists(cBackendLock)) cases.push_back({"parse-server", {"Apache-2.0"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.package);
    const auto e = std::find_if(entries.begin(), entries.end(), [&](const NoticesList::Entry& x) {
      return x.package == c.package;
    });
    // Must stop the test when nothing is found, because the iterator is dereferenced next.
    ASSERT_NE(e, entries.end());
    const std::string line = NoticesListView::LicenseLineOf(*e);
    EXPECT_TRUE(std::any_of(c.licenses.begin(), c.licenses.end(), [&](const char* l) {
      return line.find(l) != std::string::npos;
    })) << line;
    // Being in the generated list is not enough: the same line and title must have been drawn
    // while paging.
    EXPECT_TRUE(read.count(line));
    EXPECT_TRUE(read.count(NoticesListView::TitleOf(*e)));
  }

  ASSERT_TRUE(rig().Click("CloseLicenseButton"));
  rig().Seconds(1);
  EXPECT_FALSE(open("LicensePanel"));
  EXPECT_FALSE(LicenseSceneManager::Instance()->scene->gameObject()->activeSelf());
  const Names buttons = state()["buttons"].get<Names>();
  EXPECT_NE(std::find(buttons.begin(), buttons.end(), "NormalModeButton"), buttons.end())
      << "the title takes input again";
}

TEST_F(NoticesPanel, TheWheelScrollsTheListAndAReopenedPanelKeepsItsRowsAndStaysOpen) {
  ASSERT_TRUE(rig().Click("LicenseButton"));
  rig().Seconds(1);
  // The list starts at its first entry, so the later index measures how far the wheel has moved
  // it.
  ASSERT_EQ(list().ShownEntries().front(), 0);
  // The wheel event carries a pointer position, so it is aimed at the middle of the scroll area.
  const auto at = engine::DebugHooks::ScreenCentreOf("LicenseScroll");
  ASSERT_TRUE(at);
  for (int i = 0; i < 20; ++i) {
    rig().engine().QueueInput(
        {.type = engine::InputEvent::Type::Wheel, .position = *at, .wheel = {0, -1}});
    // One event to a frame, so the twenty steps arrive one after another and not as a single
    // batch.
    rig().Frame();
  }
  rig().Seconds(1);
  EXPECT_GT(list().ShownEntries().front(), 2) << "twenty wheel steps down the list";

  ASSERT_TRUE(rig().Click("CloseLicenseButton"));
  rig().Seconds(1);
  ASSERT_TRUE(rig().Click("LicenseButton"));
  rig().Seconds(1);
  EXPECT_TRUE(open("LicensePanel"));
  EXPECT_EQ(list().EntryCount(), NoticesList::All().size()) << "filled once, not twice";

  // Opened again before it has slid out: it stays open.
  LicenseSceneManager::Instance()->Exit();
  // Three frames leave the closing under way, so Enter has to turn it round instead of opening a
  // closed panel.
  rig().Frames(3);
  LicenseSceneManager::Instance()->Enter();
  // As long as the closings above are given to finish, so one that was not called off would have
  // switched the panel off by now.
  rig().Seconds(1);
  EXPECT_TRUE(open("LicensePanel"));
  EXPECT_TRUE(LicenseSceneManager::Instance()->scene->gameObject()->activeSelf());
}

TEST_F(NoticesPanel, TheTitlesRatingButtonOpensTheGamesStoreAppLink) {
  ASSERT_TRUE(rig().Click("RatingButton"));
  EXPECT_EQ(rig().platform().OpenedUrls(), Names{"market://details?id=com.pelno.Quolix"});
  // The link is handed to the platform, and the game itself stays on the title.
  EXPECT_EQ(GameSceneManager::Instance()->State(), GameSceneManager::eStateTitle);
}

}  // namespace
