// Which part of the game takes a key, by what is open: the topmost open panel first (its back
// action, the focus ring over its buttons, or nothing, so the board under it never sees the
// key), then the board, then the back key and the desktop's shortcuts; a text field being
// typed into first of all.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "board/DustbinFieldController.h"
#include "board/MFSlotController.h"
#include "engine/core/DebugHooks.h"
#include "scene/keyboard/KeyScreens.h"

namespace {

using engine::KeyCode;
using key_screens::G;
using key_screens::GameSceneRig;

// What is open when the key comes.
struct Screen {
  const char* name;
  // Builds the rig and opens the screen.
  std::function<std::unique_ptr<GameSceneRig>(std::unique_ptr<engine::Prefs>&)> open;
};

std::unique_ptr<GameSceneRig> inPlay(std::unique_ptr<engine::Prefs>&) {
  return std::make_unique<GameSceneRig>(true);
}

const Screen cPlay{"play", inPlay};
const Screen cMenu{"the pause menu", [](auto& prefs) {
                     auto rig = inPlay(prefs);
                     rig->Click("PauseButtonRoot");
                     key_screens::UntilReady(*rig, "Menu");
                     return rig;
                   }};
const Screen cSettings{"the settings over the pause menu", [](auto& prefs) {
                         auto rig = cMenu.open(prefs);
                         rig->Click("MenuSettingsButton");
                         key_screens::UntilReady(*rig, "Settings");
                         return rig;
                       }};
const Screen cTitle{"the title", [](auto& prefs) {
                      prefs = GameSceneRig::PastTheTutorial();
                      auto rig = std::make_unique<GameSceneRig>(*prefs, 7);
                      key_screens::UntilReady(*rig, "Title");
                      return rig;
                    }};
const Screen cResult{"the result", [](auto& prefs) {
                       auto rig = inPlay(prefs);
                       key_screens::ReachResult(*rig);
                       return rig;
                     }};
const Screen cQuit{"the quit question", [](auto& prefs) {
                     auto rig = inPlay(prefs);
                     rig->BackKey();
                     key_screens::UntilReady(*rig, "QuitDialog");
                     return rig;
                   }};
const Screen cDustbin{"the dustbin question", [](auto& prefs) {
                        auto rig = inPlay(prefs);
                        rig->board().SetSaveData("11,13,,,,,,,,");
                        rig->stock().SetSaveData("48,5,7,11,13,17,19,23,29,31,37,41,43,47,53,");
                        MFSlotController::SetDropCounter(37);
                        rig->Seconds(2);
                        rig->Drag(rig->Point("stock"), rig->Point("dustbin"));
                        key_screens::UntilReady(*rig, "CommonDialog");
                        return rig;
                      }};
const Screen cRules{"the rules card", [](auto& prefs) {
                      auto rig = inPlay(prefs);
                      rig->Key(KeyCode::F1);
                      key_screens::UntilReady(*rig, "HowToPlay");
                      return rig;
                    }};
const Screen cNameEntry{"the name entry, typed into", [](auto& prefs) {
                          auto rig = inPlay(prefs);
                          InputNameSceneManager::Instance()->Enter();
                          key_screens::UntilReady(*rig, "InputNamePanel");
                          rig->Until([&] { return rig->engine().eventSystem().WantsTextInput(); });
                          return rig;
                        }};

struct Case {
  const Screen* screen;
  KeyCode key;
  bool control;
  const char* taker;     // the object whose handler takes it
  bool newGame = false;  // it starts a new game (so the board is cleared)
};

TEST(KeyRouting, EachKeyGoesToTheTopmostOpenPanelThenTheBoardThenTheBackKeyAndShortcuts) {
  const Case cases[] = {
      {&cPlay, KeyCode::Digit5, false, "KeyboardPlay"},
      {&cPlay, KeyCode::Space, false, "KeyboardPlay"},
      {&cPlay, KeyCode::K, false, "KeyboardPlay"},
      {&cPlay, KeyCode::Tab, false, "KeyboardPlay"},  // which rings the game's own buttons
      {&cPlay, KeyCode::Escape, false, "GameSceneManager"},
      {&cPlay, KeyCode::N, true, "ShortcutKeys"},
      {&cPlay, KeyCode::F1, false, "ShortcutKeys"},
      {&cMenu, KeyCode::Digit5, false, "Menu"},  // the board under the menu never sees it
      {&cMenu, KeyCode::Space, false, "Menu"},
      {&cMenu, KeyCode::Tab, false, "Menu"},
      {&cMenu, KeyCode::Escape, false, "Menu"},
      {&cMenu, KeyCode::N, true, "ShortcutKeys"},
      {&cMenu, KeyCode::Q, true, "ShortcutKeys"},
      {&cSettings, KeyCode::Escape, false, "Settings"},  // the topmost of two panels
      {&cSettings, KeyCode::Down, false, "Settings"},
      {&cSettings, KeyCode::N, true, "Settings"},  // no new game from under the settings
      {&cSettings, KeyCode::Q, true, "ShortcutKeys"},
      {&cTitle, KeyCode::Down, false, "Title"},
      {&cTitle, KeyCode::Digit5, false, "Title"},
      {&cTitle, KeyCode::Escape, false, "GameSceneManager"},  // nothing to close: quit?
      {&cTitle, KeyCode::F1, false, "ShortcutKeys"},
      {&cResult, KeyCode::Space, false, "Result"},
      {&cResult, KeyCode::Escape, false, "GameSceneManager"},
      {&cResult, KeyCode::N, true, "ShortcutKeys", true},
      {&cQuit, KeyCode::Escape, false, "GameSceneManager"},  // which closes the question
      {&cQuit, KeyCode::Digit5, false, "QuitDialog"},
      {&cQuit, KeyCode::N, true, "QuitDialog"},
      {&cDustbin, KeyCode::D, false, "CommonDialog"},
      {&cDustbin, KeyCode::Escape, false, "GameSceneManager"},
      {&cRules, KeyCode::Escape, false, "HowToPlay"},
      {&cRules, KeyCode::F1, false, "HowToPlay"},
      {&cRules, KeyCode::Space, false, "HowToPlay"},
      {&cNameEntry, KeyCode::K, false, "NameField"},  // typed
      {&cNameEntry, KeyCode::Digit5, false, "NameField"},
      {&cNameEntry, KeyCode::Escape, false, "InputNamePanel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen->name) + ", key " + std::to_string(static_cast<int>(c.key)) +
                 (c.control ? " with Control" : ""));
    std::unique_ptr<engine::Prefs> prefs;
    std::unique_ptr<GameSceneRig> rig = c.screen->open(prefs);
    const std::string board = rig->board().GetSaveData();
    const int drops = MFSlotController::GetDropCounter();
    rig->Key(c.key, false, c.control);
    EXPECT_EQ(rig->KeyTaker(), c.taker);
    rig->Seconds(0.5);
    if (c.newGame) {
      EXPECT_EQ(rig->board().GetSaveData(), ",,,,,,,,,");
    } else if (std::string(c.taker) != "KeyboardPlay") {
      EXPECT_EQ(MFSlotController::GetDropCounter(), drops) << "no drop";
      EXPECT_EQ(rig->board().GetSaveData(), board);
    }
  }
}

}  // namespace
