/*
 * Checks the PNG encoder and decoder by round trips and by altered files. Pictures are encoded,
 * decoded and compared, then the same file is cut into several IDAT chunks and read again. For the
 * refusals a good file is shortened or has a byte changed, and the error text has to contain the
 * expected reason. The helpers locate chunks and compute CRCs without calling the encoder's own
 * code.
 */
#include "platform/png.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The multiplier varies neighbouring bytes and i / 4 adds the pixel's index, so the pattern does
// not simply repeat every 256 bytes. The cast keeps the low 8 bits: byte 7 is 7 * 37 + 1 = 260,
// stored as 4.
engine::RgbaImage Picture(int w, int h) {
  engine::RgbaImage image{w, h, {}};
  for (int i = 0; i < w * h * 4; ++i) image.pixels.push_back(static_cast<std::uint8_t>(i * 37 + i / 4));
  return image;
}

// The offset of a chunk's type in a PNG, or 0.
std::size_t ChunkAt(const std::vector<std::uint8_t>& png, const char* type) {
  // The first chunk follows the 8-byte signature. A type therefore never sits at offset 0, which
  // leaves 0 free to mean not found.
  for (std::size_t at = 8; at + 8 <= png.size();) {
    const std::size_t size = (std::size_t{png[at]} << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
    if (std::memcmp(&png[at + 4], type, 4) == 0) return at + 4;
    // Besides its body a chunk has 12 bytes: 4 each for length, type and CRC.
    at += size + 12;
  }
  return 0;
}

// A chunk's CRC over its type and body, worked out bit by bit as the format defines it.
std::uint32_t BitwiseCrc(const std::uint8_t* p, std::size_t n) {
  std::uint32_t crc = 0xffffffffu;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xedb88320u ^ (crc >> 1) : crc >> 1;
  }
  return crc ^ 0xffffffffu;
}

// A chunk of that type and body, with its length and CRC.
std::vector<std::uint8_t> MakeChunk(const char* type, const std::uint8_t* body, std::size_t size) {
  std::vector<std::uint8_t> c;
  for (int k = 0; k < 4; ++k) c.push_back(static_cast<std::uint8_t>(size >> (24 - 8 * k)));
  c.insert(c.end(), type, type + 4);
  c.insert(c.end(), body, body + size);
  // The CRC leaves out the length field, hence the start at offset 4.
  const std::uint32_t crc = BitwiseCrc(c.data() + 4, size + 4);
  for (int k = 0; k < 4; ++k) c.push_back(static_cast<std::uint8_t>(crc >> (24 - 8 * k)));
  return c;
}

}  // namespace

TEST(Png, APictureComesBackByteForByteAtAnySizeEvenPastOneStoredBlock) {
  // At 180 x 100 a row takes 180 * 4 + 1 = 721 bytes with its filter byte, 72100 in all, more than
  // the 65535 a stored deflate block can hold.
  for (auto [w, h] : {std::pair{1, 1}, {64, 64}, {3, 200}, {180, 100}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    const engine::RgbaImage image = Picture(w, h);
    std::string error;
    const auto back = engine::DecodePng(engine::EncodePng(image), error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(back->width, w);
    EXPECT_EQ(back->height, h);
    EXPECT_EQ(back->pixels, image.pixels);
    // Its image data split over three chunks, as other writers do, reads the same.
    const auto png = engine::EncodePng(image);
    const std::size_t data = ChunkAt(png, "IDAT");
    const std::size_t size = (std::size_t{png[data - 4]} << 24) | (png[data - 3] << 16) | (png[data - 2] << 8) | png[data - 1];
    std::vector<std::uint8_t> split(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(data - 4));
    // The cuts ignore the structure of the stream inside: a body of 30 bytes would be cut at 10
    // and 16.
    const std::size_t cuts[] = {0, size / 3, size / 2 + 1, size};
    for (int k = 0; k < 3; ++k) {
      const auto chunk = MakeChunk("IDAT", &png[data + 4 + cuts[k]], cuts[k + 1] - cuts[k]);
      split.insert(split.end(), chunk.begin(), chunk.end());
    }
    // Skips the old chunk's type (4), body and CRC (4), and keeps what follows.
    split.insert(split.end(), png.begin() + static_cast<std::ptrdiff_t>(data + 8 + size), png.end());
    const auto again = engine::DecodePng(split, error);
    ASSERT_TRUE(again.has_value()) << error;
    EXPECT_EQ(again->pixels, image.pixels);
  }
}

TEST(Png, AnythingButWhatTheBuildWritesIsRefusedWithItsReason) {
  const std::vector<std::uint8_t> good = engine::EncodePng(Picture(8, 4));
  const std::size_t header = ChunkAt(good, "IHDR"), data = ChunkAt(good, "IDAT");
  ASSERT_NE(header, 0u);
  ASSERT_NE(data, 0u);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  auto changed = [&](std::size_t at, std::uint8_t value) {
    auto b = good;
    b[at] = value;
    return b;
  };
  // The file ends with the IEND chunk (12 bytes), after the IDAT CRC (4) and the zlib check sum
  // (4). The byte 30 from the end therefore belongs to the pixels, and flipping a bit in it breaks
  // the CRC.
  const Case cases[] = {
      {"empty", {}, "not a PNG"},
      {"a WAV file", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a PNG"},
      {"cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(data + 20)), "runs past the end"},
      {"a flipped pixel", changed(good.size() - 30, good[good.size() - 30] ^ 1), "check sum"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(engine::DecodePng(c.bytes, error).has_value());
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // Files other encoders write: rebuilt with a valid check sum, so the reason is the content's.
  auto rewrite = [&](std::size_t at, std::uint8_t value, std::size_t chunk) {
    auto b = changed(at, value);
    const std::size_t size = (std::size_t{b[chunk - 4]} << 24) | (b[chunk - 3] << 16) | (b[chunk - 2] << 8) | b[chunk - 1];
    // The chunk's CRC over type and body, recomputed as the writer does.
    const std::uint32_t crc = BitwiseCrc(&b[chunk], size + 4);
    for (int k = 0; k < 4; ++k) b[chunk + 4 + size + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
    return b;
  };
  // Offsets count from the chunk's body, 4 past its type. In IHDR, 8 is the bit depth, 9 the
  // colour type and 12 the interlace method. In IDAT, byte 2 follows the zlib header and opens the
  // first block, where 0x03 means a final block with fixed Huffman codes. Byte 7, after the 5-byte
  // stored header, is the first row's filter byte.
  const Case others[] = {
      {"RGB without alpha", rewrite(header + 4 + 9, 2, header), "only 8-bit RGBA"},
      {"16-bit", rewrite(header + 4 + 8, 16, header), "only 8-bit RGBA"},
      {"interlaced", rewrite(header + 4 + 12, 1, header), "only 8-bit RGBA"},
      {"a compressed block", rewrite(data + 4 + 2, 0x03, data), "compressed"},
      {"a changed byte in the image data", rewrite(data + 4 + 7, 1, data), "damaged"},
  };
  for (const Case& c : others) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(engine::DecodePng(c.bytes, error).has_value());
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}
