// A mono sample buffer the sound recipes draw into: tones with envelopes, glides and FM, filtered
// noise, peak normalisation and 16-bit WAV output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace synth {

// One sounding partial. Times in seconds, frequencies in Hz.
struct Tone {
  double start = 0.0;      // when it begins, from the start of the buffer
  double freq = 440.0;     // pitch at the start
  double endFreq = 0.0;    // pitch it glides to (0: no glide)
  double glide = 0.1;      // glide time, exponential in pitch
  double amp = 1.0;        // peak amplitude before normalisation
  double attack = 0.005;   // raised-cosine rise
  double decay = 0.2;      // exponential decay time constant after the attack
  double length = 1.0;     // it ends here, with a short fade
  double fmRatio = 0.0;    // modulator frequency / carrier frequency (0: plain sine)
  double fmIndex = 0.0;    // modulation index at the start
  double fmDecay = 0.1;    // time constant of the index's fall
  double vibratoHz = 0.0;  // pitch wobble rate
  double vibratoCents = 0.0;
};

// Noise through a two-pole resonator: a knock, a breath, a scrape.
struct Noise {
  double start = 0.0;
  double centre = 1000.0;  // resonance, Hz
  double q = 2.0;          // resonance sharpness
  double amp = 1.0;
  double attack = 0.001;
  double decay = 0.01;
  double length = 0.05;
};

class Signal {
 public:
  static constexpr int cRate = 44100;

  explicit Signal(double seconds);

  std::size_t Size() const { return samples_.size(); }
  double Seconds() const { return static_cast<double>(samples_.size()) / cRate; }
  const std::vector<double>& Samples() const { return samples_; }

  void Add(const Tone& tone);
  void Add(const Noise& noise, std::uint32_t seed);
  // Adds each partial of `harmonics` (multiple of `tone.freq`, relative amplitude) as its own tone;
  // higher partials decay faster by `damping` (0: all alike).
  void AddHarmonics(Tone tone, const std::vector<std::pair<double, double>>& harmonics,
                    double damping);

  // Cosine fades at both ends so the file starts and ends at rest.
  void FadeEdges(double fade_in, double fade_out);
  // Removes any constant offset.
  void RemoveDc();
  double Peak() const;
  // Scales so the highest absolute sample sits at `dbfs` (below 0).
  void NormalizePeak(double dbfs);

  // 16-bit PCM mono at cRate; samples beyond full scale are clamped.
  bool WriteWav16(const std::filesystem::path& file) const;

 private:
  std::vector<double> samples_;
};

}  // namespace synth
