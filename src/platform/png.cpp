/*
 * Writes and reads one narrow kind of PNG: 8-bit RGBA with unfiltered rows in stored, uncompressed
 * zlib blocks. Encoding puts a filter byte before each row, wraps the rows in a zlib stream and
 * packs that into checksummed chunks. Decoding undoes those layers in reverse, checking each
 * before it relies on the next, and on failure sets the error text and returns no image. Both
 * directions share the checksum and big-endian helpers.
 */
#include "platform/png.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace engine {

namespace {

// Eight bytes a step (slicing by eight): each table gives a byte's share of the sum from k bytes
// further back, so eight lookups replace eight dependent steps.
std::uint32_t Crc(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0xffffffffu) {
  // Built once, on the first call. The function returns the running sum without the final
  // inversion, so callers XOR the result with 0xffffffff themselves.
  static const auto table = [] {
    std::array<std::array<std::uint32_t, 256>, 8> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[0][i] = c;
    }
    // Each table is the one before it advanced by one more zero byte.
    for (std::size_t k = 1; k < 8; ++k)
      for (std::size_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xff];
    return t;
  }();
  auto word = [](const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
  };
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    // The sum so far is folded into the first four bytes only; the next four reach the tables
    // unchanged.
    const std::uint32_t one = word(data + i) ^ crc, two = word(data + i + 4);
    // The first byte of the eight has seven more after it, so it uses table 7; the last has none
    // and uses table 0.
    crc = table[7][one & 0xff] ^ table[6][(one >> 8) & 0xff] ^ table[5][(one >> 16) & 0xff] ^ table[4][one >> 24] ^
          table[3][two & 0xff] ^ table[2][(two >> 8) & 0xff] ^ table[1][(two >> 16) & 0xff] ^ table[0][two >> 24];
  }
  for (; i < n; ++i) crc = table[0][(crc ^ data[i]) & 0xff] ^ (crc >> 8);
  return crc;
}

std::uint32_t Adler(const std::uint8_t* data, std::size_t n) {
  // The sums are reduced every 5552 bytes, the most that cannot overflow 32 bits. Sixteen bytes
  // at a time add 16 times the running sum and the bytes weighted by how many steps they count in,
  // which is what sixteen single steps add.
  std::uint32_t a = 1, b = 0;
  for (std::size_t i = 0; i < n;) {
    // 5552 is 347 times 16, so the single-byte loop below has work only in the last part of the
    // data.
    const std::size_t end = std::min(n, i + 5552);
    for (; i + 16 <= end; i += 16) {
      std::uint32_t sum = 0, weighted = 0;
      for (std::uint32_t k = 0; k < 16; ++k) {
        sum += data[i + k];
        weighted += (16 - k) * data[i + k];
      }
      // b must be updated before a, because it needs the value a had before these sixteen bytes.
      b += 16 * a + weighted;
      a += sum;
    }
    for (; i < end; ++i) a += data[i], b += a;
    a %= 65521, b %= 65521;
  }
  return (b << 16) | a;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}
std::uint32_t Get32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void Chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data) {
  Put32(png, static_cast<std::uint32_t>(data.size()));
  // The check sum covers the type and the data but not the length, so those two are joined first.
  std::vector<std::uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  Put32(png, Crc(body.data(), body.size()) ^ 0xffffffffu);
}

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

}  // namespace

std::vector<std::uint8_t> EncodePng(const RgbaImage& image) {
  std::vector<std::uint8_t> raw;
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);  // no filter
    raw.insert(raw.end(), image.pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
               image.pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row));
  }
  // A zlib stream of stored blocks (at most 65535 bytes each) and its Adler-32.
  std::vector<std::uint8_t> z{0x78, 0x01};
  // Runs at least once, so even empty data gets a block with the last flag. 70000 bytes become a
  // block of 65535 with flag 0 and one of 4465 with flag 1.
  for (std::size_t at = 0;;) {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    const bool last = at + n >= raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(n & 0xff));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    // The length again with its bits inverted, low byte first: 4465 is 0x1171, written as 71 11
    // and then 8E EE.
    z.push_back(static_cast<std::uint8_t>(~n & 0xff));
    z.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xff));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
    if (last) break;
  }
  Put32(z, Adler(raw.data(), raw.size()));

  std::vector<std::uint8_t> png(std::begin(kSignature), std::end(kSignature));
  std::vector<std::uint8_t> header;
  Put32(header, static_cast<std::uint32_t>(image.width));
  Put32(header, static_cast<std::uint32_t>(image.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", {});
  return png;
}

std::optional<RgbaImage> DecodePng(const std::vector<std::uint8_t>& b, std::string& error) {
  if (b.size() < 8 || std::memcmp(b.data(), kSignature, 8) != 0) {
    error = "not a PNG file";
    return std::nullopt;
  }
  RgbaImage image;
  // The image data: one IDAT chunk's body where there is one (the build writes one), else all of
  // them joined.
  std::vector<std::uint8_t> joined;
  const std::uint8_t* zData = nullptr;
  std::size_t zSize = 0;
  int idats = 0;
  bool header = false, end = false;
  for (std::size_t at = 8; at + 12 <= b.size() && !end;) {
    const std::size_t size = Get32(&b[at]);
    // The loop condition guarantees 12 bytes from here on, so the subtraction cannot wrap below
    // zero.
    if (size > b.size() - at - 12) {
      error = "a chunk runs past the end";
      return std::nullopt;
    }
    const std::uint8_t* type = &b[at + 4];
    const std::uint8_t* body = &b[at + 8];
    if ((Crc(type, size + 4) ^ 0xffffffffu) != Get32(body + size)) {
      error = "a chunk fails its check sum";
      return std::nullopt;
    }
    if (std::memcmp(type, "IHDR", 4) == 0) {
      if (size != 13 || body[8] != 8 || body[9] != 6 || body[10] != 0 || body[11] != 0 || body[12] != 0) {
        error = "only 8-bit RGBA without interlace is read";
        return std::nullopt;
      }
      image.width = static_cast<int>(Get32(body));
      image.height = static_cast<int>(Get32(body + 4));
      // A side of 0 or above 8192, or one that turns negative in the cast, leaves header false,
      // which is reported after the loop.
      header = image.width > 0 && image.height > 0 && image.width <= 8192 && image.height <= 8192;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      // The first body is copied only when a second chunk turns up, so a file with one chunk is
      // read in place.
      if (++idats == 2) joined.assign(zData, zData + zSize);
      if (idats >= 2) joined.insert(joined.end(), body, body + size);
      zData = body;
      zSize = size;
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      end = true;
    }
    at += size + 12;
  }
  if (!header || !end) {
    error = header ? "it has no end" : "it has no usable header";
    return std::nullopt;
  }
  // Taken only now, since each insert above could have moved the joined buffer.
  if (idats >= 2) {
    zData = joined.data();
    zSize = joined.size();
  }
  const std::uint8_t* z = zData;
  // The zlib stream: its header, stored blocks only, and the Adler-32 of what they hold.
  std::vector<std::uint8_t> raw;
  raw.reserve(zSize);
  // The size test comes first, because without an IDAT chunk the pointer is null. The first two
  // bytes read as one number must divide by 31: 0x7801 is 30721, or 31 times 991.
  if (zSize < 6 || (z[0] & 0x0f) != 8 || ((z[0] << 8) | z[1]) % 31 != 0 || (z[1] & 0x20) != 0) {
    error = "its image data is not a zlib stream";
    return std::nullopt;
  }
  std::size_t at = 2;
  for (bool last = false; !last;) {
    // Five bytes are one block header: the flags, the length and its inverse. Stored blocks end on
    // a whole byte, so the next header starts at bit 0.
    if (at + 5 > zSize || (z[at] & 0x06) != 0) {
      error = "its image data is compressed (only stored blocks are read)";
      return std::nullopt;
    }
    last = (z[at] & 1) != 0;
    const std::size_t n = z[at + 1] | (z[at + 2] << 8);
    if ((n ^ 0xffffu) != static_cast<std::size_t>(z[at + 3] | (z[at + 4] << 8)) || at + 5 + n > zSize) {
      error = "its image data is damaged";
      return std::nullopt;
    }
    raw.insert(raw.end(), z + at + 5, z + at + 5 + n);
    at += 5 + n;
  }
  if (at + 4 > zSize || Get32(&z[at]) != Adler(raw.data(), raw.size())) {
    error = "its image data is damaged";
    return std::nullopt;
  }
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  // This exact match is what keeps the row offsets below inside the buffer.
  if (raw.size() != (row + 1) * static_cast<std::size_t>(image.height)) {
    error = "its image data is not the size its header says";
    return std::nullopt;
  }
  // Each row's filter byte dropped in place: the rows move up over them.
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* line = &raw[static_cast<std::size_t>(y) * (row + 1)];
    if (line[0] != 0) {
      error = "its rows are filtered (only unfiltered rows are read)";
      return std::nullopt;
    }
    // Source and target can overlap, hence memmove. With a width of 2 a row is 8 bytes, so row 1
    // moves from byte 10 to byte 8. Going from the top down, a row never overwrites one that has
    // not been moved yet.
    std::memmove(&raw[static_cast<std::size_t>(y) * row], line + 1, row);
  }
  // Cuts off the leftover tail, one byte for each filter byte removed.
  raw.resize(row * static_cast<std::size_t>(image.height));
  image.pixels = std::move(raw);
  return image;
}

}  // namespace engine
