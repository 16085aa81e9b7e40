/*
 * Checks that sprites read from the asset folder match those the theme paints, and when each
 * source is used. The tests share one Theme, which keeps the sprites it has made, so Forget is
 * called before a sprite is wanted from another source and again at the end of each test. An
 * AssetsScope lets the theme read files while it lives. ReadAhead fetches named pictures
 * beforehand, and the first request for each takes it. Tests that change the look set it back.
 */
#include "scenes/theme.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "platform/log.h"

namespace {

using scenes::Theme;

// Splits a key at its first @, so button@daily becomes a call with button and daily, while
// icon_tick goes to the single-argument call.
engine::SpritePtr Named(const std::string& key) {
  const auto at = key.find('@');
  return at == std::string::npos ? Theme::Get().Sprite(key) : Theme::Get().Sprite(key.substr(0, at), key.substr(at + 1));
}

}  // namespace

// The build draws some sprites into the assets; each must be the very picture the theme paints, so
// a launch that reads it looks as one that paints it.
TEST(ThemeAssets, EveryPrebuiltSpriteReadsAsExactlyThePictureThePainterMakes) {
  const std::filesystem::path folder = std::filesystem::path(QUILLORY_ASSETS_DIR) / "sprites";
  ASSERT_TRUE(std::filesystem::is_directory(folder));
  engine::FolderFileSystem files(QUILLORY_ASSETS_DIR, ::testing::TempDir() + "theme-assets");
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string key = entry.path().stem().string();
    SCOPED_TRACE(key);
    Theme::Get().Forget();
    // Made outside any AssetsScope, so this is the painter's own version and serves as the
    // reference.
    const engine::SpritePtr painted = Named(key);
    engine::SpritePtr read;
    {
      const Theme::AssetsScope scope(files);
      Theme::Get().Forget();
      read = Named(key);
      // Rules out a silent fall back to painting, after which equal pixels would prove nothing.
      EXPECT_TRUE(Theme::Get().FromAssets(key));
    }
    // The textures must be two objects, or the comparisons below would match a picture with
    // itself.
    ASSERT_NE(read->texture, painted->texture);
    EXPECT_FALSE(read->texture->Painted());  // read when first drawn, as a painted one is painted
    EXPECT_EQ(read->border, painted->border);
    EXPECT_EQ(read->texture->Width(), painted->texture->Width());
    EXPECT_EQ(read->texture->Pixels(), painted->texture->Pixels());
    ++count;
  }
  // Without this an empty folder would pass, the loop having compared nothing.
  EXPECT_GT(count, 0);
  Theme::Get().Forget();
}

TEST(ThemeAssets, APictureReadAheadIsThePaintersAndGoesToTheFirstSpriteOfItsName) {
  engine::FolderFileSystem files(QUILLORY_ASSETS_DIR, ::testing::TempDir() + "theme-read-ahead");
  Theme::Get().Forget();
  const auto paintedButton = Named("button@daily")->texture->Pixels();
  const auto paintedTick = Named("icon_tick")->texture->Pixels();
  Theme::Get().Forget();
  // Nothing in high contrast, whose sprites are all painted; a name without a file is left out.
  Theme::Get().UseLook({true, false});
  Theme::Get().ReadAhead(files, {"icon_tick"});
  EXPECT_EQ(Theme::Get().ReadAheadUntaken(), std::vector<std::string>{});
  Theme::Get().UseLook({});
  Theme::Get().ReadAhead(files, {"icon_tick", "button@daily", "no_such_sprite"});
  // The names come back in alphabetical order, not in the order they were asked for.
  EXPECT_EQ(Theme::Get().ReadAheadUntaken(), (std::vector<std::string>{"button@daily", "icon_tick"}));
  {
    const Theme::AssetsScope scope(files);
    const auto button = Named("button@daily"), tick = Named("icon_tick");
    EXPECT_TRUE(Theme::Get().WasReadAhead("button@daily"));
    EXPECT_TRUE(Theme::Get().WasReadAhead("icon_tick"));
    EXPECT_FALSE(Theme::Get().WasReadAhead("no_such_sprite"));
    EXPECT_EQ(Theme::Get().ReadAheadUntaken(), std::vector<std::string>{});
    EXPECT_EQ(button->texture->Pixels(), paintedButton);
    EXPECT_EQ(tick->texture->Pixels(), paintedTick);
    // Made again (a new launch), it is read as usual.
    Theme::Get().Forget();
    // The first request used up the picture read ahead, so this one goes to the file.
    EXPECT_EQ(Named("icon_tick")->texture->Pixels(), paintedTick);
    EXPECT_FALSE(Theme::Get().WasReadAhead("icon_tick"));
    EXPECT_TRUE(Theme::Get().FromAssets("icon_tick"));
  }
  Theme::Get().Forget();
}

TEST(ThemeAssets, OutsideAScopeInHighContrastOrWithoutAFileASpriteIsPainted) {
  const std::string folder = ::testing::TempDir() + "theme-assets-broken";
  std::filesystem::create_directories(folder + "/sprites");
  engine::FolderFileSystem files(folder, folder + "/data");
  Theme::Get().Forget();
  Named("icon_tick");
  EXPECT_FALSE(Theme::Get().FromAssets("icon_tick"));
  {
    const Theme::AssetsScope scope(files);
    Theme::Get().Forget();
    Named("icon_tick");
    EXPECT_FALSE(Theme::Get().FromAssets("icon_tick"));  // no file: painted, without a word
  }
  engine::FolderFileSystem real(QUILLORY_ASSETS_DIR, folder + "/data");
  {
    const Theme::AssetsScope scope(real);
    Theme::Get().Forget();
    Theme::Get().UseLook({true, false});
    Named("button");
    EXPECT_FALSE(Theme::Get().FromAssets("button"));
    Theme::Get().UseLook({});
  }
  // A damaged file: one line, and the painted picture.
  std::ofstream(folder + "/sprites/icon_tick.png", std::ios::binary) << "not a picture";
  Theme::Get().Forget();
  // Taken before the scope opens, so the damaged file plays no part in the reference.
  const auto painted = Named("icon_tick")->texture->Pixels();
  engine::LogCapture cap;
  {
    const Theme::AssetsScope scope(files);
    Theme::Get().Forget();
    const auto damaged = Named("icon_tick");
    // True although the file is unusable: the sprite still counts as coming from the assets, and
    // only its pixels are the painter's.
    EXPECT_TRUE(Theme::Get().FromAssets("icon_tick"));
    EXPECT_EQ(damaged->texture->Pixels(), painted);
  }
  {
    // Read ahead, the same: one line, and the painted picture.
    Theme::Get().Forget();
    Theme::Get().ReadAhead(files, {"icon_tick"});
    const Theme::AssetsScope scope(files);
    const auto damaged = Named("icon_tick");
    EXPECT_TRUE(Theme::Get().WasReadAhead("icon_tick"));
    EXPECT_EQ(damaged->texture->Pixels(), painted);
  }
  // One line comes from the file read on demand and one from the file read ahead. The capture
  // counts every line, so other logging in between would fail this too.
  ASSERT_EQ(cap.Lines().size(), 2u);
  for (const auto& line : cap.Lines())
    EXPECT_NE(line.text.find("sprites/icon_tick.png\" cannot be read (not a PNG file)"), std::string::npos) << line.text;
  // Drops the sprites made from this folder before it is deleted.
  Theme::Get().Forget();
  std::filesystem::remove_all(folder);
}
