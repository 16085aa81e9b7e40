#pragma once
// The play screen's motion: a found answer's letters fly from the spelled word into their boxes,
// a hint's letters flip in, an answer found again flashes, a bonus word flies to the Bonus button
// (which pulses and counts it on a badge), a miss shakes the spelled word, a finished grid waves
// and the reward's coins fly to the diamond counter, which counts up.
//
// All of it only presents: the word play has changed its state before a hook is called, and every
// tween ends where the state says (Reduce motion ends them at once).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/routine.h"
#include "platform/ui.h"

class WordMotion : public engine::BehaviourOf<WordMotion> {
 public:
  engine::ObjectRef flyLayer;         // the play screen's canvas: flying letters and coins live here
  engine::ObjectRef letterTemplate;   // hidden letter tile (image, label child) cloned for a flight
  engine::ObjectRef wordTemplate;     // hidden capsule (image, label) cloned for a bonus word
  engine::ObjectRef coinTemplate;     // hidden coin cloned for the reward's flight
  engine::ObjectRef bonusButton;      // where bonus words land; it pulses
  engine::ObjectRef bonusBadge;       // the count on the Bonus button (hidden at 0)
  engine::Ref<engine::Text> bonusBadgeText;
  engine::ObjectRef coinsFrom;        // where the reward's coins start
  engine::ObjectRef diamondIcon;      // where they land
  engine::Ref<engine::Text> diamondCount;    // the balance the play screen shows
  engine::Ref<engine::Text> countingLabel;   // drawn over it while the balance counts up
  engine::Ref<engine::Text> rewardNotice;    // "+60" by the balance for a rise with no reward card (hidden)
  engine::Ref<engine::Text> caption;         // a short line over the spelled word ("Already found"; hidden)
  engine::ObjectRef burstFrom;               // the wheel's centre, where a whole-wheel word bursts from

  static constexpr double kLetterGap = 0.04;   // between one letter's flight and the next
  static constexpr double kLetterFlight = 0.26;
  static constexpr double kCountUp = 0.7;
  static constexpr double kRewardNoticeSeconds = 1.6;
  static constexpr double kCaptionSeconds = 1.3;
  static constexpr const char* kAlreadyFound = "Already found";
  static constexpr const char* kWholeWheel = "Every letter!";
  static constexpr int kBurstPieces = 12;

  // Hooks from the word play, called once its state has changed.
  void LettersFly(const engine::ObjectRef& spelledWord, const std::vector<engine::ObjectRef>& boxes);
  void LettersFlip(const std::vector<engine::ObjectRef>& boxes);
  void AlreadyFound(const std::vector<engine::ObjectRef>& boxes);
  // An answer that used every letter of the wheel: a burst from the wheel and a caption (with
  // Reduce motion, the caption only).
  void WholeWheel();
  // `listed` words are on the badge; the word itself flies only when `flies`.
  void BonusWordFlies(const engine::ObjectRef& spelledWord, const std::string& word, int listed, bool flies);
  void Shake(const engine::ObjectRef& spelledWord);
  // The badge shows `listed` words at once (a resumed level's list).
  void BonusCount(int listed);

  void Start() override;
  void Update() override;

 private:
  void Wave();
  void CoinsFly(int from, int to);
  void ShowRewardNotice(int gained);
  void ShowCaption(const std::string& text);
  // Hides `label` after `seconds` unless it has been shown again since (`shown` counts its showings).
  engine::Routine HideLater(engine::Ref<engine::Text> label, double seconds, const int* shown, int showing);
  static engine::Text* LabelOf(engine::GameObject& o);

  // Where each moving box rests, so a new motion never starts from a moved place.
  struct Rest {
    engine::ObjectRef object;
    engine::Vec3 position;
  };
  engine::Vec3 RestOf(engine::GameObject& o);
  std::vector<Rest> rests_;

  bool waved_ = false;
  bool cardShown_ = false;
  int lastBalance_ = -1;
  int countFrom_ = 0, countTo_ = 0;
  double countStart_ = -1;
  int noticeShown_ = 0, captionShown_ = 0;
  std::uint64_t burstFrame_ = 0;  // one burst a frame, however many slots the word filled
};
