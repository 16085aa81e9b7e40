#pragma once
// The daily puzzle in the play screen: its level switched on under the daily look, its completion
// recorded in the streak, and the completion card with the streak and a result to share.
#include <cstdint>
#include <string>

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/dates.h"
#include "platform/object.h"
#include "platform/ui.h"

class Share;

namespace daily {

// Shows the daily level (child 0 of its container) and names its date in the bottom bar. With no
// level to show (the file changed under a running game) it logs one line and goes back to the menu.
class DailyLevelCheck : public engine::BehaviourOf<DailyLevelCheck> {
 public:
  engine::ObjectRef container;
  engine::CalendarDate date;
  engine::Ref<engine::Text> wordtxt;   // "Level" on the other levels
  engine::Ref<engine::Text> titletxt;  // the level number on the other levels
  engine::ObjectRef label;             // "Daily puzzle", where the category's name goes

  void Start() override;
};

// "Dec 24".
std::string ShortDate(const engine::CalendarDate& date);
// "Thursday, December 24, 2026".
std::string LongDate(const engine::CalendarDate& date);
// "Quillory daily 2026-12-24: 7 words, no hints, streak 5".
std::string ShareText(const engine::CalendarDate& date, int words, int hints, int streak);

// Watches the daily level's boxes: once all are filled it records the date (and pays its reward)
// at once, plays the level-complete sound after 2 s and shows the card after 3 s, the timing of
// every other level. It also counts the hints taken, kept in the store with the level's resume.
class DailyCompletion : public engine::BehaviourOf<DailyCompletion> {
 public:
  static constexpr double kSoundSeconds = 2.0;
  static constexpr double kCardSeconds = 3.0;
  static constexpr const char* kAlreadyDoneLine = "Already done: no new diamonds";
  static constexpr const char* kLateLine = "Played late: done, but not in the streak";

  engine::CalendarDate date;
  std::int32_t level = 0;  // the day's index in the file: the resume's level number
  int words = 0;           // answers of the level
  engine::SpritePtr filled;
  engine::Ref<engine::AudioSource> completesnd;
  engine::ObjectRef panel;  // the card's screen, hidden until the card shows
  engine::Ref<engine::Text> datetxt, streaktxt, besttxt, rewardtxt;
  engine::Ref<Share> share;

  void Start() override;
  void Update() override;
  void PlayCompleteSound();
  void ShowCard();
  // Sends the day's result (no answers in it) through the share sheet.
  void OnShareResult();

  bool Done() const { return done_; }
  int Hints() const { return hints_; }
  const std::string& RewardLine() const { return rewardLine_; }

  QUILLORY_OPERATIONS(DailyCompletion, {"PlayCompleteSound", &DailyCompletion::PlayCompleteSound},
                      {"ShowCard", &DailyCompletion::ShowCard}, {"OnShareResult", &DailyCompletion::OnShareResult})

 private:
  bool AllBoxesFilled() const;
  void CountHints();

  bool done_ = false;
  int hints_ = 0;         // taken in this level, across launches
  int hintsSeenBase_ = 0; // hints saved before this showing of the level
  std::string rewardLine_;
};

}  // namespace daily
