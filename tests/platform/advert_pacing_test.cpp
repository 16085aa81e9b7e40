// Full-screen adverts paced as a fair game paces them: one limit for every kind, none in the first
// three levels, never two around one level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/advert_pacing.h"

namespace {

using Kind = engine::AdvertPacing::Kind;

// One request: its kind and the time it comes (seconds), and whether it is shown.
struct Request {
  Kind kind;
  double at;
  // The expected answer, not an input: the test compares it with what the pacing returns.
  bool shown;
};
// The game's requests for a short level: chosen (interstitial), finished (level complete), next
// (interstitial), at `start` seconds and `seconds` long.
std::vector<Request> Level(double start, double seconds, bool beforeShown, bool afterShown, bool nextShown = false) {
  // Level(10, 110, ...) asks at 10, 120 and 125 seconds: the next-level request comes five seconds
  // after the finish.
  return {{Kind::Interstitial, start, beforeShown},
          {Kind::LevelComplete, start + seconds, afterShown},
          {Kind::Interstitial, start + seconds + 5, nextShown}};
}

TEST(AdvertPacing, EachSequenceOfRequestsShowsWhatAFairGameShows) {
  struct Case {
    const char* name;
    std::vector<Request> requests;
  };
  // Flattens the levels into one list in the order given, so their start times must already
  // ascend.
  auto join = [](std::vector<std::vector<Request>> parts) {
    std::vector<Request> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  // The second case shows an advert at 200, after the third finish. The finish at 340 is 140
  // seconds later but still refused, because level 4 already had that advert before it; the finish
  // at 475 shows the next. In the shared-limit case the advert at 2 blocks the finish at 100, only
  // 98 seconds later, while the request at 122 passes, so exactly 120 seconds is enough.
  const Case cases[] = {
      {"a new player's first six minutes, levels 1 to 3 of two minutes each: one advert, after level 3",
       join({Level(10, 110, false, false), Level(130, 110, false, false), Level(250, 110, false, true)})},
      {"then level 4 and level 5: nothing around level 4, the next after level 5 at the earliest",
       join({Level(0, 60, false, false), Level(70, 60, false, false), Level(140, 60, false, true),
             Level(210, 130, false, false), Level(345, 130, false, true)})},
      {"two minutes passed but the same level: the next level's interstitial is refused",
       {{Kind::LevelComplete, 0, false}, {Kind::LevelComplete, 1, false}, {Kind::LevelComplete, 2, true},
        {Kind::Interstitial, 200, false}, {Kind::LevelComplete, 400, false}, {Kind::Interstitial, 401, false},
        {Kind::LevelComplete, 500, true}}},
      {"a pause during a level counts as the moment before it",
       {{Kind::LevelComplete, 0, false}, {Kind::LevelComplete, 1, false}, {Kind::Interstitial, 2, false},
        {Kind::LevelComplete, 100, true}, {Kind::Interstitial, 230, false}, {Kind::LevelComplete, 300, false},
        {Kind::LevelComplete, 301, true}}},
      {"every kind shares the one two-minute limit",
       {{Kind::LevelComplete, 0, false}, {Kind::LevelComplete, 1, false}, {Kind::LevelComplete, 2, true},
        {Kind::LevelComplete, 3, false}, {Kind::LevelFailed, 60, false}, {Kind::LevelComplete, 100, false},
        {Kind::LevelFailed, 122, true}}},
      {"level-failed requests finish no level", {{Kind::LevelFailed, 0, false}, {Kind::LevelFailed, 500, false},
                                                 {Kind::LevelFailed, 1000, false}, {Kind::LevelFailed, 1500, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new pacing for each case, so no finished levels or advert times carry over.
    engine::AdvertPacing pacing;
    for (size_t i = 0; i < c.requests.size(); ++i) {
      const Request& r = c.requests[i];
      EXPECT_EQ(pacing.Request(r.kind, r.at), r.shown) << "request " << i << " at " << r.at << " s: "
                                                       << pacing.LastRefusal();
      // The refusal text must be empty exactly when the advert is shown, so a shown advert also
      // has to clear the reason left by an earlier refusal.
      EXPECT_EQ(pacing.LastRefusal().empty(), r.shown) << "request " << i;
    }
  }
}

TEST(AdvertPacing, ARequestWhileAnAdvertIsOnScreenShowsNothingButItsLevelStillCounts) {
  engine::AdvertPacing pacing;
  pacing.Request(Kind::LevelComplete, 0);
  pacing.Request(Kind::LevelComplete, 1);
  // This third finish would be shown on a free screen, as the cases above expect, so the refusal
  // comes from screenFree alone.
  EXPECT_FALSE(pacing.Request(Kind::LevelComplete, 2, /*screenFree=*/false));
  EXPECT_EQ(pacing.LastRefusal(), "an advert is already on screen");
  EXPECT_EQ(pacing.LevelsFinished(), 3);
  // Shown one second later: the refused request started no two-minute wait, and its level still
  // counts as the third.
  EXPECT_TRUE(pacing.Request(Kind::Interstitial, 3));
}

}  // namespace
