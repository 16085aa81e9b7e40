#pragma once
// Files on SDL: the persistent data folder from the platform's preference path (or a folder given
// on the command line), packaged assets read through SDL's file layer, which on Android reads the
// package's assets and on desktop a folder.
#include <string>

#include "platform/files.h"

namespace engine::sdl {

class SdlFileSystem : public FileSystem {
 public:
  // An empty dataFolder uses the platform's preference path for the game; an empty assetsFolder
  // reads assets by their bare address (the package's assets on Android).
  SdlFileSystem(std::string assetsFolder, std::string dataFolder);
  std::string PersistentDataPath() const override { return data_; }
  std::optional<Bytes> ReadAsset(const std::string& address) const override;
  // A packaged asset that is a plain file (the desktop's, the browser's) has a stamp; one inside a
  // phone's package has none.
  std::optional<std::string> AssetStamp(const std::string& address) const override;
  // Where SDL's file layer finds a packaged asset.
  std::string AssetPath(const std::string& address) const;
  const std::string& AssetsFolder() const { return assets_; }

  // The platform's preference folder for the game, without a trailing slash; a temporary folder
  // (and one log line) when the platform has none.
  static std::string PreferencePath();

 private:
  std::string assets_;
  std::string data_;
};

}  // namespace engine::sdl
