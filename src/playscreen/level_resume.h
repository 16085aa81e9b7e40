#pragma once
// A level you can come back to. The answers found in the level being played, spelled or revealed
// by a hint, are written to the store the moment they fill their boxes: one entry per category
// holding the level number and one bit per answer slot. The level's bonus-word list is kept beside
// it, one entry per word in the order found. When that level is shown again (from the menu, after
// a quit, after the process was killed) its found answers go back into their boxes silently (no
// sound, no reward) and its bonus list and count come back exactly as they were, so a word listed
// before counts as listed. Restart, completion, choosing another level of the category and
// clearing the data forget all of it.
#include <cstdint>
#include <string>

#include "platform/behaviour.h"
#include "platform/store.h"
#include "playscreen/categories.h"
#include "wordplay/char_object.h"

class LevelResume : public engine::BehaviourOf<LevelResume> {
 public:
  // Authored beside the level's word play: which level of which category this is.
  const playscreen::Category* category = nullptr;
  std::int32_t level = 0;

  static constexpr int kSlots = 14;                   // answer slots of a level, in CharObject's order
  static constexpr int kSlotMask = (1 << kSlots) - 1;  // the low bits of an entry
  static constexpr int kMaxLevel = (1 << (31 - kSlots)) - 1;

  // The entry for a level and a set of found slots (bit k: slot k), and its two halves.
  static int Encode(int level, int slots) { return level << kSlots | (slots & kSlotMask); }
  static int LevelOf(int entry) { return entry >> kSlots; }
  static int SlotsOf(int entry) { return entry & kSlotMask; }

  // Puts the saved answers of this level back, when the saved entry fits it.
  void Start() override;

  // The word play filled `slot` of `word` (a spelled answer or a hint): saved before this returns.
  static void Found(CharObject& word, const CharObject::Slot& slot);
  // The word play listed `listed` as a bonus word: saved before this returns.
  static void Listed(CharObject& word, const std::string& listed);

  // A bonus word's entry: up to six letters A-Z, five bits each, the first letter lowest; 0 for a
  // word that cannot be kept (it stays listed for this visit only).
  static int EncodeWord(const std::string& word);
  // The word of an entry; empty for an entry that is no word.
  static std::string DecodeWord(int entry);
  // The store key of the category's n-th kept bonus word (n from 1).
  static std::string BonusKey(const playscreen::Category& category, int n);
  static constexpr int kMaxBonusWords = 256;  // more than any wheel can spell

  // The running level's boxes were emptied: nothing of it is found any more.
  void ForgetFound();
  // Forgets the category's entry (restart, completion).
  static void Forget(engine::KeyValueStore& store, const playscreen::Category& category);
  // Forgets the entry of every category the current selection names (restart).
  static void ForgetSelected(engine::KeyValueStore& store);
  // A level chosen in the menu: an entry kept for another level of the category is forgotten.
  static void Choose(engine::KeyValueStore& store, const playscreen::Category& category, int level);

  // The found slots this level holds now (saved or restored).
  int FoundSlots() const { return found_; }

 private:
  // Why a saved entry cannot be put back into this level; empty when it fits.
  std::string Misfit(CharObject& word, int entry) const;
  void Record(int slotIndex);
  void RecordBonus(const std::string& listed);
  // Writes the level's entry; the first write of a visit that put nothing back first clears bonus
  // words left by an entry that did not fit.
  bool SaveEntry();
  void PutBonusWordsBack(CharObject& word);
  bool Saveable() const { return category != nullptr && level >= 1 && level <= kMaxLevel; }
  std::string Name() const;

  int found_ = 0;
  int bonusSaved_ = 0;  // bonus words kept in the store for this visit
  bool owned_ = false;  // the store's entry is this visit's (put back or written by it)
};
