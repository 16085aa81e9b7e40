// One word's whole road on a fresh install, read from the log and the recorded sounds: the press
// and the letters, the release handed over, the first-use copy of the dictionary, the lookup, the
// judgement and the filled boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/data_service.h"
#include "support/game_fixture.h"

namespace {

using gametest::CatsLevel;
using gametest::GameFixture;

class RoadOfOneWord : public GameFixture {};

// The lines appear in this order (others may stand between them).
void ExpectInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
  size_t at = 0;
  for (const std::string& want : expected) {
    while (at < lines.size() && lines[at].rfind(want, 0) != 0) ++at;
    ASSERT_LT(at, lines.size()) << "missing, or out of order: \"" << want << "\"";
    ++at;
  }
}

TEST_F(RoadOfOneWord, APressADragAndAReleaseOnAFreshInstallReadLikeTheGamesRoad) {
  DataService::ForgetPackagedVersions();
  StartLevel({CatsLevel()});
  log.Clear();
  platform->ClearSounds();
  const std::string dataFolder = platform->GetOptions().dataFolder;

  Spell("CAT");

  ExpectInOrder(log.Texts(), {"C", "CA", "CAT", "checkonup", "Database not in Persistent path", "Database written",
                              "Final PATH: " + dataFolder + "/ab.db", "cat", "txt: \nCAT", "Correct 3"});
  std::vector<std::string> clips;
  for (const auto& s : platform->Sounds()) clips.push_back(s.clip);
  EXPECT_EQ(clips, (std::vector<std::string>{"wordclick", "wordclick", "wordclick", "boxfill"}));
  EXPECT_EQ(SlotText(5), "CAT");
  EXPECT_TRUE(SlotFilled(5));
  EXPECT_EQ(CountObjectsNamed("Plane"), 0) << "the release took the link segments away";
  EXPECT_EQ(CountObjectsNamed("dot"), 0);

  // The second word finds the copy in place: of the placement lines only the path is written.
  log.Clear();
  Spell("ACT");
  EXPECT_EQ(log.Count("Database not in Persistent path"), 0);
  ExpectInOrder(log.Texts(), {"checkonup", "Final PATH: " + dataFolder + "/ab.db", "act", "Correct 3"});
}

}  // namespace
