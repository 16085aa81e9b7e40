/*
 * Covers the services beneath a game: seeded random numbers, file access, finding the assets
 * folder, recorded Android calls and the key-value store. The file tests work on real folders,
 * while the last two tests go through the engine of a headless platform. That platform can be
 * thrown away and rebuilt on the same data folder, which is how a relaunch is played out.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fixture.h"
#include "platform/behaviour.h"
#include "platform/files.h"
#include "platform/store.h"

using namespace engine;
using enginetest::EngineTest;

TEST(RandomTest, ASeedRepeatsTheSequenceAndRangesStayInBounds) {
  Random a(42), b(42);
  for (int i = 0; i < 1000; ++i) {
    // The upper end is exclusive, so the results are 0 to 5.
    const int x = a.Range(0, 6);
    EXPECT_EQ(x, b.Range(0, 6));
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 6);
  }
  EXPECT_EQ(a.Range(5, 5), 5) << "an empty range gives its lower end";
}

TEST(FilesTest, AtomicWritesReplaceWholeFilesAndAssetsCannotClimbOutOfTheirFolder) {
  const std::string dir = enginetest::TempFolder("files");
  std::filesystem::create_directories(dir + "/assets");
  std::ofstream(dir + "/assets/a.txt") << "hello";
  // Lies one level above the asset root and really exists, so refusing ../secret.txt cannot be put
  // down to a missing file.
  std::ofstream(dir + "/secret.txt") << "no";
  FolderFileSystem fs(dir + "/assets", dir + "/data");
  // The test body creates only the assets folder; the data folder has to come from the
  // constructor.
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/data"));
  auto bytes = fs.ReadAsset("a.txt");
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "hello");
  LogCapture log;
  EXPECT_FALSE(fs.ReadAsset("../secret.txt").has_value());
  EXPECT_FALSE(fs.ReadAsset("/etc/passwd").has_value());
  EXPECT_FALSE(fs.ReadAsset("missing.bin").has_value());
  const std::string target = fs.PersistentDataPath() + "/x.db";
  ASSERT_TRUE(fs.WriteAllBytesAtomic(target, Bytes{1, 2, 3}));
  EXPECT_EQ(*fs.ReadAllBytes(target), (Bytes{1, 2, 3}));
  EXPECT_FALSE(fs.Exists(target + ".tmp"));
  // The parent folder does not exist and is not made on demand, so the write fails.
  EXPECT_FALSE(fs.WriteAllBytesAtomic(dir + "/no/such/folder/x", Bytes{1}));
}

TEST(FilesTest, TheAssetsAreFoundRelativeToTheRunningProgramOnlyWhereTheirMarkerIs) {
  // This test program sits in <build>/tests, the build's assets in <build>/assets.
  const auto tests = std::filesystem::canonical(std::string(QUILLORY_BINARY_DIR) + "/tests");
  EXPECT_EQ(std::filesystem::path(ExecutableFolder()), tests);
  const std::string assets = std::filesystem::canonical(QUILLORY_ASSETS_DIR).string();
  // The expected path is canonical, so the .. has to be resolved in the returned one.
  EXPECT_EQ(FindAssetsFolder({"../share/quillory", "../assets"}, "ab.db", "fallback"), assets);
  EXPECT_EQ(FindAssetsFolder({".", "no-such-folder"}, "ab.db", "fallback"), "fallback")
      << "a folder without the marker file is not the assets folder";
  EXPECT_EQ(FindAssetsFolder({}, "ab.db", "fallback"), "fallback");
}

TEST_F(EngineTest, TheShareBridgeRecordsEveryCallAndPutsTheTextOnTheClipboard) {
  AndroidBridge& b = Engine().Bridge();
  BridgeObject intent = b.NewObject("android.content.Intent", {});
  b.Call(intent, "setAction", {b.GetStatic("android.content.Intent", "ACTION_SEND")});
  b.Call(intent, "setType", {std::string("text/plain")});
  b.Call(intent, "putExtra", {b.GetStatic("android.content.Intent", "EXTRA_SUBJECT"), std::string("Subject")});
  b.Call(intent, "putExtra", {b.GetStatic("android.content.Intent", "EXTRA_TEXT"), std::string("Play this")});
  BridgeValue activity = b.GetStatic("org.libsdl.app.SDLActivity", "currentActivity");
  BridgeValue chooser = b.CallStatic("android.content.Intent", "createChooser", {intent, std::string("Share Via")});
  b.Call(std::get<BridgeObject>(activity), "startActivity", {chooser});
  // The value sent with EXTRA_TEXT ends up here, and the subject does not.
  EXPECT_EQ(platform->GetShell().clipboard, "Play this");
  const auto& calls = platform->GetBridge().Calls();
  EXPECT_EQ(calls.front(), "new android.content.Intent()");
  EXPECT_NE(calls.back().find(".startActivity(android.content.Intent#"), std::string::npos) << calls.back();
  // One creation, four field reads, one static call and five calls on objects make 11.
  EXPECT_EQ(calls.size(), 11u) << "every call, field read and creation is one line";
}

TEST_F(EngineTest, TheStoreLivesInTheDataFolderAndSurvivesARelaunch) {
  const std::string data = platform->GetOptions().dataFolder;
  Engine().Store().SetInt("Diamonds", 90);
  // The old platform goes first, so two never work on the same data folder at once. The folder's
  // name was copied above because the platform's options go with it.
  platform.reset();
  platform = std::make_unique<engine::headless::HeadlessPlatform>(
      engine::headless::Options{QUILLORY_ASSETS_DIR, data, 7, 1.0 / 60.0, false});
  EXPECT_EQ(Engine().Store().GetInt("Diamonds"), 90);
  EXPECT_TRUE(std::filesystem::exists(data + "/prefs.db"));
}
