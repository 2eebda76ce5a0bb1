/*
 * Loads the effect and music clips, resolves names to clip indexes and passes the clips to the
 * sound channels. PlaySe() only queues an index; Update() brings the channels to the current
 * settings and then starts one waiting effect, while PlayBgm() starts its clip directly.
 * UpdateDue() decides whether Update() is needed, so whatever Update() acts on must be reflected
 * there too.
 */
#include "pn/audio/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioChannel.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipLoader.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"

namespace PN::Audio {
namespace {

// A missing folder gives an empty list, so lookups in it return -1 and the rest of the manager
// keeps working.
std::vector<std::shared_ptr<engine::AudioClip>> loadFolder(std::string_view folder) {
  const auto path = engine::Resources::Resolve(folder);
  if (!path) {
    engine::Log::Warning("SoundManager: no asset folder for " + std::string(folder));
    return {};
  }
  return engine::LoadAllClips(*path);
}

// A stored volume that is not a number reads as the default; others are kept to 0..1.
float storedVolume(std::string_view key) {
  const float v = engine::PlayerPrefs::GetFloat(key, 1.0f);
  // NaN needs its own test because std::clamp would pass it through: its comparisons are all
  // false.
  return std::isnan(v) ? 1.0f : std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

// Defined here, where AudioChannel is complete; the header only declares it, and destroying the
// unique_ptr members needs the full type.
SoundManager::SoundManager() = default;
SoundManager::~SoundManager() = default;

void SoundManager::Awake() {
  // When this check fails no channels are created, which is one reason the other methods test them
  // for null.
  if (!CheckInstance()) return;

  engine::AudioDevice& device = engine::Audio::Device();
  bgmSource = device.CreateChannel();
  for (auto& source : seSources) source = device.CreateChannel();

  seClips = loadFolder(cSeFolder);
  bgmClips = loadFolder(cBgmFolder);
  buildIndex_(seClips, seIndexes);
  buildIndex_(bgmClips, bgmIndexes);

  // Sets only the volume member; applied_ is still empty, so UpdateDue() answers Now and the first
  // Update() carries the settings to the channels.
  Read();
}

engine::Due SoundManager::UpdateDue() const {
  const bool settled = applied_ && applied_->bgm == volume.bgm && applied_->se == volume.se &&
                       applied_->mute == volume.mute;
  return settled && seRequestQueue.empty() ? engine::Due::Never() : engine::Due::Now();
}

void SoundManager::Update() {
  applied_ = volume;
  if (bgmSource) {
    bgmSource->SetMute(volume.mute);
    bgmSource->SetVolume(volume.bgm);
  }
  for (auto& source : seSources) {
    if (!source) continue;
    source->SetMute(volume.mute);
    source->SetVolume(volume.se);
  }
  // Runs after the channels have their settings, so an effect starts with the current volume and
  // mute. Three effects queued together start over three updates.
  if (!seRequestQueue.empty()) {
    const int index = seRequestQueue.front();
    seRequestQueue.pop_front();
    startSe_(index);
  }
}

void SoundManager::startSe_(int index) {
  // PlaySe(int) queues unchecked indexes, so the range is tested here; a bad one still uses up its
  // turn.
  if (index < 0 || index >= static_cast<int>(seClips.size())) return;
  for (auto& source : seSources) {
    if (source && !source->IsPlaying()) {
      source->Play(seClips[static_cast<std::size_t>(index)], false);
      return;
    }
  }
  // Every channel busy: the effect is dropped.
}

void SoundManager::PlaySe(std::string_view name) {
  const int index = GetSeIndex(name);
  if (index < 0) {
    engine::Log::Warning("SoundManager: no sound effect \"" + std::string(name) + "\"");
    return;
  }
  PlaySe(index);
}

void SoundManager::PlaySe(int index) {
  // Only waiting requests count as duplicates: with 3 and 5 queued another 3 is ignored, but once
  // 3 has started it can be queued again and overlap itself on another channel.
  if (std::find(seRequestQueue.begin(), seRequestQueue.end(), index) != seRequestQueue.end())
    return;
  seRequestQueue.push_back(index);
}

int SoundManager::GetSeIndex(std::string_view name) const { return find_(seIndexes, name); }
int SoundManager::GetBgmIndex(std::string_view name) const { return find_(bgmIndexes, name); }

void SoundManager::StopSe() {
  // Without this, the next Update() would start a waiting effect right after the stop.
  ClearAllSeRequest();
  for (auto& source : seSources)
    if (source) source->Stop();
}

void SoundManager::ClearAllSeRequest() { seRequestQueue.clear(); }

void SoundManager::PlayBgm(std::string_view name) {
  const int index = GetBgmIndex(name);
  if (index < 0) {
    engine::Log::Warning("SoundManager: no music \"" + std::string(name) + "\"");
    return;
  }
  PlayBgm(index);
}

void SoundManager::PlayBgm(int index) {
  if (index < 0 || index >= static_cast<int>(bgmClips.size()) || !bgmSource) return;
  const auto& clip = bgmClips[static_cast<std::size_t>(index)];
  // Compares the clip objects themselves, not their names, and does not look at whether the
  // channel is playing.
  if (bgmSource->Clip() == clip) return;
  bgmSource->Stop();
  bgmSource->Play(clip, true);
}

void SoundManager::StopBgm() {
  if (bgmSource) bgmSource->Stop();
}

bool SoundManager::IsBgmPlaying() const { return bgmSource && bgmSource->IsPlaying(); }

void SoundManager::Save() {
  engine::PlayerPrefs::SetInt(cSaveMuteKey, volume.mute ? 1 : 0);
  engine::PlayerPrefs::SetFloat(cSaveSeVolumeKey, volume.se);
  engine::PlayerPrefs::SetFloat(cSaveBgmVolumeKey, volume.bgm);
  engine::PlayerPrefs::Save();
}

void SoundManager::Read() {
  // Only a stored 1 mutes; an absent key or another number leaves the sound on.
  volume.mute = engine::PlayerPrefs::GetInt(cSaveMuteKey, 0) == 1;
  volume.se = storedVolume(cSaveSeVolumeKey);
  volume.bgm = storedVolume(cSaveBgmVolumeKey);
}

const engine::AudioChannel* SoundManager::SeSource(int i) const {
  if (i < 0 || i >= cNumChannel) return nullptr;
  return seSources[static_cast<std::size_t>(i)].get();
}

// The index holds positions in the clip list, so it must be rebuilt whenever that list changes.
// Clips named a, b, a give a = 2 and b = 1; the first a can then be reached only by its number, 0.
void SoundManager::buildIndex_(const std::vector<std::shared_ptr<engine::AudioClip>>& clips,
                               Index& index) {
  index.clear();
  // A later clip with the same name takes the name over.
  for (std::size_t i = 0; i < clips.size(); ++i)
    index.insert_or_assign(clips[i]->Name(), static_cast<int>(i));
}

int SoundManager::find_(const Index& index, std::string_view name) {
  // The map's std::less<> comparator lets a string_view be looked up without building a string.
  const auto it = index.find(name);
  return it == index.end() ? -1 : it->second;
}

}  // namespace PN::Audio
