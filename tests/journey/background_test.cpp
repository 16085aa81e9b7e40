// The phone sends the game to the background at any moment and may end it there without a word:
// a press in progress ends as a focus change ends it, time and sounds hold still, what the player
// has is already saved, and everything carries on where it was when the game comes back.
#include <sqlite3.h>

#include <algorithm>

#include "platform/audio.h"
#include "support/game_fixture.h"
#include "wordplay/char_object.h"

namespace journey {

using gametest::GameTest;
namespace {

class Background : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ToMenu();
    OpenLevel("BeginnerButton", "BeginnerLevel1");
  }
  // Goes to the background and stays there for `frames` of the backend's loop.
  void AwayFor(int frames) {
    platform->EnterBackground();
    Step(frames);
  }
  // What a relaunch would read: the store file as it is on disk now.
  int Saved(const std::string& key) {
    auto reopened = engine::KeyValueStore::Open(data + "/prefs.db");
    return reopened->GetInt(key);
  }
  // Presses on the first point and moves through the rest, without lifting the finger.
  void PressAndMove(const std::vector<engine::Vec2>& path) {
    platform->PointerDown(path.front());
    Step();
    for (size_t i = 1; i < path.size(); ++i)
      for (int f = 1; f <= 3; ++f) {
        platform->PointerMove(path[i - 1] + (path[i] - path[i - 1]) * (static_cast<float>(f) / 3));
        Step();
      }
  }
  int Clones() {
    int n = 0;
    for (const char* name : {"Plane(Clone)", "Plane 1(Clone)", "dot(Clone)", "dot 1(Clone)"}) n += E().Find(name) ? 1 : 0;
    return n;
  }
  engine::AudioSource* Music() {
    engine::GameObject* o = E().Find("AudioManager");
    return o != nullptr ? o->GetComponent<engine::AudioSource>() : nullptr;
  }
};

TEST_F(Background, AWordHalfDraggedEndsAsAFocusChangeEndsItAndNothingMovesWhileAway) {
  const std::vector<std::string> answers = Answers("beginner", 1);
  ASSERT_FALSE(answers.empty());
  const std::string word =
      *std::max_element(answers.begin(), answers.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
  ASSERT_GE(word.size(), 3u);
  const auto spelled = D().SpellPath(word);
  ASSERT_TRUE(spelled) << D().LastError();
  const std::vector<engine::Vec2> path = *spelled;
  // The first two letters (and the wheel's centre between them), the finger still down.
  PressAndMove({path[0], path[1], path[2]});
  ASSERT_TRUE(ClickControl::instance->check);
  ASSERT_EQ(CharObject::instance->currentword, word.substr(0, 2));
  const int evaluations = log.Count("checkonup");
  ASSERT_NE(Music(), nullptr);
  ASSERT_TRUE(Music()->IsPlaying());

  AwayFor(1);
  EXPECT_TRUE(E().Suspended());
  EXPECT_FALSE(ClickControl::instance->check);
  EXPECT_EQ(Clones(), 0);
  EXPECT_EQ(log.Count("checkonup"), evaluations + 1) << "the two letters are evaluated once, as a release would";
  EXPECT_TRUE(E().Audio().Suspended());

  // Minutes away: no frame runs, and a lift or a touch meanwhile is not the game's.
  const std::uint64_t frame = E().Time().FrameCount();
  const double gameTime = E().Time().GameTime();
  platform->PointerMove(path[3]);
  platform->PointerUp(path[3]);
  Step(600);
  platform->PointerDown(path[0]);
  Step(600);
  EXPECT_EQ(E().Time().FrameCount(), frame);
  EXPECT_EQ(E().Time().GameTime(), gameTime);
  EXPECT_EQ(log.Count("checkonup"), evaluations + 1);

  platform->EnterForeground();
  Step(2);
  EXPECT_FALSE(E().Suspended());
  EXPECT_FALSE(E().Audio().Suspended());
  EXPECT_TRUE(Music()->IsPlaying());
  EXPECT_FALSE(ClickControl::instance->check) << "the touch made while away started no press";
  EXPECT_EQ(log.Count("checkonup"), evaluations + 1);
  EXPECT_NEAR(E().Time().GameTime() - gameTime, 2.0 / 60, 1e-9) << "the time away counts for nothing";

  // The whole word spelled afresh is found as usual.
  Spell(word);
  EXPECT_EQ(CharObject::instance->currentword, word);
  EXPECT_EQ(log.Count("checkonup"), evaluations + 2);
  EXPECT_GE(platform->CountSounds("boxfill"), 1);
}

TEST_F(Background, APendingCompletionPanelWaitsWhileAwayAndTheProgressIsAlreadySaved) {
  for (const auto& w : Answers("beginner", 1)) Spell(w, 0);
  ASSERT_LE(FramesUntil([&] { return log.Count("completed") == 1; }, 0.1), 3);
  Advance(1.0);  // the panel is due 3 s after detection
  AwayFor(1);
  EXPECT_EQ(Saved("beginnerlvls"), 1) << "a phone may end the game now";
  Step(900);
  EXPECT_FALSE(Shown("CompletePanel"));
  EXPECT_EQ(platform->CountSounds("levelcomplete"), 0);

  platform->EnterForeground();
  // The rest of the wait, as if the game had never left: the sound at 2 s, the panel at 3 s and
  // the reward 1.1 s after it, counted from detection, less the second before the game left.
  EXPECT_EQ(FramesUntil([&] { return platform->CountSounds("levelcomplete") == 1; }, 5), 60 - 1);
  EXPECT_EQ(FramesUntil([&] { return Shown("CompletePanel"); }, 5), 60);
  EXPECT_EQ(FramesUntil([&] { return Store().GetInt("Diamonds") == 30; }, 5), 66);
  EXPECT_EQ(Saved("Diamonds"), 30);
  EXPECT_EQ(log.Count("completed"), 1);
}

TEST_F(Background, TheWordThatCompletesTheLevelReleasedByLeavingIsSavedBeforeTheGameStops) {
  const std::string last = SpellAllButLast("beginner", 1);
  const auto spelled = D().SpellPath(last);
  ASSERT_TRUE(spelled) << D().LastError();
  const std::vector<engine::Vec2> path = *spelled;
  PressAndMove(path);
  EXPECT_EQ(Saved("beginnerlvls"), 0);
  AwayFor(1);
  EXPECT_TRUE(E().Suspended());
  EXPECT_EQ(log.Count("completed"), 1);
  EXPECT_EQ(Saved("beginnerlvls"), 1);
}

TEST_F(Background, ARewardedVideoRunningWhenTheGameLeavesPaysOnceWhenItComesBack) {
  Reinstall({{"Diamonds", 10}});
  ToMenu();
  OpenLevel("BeginnerButton", "BeginnerLevel1");
  platform->GetAdverts().videoSeconds = 2.0;
  Tap("PlusDiamondButton");
  Tap("WatchVideoButton");
  Advance(1.0);
  // On a phone the video is the advert's own screen: the game is sent to the background under it.
  AwayFor(600);
  EXPECT_EQ(Store().GetInt("Diamonds"), 10) << "the outcome waits for the game";
  platform->EnterForeground();
  Advance(0.5);
  EXPECT_EQ(Store().GetInt("Diamonds"), 10);
  Advance(0.6);
  EXPECT_EQ(Store().GetInt("Diamonds"), 70);
  EXPECT_EQ(Saved("Diamonds"), 70);
  Advance(3);
  EXPECT_EQ(Store().GetInt("Diamonds"), 70);
  EXPECT_EQ(platform->GetAdverts().Count("rewarded video"), 1);
  EXPECT_FALSE(Shown("PlusDiamondPanel")) << "a paid video closes the panel";
}

TEST_F(Background, AChangeTheFileRefusedEarlierIsSavedWhenTheGameLeaves) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((data + "/prefs.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  Store().SetInt("Diamonds", 45);  // refused: another writer holds the file
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_close(other), SQLITE_OK);
  EXPECT_EQ(Saved("Diamonds"), 0);
  AwayFor(1);
  EXPECT_EQ(Saved("Diamonds"), 45);
}

TEST_F(Background, MusicThePlayerPausedStaysPausedAfterComingBack) {
  Tap("PauseButton");
  ASSERT_NE(Music(), nullptr);
  ASSERT_TRUE(Music()->IsPaused());
  AwayFor(10);
  platform->EnterForeground();
  Step(2);
  EXPECT_TRUE(Music()->IsPaused());
  EXPECT_EQ(E().Time().TimeScale(), 0);
  Tap("ResumeButton");
  EXPECT_TRUE(Music()->IsPlaying());
}

}  // namespace
}  // namespace journey
