/*
 * Presses a mute button and checks that its pictures, its highlight, the sound manager's setting
 * and the stored preferences agree. MuteButton builds the objects and connects a press to the
 * controller's ClickCallback. The tests create the manager first where they want one, then the
 * button, and run a frame before looking at the pictures.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "pn/audio/SoundButtonController.h"
#include "pn/audio/SoundManager.h"
#include "pn/audio/SoundTestRig.h"

namespace {

using PN::Audio::SoundButtonController;
using PN::Audio::SoundManager;
using sound_test::Rig;

// The mute button as the scene builds it: a button with the two pictures as children.
struct MuteButton {
  engine::GameObject* root;
  engine::GameObject* on;
  engine::GameObject* off;
  engine::Button* button;
  SoundButtonController* controller;

  // The root comes first because both pictures are parented to its transform. The pictures are
  // assigned only after AddComponent has returned, so the controller can count on them from the
  // first frame but not while it is being added.
  explicit MuteButton(engine::Scene& scene) {
    root = scene.CreateObject("SoundButton");
    root->AddComponent<engine::Image>();
    button = root->AddComponent<engine::Button>();
    on = scene.CreateObject("SoundOn", root->transform());
    on->AddComponent<engine::Image>();
    off = scene.CreateObject("SoundOff", root->transform());
    off->AddComponent<engine::Image>();
    controller = root->AddComponent<SoundButtonController>();
    controller->onImage = on;
    controller->offImage = off;
    // Captures the controller pointer by value rather than this, so the listener does not depend
    // on where the MuteButton itself lives.
    button->AddListener([c = controller] { c->ClickCallback(); });
  }

  // Which picture is shown, and whether the button highlights that one.
  void expectShows(bool mute) const {
    engine::GameObject* shown = mute ? off : on;
    EXPECT_EQ(on->activeSelf(), !mute);
    EXPECT_EQ(off->activeSelf(), mute);
    EXPECT_EQ(button->targetGraphic.Get(), shown->GetComponent<engine::Graphic>());
  }
};

TEST(SoundButtonController, ShowsTheStoredStateBeforeTheFirstFrame) {
  const struct {
    std::optional<int> stored;
    bool mute;
  } cases[] = {{std::nullopt, false}, {0, false}, {1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
    Rig rig;
    // Must come before CreateManager, because the manager reads the stored settings when it is
    // created.
    if (c.stored) rig.prefs().SetInt(SoundManager::cSaveMuteKey, *c.stored);
    rig.CreateManager();
    MuteButton ui(rig.engine().scene());
    rig.Frame();
    ui.expectShows(c.mute);
  }
}

TEST(SoundButtonController, EachTapFlipsMuteAndStoresAllThreeSettings) {
  Rig rig;
  SoundManager* sound = rig.CreateManager();
  // Changed in memory only. Finding 0.4 in the store after a tap shows that the tap saves the
  // volumes as well as the mute flag.
  sound->Volume().se = 0.4f;
  MuteButton ui(rig.engine().scene());
  rig.Frame();

  for (bool mute : {true, false, true}) {
    SCOPED_TRACE(mute);
    ui.button->Press();
    EXPECT_EQ(sound->Volume().mute, mute);
    ui.expectShows(mute);
    EXPECT_EQ(rig.prefs().GetInt(SoundManager::cSaveMuteKey, -1), mute ? 1 : 0);
    EXPECT_EQ(rig.prefs().GetFloat(SoundManager::cSaveSeVolumeKey, -1.0f), 0.4f);
    EXPECT_EQ(rig.prefs().GetFloat(SoundManager::cSaveBgmVolumeKey, -1.0f), 1.0f);
    // The tap itself commits the settings; nothing waits for a later save.
    EXPECT_FALSE(rig.prefs().HasPendingWrites());
    // The channels take over the mute flag in the manager's frame, so the source is checked only
    // after one more frame.
    rig.Frame();
    EXPECT_EQ(sound->SeSource(0)->Mute(), mute);
  }
}

TEST(SoundButtonController, WithoutASoundManagerOnlyThePicturesChange) {
  Rig rig;
  MuteButton ui(rig.engine().scene());
  test_support::LogCapture log;
  rig.Frame();
  ui.expectShows(false);
  ui.controller->setMute(true);
  ui.expectShows(true);
  // With no manager there is nothing to hold or save the setting: the press leaves the key absent,
  // and the first captured log line names the missing SoundManager.
  ui.button->Press();
  EXPECT_FALSE(rig.prefs().HasKey(SoundManager::cSaveMuteKey));
  ASSERT_FALSE(log.lines.empty());
  EXPECT_NE(log.lines.front().find("SoundManager"), std::string::npos);
}

}  // namespace
