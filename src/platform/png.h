#pragma once
// The pictures the build makes for the game (sprites and icons), as PNG files of 8-bit RGBA rows
// in stored (uncompressed) deflate blocks: written without a compressor and read back with a few
// loops, byte for byte the pixels that were drawn.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct RgbaImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // rows top to bottom, 4 bytes a pixel
};

// A PNG of `image`; its pixels must hold width * height * 4 bytes.
std::vector<std::uint8_t> EncodePng(const RgbaImage& image);
// The pixels of a PNG written as EncodePng writes them; nullopt, with the reason in `error`, for
// anything else (another colour type, compressed or filtered rows, a damaged file).
std::optional<RgbaImage> DecodePng(const std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace engine
