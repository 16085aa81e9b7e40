#pragma once
// A file's bytes to read in place: mapped from the file where the system allows it, so only the
// pages something reads are ever loaded and nothing is copied; read whole through SDL's file layer
// where it does not (an Android package's assets, the browser's file system).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/files.h"

namespace engine::sdl {

class FileView {
 public:
  // The file at `path` (for SDL's file layer, so a bare address reads an Android package's asset);
  // null when it cannot be opened, or is empty.
  static std::unique_ptr<FileView> Open(const std::string& path);
  ~FileView();
  FileView(const FileView&) = delete;
  FileView& operator=(const FileView&) = delete;

  const std::uint8_t* Data() const { return data_; }
  std::size_t Size() const { return size_; }

 private:
  FileView() = default;
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  void* mapping_ = nullptr;  // the mapped pages, when mapped
  Bytes bytes_;              // the bytes, when read
};

}  // namespace engine::sdl
