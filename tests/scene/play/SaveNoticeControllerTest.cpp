/*
 * Drives the save notice frame by frame over real stores that cannot save, and checks when it
 * shows, what it says and that it does not come back. The first test steps a hand-moved clock and
 * commits after each frame until the store has failed long enough; the second starts with stores
 * that are unsaved or damaged, where the first frame must already show it. The controller is
 * handed no store, so each test installs one in PlayerPrefs before the first frame and takes it
 * out again at the end.
 */
#include "scene/play/SaveNoticeController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "support/FrameRig.h"
#include "support/TestTempDir.h"

namespace {

TEST(SaveNoticeController, ShowsOnceWhenTheStoreCannotSaveAndGoesAfterItsTime) {
  app::testing::TestTempDir dir;
  // A regular file cannot hold other files, so the store path below it can be neither created nor
  // opened.
  std::ofstream(dir / "blocker") << "a file where the data folder should be";
  // The store reads this through a reference on each call of its clock, so it is declared first
  // and outlives the store.
  engine::Prefs::TimePoint now{};
  auto prefs = engine::Prefs::Open(dir / "blocker" / "prefs.sqlite3", {[&] { return now; }});
  engine::PlayerPrefs::Install(prefs.get());

  frame_rig::Rig rig(1.0 / 60);
  engine::GameObject* canvas = rig.Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  auto* notice = canvas->AddComponent<scene::SaveNoticeController>();
  // The engine's frame end commits; here the test does, a frame at a time.
  auto frame = [&] {
    rig.Frame();
    prefs->Commit();
    // Whole milliseconds: 1000 / 60 gives 16, so the store's clock runs a little behind the
    // frames. The first 540 frames make 8.64 s, and with the next 120 it is 10.56 s.
    now += std::chrono::milliseconds(1000 / 60);
  };
  for (int i = 0; i < 60 * 9; ++i) frame();
  EXPECT_FALSE(notice->Showing()) << "not before the store has failed for a while";
  for (int i = 0; i < 60 * 2; ++i) frame();
  ASSERT_TRUE(notice->Showing());
  engine::GameObject* text = engine::Find("SaveNoticeText");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetComponent<engine::Text>()->text, scene::CannotSaveNoticeText());

  // The two extra frames take up rounding, so the check does not fall on the very frame in which
  // the notice goes.
  for (int i = 0; i < 60 * scene::SaveNoticeController::cShowSeconds + 2; ++i) frame();
  EXPECT_FALSE(notice->Showing());
  for (int i = 0; i < 60 * 30; ++i) frame();
  EXPECT_FALSE(notice->Showing()) << "the player is told once";
  // The store dies with this test, so the global must let go of it first.
  engine::PlayerPrefs::Install(nullptr);
}

// A session that is never saved, and a store found damaged at start, are said at the first
// frame, each in its own words.
TEST(SaveNoticeController, SaysAtOnceWhenTheSessionIsNotSavedOrTheStoreWasDamaged) {
  app::testing::TestTempDir dir;
  std::ofstream(dir / "damaged.sqlite3") << "not a store at all";
  struct Case {
    const char* name;
    std::unique_ptr<engine::Prefs> prefs;
    std::string text;
  };
  Case cases[] = {
      {"not saved", engine::Prefs::Unsaved("nowhere to save"), scene::NotSavingNoticeText()},
      {"damaged", engine::Prefs::Open(dir / "damaged.sqlite3"), scene::DamagedNoticeText()},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::PlayerPrefs::Install(c.prefs.get());
    // A fresh scene for each case, so a notice already shown for one store cannot count for the
    // next.
    frame_rig::Rig rig(1.0 / 60);
    engine::GameObject* canvas = rig.Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* notice = canvas->AddComponent<scene::SaveNoticeController>();
    rig.Frame();
    ASSERT_TRUE(notice->Showing());
    EXPECT_EQ(engine::Find("SaveNoticeText")->GetComponent<engine::Text>()->text, c.text);
    for (int i = 0; i < 60 * 30; ++i) rig.Frame();
    EXPECT_FALSE(notice->Showing()) << "once";
    engine::PlayerPrefs::Install(nullptr);
  }
}

}  // namespace
