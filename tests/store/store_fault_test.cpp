// The store on a real file system that lets it down: a nearly full disk, a disk full at start or in
// play with space coming back later, a file or folder the game may not read or write, and the file
// deleted while the game runs. Each run happens in a child process (it may drop root, or limit the
// size of the files it writes); a restart afterwards shows what reached the disk.
#include <grp.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/store.h"
#include "support/child_process.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

constexpr uid_t kNobody = 65534;

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder for one row, on a 200 KiB tmpfs where this machine lets the test mount one (and unmounts
// it after); otherwise a plain folder, where the run limits the size of the files it may write
// instead (RLIMIT_FSIZE with SIGXFSZ ignored, so a write past the limit fails as on a full disk).
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& name) {
    std::string pattern = (fs::temp_directory_path() / ("quillory-small-disk-" + name + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    mounted_ = ::mount("tmpfs", pattern.c_str(), "tmpfs", 0, "size=200k") == 0;
    fs::permissions(path_, fs::perms::all);  // a row may play as another user
  }
  ~SmallDisk() {
    if (path_.empty()) return;
    std::error_code ec;
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    fs::permissions(path_, fs::perms::all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }
  const fs::path& Path() const { return path_; }
  std::string Store() const { return (path_ / "prefs.db").string(); }

  // In the run: from here on nothing more fits on the disk, until Free.
  void Fill() {
    if (!mounted_) return Limit(0);
    std::ofstream filler(path_ / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
  }
  void Free() {
    if (!mounted_) return Limit(RLIM_INFINITY);
    std::error_code ec;
    fs::remove(path_ / "filler", ec);
  }
  // In the run, on a plain folder: what the 200 KiB disk leaves a file of the store.
  void LimitToSmallDisk() {
    if (!mounted_) Limit(64 * 1024);
  }

 private:
  static void Limit(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }

  fs::path path_;
  bool mounted_ = false;
};

// What a run does with the store, and what it notes down for the test to check.
struct StoreRun {
  explicit StoreRun(SmallDisk& d) : disk(d) {}
  SmallDisk& disk;
  std::unique_ptr<KeyValueStore> store;
  std::ostringstream seen;
  void Open() { store = KeyValueStore::Open(disk.Store()); }
  void Quit() { store.reset(); }
  void Set(const std::string& key, int value) { store->SetInt(key, value); }
  void See(const std::string& key) { seen << key << '=' << store->GetInt(key, -1) << '\n'; }
};

enum class Needs { Nothing, AnotherUser };

struct FaultRow {
  const char* name;
  Needs needs;
  std::map<std::string, int> before;   // the store on disk before the run
  std::function<void(StoreRun&)> play;
  std::string seen;                    // what the run saw, "key=value" lines
  std::map<std::string, int> after;    // what a restart finds; -1: no such entry
  std::vector<std::string> lines;      // the warnings and errors the run said, a part of each, in order
  bool fileKept = false;               // the store file is byte for byte as before the run
};

// Every value the beginner progress and the diamonds go through in a long session: enough writes
// to fill a 200 KiB disk many times over if the store's log were left to grow.
void PlayALongSession(StoreRun& r) {
  r.Open();
  for (int level = 1; level <= 119; ++level) {
    r.Set("beginnerfound", level * 7);
    r.Set("beginnerlvls", level);
    r.Set("Diamonds", 30 * level);
  }
  r.See("beginnerlvls");
}

const FaultRow kRows[] = {
    {"a nearly full disk takes every write of a long session",
     Needs::Nothing,
     {},
     [](StoreRun& r) {
       r.disk.LimitToSmallDisk();
       PlayALongSession(r);
       r.Quit();
     },
     "beginnerlvls=119\n",
     {{"beginnerlvls", 119}, {"Diamonds", 3570}, {"beginnerfound", 833}},
     {}},
    {"a disk full at start: the saved values are shown, and saved changes follow once space comes back",
     Needs::Nothing,
     {{"beginnerlvls", 4}, {"Diamonds", 90}},
     [](StoreRun& r) {
       r.disk.Fill();
       r.Open();
       r.See("beginnerlvls");
       r.Set("Diamonds", 120);
       r.disk.Free();
       r.Set("beginnerlvls", 5);
       r.Quit();
     },
     "beginnerlvls=4\n",
     {{"beginnerlvls", 5}, {"Diamonds", 120}},
     {"cannot write"}},
    {"a disk that fills in play and has room again at quit: the held changes are saved at quit",
     Needs::Nothing,
     {{"beginnerlvls", 6}, {"Diamonds", 90}, {"beginnerfound", 4100}},
     [](StoreRun& r) {
       r.Open();
       r.disk.Fill();
       r.Set("Diamonds", 120);
       r.store->DeleteKey("beginnerfound");
       r.disk.Free();
       r.Quit();
     },
     "",
     {{"beginnerlvls", 6}, {"Diamonds", 120}, {"beginnerfound", -1}},
     {"could not save"}},
    {"a disk full through quit: the lost changes are named",
     Needs::Nothing,
     {{"Diamonds", 90}},
     [](StoreRun& r) {
       r.Open();
       r.disk.Fill();
       r.Set("Diamonds", 120);
       r.Quit();
       r.disk.Free();
     },
     "",
     {{"Diamonds", 90}},
     {"could not save", "could not be saved to"}},
    {"an unreadable file is left alone and the game plays from memory",
     Needs::AnotherUser,
     {{"beginnerlvls", 4}, {"Diamonds", 90}},
     [](StoreRun& r) {
       fs::permissions(r.disk.Store(), fs::perms::none);  // done as the file's owner, before dropping root
     },
     "beginnerlvls=-1\n",
     {{"beginnerlvls", 4}, {"Diamonds", 90}},
     {"cannot read"},
     true},
    {"an unwritable file: its values are shown and changes stay in memory",
     Needs::AnotherUser,
     {{"beginnerlvls", 4}, {"Diamonds", 90}},
     [](StoreRun& r) { fs::permissions(r.disk.Store(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read); },
     "beginnerlvls=4\n",
     {{"beginnerlvls", 4}, {"Diamonds", 90}},
     {"cannot write", "could not be saved"},
     true},
    {"an unwritable folder: the file's values are shown and changes stay in memory",
     Needs::AnotherUser,
     {{"beginnerlvls", 4}, {"Diamonds", 90}},
     [](StoreRun& r) {
       fs::permissions(r.disk.Store(), fs::perms::all);
       fs::permissions(r.disk.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
     },
     "beginnerlvls=4\n",
     {{"beginnerlvls", 4}, {"Diamonds", 90}},
     {"cannot write", "could not be saved"},
     true},
    {"a file deleted while the game runs is written anew with every value",
     Needs::Nothing,
     {{"beginnerlvls", 4}},
     [](StoreRun& r) {
       r.Open();
       r.Set("Diamonds", 90);
       for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(r.disk.Store() + suffix);
       r.Set("interlvls", 2);
       r.Set("Diamonds", 120);
       r.Quit();
     },
     "",
     {{"beginnerlvls", 4}, {"Diamonds", 120}, {"interlvls", 2}},
     {"was deleted or replaced"}},
};

// The other user's part of a row: open, look, change something, quit.
void PlayAsAnotherUser(StoreRun& r) {
  r.Open();
  r.See("beginnerlvls");
  r.Set("Diamonds", 150);
  r.Quit();
}

bool DropRoot() {
  return setgroups(0, nullptr) == 0 && setresgid(kNobody, kNobody, kNobody) == 0 && setresuid(kNobody, kNobody, kNobody) == 0;
}

TEST(StoreFaults, EachFaultKeepsWhatTheDiskCanHoldAndSaysOneLineAboutIt) {
  bool sawSmallDisk = false;
  for (const FaultRow& row : kRows) {
    SCOPED_TRACE(row.name);
    SmallDisk disk("row");
    ASSERT_FALSE(disk.Path().empty());
    if (!disk.Mounted()) std::fprintf(stderr, "no tmpfs here: \"%s\" runs with a file size limit\n", row.name);
    sawSmallDisk = sawSmallDisk || disk.Mounted();
    if (!row.before.empty()) {
      auto store = KeyValueStore::Open(disk.Store());
      for (const auto& [key, value] : row.before) store->SetInt(key, value);
    }
    const std::string bytesBefore = ReadBytes(disk.Store());

    const auto run = testsupport::RunInChild([&] {
      engine::Log::SetEcho(false);
      engine::LogCapture log;
      StoreRun r(disk);
      row.play(r);
      if (row.needs == Needs::AnotherUser) {
        if (!DropRoot()) return std::string("SKIP cannot become another user\n");
        PlayAsAnotherUser(r);
      }
      std::string out = "SEEN\n" + r.seen.str() + "LINES\n";
      for (const auto& line : log.Lines())
        if (line.level != engine::LogLevel::Info) out += line.text + "\n";
      return out;
    });
    ASSERT_TRUE(run.ExitedCleanly()) << "the run crashed (status " << run.status << ")";
    if (run.output.starts_with("SKIP")) {
      std::fprintf(stderr, "skipped \"%s\": %s", row.name, run.output.c_str() + 5);
      continue;
    }
    const auto linesAt = run.output.find("LINES\n");
    ASSERT_NE(linesAt, std::string::npos) << run.output;
    EXPECT_EQ(run.output.substr(5, linesAt - 5), row.seen);
    std::vector<std::string> said;
    std::istringstream lines(run.output.substr(linesAt + 6));
    for (std::string line; std::getline(lines, line);) said.push_back(line);
    EXPECT_EQ(said.size(), row.lines.size()) << run.output.substr(linesAt);
    for (size_t i = 0; i < std::min(said.size(), row.lines.size()); ++i) {
      EXPECT_NE(said[i].find("Store: "), std::string::npos) << said[i];
      EXPECT_NE(said[i].find(row.lines[i]), std::string::npos) << said[i];
    }

    // The restart: what reached the disk.
    if (row.fileKept) {
      EXPECT_EQ(ReadBytes(disk.Store()), bytesBefore) << "the file was changed";
    }
    fs::permissions(disk.Path(), fs::perms::owner_all, fs::perm_options::add);
    engine::LogCapture quiet;
    auto store = KeyValueStore::Open(disk.Store());
    for (const auto& [key, value] : row.after) EXPECT_EQ(store->GetInt(key, -1), value) << key;
  }
  if (!sawSmallDisk) std::fprintf(stderr, "no tmpfs could be mounted: the small disk was a file size limit\n");
}

}  // namespace
