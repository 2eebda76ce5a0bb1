// Plays every sound of the game by name: effects are queued and started at most one per frame on
// a pool of 16 channels, music loops on a channel of its own; volumes and mute live in Volume()
// and are kept in the preferences.
//
// Clips come from the resource folders "Audio/SE" (effects) and "Audio/BGM" (music), loaded once
// at creation and indexed by clip name. The sound device is engine::Audio::Device().
#pragma once

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pn/audio/SoundVolume.h"
#include "pn/scene/SingletonBehaviour.h"

namespace engine {
class AudioChannel;
class AudioClip;
}  // namespace engine

namespace PN::Audio {

class SoundManager : public PN::Scene::SingletonBehaviour<SoundManager> {
 public:
  static constexpr int cNumChannel = 16;  // effect channels
  static constexpr std::string_view cSaveMuteKey = "SoundManagerDataMuteKey";
  static constexpr std::string_view cSaveSeVolumeKey = "SoundManagerDataSeVolumeKey";
  static constexpr std::string_view cSaveBgmVolumeKey = "SoundManagerDataBgmVolumeKey";
  static constexpr std::string_view cSeFolder = "Audio/SE";
  static constexpr std::string_view cBgmFolder = "Audio/BGM";

  SoundManager();
  ~SoundManager() override;

  // The current settings; changes reach the channels at the next frame update.
  SoundVolume& Volume() { return volume; }
  const SoundVolume& Volume() const { return volume; }
  void SetVolume(const SoundVolume& value) { volume = value; }

  // Queues the effect of that name; a name without a clip queues nothing and logs a line.
  void PlaySe(std::string_view name);
  // Queues an effect index unless it is already waiting. Any index is accepted; one without a
  // clip is dropped when its turn comes.
  void PlaySe(int index);
  // Index of the clip of that name, -1 when there is none.
  int GetSeIndex(std::string_view name) const;
  int GetBgmIndex(std::string_view name) const;
  // Forgets the waiting requests, then stops every effect channel.
  void StopSe();
  // Forgets the waiting requests; effects already playing go on.
  void ClearAllSeRequest();

  // Loops the music of that name (a missing name logs a line and does nothing).
  void PlayBgm(std::string_view name);
  // Loops music clip `index`; nothing for an index without a clip, and nothing when that clip is
  // already on the music channel (it goes on without restarting).
  void PlayBgm(int index);
  void StopBgm();
  bool IsBgmPlaying() const;

  // Writes the three settings to the preferences and commits them.
  void Save();
  // Reads the three settings from the preferences (defaults when absent or damaged).
  void Read();

  void Awake() override;
  void Update() override;
  // Now while an effect waits to start or the settings changed since the
  // channels were set; else nothing until one of those happens.
  engine::Due UpdateDue() const override;

  // What the manager holds, for the scene's tools and for tests.
  const std::vector<std::shared_ptr<engine::AudioClip>>& SeClips() const { return seClips; }
  const std::vector<std::shared_ptr<engine::AudioClip>>& BgmClips() const { return bgmClips; }
  const std::deque<int>& SeRequestQueue() const { return seRequestQueue; }
  // Effect channel `i` (0 to cNumChannel - 1); null when out of range or unavailable.
  const engine::AudioChannel* SeSource(int i) const;
  const engine::AudioChannel* BgmSource() const { return bgmSource.get(); }

 private:
  using Index = std::map<std::string, int, std::less<>>;

  static void buildIndex_(const std::vector<std::shared_ptr<engine::AudioClip>>& clips,
                          Index& index);
  static int find_(const Index& index, std::string_view name);
  void startSe_(int index);

  SoundVolume volume;
  std::optional<SoundVolume> applied_;  // what the channels were last set to
  std::vector<std::shared_ptr<engine::AudioClip>> seClips;
  std::vector<std::shared_ptr<engine::AudioClip>> bgmClips;
  Index seIndexes;
  Index bgmIndexes;
  std::unique_ptr<engine::AudioChannel> bgmSource;
  std::array<std::unique_ptr<engine::AudioChannel>, cNumChannel> seSources;
  std::deque<int> seRequestQueue;
};

}  // namespace PN::Audio
