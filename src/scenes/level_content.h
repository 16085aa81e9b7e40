#pragma once
// The play scene's level content: for every level of every category one hidden child of its
// category's container, holding the level's word play, letter boxes, letter wheel, pointer marker
// and feedback widgets; plus the pieces the levels share (segment and joint templates, sounds,
// the shuffle and hint buttons). Levels come from the level files; a malformed level is rejected
// with a clear message and leaves an empty placeholder, so child n - 1 is still level n.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "scenes/level_file.h"

class GameManager;
namespace playscreen {
struct Category;
}namespace playscreen {
struct Category;
}

namespace scenes {

// Where things sit on the 720 x 1280 design screen (pixels, origin bottom-left), and where the
// play screen's groups go on another screen: the top of the grid by the top of the safe area, the
// bottom bar by its bottom, the wheel a quarter of the extra height up from there (within a
// thumb's reach), and the grid's board taking the room between; every group centred across.
struct PlayLayout {
  static constexpr float kGridLeft = 40, kGridRight = 680, kGridBottom = 700, kGridTop = 1225;
  static constexpr float kMaxBoxPitch = 120;
  static constexpr float kWheelCentreX = 360, kWheelCentreY = 330;
  static constexpr float kWheelRadius = 150;     // letters sit on this circle
  static constexpr float kLetterRadius = 45;     // each letter's touch circle
  static constexpr int kMaxWheelLetters = 10;    // more would overlap their touch circles on the wheel
  static constexpr float kMarkerRadius = 20;     // the pointer marker's touch circle
  static constexpr float kTouchAreaSize = 480;   // the square that takes presses on the wheel
  static constexpr float kSpelledWordY = 640;
  static constexpr float kAboveSpelledWord = 66;  // the miss message and the word captions, over the capsule
  static constexpr engine::Vec2 kWheelAnchor{0.5f, 0.25f};
  static constexpr engine::Vec2 kGridTopAnchor{0.5f, 1.0f};

  struct Placement {
    engine::Vec2 wheel;   // the wheel group's offset from its design place
    engine::Vec2 bottom;  // the bottom bar's
    engine::Vec2 centre;  // panels'
    float gridLeft = kGridLeft, gridRight = kGridRight, gridBottom = kGridBottom, gridTop = kGridTop;
    engine::Vec2 WheelCentre() const { return engine::Vec2(kWheelCentreX, kWheelCentreY) + wheel; }
  };
  static Placement On(const engine::ScreenShape& screen);
};

struct LevelContentOptions {
  // Levels to author per category name; a category absent here is read from its shipped level file
  // (unless readShippedFiles is false, when it gets an empty container).
  std::map<std::string, std::vector<content::LevelDefinition>> levels;
  bool readShippedFiles = true;
  // One level alone in place of the categories (the daily puzzle): its category's container
  // holds it as child 0; no level file is read.
  struct OneLevel {
    const playscreen::Category* category;
    content::LevelDefinition level;
  };
  std::optional<OneLevel> only;
  // The levels' own UI (boxes, spelled word, messages, touch area) draws and takes presses under
  // the play screen's canvas, so its panels cover the level.
  int levelCanvasSortOrder = -1;
};

// One built level, for the play scene and for tests.
struct BuiltLevel {
  std::string category;
  int number = 0;
  engine::ObjectRef root;      // the hidden child of the container
  bool rejected = false;       // malformed: an empty placeholder
  std::vector<std::string> letters;  // the wheel's letters, in wheel order
  std::vector<engine::ObjectRef> letterObjects;
  engine::ObjectRef wordplay;  // carries CharObject
  engine::ObjectRef wheel;     // carries ClickControl and Shaker
  engine::ObjectRef touchArea;
  engine::ObjectRef extrawordlist;  // the extra-word list label (hidden; a panel may show it)
};

struct LevelContent {
  std::map<std::string, engine::ObjectRef> containers;  // by category name
  std::vector<BuiltLevel> levels;
  std::vector<std::string> errors;  // one line per rejected level or unreadable file
  engine::ObjectRef templates;      // inactive holder of the segment and joint templates
  engine::ObjectRef buttonsHandler;
  engine::ObjectRef shuffleButton;
  engine::ObjectRef hintButton;

  const BuiltLevel* Find(const std::string& category, int number) const;
};

// Authors the level content into the scene being built and wires GameManager's templates,
// shuffle button and box sprites. The shuffle and hint buttons go under `canvas`.
LevelContent BuildLevelContent(engine::Scene& scene, GameManager& gm, engine::GameObject& canvas,
                               const LevelContentOptions& options = {});

// The screen position (pixels) of a world position on the design screen (720 x 1280).
engine::Vec2 ScreenOfWorld(engine::Vec3 world);
// The screen position of a letter (or any world object) as it stands now, through its engine's
// main camera, on whatever screen the scene was built for.
engine::Vec2 ScreenOf(const engine::GameObject& worldObject);

// Checks one level definition against what the word play needs; one line per problem, naming
// the level and the field. Empty when the level is sound.
std::vector<std::string> CheckLevelDefinition(const std::string& category, const content::LevelDefinition& level);

// One category's levels by number, each checked: byNumber[n - 1] is level n, or null when it cannot
// be played (missing, malformed, or failing a level rule). A number outside the category is
// refused. One line per problem.
struct CheckedLevels {
  std::vector<std::shared_ptr<const content::LevelDefinition>> byNumber;
  std::vector<std::string> errors;
  const content::LevelDefinition* Find(int number) const;
};
// `count` levels are expected: the category's size, or (for levels a test authors) fewer.
CheckedLevels CheckLevels(const playscreen::Category& category, const std::vector<content::LevelDefinition>& levels,
                          int count);

// The level files of a session, each read, parsed and checked once, when the levels are first
// needed: every build of the play scene and every level list reuse them. Their problems are logged
// once, when they are read.
class LevelLibrary {
 public:
  static const LevelLibrary& Of(engine::Engine& engine);
  const CheckedLevels& For(const playscreen::Category& category) const;
  // Whether level n of the category can be played.
  bool Playable(const playscreen::Category& category, int number) const;

 private:
  void Read(engine::Engine& engine);
  bool read_ = false;
  std::vector<CheckedLevels> categories_;
};

// A small play scene for tests and tools: camera, canvas, a GameManager (with a click sound and
// a plus-diamond panel), the level content, and the chosen level switched on.
struct WordplayTestSceneOptions {
  std::string category = "beginner";
  int level = 1;
  LevelContentOptions content;
};
// Registers the scene; the returned record is filled each time the scene is built.
std::shared_ptr<LevelContent> RegisterWordplayTestScene(engine::Engine& engine, int sceneNumber,
                                                        WordplayTestSceneOptions options);

}  // namespace scenes
