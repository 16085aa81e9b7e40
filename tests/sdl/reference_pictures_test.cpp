// Reference pictures: a few screens drawn by the software renderer with a fixed seed, a fixed date
// and fixed frame steps, compared with the pictures kept in tests/sdl/reference/. They catch what no
// state assertion sees: a grid drawn upside down, a lost backdrop, a panel drawn under the level.
//
// Tolerance: a pixel differs when one of its channels is more than 24 (of 255) from the
// reference's, and a picture passes while at most 0.5% of its pixels differ. Two runs draw the same
// pixels; the margin is for a font rasteriser of another version. A flipped grid moves every box
// (several percent of the screen) and a lost backdrop changes most of it.
//
// A changed picture fails the test, which writes the picture it drew and a difference image (the
// differing pixels in red over a dimmed copy of the reference) side by side in
// build/<preset>/reference/. After a change meant to alter the look, scripts/reference-pictures.sh
// draws the references anew; look at them before committing.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "effects/settings.h"
#include "platform/dates.h"
#include "playscreen/categories.h"
#include "scenes/theme.h"
#include "sdl_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int kChannelTolerance = 24;
constexpr double kDifferingShare = 0.005;

fs::path ReferenceFolder() { return fs::path(QUILLORY_SOURCE_DIR) / "tests" / "sdl" / "reference"; }
fs::path OutputFolder() {
  const fs::path dir = fs::path(QUILLORY_BINARY_DIR) / "reference";
  fs::create_directories(dir);
  return dir;
}
bool Remaking() {
  const char* v = std::getenv("QUILLORY_REMAKE_REFERENCES");
  return v != nullptr && std::string(v) == "1";
}

// A picture as 8-bit RGBA rows; empty when the file cannot be read.
struct Picture {
  int width = 0, height = 0;
  std::vector<Uint8> rgba;
  bool Empty() const { return rgba.empty(); }
};

Picture Load(const fs::path& path) {
  Picture out;
  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  if (loaded == nullptr) return out;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) return out;
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
  for (int y = 0; y < out.height; ++y)
    std::memcpy(&out.rgba[static_cast<size_t>(y) * static_cast<size_t>(out.width) * 4],
                static_cast<const Uint8*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                static_cast<size_t>(out.width) * 4);
  SDL_FreeSurface(rgba);
  return out;
}

// The differing pixels in red over a dimmed copy of the reference.
bool SaveDifference(const Picture& reference, const Picture& drawn, const fs::path& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, reference.width, reference.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (s == nullptr) return false;
  for (int y = 0; y < reference.height; ++y) {
    auto* row = static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch);
    for (int x = 0; x < reference.width; ++x) {
      const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(reference.width) + static_cast<size_t>(x)) * 4;
      bool differs = false;
      for (int c = 0; c < 3; ++c) differs = differs || std::abs(reference.rgba[i + c] - drawn.rgba[i + c]) > kChannelTolerance;
      Uint8* px = row + static_cast<size_t>(x) * 4;
      for (int c = 0; c < 3; ++c) px[c] = static_cast<Uint8>(reference.rgba[i + c] / 4);
      if (differs) {
        px[0] = 255;
        px[1] = px[2] = 0;
      }
      px[3] = 255;
    }
  }
  const bool saved = IMG_SavePNG(s, path.string().c_str()) == 0;
  SDL_FreeSurface(s);
  return saved;
}

struct Case {
  const char* name;
  std::vector<std::pair<std::string, int>> store;  // entries the device holds before the launch
  std::function<void(engine::sdl::SdlPlatform&)> reach;  // from the splash to the screen to draw
};

void ToMenu(engine::sdl::SdlPlatform& p) {
  p.Advance(2.0);  // the splash, then the menu's entry
  ASSERT_EQ(p.GetEngine().ActiveScene()->Number(), scenes::kMenuScene);
  p.Advance(1.0);
}

void OpenLevel(engine::sdl::SdlPlatform& p, const playscreen::Category& category, int number) {
  ToMenu(p);
  scenes::SelectLevel({&category, number});
  p.GetEngine().LoadSceneNow(scenes::kPlayScene);
  p.Advance(1.0);
}

const Case kCases[] = {
    {"menu", {}, [](engine::sdl::SdlPlatform& p) { ToMenu(p); }},
    {"beginner_1", {}, [](engine::sdl::SdlPlatform& p) { OpenLevel(p, playscreen::kBeginner, 1); }},
    {"advanced_42", {}, [](engine::sdl::SdlPlatform& p) { OpenLevel(p, playscreen::kAdvanced, 42); }},
    {"beginner_2_pause_panel",
     {{"beginnerlvls", 1}},
     [](engine::sdl::SdlPlatform& p) {
       OpenLevel(p, playscreen::kBeginner, 2);
       GameManager* gm = GameManager::instance.Get();
       ASSERT_NE(gm, nullptr);
       gm->OnSettPanel();
       p.Advance(0.8);
     }},
    {"beginner_1_high_contrast",
     {{settings::Describe(settings::Setting::HighContrast).key, 1}},
     [](engine::sdl::SdlPlatform& p) { OpenLevel(p, playscreen::kBeginner, 1); }},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ReferencePictures : public ::testing::TestWithParam<Case> {
 protected:
  void TearDown() override { scenes::Theme::Get().UseLook({}); }
};

TEST_P(ReferencePictures, TheScreenLooksAsItsReferencePicture) {
  const Case& c = GetParam();
  auto p = sdltest::Offscreen(std::string("reference-") + c.name);
  ASSERT_TRUE(p->Ok()) << p->Error();
  engine::Engine& e = p->GetEngine();
  e.SetDates(std::make_unique<engine::FixedDateService>(*engine::CalendarDate::Parse("2026-06-15")));
  for (const auto& [key, value] : c.store) e.Store().SetInt(key, value);
  scenes::RegisterGameScenes(e);
  e.LoadSceneNow(scenes::kSplashScene);
  p->Step();
  c.reach(*p);
  if (HasFatalFailure()) return;

  const fs::path drawnPath = OutputFolder() / (std::string(c.name) + ".png");
  ASSERT_TRUE(p->SaveScreenshot(drawnPath.string()));
  const fs::path referencePath = ReferenceFolder() / (std::string(c.name) + ".png");
  if (Remaking()) {
    fs::create_directories(ReferenceFolder());
    fs::copy_file(drawnPath, referencePath, fs::copy_options::overwrite_existing);
    std::printf("remade %s\n", referencePath.string().c_str());
    return;
  }
  const Picture reference = Load(referencePath);
  const Picture drawn = Load(drawnPath);
  ASSERT_FALSE(drawn.Empty()) << drawnPath;
  ASSERT_FALSE(reference.Empty()) << "no reference picture " << referencePath << " (scripts/reference-pictures.sh makes it)";
  ASSERT_EQ(drawn.width, reference.width);
  ASSERT_EQ(drawn.height, reference.height);
  size_t differing = 0;
  for (size_t i = 0; i < reference.rgba.size(); i += 4) {
    bool differs = false;
    for (size_t k = 0; k < 3; ++k) differs = differs || std::abs(reference.rgba[i + k] - drawn.rgba[i + k]) > kChannelTolerance;
    differing += differs;
  }
  const double share = static_cast<double>(differing) / static_cast<double>(reference.rgba.size() / 4);
  RecordProperty("differing_pixels", static_cast<int>(differing));
  if (share > kDifferingShare) {
    const fs::path diffPath = OutputFolder() / (std::string(c.name) + ".diff.png");
    SaveDifference(reference, drawn, diffPath);
    ADD_FAILURE() << c.name << ": " << differing << " pixels (" << share * 100 << "%) differ from " << referencePath
                  << "; drawn: " << drawnPath << ", difference: " << diffPath
                  << " (if the change is meant, scripts/reference-pictures.sh remakes the references)";
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ReferencePictures, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
