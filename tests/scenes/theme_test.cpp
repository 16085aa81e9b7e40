#include "scenes/theme.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "platform/log.h"

namespace {

using scenes::Theme;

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
    const engine::SpritePtr painted = Named(key);
    engine::SpritePtr read;
    {
      const Theme::AssetsScope scope(files);
      Theme::Get().Forget();
      read = Named(key);
      EXPECT_TRUE(Theme::Get().FromAssets(key));
    }
    ASSERT_NE(read->texture, painted->texture);
    EXPECT_FALSE(read->texture->Painted());  // read when first drawn, as a painted one is painted
    EXPECT_EQ(read->border, painted->border);
    EXPECT_EQ(read->texture->Width(), painted->texture->Width());
    EXPECT_EQ(read->texture->Pixels(), painted->texture->Pixels());
    ++count;
  }
  EXPECT_GT(count, 0);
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
  const auto painted = Named("icon_tick")->texture->Pixels();
  engine::LogCapture cap;
  {
    const Theme::AssetsScope scope(files);
    Theme::Get().Forget();
    const auto damaged = Named("icon_tick");
    EXPECT_TRUE(Theme::Get().FromAssets("icon_tick"));
    EXPECT_EQ(damaged->texture->Pixels(), painted);
  }
  ASSERT_EQ(cap.Lines().size(), 1u);
  EXPECT_NE(cap.Lines()[0].text.find("sprites/icon_tick.png\" cannot be read (not a PNG file)"), std::string::npos)
      << cap.Lines()[0].text;
  Theme::Get().Forget();
  std::filesystem::remove_all(folder);
}
