/*
 * Forwards static preference calls to one installed Prefs, so callers need no reference to the
 * store. Reads fall back to the caller's default without a store, while writes and deletes pass
 * through writable(), which logs the first one dropped.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"

namespace engine {
namespace {
// Borrowed, not owned: Install(nullptr) must come before the store is destroyed, or later calls
// would use a dangling pointer.
Prefs* gPrefs = nullptr;
bool gDropReported = false;  // one log line per stretch without a store

// The installed store, or nullptr after reporting the dropped write once.
Prefs* writable() {
  if (!gPrefs && !gDropReported) {
    Log::Warning("PlayerPrefs: no preference store installed; writes are dropped");
    gDropReported = true;
  }
  return gPrefs;
}
}  // namespace

void PlayerPrefs::Install(Prefs* prefs) {
  gPrefs = prefs;
  // Reset on every install, so a later stretch without a store is logged again.
  gDropReported = false;
}

Prefs* PlayerPrefs::Installed() { return gPrefs; }

int PlayerPrefs::GetInt(std::string_view key, int def) {
  // The store does not convert between types: a key last set with SetFloat gives `def` here.
  return gPrefs ? gPrefs->GetInt(key, def) : def;
}

float PlayerPrefs::GetFloat(std::string_view key, float def) {
  return gPrefs ? gPrefs->GetFloat(key, def) : def;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string def) {
  return gPrefs ? gPrefs->GetString(key, std::move(def)) : def;
}

bool PlayerPrefs::HasKey(std::string_view key) { return gPrefs && gPrefs->HasKey(key); }

void PlayerPrefs::SetInt(std::string_view key, int value) {
  if (Prefs* p = writable()) p->SetInt(key, value);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  if (Prefs* p = writable()) p->SetFloat(key, value);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  if (Prefs* p = writable()) p->SetString(key, value);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  if (Prefs* p = writable()) p->DeleteKey(key);
}

void PlayerPrefs::DeleteAll() {
  if (Prefs* p = writable()) p->DeleteAll();
}

void PlayerPrefs::Save() {
  // While a Batch lives, Commit returns without writing and the changes stay pending for a later
  // commit.
  if (gPrefs) gPrefs->Commit();
}

bool PlayerPrefs::TakeCannotSaveNotice() { return gPrefs && gPrefs->TakeCannotSaveNotice(); }

bool PlayerPrefs::TakeNotSavingNotice() { return gPrefs && gPrefs->TakeNotSavingNotice(); }

bool PlayerPrefs::TakeDamageNotice() { return gPrefs && gPrefs->TakeDamageNotice(); }

bool PlayerPrefs::NoticeWaiting() { return gPrefs && gPrefs->NoticeWaiting(); }

bool PlayerPrefs::RecoveredWithLosses() {
  // False as well when nothing was recovered or when the recovery was complete.
  return gPrefs && gPrefs->RecoveredFromDamage() && !gPrefs->RecoveredFromDamage()->complete;
}

PlayerPrefs::Batch::Batch() {
  // Bound to the store installed now: a later Install does not move the batch, and this store must
  // outlive it.
  if (gPrefs) batch_.emplace(*gPrefs);
}

PlayerPrefs::Batch::~Batch() = default;

}  // namespace engine
