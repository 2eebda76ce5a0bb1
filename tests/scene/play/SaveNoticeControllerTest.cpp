#include "scene/play/SaveNoticeController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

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
  std::ofstream(dir / "blocker") << "a file where the data folder should be";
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
    now += std::chrono::milliseconds(1000 / 60);
  };
  for (int i = 0; i < 60 * 9; ++i) frame();
  EXPECT_FALSE(notice->Showing()) << "not before the store has failed for a while";
  for (int i = 0; i < 60 * 2; ++i) frame();
  ASSERT_TRUE(notice->Showing());
  engine::GameObject* text = engine::Find("SaveNoticeText");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetComponent<engine::Text>()->text, scene::CannotSaveNoticeText());

  for (int i = 0; i < 60 * scene::SaveNoticeController::cShowSeconds + 2; ++i) frame();
  EXPECT_FALSE(notice->Showing());
  for (int i = 0; i < 60 * 30; ++i) frame();
  EXPECT_FALSE(notice->Showing()) << "the player is told once";
  engine::PlayerPrefs::Install(nullptr);
}

}  // namespace
