/*
 * Plays the play screen's motions by cloning hidden templates onto a fly layer, running tween
 * chains on the clones and destroying each clone from a callback in its chain. The callbacks keep
 * object refs and look them up again when they run, since the object may be gone by then. Update
 * compares the level, the completion panel and the stored diamond balance with what it saw a frame
 * before, so the wave, the card's pop and the coins start from a change it notices itself. Grid
 * boxes move around a remembered resting place, so motions that overlap do not let them drift.
 */
#include "wordplay/word_motion.h"

#include <algorithm>
#include <cmath>

#include "effects/settings.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/screen.h"
#include "platform/store.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "playscreen/diamond_balance.h"
#include "playscreen/game_manager.h"
#include "wheel/click_control.h"

using engine::Ease;
using engine::GameObject;
using engine::Tweener;
using engine::Vec3;

namespace {

// A fresh copy of a hidden template, shown under `layer` at `position`.
GameObject* Spawn(const engine::ObjectRef& templ, const engine::ObjectRef& layer, Vec3 position, engine::Behaviour& by) {
  GameObject* t = templ.Get();
  GameObject* parent = layer.Get();
  if (t == nullptr || parent == nullptr) {
    engine::Log::Warning("motion: no template or layer to fly with; the motion is skipped");
    return nullptr;
  }
  GameObject* copy = by.Clone(*t);
  if (copy == nullptr) return nullptr;
  copy->SetParent(parent);
  // Placed after the parent is set, so the layer's own transform cannot shift the copy, and shown
  // last, so it is not seen anywhere but at its start.
  copy->GetTransform().SetPosition(position);
  copy->SetActive(true);
  return copy;
}

void SetAlpha(engine::Text* t, float a) {
  if (t != nullptr) t->color = t->color->WithAlpha(a);
}

}  // namespace

// Text on the object itself wins; otherwise just the first child is looked at, so a tile whose
// label is not its first child counts as having none and is skipped by the callers.
engine::Text* WordMotion::LabelOf(GameObject& o) {
  if (auto* t = o.GetComponent<engine::Text>()) return t;
  GameObject* child = o.ChildCount() > 0 ? o.Child(0) : nullptr;
  return child != nullptr ? child->GetComponent<engine::Text>() : nullptr;
}

// The first call for an object records where it stands and later calls return that record. The
// first call must therefore come before anything moves the object, or the moved place becomes its
// rest for good.
Vec3 WordMotion::RestOf(GameObject& o) {
  for (const Rest& r : rests_)
    if (r.object.Get() == &o) return r.position;
  rests_.push_back({&o, o.GetTransform().LocalPosition()});
  return rests_.back().position;
}

void WordMotion::Start() {
  settings::Apply(GetEngine());
  // -1 means that no balance has been read yet, so the first Update just records the balance and
  // flies no coins for diamonds the player already had.
  lastBalance_ = -1;
}

void WordMotion::LettersFly(const engine::ObjectRef& spelledWord, const std::vector<engine::ObjectRef>& boxes) {
  GameObject* display = spelledWord.Get();
  const Vec3 from = display != nullptr ? display->GetTransform().Position() : Vec3(engine::ScreenShape::kDesignCentre, 0);
  const float count = static_cast<float>(boxes.size());
  for (std::size_t k = 0; k < boxes.size(); ++k) {
    GameObject* box = boxes[k].Get();
    engine::Text* letter = box != nullptr ? LabelOf(*box) : nullptr;
    if (letter == nullptr) continue;
    // Centres the row on the spelled word, 34 units from letter to letter: three boxes start at
    // -34, 0 and 34, two at -17 and 17.
    const Vec3 spread = from + Vec3((static_cast<float>(k) - (count - 1) / 2) * 34.0f, 0, 0);
    GameObject* flyer = Spawn(letterTemplate, flyLayer, spread, *this);
    if (flyer == nullptr) return;
    if (engine::Text* t = LabelOf(*flyer)) {
      t->text = letter->text;
      t->fontSize = letter->fontSize;
    }
    if (auto* rect = flyer->GetComponent<engine::UIRect>(); rect != nullptr && box->GetComponent<engine::UIRect>())
      rect->size = box->GetComponent<engine::UIRect>()->size;
    // Hidden only once its flyer exists, so when a spawn fails this letter and the ones after it
    // simply show in their boxes.
    SetAlpha(letter, 0);
    const engine::Ref<engine::Text> landing(letter);
    const engine::ObjectRef flyerRef(flyer), boxRef(box);
    Vec3 rest = RestOf(*box);
    Tweener& tw = Tweener::Of(*flyer);
    flyer->GetTransform().SetLocalScale(Vec3(0.6f, 0.6f, 1));
    // The wait staggers the letters: the fourth (k = 3) leaves at 0.12 s and lands at 0.38 s. On
    // landing the box's own letter appears as the flyer goes, so the two are not seen together.
    tw.Chain()
        .Wait(kLetterGap * static_cast<double>(k))
        .MoveTo(box->GetTransform().Position(), kLetterFlight, Ease::InOutCubic)
        .Call([this, landing, flyerRef, boxRef, rest] {
          SetAlpha(landing.Get(), 1);
          if (GameObject* f = flyerRef.Get()) GetEngine().Destroy(f);
          if (GameObject* b = boxRef.Get()) {
            b->GetTransform().SetLocalPosition(rest);
            Tweener::Of(*b).Chain().ScaleTo(1.16f, 0.07, Ease::OutQuad).ScaleTo(1.0f, 0.16, Ease::OutBack);
          }
        });
    // A second chain with the same wait and length as the flight, so the flyer reaches full size
    // just as it lands.
    tw.Chain().Wait(kLetterGap * static_cast<double>(k)).ScaleTo(1.0f, kLetterFlight, Ease::OutCubic);
  }
}

void WordMotion::LettersFlip(const std::vector<engine::ObjectRef>& boxes) {
  for (std::size_t k = 0; k < boxes.size(); ++k) {
    GameObject* box = boxes[k].Get();
    engine::Text* letter = box != nullptr ? LabelOf(*box) : nullptr;
    if (letter == nullptr) continue;
    // The letter stays invisible until its box is edge-on: for k = 2 that is 0.18 + 0.09 = 0.27 s
    // in, and the box is open again 0.14 s later.
    SetAlpha(letter, 0);
    const engine::Ref<engine::Text> shown(letter);
    // Edge-on halfway, when the letter appears on the turning face.
    Tweener::Of(*box)
        .Chain()
        .Wait(0.09 * static_cast<double>(k))
        .ScaleTo(Vec3(0.02f, 1, 1), 0.09, Ease::InQuad)
        .Call([shown] { SetAlpha(shown.Get(), 1); })
        .ScaleTo(Vec3(1, 1, 1), 0.14, Ease::OutBack);
  }
}

void WordMotion::AlreadyFound(const std::vector<engine::ObjectRef>& boxes) {
  ShowCaption(kAlreadyFound);
  for (std::size_t k = 0; k < boxes.size(); ++k) {
    GameObject* box = boxes[k].Get();
    if (box == nullptr) continue;
    Tweener& tw = Tweener::Of(*box);
    if (tw.Running()) continue;  // already moving: one flash at a time
    tw.Chain()
        .Wait(0.035 * static_cast<double>(k))
        .ScaleTo(1.14f, 0.08, Ease::OutQuad)
        .ScaleTo(1.0f, 0.1, Ease::InQuad)
        .ScaleTo(1.08f, 0.07, Ease::OutQuad)
        .ScaleTo(1.0f, 0.12, Ease::OutBack);
  }
}

void WordMotion::ShowRewardNotice(int gained) {
  engine::Text* t = rewardNotice.Get();
  if (t == nullptr) return;
  GameObject& notice = t->Owner();
  t->text = "+" + std::to_string(gained);
  SetAlpha(t, 1);
  // The first showing records the authored place; a later one starts there again even if the
  // previous rise had carried the label up to 46 units away.
  const Vec3 rest = RestOf(notice);
  notice.GetTransform().SetLocalPosition(rest);
  notice.SetActive(true);
  Tweener& tw = Tweener::Of(notice);
  tw.Kill();
  tw.Chain().MoveTo(rest + Vec3(0, 46, 0), 1.2, Ease::OutCubic);
  // Each showing takes the next number, and the routine hides the label only if its number is
  // still the latest. Shown at 0 s and again at 1 s, the first routine wakes at 1.6 s, finds 2
  // where it holds 1 and leaves the label to the second, which hides it at 2.6 s.
  const int showing = ++noticeShown_;
  StartRoutine(HideLater(rewardNotice, kRewardNoticeSeconds, &noticeShown_, showing));
}

void WordMotion::ShowCaption(const std::string& text) {
  engine::Text* t = caption.Get();
  if (t == nullptr) return;
  t->text = text;
  GameObject& o = t->Owner();
  o.SetActive(true);
  o.GetTransform().SetLocalScale(Vec3(0.8f, 0.8f, 1));
  Tweener& tw = Tweener::Of(o);
  tw.Kill();
  tw.Chain().ScaleTo(1.0f, 0.2, Ease::OutBack);
  const int showing = ++captionShown_;
  StartRoutine(HideLater(caption, kCaptionSeconds, &captionShown_, showing));
}

// On the scaled clock like the rest of the play screen: it holds still while paused.
engine::Routine WordMotion::HideLater(engine::Ref<engine::Text> label, double seconds, const int* shown, int showing) {
  // `shown` points at the live counter while `showing` is a copy taken at the start, so the test
  // after the wait notices any showing made in between.
  co_await engine::WaitForSeconds{seconds};
  if (*shown != showing) co_return;  // shown again meanwhile: that showing hides it
  if (engine::Text* t = label.Get()) t->Owner().SetActive(false);
}

void WordMotion::WholeWheel() {
  ShowCaption(kWholeWheel);
  if (GetEngine().ReduceMotion() || burstFrame_ == Time().FrameCount()) return;
  burstFrame_ = Time().FrameCount();
  GameObject* from = burstFrom.Get();
  if (from == nullptr) return;
  const Vec3 centre = from->GetTransform().Position();
  for (int k = 0; k < kBurstPieces; ++k) {
    GameObject* piece = Spawn(coinTemplate, flyLayer, centre, *this);
    if (piece == nullptr) return;
    // Spreads the pieces evenly round the circle, 30 degrees apart for twelve: k = 3 gives 90
    // degrees, an offset of (0, 230).
    const double angle = 2 * 3.14159265358979 * k / kBurstPieces;
    const Vec3 out = piece->GetTransform().LocalPosition() +
                     Vec3(static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)), 0) * 230.0f;
    const engine::ObjectRef ref(piece);
    Tweener& tw = Tweener::Of(*piece);
    tw.Chain().MoveTo(out, 0.6, Ease::OutCubic).Call([this, ref] {
      if (GameObject* p = ref.Get()) GetEngine().Destroy(p);
    });
    // The fade waits 0.25 s and lasts 0.35 s, so the piece is fully clear at 0.6 s, when the move
    // ends and destroys it.
    tw.Chain().Wait(0.25).FadeTo(0, 0.35);
  }
}

void WordMotion::BonusCount(int listed) {
  if (GameObject* badge = bonusBadge.Get()) badge->SetActive(listed > 0);
  if (engine::Text* t = bonusBadgeText.Get()) t->text = std::to_string(listed);
}

void WordMotion::BonusWordFlies(const engine::ObjectRef& spelledWord, const std::string& word, int listed, bool flies) {
  GameObject* display = spelledWord.Get();
  GameObject* target = bonusButton.Get();
  const Vec3 from = display != nullptr ? display->GetTransform().Position() : Vec3(engine::ScreenShape::kDesignCentre, 0);
  auto showBadge = [this, listed] { BonusCount(listed); };
  GameObject* flyer = target != nullptr && flies ? Spawn(wordTemplate, flyLayer, from, *this) : nullptr;
  // With no button, no template or layer, or a word that is not to fly, the badge is brought up to
  // date at once; otherwise the count waits until the word lands.
  if (flyer == nullptr) {
    showBadge();
    return;
  }
  if (engine::Text* t = LabelOf(*flyer)) t->text = word;
  const engine::ObjectRef flyerRef(flyer), buttonRef(target);
  Tweener& tw = Tweener::Of(*flyer);
  tw.Chain()
      .Wait(0.15)
      .MoveTo(target->GetTransform().Position(), 0.5, Ease::InOutCubic)
      .Call([this, flyerRef, buttonRef, showBadge] {
        if (GameObject* f = flyerRef.Get()) GetEngine().Destroy(f);
        showBadge();
        if (GameObject* b = buttonRef.Get()) {
          Tweener& pulse = Tweener::Of(*b);
          // Ends a pulse still running from an earlier word, so two pulses do not pull at the
          // button's scale together.
          pulse.Complete();
          pulse.Chain().ScaleTo(1.22f, 0.09, Ease::OutQuad).ScaleTo(1.0f, 0.22, Ease::OutElastic);
        }
        if (GameObject* badge = bonusBadge.Get())
          Tweener::Of(*badge).Chain().ScaleTo(1.4f, 0.08, Ease::OutQuad).ScaleTo(1.0f, 0.18, Ease::OutBack);
      });
  // Shrinks the word with the same wait and length as its flight, so both end at 0.65 s.
  tw.Chain().Wait(0.15).ScaleTo(0.45f, 0.5, Ease::InCubic);
}

void WordMotion::Shake(const engine::ObjectRef& spelledWord) {
  // The capsule itself hides as the press ends; a copy of it shakes its head and fades.
  GameObject* capsule = spelledWord.Get();
  if (capsule == nullptr) return;
  GameObject* ghost = Spawn(spelledWord, flyLayer, capsule->GetTransform().Position(), *this);
  if (ghost == nullptr) return;
  if (ghost->GetComponent<engine::CanvasGroup>() == nullptr) ghost->AddComponent<engine::CanvasGroup>();
  const Vec3 rest = ghost->GetTransform().LocalPosition();
  // Offsets are measured from the rest and not from the last swing, so the ghost swings less each
  // time and ends where it began after 0.27 s, then fades for 0.2 s.
  auto at = [rest](float dx) { return rest + Vec3(dx, 0, 0); };
  const engine::ObjectRef ghostRef(ghost);
  Tweener& tw = Tweener::Of(*ghost);
  tw.Chain()
      .MoveTo(at(16), 0.04, Ease::OutQuad)
      .MoveTo(at(-14), 0.07, Ease::InOutCubic)
      .MoveTo(at(10), 0.06, Ease::InOutCubic)
      .MoveTo(at(-6), 0.05, Ease::InOutCubic)
      .MoveTo(at(0), 0.05, Ease::OutQuad)
      .FadeTo(0, 0.2)
      .Call([this, ghostRef] {
        if (GameObject* g = ghostRef.Get()) GetEngine().Destroy(g);
      });
}

void WordMotion::Wave() {
  ClickControl* cc = ClickControl::instance.Get();
  if (cc == nullptr) return;
  for (const auto& ref : cc->lbboxes) {
    GameObject* box = ref.Get();
    if (box == nullptr) continue;
    const Vec3 rest = RestOf(*box);
    // Left to right, as a wave runs over the grid, once the last word's letters have landed.
    const double landed = kLetterGap * 5 + kLetterFlight + 0.25;
    // The sixth letter of a word lands at 0.46 s, and `landed` adds a quarter second to that,
    // giving 0.71 s. A box at x = 360 waits another 320 / 640 * 0.5 = 0.25 s; boxes at or left of
    // x = 40 start at 0.71 s.
    const double delay = landed + std::max(0.0, static_cast<double>(rest.x - 40.0f) / 640.0 * 0.5);
    Tweener& tw = Tweener::Of(*box);
    // Settles whatever still moves the box, such as a hint's flip, before the wave takes it over.
    tw.Complete();
    tw.Chain()
        .Wait(delay)
        .MoveTo(rest + Vec3(0, 22, 0), 0.16, Ease::OutQuad)
        .MoveTo(rest, 0.32, Ease::OutBack);
  }
}

void WordMotion::CoinsFly(int from, int to) {
  GameObject* start = coinsFrom.Get();
  GameObject* end = diamondIcon.Get();
  const Vec3 a = start != nullptr ? start->GetTransform().Position() : Vec3(360, 1075, 0);
  const Vec3 b = end != nullptr ? end->GetTransform().Position() : Vec3(538, 580, 0);
  for (int k = 0; k < 6; ++k) {
    // Two rows of three: k % 3 gives x offsets of -18, 0 and 18, and the integer division k / 3
    // gives y offsets of 0 and 18.
    GameObject* coin = Spawn(coinTemplate, flyLayer, a + Vec3(static_cast<float>(k % 3) * 18 - 18, (k / 3) * 18.0f, 0), *this);
    // Breaks and does not return, so the balance still counts up when no coin can be made.
    if (coin == nullptr) break;
    const engine::ObjectRef coinRef(coin);
    Tweener::Of(*coin)
        .Chain()
        .Wait(0.06 * k)
        .MoveTo(b, 0.55, Ease::InOutCubic)
        .Call([this, coinRef] {
          if (GameObject* c = coinRef.Get()) GetEngine().Destroy(c);
        });
  }
  countFrom_ = from;
  countTo_ = to;
  // The count begins 0.3 s after the coins are sent, on real time. A further rise during a count
  // overwrites these three fields and starts the count over from the newer balance.
  countStart_ = Time().RealTime() + 0.3;
}

void WordMotion::Update() {
  GameManager* gm = GameManager::instance.Get();
  if (gm != nullptr) {
    const bool complete = gm->LevelComplete();
    // Fires on the change to complete, once; `waved_` falls back when the level is no longer
    // complete, so the next completion waves again.
    if (complete && !waved_) Wave();
    waved_ = complete;
    // The completion card arrives with a pop when its panel shows.
    GameObject* panel = gm->completepanel.Get();
    const bool shown = panel != nullptr && panel->ActiveInHierarchy();
    if (shown && !cardShown_) {
      if (GameObject* card = panel->FindChild("Card")) {
        card->GetTransform().SetLocalScale(Vec3(0.7f, 0.7f, 1));
        // Runs on the unscaled clock, so the card still pops in if the game's time is stopped
        // behind it.
        Tweener::Of(*card).Chain(engine::TweenClock::Unscaled).ScaleTo(1.0f, 0.35, Ease::OutBack);
      }
    }
    cardShown_ = shown;
  }

  // A rise in the balance (a reward, a video) flies coins in and counts up to it.
  const int balance = playscreen::DiamondBalance::Read(Store());
  if (lastBalance_ >= 0 && balance > lastBalance_) {
    CoinsFly(lastBalance_, balance);
    // The level's reward card says "+30" itself; any other rise (a video) says it by the balance.
    GameObject* card = gm != nullptr ? gm->coinsanim.Get() : nullptr;
    if (card == nullptr || !card->ActiveInHierarchy()) ShowRewardNotice(balance - lastBalance_);
  }
  // Recorded on a fall too, so later rises are measured from what is left: 100, then 70 after
  // spending, then 100 again flies coins for 30.
  lastBalance_ = balance;

  if (countStart_ >= 0) {
    engine::Text* shown = diamondCount.Get();
    engine::Text* counting = countingLabel.Get();
    const double t = GetEngine().ReduceMotion() ? 1.0 : (Time().RealTime() - countStart_) / kCountUp;
    // The end of the count and a missing label share this branch, so the real balance is made
    // visible again in either case and is not left at zero alpha.
    if (shown == nullptr || counting == nullptr || t >= 1.0) {
      SetAlpha(shown, 1);
      if (counting != nullptr) counting->Owner().SetActive(false);
      countStart_ = -1;
    } else if (t >= 0) {
      SetAlpha(shown, 0);
      counting->Owner().SetActive(true);
      const double eased = engine::EaseValue(Ease::OutCubic, static_cast<float>(t));
      // Halfway through (t = 0.5) the ease gives 0.875, so a rise from 100 to 130 shows 100 + 26 =
      // 126.
      counting->text = std::to_string(countFrom_ + static_cast<int>(std::lround((countTo_ - countFrom_) * eased)));
    }
  }
}
