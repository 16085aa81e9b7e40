#pragma once
// Files as the game sees them: the persistent data folder, plain file writes, and the packaged assets.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace engine {

using Bytes = std::vector<std::uint8_t>;

// Backend-specific access to files. Desktop and headless read assets from a folder; an Android
// build reads them from the package through SDL's file layer.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // The application's writable folder that outlives runs (no trailing slash).
  virtual std::string PersistentDataPath() const = 0;
  // Reads a packaged asset by its relative address ("ab.db", "levels/beginner.json"); nullopt when absent.
  virtual std::optional<Bytes> ReadAsset(const std::string& address) const = 0;
  // A short text that changes whenever the asset's bytes may have, where that can be told without
  // reading them (a file's identity, size and time of change); nullopt where it cannot.
  virtual std::optional<std::string> AssetStamp(const std::string& /*address*/) const { return std::nullopt; }

  // Plain file operations on real paths.
  virtual bool Exists(const std::string& path) const;
  virtual std::optional<Bytes> ReadAllBytes(const std::string& path) const;
  // Writes the whole file; false (and a log line) when it cannot.
  virtual bool WriteAllBytes(const std::string& path, const Bytes& bytes);
  // Writes to a temporary file beside the path, flushes it to disk and renames it into place,
  // so a crash never leaves a partial file at the path.
  virtual bool WriteAllBytesAtomic(const std::string& path, const Bytes& bytes);
  virtual bool Remove(const std::string& path);
  virtual bool Rename(const std::string& from, const std::string& to);
};

// Assets from a folder on disk, persistent data in another folder (created when missing).
class FolderFileSystem : public FileSystem {
 public:
  FolderFileSystem(std::string assetsFolder, std::string persistentFolder);
  std::string PersistentDataPath() const override { return persistent_; }
  std::optional<Bytes> ReadAsset(const std::string& address) const override;
  std::optional<std::string> AssetStamp(const std::string& address) const override;
  const std::string& AssetsFolder() const { return assets_; }

 private:
  std::string assets_;
  std::string persistent_;
};

// A file's identity, size and time of last change, as text; nullopt when it cannot be read.
std::optional<std::string> FileStamp(const std::string& path);

// The folder holding the running program (no trailing slash); empty when the system cannot say.
std::string ExecutableFolder();

// The packaged assets' folder when none is given: the first of `besideProgram` (paths relative to
// the program's folder, such as "../share/quillory" for an installed copy) that holds `marker`,
// else `fallback` (the build tree's folder).
std::string FindAssetsFolder(std::initializer_list<const char*> besideProgram, const std::string& marker,
                             const std::string& fallback);

}  // namespace engine
