// Saved values outside their ranges (a damaged or hand-edited store): each is brought into range at
// launch with one line, and the repaired value is saved, so the next launch finds it sound.
#include <gtest/gtest.h>

#include <string>

#include "faults/fault_fixture.h"
#include "faults/game_fixture.h"
#include "platform/store.h"
#include "playscreen/level_resume.h"

namespace {

using faults::TempFolder;

TEST(SavedRangeFaults, EachOutOfRangeValueIsRepairedWithOneLineAndTheRepairIsSaved) {
  const struct {
    const char* key;
    int saved;
    int repaired;    // -1: the entry is removed
    const char* line;
  } cases[] = {
      {"beginnerlvls", -5, 0, "saved beginnerlvls -5 is outside 0..45; set to 0"},
      {"interlvls", 99, 32, "saved interlvls 99 is outside 0..32; set to 32"},
      {"Diamonds", -100, 0, "saved Diamonds -100 is below 0; set to 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    TempFolder data(std::string("saved-range-") + c.key);
    engine::KeyValueStore::Open(data.Path() + "/prefs.db")->SetInt(c.key, c.saved);
    engine::LogCapture log;
    {
      faults::Game game(QUILLORY_ASSETS_DIR, data.Path());
      game.platform->Advance(1.2);
      ASSERT_EQ(game.Scene(), scenes::kMenuScene);
      EXPECT_EQ(game.E().Store().GetInt(c.key, -1), c.repaired);
    }
    EXPECT_EQ(log.Count(c.line), 1);
    EXPECT_EQ(engine::KeyValueStore::Open(data.Path() + "/prefs.db")->GetInt(c.key, -1), c.repaired);
  }
}

// A locked-out first level is open again: level 1 of a category whose progress was negative plays.
TEST(SavedRangeFaults, ANegativeProgressNoLongerLocksTheFirstLevelAndAResumeEntryThatDoesNotFitGoes) {
  TempFolder data("saved-range-play");
  {
    auto store = engine::KeyValueStore::Open(data.Path() + "/prefs.db");
    store->SetInt("beginnerlvls", -5);
    store->SetInt("Diamonds", -100);
    store->SetInt("beginnerfound", LevelResume::Encode(1, 1 << 13));  // level 1's slot 14: it has no such answer
  }
  engine::LogCapture log;
  {
    faults::Game game(QUILLORY_ASSETS_DIR, data.Path());
    game.platform->Advance(1.2);
    game.OpenBeginner(1);
    EXPECT_FALSE(game.E().Store().HasKey("beginnerfound")) << "a resume entry that does not fit stays";
    EXPECT_EQ(log.Count("level resume: the saved answers", true), 1);
    for (const auto& word : game.BeginnerAnswers(1)) ASSERT_TRUE(game.driver.Spell(word)) << game.driver.LastError();
    game.platform->Advance(6.0);
    EXPECT_EQ(game.E().Store().GetInt("Diamonds"), 30) << "the reward after a repaired balance";
  }
  auto store = engine::KeyValueStore::Open(data.Path() + "/prefs.db");
  EXPECT_EQ(store->GetInt("beginnerlvls"), 1);
  EXPECT_EQ(store->GetInt("Diamonds"), 30);
}

}  // namespace
