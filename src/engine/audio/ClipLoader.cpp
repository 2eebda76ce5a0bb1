/*
 * Turns a folder of sound files into a list of clips. LoadAll gathers the matching paths, sorts
 * them and only then has the device load them one by one, so the result does not depend on the
 * order in which the file system lists entries.
 */
#include "engine/audio/ClipLoader.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

bool isClipFile(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  // The character goes in as unsigned because tolower is undefined for negative values, which
  // non-ASCII letters can have.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".wav" || ext == ".ogg";
}

}  // namespace

std::vector<std::shared_ptr<AudioClip>> ClipLoader::LoadAll(const std::filesystem::path& folder,
                                                            AudioDevice& device) {
  std::vector<std::shared_ptr<AudioClip>> clips;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    Log::Warning("Audio: no clip folder " + folder.string());
    return clips;
  }

  std::vector<std::filesystem::path> files;
  // A listing error ends the loop without throwing, and the files found before it are still
  // loaded.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->is_regular_file(ec) && isClipFile(it->path())) files.push_back(it->path());
  }
  if (ec) Log::Warning("Audio: cannot list " + folder.string() + ": " + ec.message());

  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    return a.filename().string() < b.filename().string();
  });
  for (const auto& file : files) {
    // A file the device cannot load is left out, so the list holds no null clips.
    if (auto clip = device.LoadClip(file)) clips.push_back(std::move(clip));
  }
  return clips;
}

std::vector<std::shared_ptr<AudioClip>> LoadAllClips(const std::filesystem::path& folder) {
  return ClipLoader::LoadAll(folder, Audio::Device());
}

}  // namespace engine
