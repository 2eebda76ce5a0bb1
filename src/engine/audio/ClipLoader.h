// Loads every sound clip (.wav, .ogg) of one resource folder, in file-name order.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

class AudioClip;
class AudioDevice;

class ClipLoader {
 public:
  // Clips of the regular .wav and .ogg files (any letter case) directly in `folder`, sorted by
  // file name, each named after its file stem. Damaged files are skipped with a log line; a
  // missing folder gives no clips and a log line.
  static std::vector<std::shared_ptr<AudioClip>> LoadAll(const std::filesystem::path& folder,
                                                         AudioDevice& device);
};

// The same on the current device (engine::Audio::Device()).
std::vector<std::shared_ptr<AudioClip>> LoadAllClips(const std::filesystem::path& folder);

}  // namespace engine
