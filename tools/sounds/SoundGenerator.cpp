// Writes the demo data set's sounds into the folder given: a short click
// (mono, 22050 Hz), a jingle (stereo, 44100 Hz), a music track of a few
// seconds that loops without a seam, and three level tracks that loop the
// same way, each in its own key, pace and voice so they are told apart. Everything is computed, and the Ogg
// stream serial is fixed, so every build writes the same bytes.

#include "tools/sounds/OggEncoder.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSerial = 0x0d0a;

struct Pcm {
  int channels;
  int rate;
  std::vector<float> samples;  // interleaved, -1..1

  Pcm(int channelCount, int sampleRate, double seconds)
      : channels(channelCount),
        rate(sampleRate),
        samples(static_cast<std::size_t>(seconds * sampleRate) * channelCount, 0.0f) {}
  std::size_t Frames() const { return samples.size() / channels; }
};

double NoteHertz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A plucked tone: a few harmonics under a fast attack and an exponential
// decay, added at `start` seconds; pan 0 left .. 1 right.
void AddNote(Pcm& pcm, double start, double length, double hertz, double level, double decay, double pan) {
  const std::size_t first = static_cast<std::size_t>(start * pcm.rate);
  const std::size_t count = static_cast<std::size_t>(length * pcm.rate);
  for (std::size_t i = 0; i < count && first + i < pcm.Frames(); ++i) {
    double t = static_cast<double>(i) / pcm.rate;
    double attack = std::min(1.0, t / 0.005);
    double release = std::min(1.0, (length - t) / 0.02);
    double envelope = level * attack * release * std::exp(-decay * t);
    double wave = std::sin(2 * kPi * hertz * t) + 0.3 * std::sin(4 * kPi * hertz * t) +
                  0.1 * std::sin(6 * kPi * hertz * t);
    double value = envelope * wave;
    if (pcm.channels == 1) {
      pcm.samples[first + i] += static_cast<float>(value);
    } else {
      pcm.samples[2 * (first + i)] += static_cast<float>(value * std::sqrt(1.0 - pan));
      pcm.samples[2 * (first + i) + 1] += static_cast<float>(value * std::sqrt(pan));
    }
  }
}

Pcm Click() {
  Pcm pcm(1, 22050, 0.06);
  // A falling chirp with a noisy edge from a fixed generator.
  std::uint32_t seed = 12345;
  for (std::size_t i = 0; i < pcm.Frames(); ++i) {
    double t = static_cast<double>(i) / pcm.rate;
    seed = seed * 1103515245u + 12345u;
    double noise = ((seed >> 16) & 0x7FFF) / 16384.0 - 1.0;
    double hertz = 2400.0 - 20000.0 * t;
    double envelope = std::exp(-70.0 * t) * std::min(1.0, t / 0.001);
    pcm.samples[i] = static_cast<float>(0.6 * envelope * (0.8 * std::sin(2 * kPi * hertz * t) + 0.2 * noise));
  }
  return pcm;
}

Pcm Jingle() {
  Pcm pcm(2, 44100, 1.0);
  const int notes[] = {72, 76, 79, 84};
  for (int n = 0; n < 4; ++n) AddNote(pcm, 0.12 * n, 1.0 - 0.12 * n, NoteHertz(notes[n]), 0.22, 4.0, 0.2 + 0.2 * n);
  return pcm;
}

// Four chords of 1.5 s; every note ends before the bar does, so the end
// runs into the start without a click.
Pcm Music() {
  Pcm pcm(2, 44100, 6.0);
  const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  const double beat = 0.375;
  for (int c = 0; c < 4; ++c) {
    double bar = 1.5 * c;
    AddNote(pcm, bar, 1.45, NoteHertz(chords[c][0] - 24), 0.25, 1.5, 0.5);
    for (int b = 0; b < 4; ++b) {
      int tone = chords[c][(b + c) % 3] + (b == 3 ? 12 : 0);
      AddNote(pcm, bar + beat * b, beat * 0.95, NoteHertz(tone), 0.12, 5.0, b % 2 ? 0.7 : 0.3);
    }
    for (int v = 0; v < 3; ++v) AddNote(pcm, bar, 1.45, NoteHertz(chords[c][v]), 0.05, 0.8, 0.5);
  }
  return pcm;
}

// A level track: a bass on each bar, a melody of eighth or quarter notes
// over it. Notes are MIDI numbers relative to the key, -1 a rest.
struct TrackStyle {
  int key;
  double bar;         // seconds
  int stepsPerBar;    // melody notes per bar
  double decay;       // of the melody's notes; low rings, high plucks
  int bass[4];
  int melody[4][8];
};

Pcm LevelTrack(const TrackStyle& style) {
  Pcm pcm(2, 44100, style.bar * 4);
  const double step = style.bar / style.stepsPerBar;
  for (int b = 0; b < 4; ++b) {
    const double bar = style.bar * b;
    AddNote(pcm, bar, style.bar - 0.05, NoteHertz(style.key + style.bass[b] - 24), 0.24, 1.8, 0.5);
    AddNote(pcm, bar + style.bar / 2, style.bar / 2 - 0.05, NoteHertz(style.key + style.bass[b] - 17), 0.12, 2.5,
            0.5);
    for (int n = 0; n < style.stepsPerBar; ++n) {
      const int tone = style.melody[b][n];
      if (tone < 0) continue;
      AddNote(pcm, bar + step * n, step * 0.9, NoteHertz(style.key + tone), 0.14, style.decay,
              n % 2 ? 0.65 : 0.35);
    }
  }
  return pcm;
}

// Track 1: a bright major tune in G, brisk eighths.
Pcm Track1() {
  return LevelTrack({67, 1.6, 8, 6.0, {0, 5, 7, 0},
                     {{0, 4, 7, 4, 9, 7, 4, 2}, {5, 9, 12, 9, 7, 5, 4, 2},
                      {7, 11, 14, 11, 12, 11, 9, 7}, {4, 2, 0, -1, 0, 4, 7, 12}}});
}

// Track 2: a slower minor air in D, ringing quarter notes.
Pcm Track2() {
  return LevelTrack({62, 2.4, 4, 1.6, {0, -4, 3, -2},
                     {{0, 3, 7, 3}, {8, 7, 3, 0}, {7, 10, 15, 10}, {5, 7, 2, -1}}});
}

// Track 3: a bouncy tune in C with rests, short plucked notes.
Pcm Track3() {
  return LevelTrack({72, 1.2, 8, 11.0, {0, 0, 5, 7},
                     {{0, -1, 0, 7, -1, 7, 9, 7}, {4, -1, 4, 2, -1, 0, 2, -1},
                      {5, -1, 9, 5, 4, -1, 2, 0}, {7, 5, 4, 2, -1, -5, -1, -1}}});
}

bool Encode(const Pcm& pcm, const std::filesystem::path& path) {
  const std::string bytes =
      OggEncoder::Encode(pcm.samples.data(), pcm.Frames(), pcm.channels, pcm.rate, 0.4f, kSerial);
  if (bytes.empty()) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <media folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  struct Output {
    const char* name;
    Pcm pcm;
  };
  const Output outputs[] = {{"click.ogg", Click()},   {"jingle.ogg", Jingle()}, {"music.ogg", Music()},
                            {"track1.ogg", Track1()}, {"track2.ogg", Track2()}, {"track3.ogg", Track3()}};
  for (const Output& output : outputs) {
    if (!Encode(output.pcm, folder / output.name)) {
      std::fprintf(stderr, "sound_generator: cannot write %s\n", (folder / output.name).c_str());
      return 1;
    }
  }
  return 0;
}
