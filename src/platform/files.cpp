/*
 * Reads, writes and replaces whole files through POSIX calls, and finds the folders the program
 * works from. Failures come back as false, an empty optional or an empty string, and several are
 * also logged. FolderFileSystem turns an asset address into a path below its assets folder, then
 * hands it to the general reader or to FileStamp. FindAssetsFolder builds on ExecutableFolder to
 * choose that kind of folder from places relative to the program.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/log.h"

namespace engine {

// stat follows symbolic links, so a link to a regular file counts, while a folder does not.
bool FileSystem::Exists(const std::string& path) const {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<Bytes> FileSystem::ReadAllBytes(const std::string& path) const {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return std::nullopt;
  Bytes out;
  std::uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  // fread returns 0 both at the end and on an error, so ferror must tell them apart before the
  // stream closes. Partial data is dropped; an empty file still gives an empty, present result.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return std::nullopt;
  return out;
}

namespace {
// write may take fewer bytes than asked: if 4 of 10 go out, the next pass starts at offset 4 with
// 6 left. A signal's interruption is retried; on other errors errno is left for the caller.
bool WriteFd(int fd, const Bytes& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(w);
  }
  return true;
}
}  // namespace

// Opening truncates the file at once, so a failed write has already lost the old content.
bool FileSystem::WriteAllBytes(const std::string& path, const Bytes& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Error("cannot write " + path + ": " + std::strerror(errno));
    return false;
  }
  const bool ok = WriteFd(fd, bytes);
  // Saved here because close may overwrite errno.
  const int err = errno;
  ::close(fd);
  if (!ok) Log::Error("cannot write " + path + ": " + std::strerror(err));
  return ok;
}

bool FileSystem::WriteAllBytesAtomic(const std::string& path, const Bytes& bytes) {
  const std::string tmp = path + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Error("cannot write " + tmp + ": " + std::strerror(errno));
    return false;
  }
  // The data must reach the disk before the rename, or a crash could leave the final name on
  // incomplete content.
  bool ok = WriteFd(fd, bytes) && ::fsync(fd) == 0;
  const int err = errno;
  ::close(fd);
  if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    Log::Error("cannot write " + path + ": " + std::strerror(err ? err : errno));
    ::unlink(tmp.c_str());
    return false;
  }
  // Make the rename itself durable.
  const std::string dir = std::filesystem::path(path).parent_path().string();
  // A bare name such as "save.dat" has no parent path, so the current folder is synced.
  const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool FileSystem::Remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool FileSystem::Rename(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

FolderFileSystem::FolderFileSystem(std::string assetsFolder, std::string persistentFolder)
    : assets_(std::move(assetsFolder)), persistent_(std::move(persistentFolder)) {
  while (persistent_.size() > 1 && persistent_.back() == '/') persistent_.pop_back();
  std::error_code ec;
  std::filesystem::create_directories(persistent_, ec);
  if (ec) Log::Error("cannot create the data folder " + persistent_ + ": " + ec.message());
}

std::optional<Bytes> FolderFileSystem::ReadAsset(const std::string& address) const {
  // Assets are addressed relative to the assets folder; refuse anything that climbs out of it.
  if (address.empty() || address.front() == '/' || address.find("..") != std::string::npos) {
    // The two dots are matched anywhere, so "a..b.png" is refused too.
    Log::Error("refused asset address " + address);
    return std::nullopt;
  }
  return ReadAllBytes(assets_ + "/" + address);
}

std::optional<std::string> FolderFileSystem::AssetStamp(const std::string& address) const {
  if (address.empty() || address.front() == '/' || address.find("..") != std::string::npos) return std::nullopt;
  return FileStamp(assets_ + "/" + address);
}

// Device 5, inode 12, 300 bytes, modified at 7 s and 40 ns gives "5:12:300:7.40". Nanoseconds are
// not padded, so compare stamps only for equality.
std::optional<std::string> FileStamp(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" +
         std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

std::string ExecutableFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  return exe.parent_path().string();
}

// The first listed folder holding marker as a regular file wins, so order matters.
std::string FindAssetsFolder(std::initializer_list<const char*> besideProgram, const std::string& marker,
                             const std::string& fallback) {
  const std::string here = ExecutableFolder();
  if (!here.empty()) {
    for (const char* relative : besideProgram) {
      std::error_code ec;
      const std::filesystem::path folder = std::filesystem::path(here) / relative;
      if (!std::filesystem::is_regular_file(folder / marker, ec)) continue;
      const std::filesystem::path clean = std::filesystem::weakly_canonical(folder, ec);
      return (ec ? folder.lexically_normal() : clean).string();
    }
  }
  return fallback;
}

}  // namespace engine
