/*
 * Gives a file's bytes through one pointer and size, backed by a mapping or by a buffer the view
 * owns. Open tries the mapping first and falls through to SDL's reader when any step of it fails.
 * The destructor unmaps only if mapping_ was set, using size_ as the mapped length.
 */
#include "file_view.h"

#include <SDL.h>

#if !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define QUILLORY_MAPS_FILES 1
#endif

namespace engine::sdl {

std::unique_ptr<FileView> FileView::Open(const std::string& path) {
  std::unique_ptr<FileView> view(new FileView());
#ifdef QUILLORY_MAPS_FILES
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    struct stat st {};
    void* pages = MAP_FAILED;
    // mmap rejects a zero length, so an empty file goes on to the read below, which returns null
    // for it.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
      pages = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);  // the mapping keeps the file
    if (pages != MAP_FAILED) {
      view->mapping_ = pages;
      view->data_ = static_cast<const std::uint8_t*>(pages);
      view->size_ = static_cast<size_t>(st.st_size);
      return view;
    }
  }
#endif
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (rw == nullptr) return nullptr;
  std::uint8_t buffer[16384];
  for (;;) {
    const size_t n = SDL_RWread(rw, buffer, 1, sizeof buffer);
    if (n == 0) break;
    view->bytes_.insert(view->bytes_.end(), buffer, buffer + n);
  }
  SDL_RWclose(rw);
  if (view->bytes_.empty()) return nullptr;
  // Taken after the last insert, since a growing vector may move its bytes.
  view->data_ = view->bytes_.data();
  view->size_ = view->bytes_.size();
  return view;
}

FileView::~FileView() {
  if (mapping_ != nullptr) {
#ifdef QUILLORY_MAPS_FILES
    ::munmap(mapping_, size_);
#endif
  }
}

}  // namespace engine::sdl
