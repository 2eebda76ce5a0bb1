// The back key and the quit question in the game scene: Escape opens it and
// remembers the state, Escape or its no button closes it and returns there,
// its yes button ends the application.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/platform/HeadlessPlatform.h"
#include "engine/ui/Text.h"
#include "flow/DialogSceneManager.h"
#include "pn/scene/SlideInSceneObjController.h"
#include "pn/translate/Config.h"
#include "pn/translate/TranslateManager.h"
#include "support/GameSceneRig.h"

namespace {

using game_test::GameSceneRig;

// Each test gets a fresh fixture, so the flow state, the panel and the quit request never carry
// over from one test to the next.
class QuitQuestion : public ::testing::Test {
 protected:
  // Members are built before this body runs, platform_ first and then rig_, so the rig already
  // exists when the platform is installed and the language is set to Japanese.
  QuitQuestion() : platform_("") {
    engine::Platform::Install(&platform_);
    PN::Scene::Config::ChangeLanguage("ja");
  }
  // Both settings are global and would outlive the test. The body runs before the members are
  // destroyed, so the installed pointer is cleared while platform_ still exists.
  ~QuitQuestion() override {
    PN::Scene::Config::UseSystemLanguage();
    engine::Platform::Install(nullptr);
  }

  void Key(engine::KeyCode key) { rig().Key(key); }
  void Click(const std::string& name) { ASSERT_TRUE(rig().Click(name)) << name; }
  // The condition is tested before each frame, so no frame runs if it already holds. Running out
  // of the limit is silent: after 600 frames the loop just ends, which is why callers check the
  // result themselves.
  void FramesUntil(const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit && !done(); ++i) rig().Frame();
  }
  GameSceneRig& rig() { return rig_; }
  DialogSceneManager& quit() { return *DialogSceneManager::Instance(); }
  PN::Scene::SlideInSceneObjController& panel() { return *quit().sceneObj; }
  bool panelOn() { return panel().gameObject()->activeSelf(); }

  engine::HeadlessPlatform platform_;
  GameSceneRig rig_{true};
};

TEST_F(QuitQuestion, BackKeyOpensItAndBackKeyAgainReturnsToTheGame) {
  ASSERT_EQ(rig().flow().State(), GameSceneManager::eStateGame);
  EXPECT_FALSE(panelOn()) << "switched off until asked";

  Key(engine::KeyCode::Escape);
  EXPECT_EQ(rig().flow().State(), GameSceneManager::eStateConfirmQuit);
  EXPECT_TRUE(panelOn());
  EXPECT_EQ(quit().text->text, PN::Translate::TranslateManager::Instance().GetText("50000"));
  // The lookup above would match in any language; this literal also pins the "ja" set by the
  // fixture.
  EXPECT_EQ(quit().text->text, "ゲームを終了しますか？") << "in the configured language";
  FramesUntil([&] { return panel().IsFinishSlideIn(); });
  EXPECT_TRUE(panel().IsFinishSlideIn());

  Key(engine::KeyCode::Escape);
  EXPECT_EQ(rig().flow().State(), GameSceneManager::eStateConfirmQuit)
      << "the state returns only once the question has slid out";
  FramesUntil([&] { return rig().flow().State() == GameSceneManager::eStateGame; });
  EXPECT_EQ(rig().flow().State(), GameSceneManager::eStateGame);
  EXPECT_FALSE(panelOn()) << "switched off again";
  EXPECT_FALSE(platform_.IsQuitRequested());
}

TEST_F(QuitQuestion, NoButtonClosesItAndTheGameGoesOn) {
  Key(engine::KeyCode::Escape);
  FramesUntil([&] { return panel().IsFinishSlideIn(); });
  Click("QuitNoButton");
  FramesUntil([&] { return rig().flow().State() == GameSceneManager::eStateGame; });
  EXPECT_FALSE(panelOn());
  EXPECT_EQ(rig().flow().State(), GameSceneManager::eStateGame);
  EXPECT_FALSE(platform_.IsQuitRequested());
  // The board takes drops again.
  rig().DragToCell("stock", 1, 1);
  // A block in the cell shows that input reaches the board again, which the state alone would not
  // prove.
  EXPECT_NE(rig().board().BlockAt(1, 1), nullptr);
}

TEST_F(QuitQuestion, YesButtonEndsTheApplication) {
  Key(engine::KeyCode::Escape);
  FramesUntil([&] { return panel().IsFinishSlideIn(); });
  Click("QuitYesButton");
  // No frames are run between the click and this check, so the request must be made by the time
  // Click returns.
  EXPECT_TRUE(platform_.IsQuitRequested());
}

TEST_F(QuitQuestion, BackKeyWhileItSlidesInClosesItAgain) {
  Key(engine::KeyCode::Escape);
  // Stops the test if the panel has already arrived, since the second Escape would then no longer
  // interrupt the slide.
  ASSERT_FALSE(panel().IsFinishSlideIn());
  Key(engine::KeyCode::Escape);
  FramesUntil([&] { return rig().flow().State() == GameSceneManager::eStateGame; });
  EXPECT_FALSE(panelOn());
  EXPECT_EQ(rig().flow().State(), GameSceneManager::eStateGame);
}

TEST_F(QuitQuestion, ItsButtonsCannotBePressedWhileItIsClosed) {
  Key(engine::KeyCode::Escape);
  FramesUntil([&] { return panel().IsFinishSlideIn(); });
  Key(engine::KeyCode::Escape);
  // Waits on the panel itself, not the flow state, because the lookup below depends on it being
  // inactive.
  FramesUntil([&] { return !panelOn(); });
  EXPECT_FALSE(engine::DebugHooks::ScreenCentreOf("QuitYesButton"))
      << "a switched-off panel has no active buttons";
  EXPECT_FALSE(platform_.IsQuitRequested());
}

}  // namespace
