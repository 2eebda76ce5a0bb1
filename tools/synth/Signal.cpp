/*
 * Builds a mono clip by summing tones and filtered noise into a buffer whose size is fixed at
 * construction, then shapes it and writes it as a WAV file. Both kinds of sound share one envelope
 * and add to what is already there, so the sum may pass full scale until it is normalised.
 * RemoveDc comes before FadeEdges, since subtracting the mean afterwards would lift the silent
 * ends off zero. NormalizePeak comes last because both of those steps can change the peak.
 */
#include "Signal.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

namespace synth {
namespace {

constexpr double cTau = 2.0 * std::numbers::pi;

// Rise over `attack` seconds, exponential fall after it, a 6 ms fade before `length`.
double envelope(double t, double attack, double decay, double length) {
  // An attack of 0 skips the cosine branch below, so it never divides by zero.
  if (t < 0.0 || t >= length) return 0.0;
  double e = t < attack ? 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack)
                        : std::exp(-(t - attack) / decay);
  const double fade = 0.006;
  if (length - t < fade) e *= 0.5 - 0.5 * std::cos(std::numbers::pi * (length - t) / fade);
  return e;
}

// Low byte first, as WAV needs, whatever the host's byte order: 44100 (0xAC44) in 4 bytes gives 44
// AC 00 00.
void put(std::ofstream& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i, v >>= 8) out.put(static_cast<char>(v & 0xFF));
}

}  // namespace

Signal::Signal(double seconds)
    : samples_(static_cast<std::size_t>(std::lround(seconds * cRate)), 0.0) {}

void Signal::Add(const Tone& tone) {
  const auto first = static_cast<std::size_t>(std::max(0.0, tone.start) * cRate);
  double phase = 0.0, modPhase = 0.0;
  // Whatever runs past the end of the buffer is cut off.
  for (std::size_t i = first; i < samples_.size(); ++i) {
    const double t = static_cast<double>(i - first) / cRate;
    if (t >= tone.length) break;
    double freq = tone.freq;
    if (tone.endFreq > 0.0) {
      // Equal times give equal pitch ratios: from 170 to 85 Hz, halfway is about 120 Hz. After the
      // glide, k stays at 1 and the end pitch holds.
      const double k = std::min(1.0, t / tone.glide);
      freq = tone.freq * std::pow(tone.endFreq / tone.freq, k);
    }
    if (tone.vibratoHz > 0.0)
      freq *= std::pow(2.0, tone.vibratoCents / 1200.0 * std::sin(cTau * tone.vibratoHz * t));
    double mod = 0.0;
    if (tone.fmRatio > 0.0) {
      mod = tone.fmIndex * std::exp(-t / tone.fmDecay) * std::sin(modPhase);
      modPhase += cTau * freq * tone.fmRatio / cRate;
    }
    samples_[i] +=
        tone.amp * envelope(t, tone.attack, tone.decay, tone.length) * std::sin(phase + mod);
    // Phase is summed step by step, because computing it as freq * t would make it jump while
    // glide or vibrato changes freq.
    phase += cTau * freq / cRate;
  }
}

void Signal::Add(const Noise& noise, std::uint32_t seed) {
  // Two-pole resonator over white noise (xorshift, so every run writes the same file). The
  // filtered noise is brought to a peak of 1 before the envelope, so `amp` compares with tones.
  const double r = std::exp(-std::numbers::pi * noise.centre / noise.q / cRate);
  const double a1 = 2.0 * r * std::cos(cTau * noise.centre / cRate);
  const double a2 = -r * r;
  double y1 = 0.0, y2 = 0.0;
  // Xorshift never leaves zero, so seed 0 is replaced and sounds the same as seed 1.
  std::uint32_t state = seed ? seed : 1u;
  const auto first = static_cast<std::size_t>(std::max(0.0, noise.start) * cRate);
  const auto count = static_cast<std::size_t>(noise.length * cRate);
  std::vector<double> filtered;
  for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const double white = static_cast<double>(state) / 2147483648.0 - 1.0;
    const double y = white + a1 * y1 + a2 * y2;
    y2 = y1;
    y1 = y;
    filtered.push_back(y);
  }
  double peak = 0.0;
  for (double y : filtered) peak = std::max(peak, std::abs(y));
  // Nothing fitted in the buffer, or it is all silent; this also avoids dividing by zero.
  if (peak <= 0.0) return;
  for (std::size_t i = 0; i < filtered.size(); ++i) {
    const double t = static_cast<double>(i) / cRate;
    samples_[first + i] +=
        noise.amp * envelope(t, noise.attack, noise.decay, noise.length) * filtered[i] / peak;
  }
}

void Signal::AddHarmonics(Tone tone, const std::vector<std::pair<double, double>>& harmonics,
                          double damping) {
  const double baseFreq = tone.freq, baseEnd = tone.endFreq, baseAmp = tone.amp,
               baseDecay = tone.decay;
  for (const auto& [multiple, level] : harmonics) {
    tone.freq = baseFreq * multiple;
    tone.endFreq = baseEnd * multiple;
    tone.amp = baseAmp * level;
    // With damping 1 and decay 0.05, the third harmonic gets 0.05 / 3, about 0.017 s.
    tone.decay = baseDecay / (1.0 + damping * (multiple - 1.0));
    // Skips partials starting at about 20 kHz or above, short of the 22.05 kHz limit where they
    // would alias.
    if (tone.freq < cRate / 2.2) Add(tone);
  }
}

// The gain is 0 at i = 0, so with nonzero fades the first and last samples become exactly zero.
void Signal::FadeEdges(double fade_in, double fade_out) {
  const auto in = static_cast<std::size_t>(fade_in * cRate);
  const auto out = static_cast<std::size_t>(fade_out * cRate);
  const std::size_t n = samples_.size();
  for (std::size_t i = 0; i < in && i < n; ++i)
    samples_[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / in);
  for (std::size_t i = 0; i < out && i < n; ++i)
    samples_[n - 1 - i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / out);
}

void Signal::RemoveDc() {
  if (samples_.empty()) return;
  double mean = 0.0;
  for (double s : samples_) mean += s;
  mean /= static_cast<double>(samples_.size());
  for (double& s : samples_) s -= mean;
}

double Signal::Peak() const {
  double peak = 0.0;
  for (double s : samples_) peak = std::max(peak, std::abs(s));
  return peak;
}

void Signal::NormalizePeak(double dbfs) {
  const double peak = Peak();
  if (peak <= 0.0) return;
  // For -3 dBFS the new peak is 10^(-0.15), about 0.708.
  const double gain = std::pow(10.0, dbfs / 20.0) / peak;
  for (double& s : samples_) s *= gain;
}

bool Signal::WriteWav16(const std::filesystem::path& file) const {
  std::ofstream out(file, std::ios::binary);
  if (!out) return false;
  const auto dataBytes = static_cast<std::uint32_t>(samples_.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of format chunk and 8 of data
  // header, plus the samples.
  put(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  put(out, 16, 4);
  put(out, 1, 2);  // PCM
  put(out, 1, 2);  // mono
  put(out, cRate, 4);
  put(out, cRate * 2, 4);
  put(out, 2, 2);
  put(out, 16, 2);
  out.write("data", 4);
  put(out, dataBytes, 4);
  for (double s : samples_) {
    const long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
    // Negative samples go out as two's complement: -1 becomes FF FF.
    put(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(v)) & 0xFFFFu, 2);
  }
  return static_cast<bool>(out);
}

}  // namespace synth
