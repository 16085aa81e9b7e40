/*
 * Runs the db_conn component inside a headless engine and checks what it logs and what it leaves
 * in its label. A test first places a database in the data folder, if it wants one, then loads the
 * scene, because the listing has already happened when LoadListing returns.
 */
#include "dictionary/db_conn.h"

#include <gtest/gtest.h>

#include <memory>

#include "dictionary_fixture.h"
#include "platform/engine.h"
#include "platform/headless/headless_platform.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace {

class DbConnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data = dicttest::TempFolder();
    platform = std::make_unique<engine::headless::HeadlessPlatform>(
        engine::headless::Options{QUILLORY_ASSETS_DIR, data, 7, 1.0 / 60.0, false});
  }
  // A scene with a label and, on another object, the lister pointing at it.
  engine::Text* LoadListing(bool withLabel = true) {
    // The scene builder fills this local by reference, so the scene has to be loaded before the
    // function returns.
    engine::Text* label = nullptr;
    auto& e = platform->GetEngine();
    e.RegisterScene(0, "listing", [&](engine::Scene& s) {
      label = &s.CreateObject("label").AddComponent<engine::Text>("start");
      auto& lister = s.CreateObject("lister").AddComponent<db_conn>();
      if (withLabel) lister.from_dic = label;
    });
    e.LoadSceneNow(0);
    platform->Step();
    return label;
  }
  std::string data;
  std::unique_ptr<engine::headless::HeadlessPlatform> platform;
  engine::LogCapture log;
};

TEST_F(DbConnTest, ListsEveryRowOfDicWordsAndLeavesTheLastInItsLabel) {
  // The component reads Vorlinq.db from the data folder, so the file must exist under that name
  // before the scene loads.
  dicttest::MakeDictionary(data + "/Vorlinq.db", {}, 1, {}, {"apple", "berry", "cherry"});
  engine::Text* label = LoadListing();
  std::vector<std::string> listed;
  for (const auto& line : log.Texts())
    if (line.rfind("value= ", 0) == 0) listed.push_back(line);
  EXPECT_EQ(listed, (std::vector<std::string>{"value= apple", "value= berry", "value= cherry"}));
  EXPECT_EQ(label->text, "cherry");
  // Three more steps must add nothing: the count stays at 3, one line per row.
  platform->Step(3);
  EXPECT_EQ(log.Count("value= ", true), 3) << "it lists once, on start";
}

TEST_F(DbConnTest, AMissingTableIsOneLogLineAndTheLabelIsLeftAlone) {
  // No dictionary is made here, so dic_words does not exist and the query fails when it is
  // prepared. No row arrives to replace "start".
  engine::Text* label = LoadListing();
  EXPECT_EQ(log.Count("value= ", true), 0);
  EXPECT_EQ(log.Count("database: cannot prepare \"SELECT *FROM dic_words\"", true), 1);
  EXPECT_EQ(label->text, "start");
}

TEST_F(DbConnTest, WithoutALabelTheWordsAreStillLogged) {
  dicttest::MakeDictionary(data + "/Vorlinq.db", {}, 1, {}, {"one", "two", "three"});
  LoadListing(false);
  EXPECT_EQ(log.Count("value= ", true), 3);
  // The notice appears once for the whole listing, not once for each of the three words.
  EXPECT_EQ(log.Count("db_conn: from_dic is not set; the words are only logged"), 1);
}

}  // namespace
