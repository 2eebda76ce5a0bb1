// Writes the game's sound effects as 16-bit mono 44.1 kHz WAV files:
//   quolix_synth OUTPUT_FOLDER
// Every clip is drawn from the recipes below, so the files are reproducible byte for byte.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Signal.h"

namespace {

using synth::Noise;
using synth::Signal;
using synth::Tone;

// Equal-tempered pitch of a MIDI note number, Hz.
double note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A woody tick: a short knock of inharmonic wood-block modes over a resonant noise burst.
Signal click() {
  Signal s(0.06);
  s.Add(
      Noise{.centre = 1900, .q = 6, .amp = 0.35, .attack = 0.0008, .decay = 0.005, .length = 0.04},
      11);
  s.Add(Tone{.freq = 1250, .amp = 0.6, .attack = 0.0008, .decay = 0.011, .length = 0.06});
  s.Add(Tone{.freq = 1250 * 2.48, .amp = 0.2, .attack = 0.0008, .decay = 0.005, .length = 0.04});
  s.Add(Tone{.freq = 630, .amp = 0.25, .attack = 0.0015, .decay = 0.014, .length = 0.06});
  return s;
}

// A soft thud: a low sine falling an octave, with a muffled knock on top.
Signal drop() {
  Signal s(0.2);
  s.AddHarmonics(Tone{.freq = 170,
                      .endFreq = 85,
                      .glide = 0.08,
                      .amp = 1.0,
                      .attack = 0.003,
                      .decay = 0.05,
                      .length = 0.2},
                 {{1, 1.0}, {2, 0.3}, {3, 0.08}}, 1.0);
  s.Add(Noise{.centre = 420, .q = 1.5, .amp = 0.3, .attack = 0.002, .decay = 0.012, .length = 0.06},
        23);
  s.Add(Tone{.freq = 720, .amp = 0.1, .attack = 0.002, .decay = 0.01, .length = 0.05});
  return s;
}

// A descending blip: a rounded tone gliding down a little more than an octave.
Signal returnBlip() {
  Signal s(0.22);
  s.AddHarmonics(Tone{.freq = 1320,
                      .endFreq = 520,
                      .glide = 0.16,
                      .amp = 1.0,
                      .attack = 0.006,
                      .decay = 0.09,
                      .length = 0.22},
                 {{1, 1.0}, {2, 0.22}, {3, 0.08}}, 1.0);
  return s;
}

// A bright pluck: an FM tone whose brightness falls away quickly, with an octave shimmer.
Signal divide0() {
  Signal s(0.4);
  s.Add(Tone{.freq = note(84),
             .amp = 1.0,
             .attack = 0.002,
             .decay = 0.11,
             .length = 0.4,
             .fmRatio = 2.0,
             .fmIndex = 2.5,
             .fmDecay = 0.05});
  s.Add(Tone{.freq = note(96), .amp = 0.2, .attack = 0.002, .decay = 0.05, .length = 0.3});
  return s;
}

// Soft bell partials used by the chords.
const std::vector<std::pair<double, double>> cBell{{1, 1.0}, {2, 0.35}, {3, 0.12}, {4.2, 0.05}};

// The board cleared: a sparkling A major chord rolled down from the top.
Signal allDisappear() {
  Signal s(0.95);
  const int notes[] = {93, 88, 85, 81};
  for (int i = 0; i < 4; ++i) {
    const double at = 0.035 * i;
    s.AddHarmonics(Tone{.start = at,
                        .freq = note(notes[i]),
                        .amp = 0.8,
                        .attack = 0.004,
                        .decay = 0.3,
                        .length = 0.95 - at},
                   cBell, 1.5);
  }
  s.Add(Tone{.start = 0.14,
             .freq = note(100),
             .amp = 0.12,
             .attack = 0.01,
             .decay = 0.15,
             .length = 0.6,
             .vibratoHz = 7,
             .vibratoCents = 10});
  return s;
}

// A countdown beep: a short steady A5 with a soft edge.
Signal countDown() {
  Signal s(0.2);
  s.AddHarmonics(Tone{.freq = note(81), .amp = 1.0, .attack = 0.006, .decay = 0.12, .length = 0.18},
                 {{1, 1.0}, {2, 0.18}, {3, 0.06}}, 0.5);
  return s;
}

// Game over: a plagal close, F major into a wide C major, on a mellow electric-piano voice.
Signal finished() {
  Signal s(1.2);
  const int first[] = {65, 69, 72};
  const int second[] = {72, 76, 79, 84};
  for (int i = 0; i < 3; ++i)
    s.Add(Tone{.start = 0.012 * i,
               .freq = note(first[i]),
               .amp = 0.7,
               .attack = 0.006,
               .decay = 0.3,
               .length = 0.42,
               .fmRatio = 1.0,
               .fmIndex = 1.2,
               .fmDecay = 0.3});
  for (int i = 0; i < 4; ++i) {
    const double at = 0.32 + 0.014 * i;
    s.Add(Tone{.start = at,
               .freq = note(second[i]),
               .amp = 0.6,
               .attack = 0.006,
               .decay = 0.38,
               .length = 1.2 - at,
               .fmRatio = 1.0,
               .fmIndex = 1.0,
               .fmDecay = 0.35});
  }
  return s;
}

// Level up: a quick rising C major arpeggio that rings on as a chord.
Signal levelup() {
  Signal s(1.0);
  const int notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    const double at = 0.07 * i;
    s.AddHarmonics(Tone{.start = at,
                        .freq = note(notes[i]),
                        .amp = 0.55,
                        .attack = 0.005,
                        .decay = 0.32,
                        .length = 1.0 - at,
                        .vibratoHz = i == 3 ? 5.5 : 0.0,
                        .vibratoCents = 8},
                   {{1, 1.0}, {3, 0.2}, {5, 0.07}}, 0.8);
  }
  s.Add(Tone{
      .start = 0.28, .freq = note(88), .amp = 0.18, .attack = 0.006, .decay = 0.2, .length = 0.72});
  return s;
}

struct Recipe {
  const char* name;
  std::function<Signal()> make;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);

  const Recipe recipes[] = {
      {"click", click},
      {"drop", drop},
      {"return", returnBlip},
      {"divide0", divide0},
      {"allDisappear", allDisappear},
      {"countDown", countDown},
      {"finished", finished},
      {"levelup", levelup},
  };
  constexpr double cPeakDbfs = -3.0;
  int failures = 0;
  for (const auto& recipe : recipes) {
    Signal s = recipe.make();
    s.RemoveDc();
    s.FadeEdges(0.001, 0.008);
    s.NormalizePeak(cPeakDbfs);
    const auto file = folder / (std::string(recipe.name) + ".wav");
    if (!s.WriteWav16(file)) {
      std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
      ++failures;
      continue;
    }
    std::printf("%-14s %.3f s  peak %.2f dBFS\n", recipe.name, s.Seconds(),
                20.0 * std::log10(s.Peak()));
  }
  return failures == 0 ? 0 : 1;
}
