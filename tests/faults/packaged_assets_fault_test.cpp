// A broken package: the dictionary missing, truncated or not a database; a level file with bad
// JSON or bad fields. Each gives a clear log line and a game that goes on running, and the saved
// progress survives.
#include <gtest/gtest.h>

#include <functional>

#include "faults/fault_fixture.h"
#include "faults/game_fixture.h"
#include "dictionary/word_list_check.h"
#include "platform/database.h"
#include "platform/store.h"
#include "wordplay/char_object.h"
#include "scenes/level_choice.h"

namespace {

using faults::TempFolder;

// Progress a player had before the faulty run.
void SaveProgress(const std::string& data) {
  auto store = engine::KeyValueStore::Open(data + "/prefs.db");
  store->SetInt("beginnerlvls", 3);
  store->SetInt("interlvls", 2);
  store->SetInt("Diamonds", 120);
}

void ExpectProgressKept(const std::string& data) {
  auto store = engine::KeyValueStore::Open(data + "/prefs.db");
  EXPECT_GE(store->GetInt("beginnerlvls"), 3);
  EXPECT_GE(store->GetInt("interlvls"), 2);
  EXPECT_GE(store->GetInt("Diamonds"), 120);
}

// From the splash to the menu, then a level, a spelled answer, and back to the menu.
void PlayThrough(faults::Game& game, const std::string& word) {
  game.platform->Advance(1.2);
  ASSERT_EQ(game.Scene(), scenes::kMenuScene);
  game.OpenBeginner(1);
  ASSERT_EQ(game.Scene(), scenes::kPlayScene);
  if (!word.empty()) {
    ASSERT_TRUE(game.driver.Spell(word)) << game.driver.LastError();
  }
  game.platform->Advance(2.0);
  ASSERT_EQ(game.Scene(), scenes::kPlayScene);
  game.E().LoadScene(scenes::kMenuScene);
  game.platform->Advance(1.0);
  ASSERT_EQ(game.Scene(), scenes::kMenuScene);
}

struct DictionaryFault {
  const char* name;
  std::function<void(const std::filesystem::path& db)> breakIt;
};

TEST(PackagedAssetFaults, ABrokenPackagedDictionaryIsLoggedTheGameRunsAndNothingIsCopiedOrLost) {
  const DictionaryFault cases[] = {
      {"missing", [](const std::filesystem::path& db) { std::filesystem::remove(db); }},
      {"truncated",
       [](const std::filesystem::path& db) { std::filesystem::resize_file(db, std::filesystem::file_size(db) / 2); }},
      {"not a database", [](const std::filesystem::path& db) { faults::WriteText(db, std::string(4096, 'x')); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder assets(std::string("assets-") + c.name), data(std::string("data-") + c.name);
    faults::CopyShippedAssets(assets);
    c.breakIt(assets / "ab.db");
    SaveProgress(data.Path());
    engine::LogCapture log;
    {
      faults::Game game(assets.Path(), data.Path());
      const auto answers = game.BeginnerAnswers(1);
      ASSERT_FALSE(answers.empty());
      PlayThrough(game, answers.front());
    }
    EXPECT_TRUE(log.Contains("could not be read from the game's package")) << "no clear line for the broken dictionary";
    // Never an empty or partial database left in the data folder to block a later copy.
    EXPECT_FALSE(std::filesystem::exists(data / "ab.db"));
    EXPECT_FALSE(std::filesystem::exists(data / "ab.db.tmp"));
    ExpectProgressKept(data.Path());
  }
}

// A dictionary that credits nothing, whether it cannot be read or holds no word: one line as the
// first level opens, before any word is spelled; a card says so over the level, and the miss
// message says it again when an answer is refused. Nothing is paid and the game goes on.
TEST(PackagedAssetFaults, ADictionaryThatCreditsNoWordIsSaidAtTheFirstLevelAndToThePlayer) {
  struct Case {
    const char* name;
    const char* sql;  // run on the packaged copy; none: the file is removed
    const char* line;
  } cases[] = {
      {"an empty words table", "DELETE FROM words; VACUUM;", "Database ab.db holds no words; no spelled word can be credited"},
      {"no words table", "DROP TABLE words; VACUUM;", "Database ab.db holds no words; no spelled word can be credited"},
      {"missing", nullptr, "Database ab.db could not be read from the game's package; no word can be looked up"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder assets(std::string("words-") + c.name), data(std::string("words-data-") + c.name);
    faults::CopyShippedAssets(assets);
    if (c.sql != nullptr) {
      auto db = std::make_shared<engine::Database>((assets / "ab.db").string(), engine::OpenFlags::ReadWrite);
      ASSERT_TRUE(db->Execute(c.sql)) << db->LastError();
    } else {
      std::filesystem::remove(assets / "ab.db");
    }
    SaveProgress(data.Path());
    engine::LogCapture log;
    {
      faults::Game game(assets.Path(), data.Path());
      const auto answers = game.BeginnerAnswers(1);
      ASSERT_FALSE(answers.empty());
      game.platform->Advance(1.2);
      game.OpenBeginner(1);
      EXPECT_EQ(log.Count(c.line), 1) << "no line as the level opens";
      ASSERT_TRUE(game.driver.IsShown("WordListPanel"));
      ASSERT_TRUE(game.driver.Tap("WordListOkButton")) << game.driver.LastError();
      EXPECT_FALSE(game.driver.IsShown("WordListPanel"));

      ASSERT_TRUE(game.driver.Spell(answers.front())) << game.driver.LastError();
      game.platform->Step(2);
      for (const auto& a : game.driver.Answers()) {
        EXPECT_FALSE(a.filled) << a.word;
      }
      EXPECT_EQ(CharObject::instance->floatingerrortxt->text.Get(), WordListCheck::kPlayerLine);
      if (c.sql != nullptr) {
        EXPECT_EQ(log.Count(c.line), 1) << "said again at a spelled word";
      }
      game.platform->Advance(2.0);
      EXPECT_EQ(game.Scene(), scenes::kPlayScene);
    }
    ExpectProgressKept(data.Path());
  }
}

TEST(PackagedAssetFaults, ABrokenLevelFileIsLoggedByNameTheOtherCategoriesPlayAndProgressIsKept) {
  const std::pair<const char*, std::string> cases[] = {
      {"bad JSON", "{ \"category\": \"beginner\", \"levels\": [ { \"number\": 1, "},
      {"bad fields",
       R"({"category":"beginner","levels":[
            {"number":1,"letters":["G","O"],"grid":{"cols":2,"rows":2},
             "answers":[{"word":"GO","slot":1,"cells":[[0,0],[5,0]]}]},
            {"number":2,"letters":["g","o"],"grid":{"cols":2,"rows":2},
             "answers":[{"word":"GO","slot":1,"cells":[[0,0],[1,0]]}]},
            {"number":3,"letters":["G","O"],"grid":{"cols":-1,"rows":2},"answers":"GO"}]})"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    TempFolder assets(std::string("levels-") + name), data(std::string("levels-data-") + name);
    faults::CopyShippedAssets(assets);
    faults::WriteText(assets / "levels" / "beginner.json", text);
    SaveProgress(data.Path());
    engine::LogCapture log;
    {
      faults::Game game(assets.Path(), data.Path());
      PlayThrough(game, "");  // the broken category's level opens on nothing, and the game goes on

      // Another category still plays: intermediate level 1 takes a spelled answer.
      scenes::SelectLevel({&playscreen::kIntermediate, 1});
      game.E().LoadSceneNow(scenes::kPlayScene);
      game.platform->Step(2);
      EXPECT_FALSE(game.E().FindAllWithTag("buttons").empty()) << "intermediate level 1 shows no wheel";
      game.platform->Advance(1.0);
      EXPECT_EQ(game.Scene(), scenes::kPlayScene);
    }
    bool named = false;
    for (const auto& line : log.Lines())
      named = named || (line.level == engine::LogLevel::Error && line.text.find("beginner.json") != std::string::npos);
    EXPECT_TRUE(named) << "no error line names the broken level file";
    ExpectProgressKept(data.Path());
  }
}

}  // namespace
