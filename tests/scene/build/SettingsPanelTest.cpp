// The settings panel as a player uses it: opened from the title and from the
// pause menu, closed by Back or the back key onto the screen below, every
// choice in effect at once and in the preferences, the language relabelling
// what is on screen and coming back at the next launch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/StateReport.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "flow/GameSceneManager.h"
#include "flow/SettingsSceneManager.h"
#include "pn/animation/ReducedMotion.h"
#include "pn/audio/SoundManager.h"
#include "pn/scene/SlideInSceneObjController.h"
#include "pn/translate/Config.h"
#include "support/GameSceneRig.h"

namespace {

using game_test::GameSceneRig;
using G = GameSceneManager;
using Names = std::vector<std::string>;
using PN::Animation::ReducedMotion;

// Looked up at each call and not kept, because each rig builds its own scene. Call it only while a
// rig is alive.
SettingsSceneManager& settings() { return *SettingsSceneManager::Instance(); }

// Takes the list from the state report, so a button counts as pressable when the report names it.
Names pressable(GameSceneRig& rig) {
  return app::StateReport::Build(rig.engine().scene())["buttons"].get<Names>();
}
bool has(const Names& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}
// The text a label shows now.
std::string label(const std::string& name) {
  // Also asked for labels of screens not shown yet, such as the pause menu's while the title is
  // up, so the search goes through the scene and not through engine::Find.
  engine::GameObject* o = engine::Scene::Current()->Find(name);
  // A missing object comes back as a text, so the failed comparison names it.
  if (!o) return "(no " + name + ")";
  auto* t = o->GetComponent<engine::Text>();
  // A button carries its text on a child named Caption. An object with no Text of its own must
  // have that child, as the chain is followed without a check.
  if (!t) t = o->transform()->Find("Caption")->gameObject()->GetComponent<engine::Text>();
  return t ? t->text : "(no text)";
}
bool settingsIn(GameSceneRig& rig) {
  return rig.Until([] { return settings().sceneObj->IsFinishSlideIn(); }, 5);
}
// A launch on `prefs` to the title, and its Settings button pressed.
::testing::AssertionResult openFromTheTitle(GameSceneRig& rig) {
  // Returning an AssertionResult lets the caller's ASSERT_TRUE print which of the steps failed.
  if (!rig.UntilState(G::eStateTitle, 5)) return ::testing::AssertionFailure() << "no title";
  rig.Seconds(0.5);
  if (!rig.Click("TitleSettingsButton") || !settingsIn(rig))
    return ::testing::AssertionFailure() << "the settings did not open";
  return ::testing::AssertionSuccess();
}

// English is forced so that the labels compared do not depend on the machine's language. The
// choice is global to the process, so TearDown puts the system's back for the tests that follow.
class SettingsPanel : public ::testing::Test {
 protected:
  void SetUp() override { PN::Scene::Config::ChangeLanguage("en"); }
  void TearDown() override { PN::Scene::Config::UseSystemLanguage(); }
};

TEST_F(SettingsPanel, OpensFromTheTitleAndThePauseMenuAndBackOrTheBackKeyReturnsThere) {
  const struct {
    const char* opener;
    const char* close;  // a button, or "" for the back key
    int stateBelow;
    const char* buttonBelow;
  } cases[] = {
      {"TitleSettingsButton", "SettingsBackButton", G::eStateTitle, "NormalModeButton"},
      {"TitleSettingsButton", "", G::eStateTitle, "NormalModeButton"},
      {"MenuSettingsButton", "SettingsBackButton", G::eStateMenu, "MenuResumeButton"},
      {"MenuSettingsButton", "", G::eStateMenu, "MenuResumeButton"},
  };
  // Every case gets new preferences and a new rig, so nothing one case leaves open or stored
  // reaches the next.
  for (const auto& c : cases) {
    // Reading the first character tells the two ways of closing apart: for "" it is the
    // terminating zero, which means the back key.
    SCOPED_TRACE(std::string(c.opener) + (*c.close ? " / Back" : " / back key"));
    const bool fromTitle = std::string(c.opener) == "TitleSettingsButton";
    auto prefs = GameSceneRig::PastTheTutorial();
    GameSceneRig rig(*prefs, 3);
    ASSERT_TRUE(rig.UntilState(G::eStateTitle, 5));
    rig.Seconds(0.5);
    if (!fromTitle) {
      rig.StartFromTitle("NormalModeButton");
      ASSERT_TRUE(rig.Click("PauseButtonRoot"));
      // The menu takes time to arrive, so its button is clicked only once the report lists it.
      ASSERT_TRUE(rig.Until([&] { return has(pressable(rig), "MenuSettingsButton"); }, 5));
    }
    ASSERT_TRUE(rig.Click(c.opener));
    ASSERT_TRUE(settingsIn(rig));
    const Names open = pressable(rig);
    EXPECT_TRUE(has(open, "SettingsBackButton"));
    EXPECT_FALSE(has(open, c.buttonBelow)) << "the panel covers the screen below";

    if (*c.close)
      ASSERT_TRUE(rig.Click(c.close));
    else
      rig.BackKey();
    // The button below becoming pressable again shows that the panel is gone from over it,
    // whichever way it was closed.
    ASSERT_TRUE(rig.Until([&] { return has(pressable(rig), c.buttonBelow); }, 5));
    EXPECT_FALSE(settings().IsOpen());
    // The back key could also act on the screen below; an unchanged state shows that the panel
    // alone used it up.
    EXPECT_EQ(rig.flow().State(), c.stateBelow) << "no quit question, nothing else changed";
  }
}

TEST_F(SettingsPanel, EachChoiceTakesEffectAtOnceAndIsStored) {
  auto prefs = GameSceneRig::PastTheTutorial();
  GameSceneRig rig(*prefs, 3);
  ASSERT_TRUE(openFromTheTitle(rig));
  auto& sound = *PN::Audio::SoundManager::Instance();
  using PP = engine::PlayerPrefs;

  ASSERT_TRUE(rig.Click("SettingsSoundOff"));
  // The button's sense is the reverse of what is stored: sound off is mute 1, sound on is mute 0.
  EXPECT_TRUE(sound.Volume().mute);
  EXPECT_EQ(PP::GetInt(PN::Audio::SoundManager::cSaveMuteKey), 1);
  rig.Click("SettingsSoundOn");
  EXPECT_FALSE(sound.Volume().mute);
  // The default is the wrong answer on purpose: a key that was never written would read as 1 and
  // fail. The -1 defaults further down do the same.
  EXPECT_EQ(PP::GetInt(PN::Audio::SoundManager::cSaveMuteKey, 1), 0);

  // Volumes move in tenths and stay within nothing and full.
  const struct {
    const char* button;
    int presses;
    // Both volumes are expected in every row, so a button that moved the other one too would be
    // caught.
    float se, bgm;
    const char* seShown;
  } volumes[] = {
      {"SettingsSeVolumeDown", 3, 0.7f, 1.0f, "70%"},
      {"SettingsSeVolumeUp", 5, 1.0f, 1.0f, "100%"},
      {"SettingsSeVolumeDown", 12, 0.0f, 1.0f, "0%"},
      {"SettingsBgmVolumeDown", 1, 0.0f, 0.9f, "0%"},
  };
  // The rows build on each other, so their order matters. Effects go from full to 0.7 after three
  // presses, up five to a capped 1.0, then down twelve to a floor of 0; the last row lowers the
  // music to 0.9 and finds the effects still at 0.
  for (const auto& v : volumes) {
    for (int i = 0; i < v.presses; ++i) ASSERT_TRUE(rig.Click(v.button));
    // Gives the panel a frame to show the new percentage before the label is read.
    rig.Frame();
    EXPECT_FLOAT_EQ(sound.Volume().se, v.se) << v.button;
    EXPECT_FLOAT_EQ(sound.Volume().bgm, v.bgm) << v.button;
    EXPECT_FLOAT_EQ(PP::GetFloat(PN::Audio::SoundManager::cSaveSeVolumeKey, -1), v.se);
    EXPECT_FLOAT_EQ(PP::GetFloat(PN::Audio::SoundManager::cSaveBgmVolumeKey, -1), v.bgm);
    EXPECT_EQ(label("SettingsSeVolumeValue"), v.seShown);
  }

  rig.Click("SettingsMotionOn");
  EXPECT_TRUE(ReducedMotion::IsOn());
  EXPECT_EQ(PP::GetInt(ReducedMotion::REDUCED_MOTION_KEY, -1), 1);
  rig.Click("SettingsMotionOff");
  EXPECT_FALSE(ReducedMotion::IsOn());
  EXPECT_EQ(PP::GetInt(ReducedMotion::REDUCED_MOTION_KEY, -1), 0);
  rig.Click("SettingsMotionSystem");
  // Following the system is stored as no key at all, not as a third value.
  EXPECT_FALSE(PP::HasKey(ReducedMotion::REDUCED_MOTION_KEY)) << "the desktop decides again";
}

TEST_F(SettingsPanel, ALanguageChosenRelabelsTheScreensAtOnceAndComesBackAtTheNextLaunch) {
  auto prefs = GameSceneRig::PastTheTutorial();
  {
    // The block ends the first launch before the second begins; only the preferences object,
    // declared outside, carries the choice across.
    GameSceneRig rig(*prefs, 3);
    ASSERT_TRUE(openFromTheTitle(rig));
    EXPECT_EQ(label("SettingsTitle"), "Settings");
    ASSERT_TRUE(rig.Click("SettingsLanguageJa"));
    EXPECT_EQ(label("SettingsTitle"), "設定") << "the panel itself";
    EXPECT_EQ(label("MenuResumeButton"), "ゲームに戻る") << "and the screens not shown yet";
    EXPECT_EQ(label("NormalModeButton"), "ノーマル");
    EXPECT_EQ(engine::PlayerPrefs::GetString(SettingsSceneManager::LANGUAGE_KEY), "ja");
  }
  PN::Scene::Config::UseSystemLanguage();  // as a new process starts
  {
    GameSceneRig rig(*prefs, 3);
    ASSERT_TRUE(rig.UntilState(G::eStateTitle, 5));
    EXPECT_EQ(label("NormalModeButton"), "ノーマル") << "the next launch speaks Japanese";
    ASSERT_TRUE(openFromTheTitle(rig));
    ASSERT_TRUE(rig.Click("SettingsLanguageSystem"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(SettingsSceneManager::LANGUAGE_KEY));
    EXPECT_EQ(PN::Scene::Config::Language(), rig.platform().SystemLanguage());
  }
}

TEST_F(SettingsPanel, AStoredLanguageThatIsNotTheGamesReadsAsTheSystems) {
  auto prefs = GameSceneRig::PastTheTutorial();
  // Stored before the rig exists, so that the launch itself has to cope with a value that matches
  // no language.
  prefs->SetString(SettingsSceneManager::LANGUAGE_KEY, "xx-evil/../../");
  // Clears the English set by SetUp, which could otherwise be mistaken for the launch's own
  // decision.
  PN::Scene::Config::UseSystemLanguage();
  GameSceneRig rig(*prefs, 3);
  ASSERT_TRUE(rig.UntilState(G::eStateTitle, 5));
  EXPECT_EQ(PN::Scene::Config::Language(), rig.platform().SystemLanguage());
  // The empty string is how the panel names the system's language.
  EXPECT_EQ(settings().Language(), "") << "the panel shows the system's as chosen";
}

}  // namespace
