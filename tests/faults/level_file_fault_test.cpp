// Bad level files: each fault is said in one clear line when the levels are first read, a level that
// cannot be played is refused (and only that one), and the session reads each file once.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <set>
#include <nlohmann/json.hpp>

#include "faults/fault_fixture.h"
#include "faults/game_fixture.h"
#include "menu/locked_level_answer.h"
#include "platform/store.h"
#include "scenes/level_content.h"
#include "scenes/play_scene.h"
#include "support/emulated.h"

namespace {

using faults::TempFolder;
using nlohmann::json;

json ReadJson(const std::filesystem::path& p) {
  std::ifstream in(p);
  return json::parse(in);
}
void WriteJson(const std::filesystem::path& p, const json& j) { std::ofstream(p) << j.dump(1); }

struct LevelFileFault {
  const char* name;
  std::function<void(json& file)> breakIt;
  const char* line;  // a part of the one line that says it
  int refused;       // the beginner level that cannot be played (0: none)
};

TEST(LevelFileFaults, EachBadValueIsSaidInOneLineAndOnlyItsLevelIsRefused) {
  const LevelFileFault cases[] = {
      {"a huge level number",
       [](json& f) { f["levels"][1]["number"] = 1000000; },
       "beginner level 1000000: number: beginner levels are numbered 1 to 45", 2},
      {"a 46th level",
       [](json& f) {
         json extra = f["levels"][0];
         extra["number"] = 46;
         f["levels"].push_back(extra);
       },
       "beginner level 46: number: beginner levels are numbered 1 to 45", 0},
      {"one answer in two slots",
       [](json& f) {
         // The first answer again, on the same boxes, in a free slot of its length.
         json& answers = f["levels"][2]["answers"];
         json twin = answers[0];
         const int length = static_cast<int>(twin["word"].get<std::string>().size());
         std::set<int> used;
         for (const json& a : answers) used.insert(a["slot"].get<int>());
         for (int slot = content::FirstSlotForLength(length); slot < content::FirstSlotForLength(length) + content::SlotCountForLength(length); ++slot)
           if (!used.contains(slot)) twin["slot"] = slot;
         answers.push_back(twin);
       },
       "is also the answer of slot", 3},
      {"a 100-letter wheel",
       [](json& f) {
         json& letters = f["levels"][3]["letters"];
         while (letters.size() < 100) letters.push_back("Q");
       },
       "beginner level 4: letters: 100 letters; a wheel holds at most 10", 4},
      {"a wrong category", [](json& f) { f["category"] = "advanced"; }, "category: \"advanced\" in the beginner file", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder assets(std::string("level-file-") + c.name);
    TempFolder data(std::string("level-file-data-") + c.name);
    faults::CopyShippedAssets(assets);
    json file = ReadJson(assets / "levels/beginner.json");
    c.breakIt(file);
    WriteJson(assets / "levels/beginner.json", file);

    engine::LogCapture log;
    faults::Game game(assets.Path(), data.Path());
    const auto started = std::chrono::steady_clock::now();
    game.OpenBeginner(1);
    ASSERT_EQ(game.Scene(), scenes::kPlayScene);
    // A guard against a bad value that hangs the game, not a speed target: the arm64 suite runs
    // under an emulator, on a machine that may be busy, and is given more time.
    const auto guard = std::chrono::seconds(testsupport::kEmulated ? 30 : 5);
    EXPECT_LT(std::chrono::steady_clock::now() - started, guard) << "the play scene took far too long";
    int saying = 0;
    for (const auto& l : log.Lines())
      if (l.level == engine::LogLevel::Error && l.text.find(c.line) != std::string::npos) ++saying;
    EXPECT_EQ(saying, 1) << "no single line says it";

    const scenes::LevelLibrary& library = scenes::LevelLibrary::Of(game.E());
    for (int n = 1; n <= playscreen::kBeginner.levels; ++n) EXPECT_EQ(library.Playable(playscreen::kBeginner, n), n != c.refused) << n;
    const engine::GameObject* container = game.E().Find(playscreen::kBeginner.containerName);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->ChildCount(), playscreen::kBeginner.levels);
  }
}

// Level 2 gone from the file, level 5 with a wheel no level may have, the progress past level 4:
// both show as not available in the list, a tap on one says why, and next after level 4 leads back
// to the list instead of level 5's empty board.
TEST(LevelFileFaults, ALevelThatCannotBePlayedIsNotAvailableInItsListAndATapSaysWhy) {
  TempFolder assets("level-file-unavailable");
  TempFolder data("level-file-unavailable-data");
  faults::CopyShippedAssets(assets);
  json file = ReadJson(assets / "levels/beginner.json");
  json& levels = file["levels"];
  while (levels[4]["letters"].size() < 100) levels[4]["letters"].push_back("Q");
  levels.erase(1);
  WriteJson(assets / "levels/beginner.json", file);
  engine::KeyValueStore::Open(data.Path() + "/prefs.db")->SetInt(playscreen::kBeginner.progressKey, 4);

  engine::LogCapture log;
  faults::Game game(assets.Path(), data.Path());
  scenes::GameDriver& d = game.driver;
  game.platform->Advance(1.2);
  ASSERT_TRUE(d.Tap("PlayButton")) << d.LastError();
  game.platform->Advance(1.6);
  ASSERT_TRUE(d.Tap(playscreen::kBeginner.categoryButton)) << d.LastError();
  game.platform->Advance(1.6);
  auto mark = [&](int level, const char* name) {
    const engine::GameObject* m = game.E().Find("BeginnerLevel" + std::to_string(level))->FindChild(name);
    return m != nullptr && m->ActiveSelf();
  };
  for (int level : {1, 2, 3, 4, 5, 6}) {
    SCOPED_TRACE(level);
    const bool unavailable = level == 2 || level == 5;
    EXPECT_EQ(game.E().Find("BeginnerLevel" + std::to_string(level))->GetComponent<engine::Button>()->interactable.Get(),
              !unavailable && level <= 5);
    EXPECT_EQ(mark(level, "Unavailable"), unavailable);
    EXPECT_EQ(mark(level, "Tick"), !unavailable && level <= 4);
    EXPECT_EQ(mark(level, "Lock"), level == 6);
  }
  ASSERT_TRUE(d.IsShown("UnavailableNote"));
  EXPECT_EQ(d.Shown("UnavailableNote")->GetComponent<engine::Text>()->text, "Levels 2 and 5 could not be read");

  // A tap says why, over the note, and opens nothing.
  engine::Vec2 at;
  ASSERT_TRUE(d.ScreenCentre("BeginnerLevel5", at));
  d.TapAt(at);
  ASSERT_TRUE(d.IsShown("LockedLevelNotice"));
  EXPECT_EQ(d.Shown("LockedLevelNotice")->FindChild("Text")->GetComponent<engine::Text>()->text, "Level 5 can't be read");
  EXPECT_FALSE(d.IsShown("UnavailableNote"));
  game.platform->Advance(LockedLevelAnswer::kNoticeSeconds + 0.2);
  EXPECT_FALSE(d.IsShown("LockedLevelNotice"));
  EXPECT_TRUE(d.IsShown("UnavailableNote"));
  game.platform->Advance(3.5);
  EXPECT_EQ(game.Scene(), scenes::kMenuScene);
  EXPECT_FALSE(d.IsShown("LoadingImage"));

  // Next after level 4 comes back to this list.
  ASSERT_TRUE(d.Tap("BeginnerLevel4")) << d.LastError();
  ASSERT_TRUE(d.WaitUntil([&] { return game.Scene() == scenes::kPlayScene; }, 5));
  game.platform->Step(2);
  EXPECT_GT(d.PlayLevel(), 0) << d.LastError();
  ASSERT_TRUE(d.Tap(scenes::play_names::kNext, 8)) << d.LastError();
  EXPECT_TRUE(d.WaitUntil([&] { return game.Scene() == scenes::kMenuScene && d.IsShown("BeginnerLevelsPanel"); }, 3))
      << "next opened level 5's empty board";
  EXPECT_EQ(log.Count("beginner level 5: letters: 100 letters", true), 1);
}

TEST(LevelFileFaults, ASessionReadsEachLevelFileOnceAndRebuildsThePlaySceneFromIt) {
  TempFolder assets("level-file-once");
  TempFolder data("level-file-once-data");
  faults::CopyShippedAssets(assets);
  engine::LogCapture log;
  faults::Game game(assets.Path(), data.Path());
  game.OpenBeginner(1);
  const auto answers = game.BeginnerAnswers(2);
  ASSERT_FALSE(answers.empty());
  // The file changes under the running game: the session goes on with what it read.
  faults::WriteText(assets / "levels/beginner.json", "{ not a level file");
  game.E().LoadSceneNow(scenes::kMenuScene);
  game.platform->Step(2);
  game.OpenBeginner(2);
  ASSERT_EQ(game.Scene(), scenes::kPlayScene);
  EXPECT_TRUE(game.driver.Spell(answers.front())) << game.driver.LastError();
  EXPECT_FALSE(log.Contains("not valid JSON")) << "the level file was read again";
}

}  // namespace
