// A loaded sound: its name (the file stem), its length and, on a real device, its decoded samples.
#pragma once

#include <string>

struct Mix_Chunk;

namespace engine {

class AudioClip {
 public:
  // Takes ownership of `chunk` (may be null: a clip known only by its length, as on the silent device).
  AudioClip(std::string name, double length_seconds, Mix_Chunk* chunk = nullptr);
  ~AudioClip();

  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& Name() const { return name_; }
  // Playing time of one pass, in seconds.
  double Length() const { return length_; }
  // Decoded samples in the mixer's output format; null when the clip was not decoded.
  Mix_Chunk* Chunk() const { return chunk_; }

 private:
  std::string name_;
  double length_;
  Mix_Chunk* chunk_;
};

}  // namespace engine
