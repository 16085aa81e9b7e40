/*
 * Settles the asset and data folders once, at construction, and strips their trailing slashes so
 * that later paths can be joined with a single "/". Asset reads and stamps both go through
 * AssetPath, so they look at the same place.
 */
#include "sdl_files.h"

#include <SDL.h>

#include <filesystem>

#include "platform/log.h"

namespace engine::sdl {

namespace {
// The last character is never removed, so "/" stays the root while "data//" becomes "data".
std::string WithoutTrailingSlash(std::string p) {
  while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) p.pop_back();
  return p;
}
}  // namespace

SdlFileSystem::SdlFileSystem(std::string assetsFolder, std::string dataFolder)
    : assets_(WithoutTrailingSlash(std::move(assetsFolder))),
      data_(dataFolder.empty() ? PreferencePath() : WithoutTrailingSlash(std::move(dataFolder))) {
  std::error_code ec;
  // A folder that already exists is no error; a failure is logged and construction goes on.
  std::filesystem::create_directories(data_, ec);
  if (ec) Log::Error("cannot create the data folder " + data_ + ": " + ec.message());
}

std::string SdlFileSystem::PreferencePath() {
  if (char* p = SDL_GetPrefPath("Quillory", "Quillory")) {
    std::string path = WithoutTrailingSlash(p);
    // SDL allocated this string, so it goes back through SDL_free once copied.
    SDL_free(p);
    return path;
  }
  const std::string fallback = (std::filesystem::temp_directory_path() / "quillory-data").string();
  Log::Warning(std::string("no preference folder (") + SDL_GetError() + "); keeping data in " + fallback);
  return fallback;
}

std::string SdlFileSystem::AssetPath(const std::string& address) const {
  return assets_.empty() ? address : assets_ + "/" + address;
}

std::optional<std::string> SdlFileSystem::AssetStamp(const std::string& address) const {
  return FileStamp(AssetPath(address));
}

std::optional<Bytes> SdlFileSystem::ReadAsset(const std::string& address) const {
  SDL_RWops* rw = SDL_RWFromFile(AssetPath(address).c_str(), "rb");
  if (rw == nullptr) return std::nullopt;
  Bytes bytes;
  const Sint64 size = SDL_RWsize(rw);
  // The size is only a hint for the reservation, as SDL gives a negative one when it is unknown.
  // The loop decides the length: 40000 bytes can arrive as 16384, 16384 and 7232, then 0 ends it.
  if (size > 0) bytes.reserve(static_cast<size_t>(size));
  std::uint8_t buffer[16384];
  for (;;) {
    const size_t n = SDL_RWread(rw, buffer, 1, sizeof buffer);
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  SDL_RWclose(rw);
  return bytes;
}

}  // namespace engine::sdl
