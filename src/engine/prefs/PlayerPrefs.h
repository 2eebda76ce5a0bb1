// Static access to the game's preference store, forwarding to the store the engine installed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/Prefs.h"

namespace engine {

class PlayerPrefs {
 public:
  // The engine installs its store at start and uninstalls it (nullptr) before destroying it.
  static void Install(Prefs* prefs);
  static Prefs* Installed();

  // With no store installed, reads give the default and writes are dropped.
  static int GetInt(std::string_view key, int def = 0);
  static float GetFloat(std::string_view key, float def = 0.0f);
  static std::string GetString(std::string_view key, std::string def = "");
  static bool HasKey(std::string_view key);

  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes are committed by the engine at the end of every frame; this commits at once
  // (or at the end of the Batch it is called in).
  static void Save();

  // True once, when the store has failed to reach the disk for a while: the player is told
  // that the game cannot save (see Prefs::TakeCannotSaveNotice).
  static bool TakeCannotSaveNotice();
  // True once, when the session will never be saved (see Prefs::NotSaving): the player is
  // told that this session's progress stays unsaved.
  static bool TakeNotSavingNotice();
  // True once, when the store was found damaged at start and kept aside (see
  // Prefs::TakeDamageNotice): the player is told what became of it.
  static bool TakeDamageNotice();
  // Whether one of these notices is due and not taken yet (a still screen then needs a frame).
  static bool NoticeWaiting();
  // Whether the store was taken out of a damaged one at start and some of it could not be
  // read: what belongs together (a saved game's step) may have lost a part.
  static bool RecoveredWithLosses();

  // Keeps the writes made while it lives in one transaction, even if someone calls Save()
  // meanwhile (a saved step's keys). A no-op with no store installed.
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    std::optional<Prefs::Batch> batch_;
  };
};

}  // namespace engine
