/*
 * Runs a dated puzzle in the play screen, from switching its level on to sharing the result.
 * DailyLevelCheck shows the level and puts the date in the bar, or returns to the menu when there
 * is none. DailyCompletion polls each frame, first for hints taken, then for filled boxes; the
 * first frame with all of them filled records the date, fixes the reward line and schedules the
 * sound and the card. The hint count lives in the store beside the level's resume entry, so both
 * are dropped once the date is recorded.
 */
#include "daily/daily_play.h"

#include <algorithm>

#include "daily/daily_streak.h"
#include "effects/share.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"
#include "playscreen/categories.h"
#include "playscreen/diamond_balance.h"
#include "playscreen/game_manager.h"
#include "playscreen/level_resume.h"
#include "scenes/scene_numbers.h"
#include "wheel/click_control.h"
#include "wordplay/char_object.h"

namespace daily {

namespace {
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
// LongDate() indexes this with Weekday() unchecked, so the order has to match that numbering.
constexpr const char* kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
// The hints taken in the daily level being played: its number times 100 plus the count.
constexpr const char* kHintsKey = "dailyhints";

// A month outside 1 to 12 gives "?", which the callers' substr(0, 3) passes through unchanged.
const char* MonthName(int month) { return month >= 1 && month <= 12 ? kMonths[month - 1] : "?"; }
}  // namespace

std::string ShortDate(const engine::CalendarDate& date) {
  return std::string(MonthName(date.month)).substr(0, 3) + " " + std::to_string(date.day);
}

std::string LongDate(const engine::CalendarDate& date) {
  return std::string(kDays[date.Weekday()]) + ", " + MonthName(date.month) + " " + std::to_string(date.day) + ", " +
         std::to_string(date.year);
}

std::string ShareText(const engine::CalendarDate& date, int words, int hints, int streak) {
  const std::string hintPart = hints == 0 ? "no hints" : std::to_string(hints) + (hints == 1 ? " hint" : " hints");
  return "Quillory daily " + date.ToString() + ": " + std::to_string(words) + (words == 1 ? " word, " : " words, ") +
         hintPart + ", streak " + std::to_string(streak);
}

// ------------------------------------------------------------------ DailyLevelCheck

void DailyLevelCheck::Start() {
  engine::GameObject* c = container.Get();
  if (c == nullptr || c->ChildCount() < 1) {
    engine::Log::Warning("daily: no level for " + date.ToString() + " to show; back to the menu");
    GetEngine().LoadScene(scenes::kMenuScene);
    return;
  }
  c->Child(0)->SetActive(true);
  // The two texts split the date: December 24 shows as "Dec" in one and "24" in the other.
  if (auto* t = wordtxt.Get()) t->text = std::string(MonthName(date.month)).substr(0, 3);
  if (auto* t = titletxt.Get()) t->text = std::to_string(date.day);
  if (auto* l = label.Get()) l->SetActive(true);
}

// ------------------------------------------------------------------ DailyCompletion

void DailyCompletion::Start() {
  engine::KeyValueStore& store = Store();
  const int saved = store.GetInt(kHintsKey);
  // A saved hint count only counts if this same level is being resumed; a level begun afresh
  // starts from zero.
  const bool resumed = store.HasKey(playscreen::kDaily.resumeKey) &&
                       LevelResume::LevelOf(store.GetInt(playscreen::kDaily.resumeKey)) == level;
  // For example, 41203 belongs to level 412 with 3 hints taken.
  if (resumed && saved / 100 == level) {
    // The remainder is negative for a negative stored value (-5 / 100 is 0, so it would match
    // level 0); the clamp turns that into 0.
    hintsSeenBase_ = std::clamp(saved % 100, 0, 99);
  } else if (store.HasKey(kHintsKey)) {
    store.DeleteKey(kHintsKey);
  }
  hints_ = hintsSeenBase_;
}

void DailyCompletion::Update() {
  if (done_) return;
  CountHints();
  if (!AllBoxesFilled()) return;
  // Set before recording, so later frames return at the top and the date is completed only once.
  done_ = true;
  engine::Log::Info("daily: " + date.ToString() + " completed");
  DailyStreak streak(Store());
  const DailyResult r = streak.Complete(date, GetEngine().Dates().Today(),
                                        [this](int n) { playscreen::DiamondBalance::Add(Store(), n); });
  // After the date is safe: a finished level is not resumed.
  LevelResume::Forget(Store(), playscreen::kDaily);
  // Only the stored copy goes; hints_ keeps the count for the share text.
  if (Store().HasKey(kHintsKey)) Store().DeleteKey(kHintsKey);
  // The order matters: a repeat is reported as such even if it is also late, and only a first,
  // timely completion gets to the diamond comparison, where more than kPuzzleDiamonds means a
  // streak bonus.
  if (!r.firstTime) {
    rewardLine_ = kAlreadyDoneLine;
  } else if (r.state == DayState::DoneLate) {
    rewardLine_ = kLateLine;
  } else if (r.diamonds > kPuzzleDiamonds) {
    rewardLine_ = "+" + std::to_string(r.diamonds) + " diamonds: " + std::to_string(r.streak) + " days in a row!";
  } else {
    rewardLine_ = "+" + std::to_string(r.diamonds) + " diamonds";
  }
  // Invoke() finds these by name, so the strings must match the operations registered in the
  // class.
  Invoke("PlayCompleteSound", kSoundSeconds);
  Invoke("ShowCard", kCardSeconds);
}

void DailyCompletion::CountHints() {
  const CharObject* word = CharObject::instance.Get();
  if (word == nullptr) return;
  // hintsgiven is added to the base from earlier showings: base 2 and 1 new hint make 3. The store
  // is written only when the sum changes, not every frame.
  const int now = hintsSeenBase_ + word->hintsgiven;
  if (now == hints_) return;
  hints_ = now;
  // Capped because a count of 100 would carry into the level part and read back as the next level
  // with 0 hints.
  Store().SetInt(kHintsKey, level * 100 + std::min(hints_, 99));
}

bool DailyCompletion::AllBoxesFilled() const {
  const ClickControl* cc = ClickControl::instance.Get();
  // Without the empty check the loop below would pass with no boxes and complete the level at
  // once.
  if (cc == nullptr || cc->lbboxes.empty() || filled == nullptr) return false;
  for (const engine::ObjectRef& ref : cc->lbboxes) {
    const engine::GameObject* box = ref.Get();
    const auto* image = box != nullptr ? box->GetComponent<engine::Image>() : nullptr;
    if (image == nullptr || image->sprite != filled) return false;
  }
  return true;
}

void DailyCompletion::PlayCompleteSound() {
  if (auto* s = completesnd.Get()) s->Play();
}

void DailyCompletion::ShowCard() {
  // The streak is read again when the card shows, while the reward line was settled at completion.
  DailyStreak streak(Store());
  const engine::CalendarDate today = GetEngine().Dates().Today();
  if (auto* t = datetxt.Get()) t->text = LongDate(date);
  if (auto* t = streaktxt.Get()) t->text = std::to_string(streak.CurrentStreak(today));
  if (auto* t = besttxt.Get()) t->text = "Best streak: " + std::to_string(streak.BestStreak());
  if (auto* t = rewardtxt.Get()) t->text = rewardLine_;
  if (auto* p = panel.Get()) {
    p->SetActive(true);
  } else {
    engine::Log::Warning("daily: no completion card to show");
  }
}

void DailyCompletion::OnShareResult() {
  if (GameManager* gm = GameManager::instance.Get())
    if (auto* s = gm->btnsnd.Get()) s->Play();
  Share* s = share.Get();
  if (s == nullptr) {
    engine::Log::Warning("daily: no share sheet to send the result to");
    return;
  }
  s->body = ShareText(date, words, hints_, DailyStreak(Store()).CurrentStreak(GetEngine().Dates().Today()));
  s->ShareIt();
}

}  // namespace daily
