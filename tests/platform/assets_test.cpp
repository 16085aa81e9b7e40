// Textures painted on first use, and clips read from WAV files.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/assets.h"

using namespace engine;

namespace {

// Paints a plain texture directly to get the expected pixels, then hands the same function to a
// lazy one. The function reads (1, 0) while it paints, so that inner read must return the fresh
// red and not start a second paint.
TEST(Texture, APaintedTextureIsPaintedOnceOnItsFirstReadOrWriteAndShowsWhatAPlainOneWould) {
  int paints = 0;
  auto paint = [&paints](Texture& t) {
    ++paints;
    t.SetPixel(1, 0, Color::Rgb(200, 10, 10));
    t.SetPixel(0, 1, Color::Rgb(10, 200, 10).WithAlpha(t.GetPixel(1, 0).r));  // reads back its own writes
  };
  Texture plain("plain", 2, 2, Color{0, 0, 1, 0.5f});
  paint(plain);
  paints = 0;
  // Each way in paints it first: a read of the pixels, a pixel read, a pixel write.
  const std::function<void(Texture&)> touches[] = {[](Texture& t) { (void)t.Pixels(); },
                                                  [](Texture& t) { (void)t.GetPixel(0, 0); },
                                                  [](Texture& t) { t.SetPixel(0, 0, Color{0, 0, 1, 0.5f}); }};
  // Each touch needs a new texture, since a painted one stays painted. The write case sets (0, 0),
  // which the painter leaves alone, to the fill colour it already has, so all three cases can be
  // compared with the same plain texture.
  for (const auto& touch : touches) {
    paints = 0;
    Texture lazy("lazy", 2, 2, Color{0, 0, 1, 0.5f}, paint);
    EXPECT_FALSE(lazy.Painted());
    EXPECT_EQ(lazy.Width(), 2);
    EXPECT_EQ(paints, 0);
    touch(lazy);
    EXPECT_TRUE(lazy.Painted());
    EXPECT_EQ(lazy.Pixels(), plain.Pixels());
    EXPECT_EQ(paints, 1);
  }
}

TEST(Texture, ThreadsTouchingAnUnpaintedTextureAtOnceSeeItPaintedOnce) {
  std::atomic<int> paints = 0;
  Texture lazy("lazy", 64, 64, Color::Clear(), [&paints](Texture& t) {
    ++paints;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) t.SetPixel(x, y, Color::White());
  });
  std::vector<std::thread> threads;
  std::atomic<int> white = 0;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&] {
      // (63, 63) is the last pixel the painter writes, so a thread let through before the painting
      // ends would find it still clear and leave the count below 4.
      if (lazy.GetPixel(63, 63).a == 1.0f) ++white;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(white, 4);
}

// Builds a WAV file in memory. Each sample takes two bytes whatever `bits` says, so the 8-bit case
// differs in its header only.
std::vector<std::uint8_t> Wav(int channels, int bits, const std::vector<std::int16_t>& samples, bool withFormat = true) {
  std::vector<std::uint8_t> b;
  // Writes the lowest n bytes of v, low byte first: 22050 is 0x5622, so with n = 4 it goes out as
  // 22 56 00 00.
  auto put = [&b](std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto tag = [&b](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
  };
  tag("RIFF");
  put(0, 4);
  tag("WAVE");
  tag("LIST");  // a chunk the reader steps over (odd length, padded)
  put(3, 4);
  // The stated length is 3 but four bytes follow; a reader that skips just 3 would look for the
  // next tag one byte early.
  b.insert(b.end(), {'a', 'b', 'c', 0});
  if (withFormat) {
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(static_cast<std::uint32_t>(channels), 2);
    put(22050, 4);
    put(22050u * static_cast<std::uint32_t>(channels * bits / 8), 4);
    put(static_cast<std::uint32_t>(channels * bits / 8), 2);
    put(static_cast<std::uint32_t>(bits), 2);
  }
  tag("data");
  put(static_cast<std::uint32_t>(samples.size() * 2), 4);
  for (std::int16_t s : samples) put(static_cast<std::uint16_t>(s), 2);
  return b;
}

TEST(ReadWav, AMono16BitFileGivesItsSamplesAndRateAndAnythingElseSaysWhy) {
  std::string error;
  const auto clip = ReadWav("click", Wav(1, 16, {0, 1000, -1000, 32767, -32768}), error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->name, "click");
  EXPECT_EQ(clip->sampleRate, 22050);
  EXPECT_EQ(clip->samples, (std::vector<std::int16_t>{0, 1000, -1000, 32767, -32768}));

  // Three samples make the data chunk state 6 bytes; with the last 2 cut off, only 4 remain.
  auto truncated = Wav(1, 16, {1, 2, 3});
  truncated.resize(truncated.size() - 2);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* says;
  };
  const Case cases[] = {
      {"empty", {}, "not a WAV file"},
      {"another format", {'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0}, "not a WAV file"},
      {"stereo", Wav(2, 16, {1, 2}), "only mono 16-bit PCM"},
      {"8-bit", Wav(1, 8, {1}), "only mono 16-bit PCM"},
      {"cut short", truncated, "runs past the end"},
      {"samples before any format", Wav(1, 16, {1}, false), "no format"},
  };
  for (const Case& c : cases) {
    // A message left by an earlier case could otherwise satisfy this one.
    error.clear();
    EXPECT_EQ(ReadWav(c.name, c.bytes, error), nullptr) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
