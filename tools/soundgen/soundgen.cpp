// Synthesises the game's sounds (sine notes with a soft attack and a decay) and writes each as a
// mono 16-bit WAV file, sampled at the mixer's own rate so the game only has to read it.
//   soundgen OUT_DIR             writes OUT_DIR/<name>.wav for every sound
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kSampleRate = 44100;

struct Note {
  double freq, start, length, gain;
};

// Sums sine notes with a soft attack and exponential decay into one clip.
std::vector<std::int16_t> Synth(double seconds, const std::vector<Note>& notes, double harmonics = 0.25) {
  const size_t n = static_cast<size_t>(seconds * kSampleRate);
  std::vector<double> mix(n, 0.0);
  for (const Note& note : notes) {
    const size_t a = static_cast<size_t>(note.start * kSampleRate);
    const size_t len = static_cast<size_t>(note.length * kSampleRate);
    for (size_t i = 0; i < len && a + i < n; ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      const double env = std::min(1.0, t / 0.005) * std::exp(-3.0 * t / note.length);
      const double ph = 2 * 3.14159265358979 * note.freq * t;
      mix[a + i] += note.gain * env * (std::sin(ph) + harmonics * std::sin(2 * ph));
    }
  }
  std::vector<std::int16_t> samples(n);
  for (size_t i = 0; i < n; ++i) samples[i] = static_cast<std::int16_t>(std::clamp(mix[i], -1.0, 1.0) * 30000);
  return samples;
}

struct Sound {
  const char* name;
  std::vector<std::int16_t> samples;
};

std::vector<Sound> GameSounds() {
  std::vector<Sound> s;
  s.push_back({"click", Synth(0.08, {{880, 0, 0.06, 0.5}})});
  s.push_back({"wordclick", Synth(0.12, {{660, 0, 0.1, 0.45}, {990, 0.0, 0.08, 0.2}})});
  s.push_back({"buzzer", Synth(0.35, {{140, 0, 0.33, 0.5}, {147, 0, 0.33, 0.4}}, 0.8)});
  s.push_back({"boxfill", Synth(0.4, {{523.25, 0, 0.2, 0.4}, {659.25, 0.08, 0.2, 0.4}, {783.99, 0.16, 0.24, 0.4}})});
  s.push_back({"levelcomplete",
               Synth(1.2, {{523.25, 0, 0.3, 0.35}, {659.25, 0.15, 0.3, 0.35}, {783.99, 0.3, 0.3, 0.35}, {1046.5, 0.45, 0.7, 0.4}})});
  // A slow arpeggio over four chords, eight seconds, made to loop.
  std::vector<Note> notes;
  const double chords[4][3] = {{261.63, 329.63, 392.0}, {220.0, 261.63, 329.63}, {174.61, 220.0, 261.63}, {196.0, 246.94, 293.66}};
  for (int bar = 0; bar < 4; ++bar)
    for (int k = 0; k < 8; ++k) notes.push_back({chords[bar][k % 3] * (k >= 6 ? 2 : 1), bar * 2.0 + k * 0.25, 0.6, 0.12});
  s.push_back({"music", Synth(8.0, notes, 0.1)});
  return s;
}

void Put(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A canonical 44-byte RIFF header, then the samples, little-endian.
std::vector<std::uint8_t> Wav(const std::vector<std::int16_t>& samples) {
  const auto data = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> out{'R', 'I', 'F', 'F'};
  Put(out, 36 + data, 4);
  for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<std::uint8_t>(c));
  Put(out, 16, 4);
  Put(out, 1, 2);  // PCM
  Put(out, 1, 2);  // mono
  Put(out, kSampleRate, 4);
  Put(out, kSampleRate * 2, 4);
  Put(out, 2, 2);
  Put(out, 16, 2);
  for (char c : std::string("data")) out.push_back(static_cast<std::uint8_t>(c));
  Put(out, data, 4);
  for (std::int16_t s : samples) Put(out, static_cast<std::uint16_t>(s), 2);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (const Sound& s : GameSounds()) {
    const auto bytes = Wav(s.samples);
    const auto path = dir / (std::string(s.name) + ".wav");
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) {
      std::fprintf(stderr, "soundgen: cannot write %s\n", path.string().c_str());
      return 1;
    }
  }
  return 0;
}
