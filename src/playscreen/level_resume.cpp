/*
 * Keeps a half-finished level across visits. The store holds one number per category, combining
 * the level with a bit for each found answer, plus one number per bonus word under keys counted
 * from 1. Start checks the entry against the level and refills the boxes and the bonus list; after
 * that Found and Listed save each new word as it comes. owned_ tells whether the stored data
 * belongs to this visit, and until it is set the first save clears older bonus words. Finishing,
 * restarting or emptying a level forgets its data.
 */
#include "playscreen/level_resume.h"

#include <set>
#include <vector>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "daily/daily_selection.h"
#include "playscreen/levels_handler.h"
#include "wordplay/letter_box.h"
#include "wordplay/word_motion.h"

std::string LevelResume::Name() const {
  return std::string(category != nullptr ? category->name : "?") + " level " + std::to_string(level);
}

void LevelResume::Start() {
  found_ = 0;
  bonusSaved_ = 0;
  owned_ = false;
  if (!Saveable()) {
    engine::Log::Warning("level resume: " + Name() + " is not a level that can be saved");
    return;
  }
  engine::KeyValueStore& store = Store();
  if (!store.HasKey(category->resumeKey)) return;
  CharObject* word = Owner().GetComponent<CharObject>();
  if (word == nullptr) {
    engine::Log::Warning("level resume: " + Name() + " has no word play to put its answers back into");
    return;
  }
  const int entry = store.GetInt(category->resumeKey);
  // An empty answer from Misfit means the entry fits; any other text is the reason, which goes
  // into the warning.
  if (const std::string why = Misfit(*word, entry); !why.empty()) {
    // Kept, it would be refused again at every start: it goes, with the one line.
    engine::Log::Warning("level resume: the saved answers (" + std::to_string(entry) + ") do not fit " + Name() +
                         ": " + why + "; removed");
    // Bonus words may remain in the store here. As owned_ is still false, the first SaveEntry of
    // this visit deletes them.
    store.DeleteKey(category->resumeKey);
    return;
  }
  const int slots = SlotsOf(entry);
  auto all = word->Slots();
  int count = 0;
  for (int k = 0; k < kSlots; ++k) {
    // Bit k stands for slot k: slots 5, binary 101, refills the first and the third slot.
    if ((slots & (1 << k)) == 0) continue;
    // As a spelled answer leaves its boxes, without the sound or the flight.
    const CharObject::Slot& slot = all[static_cast<size_t>(k)];
    wordplay::FillBoxes(*slot.boxes, wordplay::LettersOf(*slot.answer), word->emptybtn, wordplay::kFilledTint, *slot.answer);
    ++count;
  }
  // The restored bits become the base for Record, and owned_ keeps the next SaveEntry from
  // deleting the bonus words that are about to be put back.
  found_ = slots;
  owned_ = true;
  PutBonusWordsBack(*word);
  engine::Log::Info("level resume: " + std::to_string(count) + " found answers and " + std::to_string(bonusSaved_) +
                    " bonus words of " + Name() + " put back");
}

void LevelResume::PutBonusWordsBack(CharObject& word) {
  std::vector<std::string> words;
  // Stops at the first missing number, so the keys must run from 1 without a gap.
  for (int n = 1; n <= kMaxBonusWords && Store().HasKey(BonusKey(*category, n)); ++n) {
    const std::string w = DecodeWord(Store().GetInt(BonusKey(*category, n)));
    if (w.empty()) {
      engine::Log::Warning("level resume: bonus word " + std::to_string(n) + " of " + Name() +
                           " is no word; it and those after it are left out");
      break;
    }
    words.push_back(w);
  }
  // Counts only the words accepted: if number 3 is unreadable, this is 2 and the next new word is
  // written as number 3.
  bonusSaved_ = static_cast<int>(words.size());
  if (words.empty()) return;
  word.extrawords = words;
  word.extrawordcnt = static_cast<std::int32_t>(words.size());
  if (engine::Text* list = word.extrawordtxt.Get()) list->text = CharObject::ExtraWordsText(words);
  if (WordMotion* m = word.motion.Get()) m->BonusCount(word.extrawordcnt);
}

std::string LevelResume::Misfit(CharObject& word, int entry) const {
  if (entry <= 0) return "not a saved level";
  if (LevelOf(entry) != level) return "saved for level " + std::to_string(LevelOf(entry));
  const int slots = SlotsOf(entry);
  auto all = word.Slots();
  // Sets, because crossing answers share a box, which must count once. Answers of 3 and 4 letters
  // that cross have 6 boxes, and a board can be full although one slot's bit is missing.
  std::set<engine::GameObject*> saved, every;
  for (int k = 0; k < kSlots; ++k) {
    const CharObject::Slot& slot = all[static_cast<size_t>(k)];
    const bool used = !slot.answer->empty();
    const bool found = (slots & (1 << k)) != 0;
    // A bit for an unused slot means that the level's answers differ from those that were saved.
    if (found && !used) return "slot " + std::to_string(k + 1) + " has no answer in this level";
    for (const engine::ObjectRef& box : *slot.boxes) {
      if (!used) continue;
      every.insert(box.Get());
      if (found) saved.insert(box.Get());
    }
  }
  // Every box filled is a finished level: its completion has already been counted.
  if (slots != 0 && saved == every) return "it fills every box, so the level was finished";
  return {};
}

void LevelResume::Found(CharObject& word, const CharObject::Slot& slot) {
  LevelResume* resume = word.Owner().GetComponent<LevelResume>();
  if (resume == nullptr) return;  // a level with nothing to save into (tests, tools)
  auto all = word.Slots();
  for (int k = 0; k < kSlots; ++k) {
    // Compares the addresses of the answers, not their text, so two slots holding the same word
    // remain distinct.
    if (all[static_cast<size_t>(k)].answer == slot.answer) {
      resume->Record(k);
      return;
    }
  }
  engine::Log::Warning("level resume: " + *slot.answer + " is not a slot of " + resume->Name() + "; not saved");
}

void LevelResume::Listed(CharObject& word, const std::string& listed) {
  if (LevelResume* resume = word.Owner().GetComponent<LevelResume>()) resume->RecordBonus(listed);
}

bool LevelResume::SaveEntry() {
  if (!Saveable()) return false;
  engine::KeyValueStore& store = Store();
  // First save of a visit that restored nothing: bonus words still stored belong to earlier play
  // and would otherwise be mixed with the new ones.
  if (!owned_) {
    for (int n = 1; n <= kMaxBonusWords && store.HasKey(BonusKey(*category, n)); ++n)
      store.DeleteKey(BonusKey(*category, n));
    bonusSaved_ = 0;
    owned_ = true;
  }
  store.SetInt(category->resumeKey, Encode(level, found_));
  return true;
}

void LevelResume::Record(int slotIndex) {
  if (!Saveable()) return;
  // Setting a bit twice changes nothing. Slot indexes 0 and 2 give 1 | 4 = 5.
  found_ |= 1 << slotIndex;
  SaveEntry();
}

// A bonus word may come before any answer is found. The entry then carries no slot bits, which
// Misfit accepts through its slots != 0 test.
void LevelResume::RecordBonus(const std::string& listed) {
  const int entry = EncodeWord(listed);
  if (entry == 0) {
    engine::Log::Warning("level resume: the bonus word " + listed + " cannot be kept; it is listed for this visit only");
    return;
  }
  // SaveEntry has to run before bonusSaved_ is raised, since it may set that count back to 0. Once
  // the limit is reached, nothing is written.
  if (bonusSaved_ >= kMaxBonusWords || !SaveEntry()) return;
  // The entry first: a word kept without it would be put back into some other level.
  Store().SetInt(BonusKey(*category, ++bonusSaved_), entry);
}

// Clears the memory of this visit along with the store; with found_ left standing, the next answer
// would save the old bits again.
void LevelResume::ForgetFound() {
  found_ = 0;
  bonusSaved_ = 0;
  owned_ = false;
  if (category != nullptr) Forget(Store(), *category);
}

void LevelResume::Forget(engine::KeyValueStore& store, const playscreen::Category& category) {
  if (store.HasKey(category.resumeKey)) store.DeleteKey(category.resumeKey);
  // Deletes upward until a number is missing, which relies on the same gapless numbering as the
  // restore.
  for (int n = 1; n <= kMaxBonusWords && store.HasKey(BonusKey(category, n)); ++n) store.DeleteKey(BonusKey(category, n));
}

std::string LevelResume::BonusKey(const playscreen::Category& category, int n) {
  return std::string(category.resumeKey) + "bonus" + std::to_string(n);
}

// Packs 5 bits per letter, the first letter lowest, with A as 1 and Z as 26. "CAB" gives 3 + 1 *
// 32 + 2 * 1024 = 2083. Six letters take 30 bits and stay positive in a 32-bit int; a seventh
// would not fit. Empty or longer words and characters outside A-Z give 0, which no real word
// produces.
int LevelResume::EncodeWord(const std::string& word) {
  constexpr int kLetters = 6, kBits = 5;
  if (word.empty() || word.size() > kLetters) return 0;
  int entry = 0;
  for (size_t k = 0; k < word.size(); ++k) {
    const char c = word[k];
    if (c < 'A' || c > 'Z') return 0;
    entry |= (c - 'A' + 1) << (kBits * static_cast<int>(k));
  }
  return entry;
}

// Reverses EncodeWord: 2083 yields 3, 1, 2 and so "CAB". A group of 0 or 27 to 31 rejects the
// whole entry. Negative values are turned away first, because shifting them right would never
// reach 0.
std::string LevelResume::DecodeWord(int entry) {
  constexpr int kBits = 5, kMask = (1 << kBits) - 1;
  if (entry <= 0) return {};
  std::string word;
  for (; entry != 0; entry >>= kBits) {
    const int letter = entry & kMask;
    if (letter < 1 || letter > 26) return {};
    word += static_cast<char>('A' + letter - 1);
  }
  return word;
}

void LevelResume::ForgetSelected(engine::KeyValueStore& store) {
  const LevelsHandler::Selection sel = LevelsHandler::instance ? *LevelsHandler::instance : LevelsHandler::Selection{};
  for (const playscreen::Category* c : playscreen::kCategories)
    if (sel.*c->selected) Forget(store, *c);
  // The daily level is chosen apart from the category selection, so it needs its own test.
  if (daily::DailySelection::Chosen()) Forget(store, playscreen::kDaily);
}

// Picking the saved level again keeps its entry, while picking level 5 with 12 saved drops it.
// Bonus words left behind are removed by the first SaveEntry of the new visit.
void LevelResume::Choose(engine::KeyValueStore& store, const playscreen::Category& category, int level) {
  if (store.HasKey(category.resumeKey) && LevelOf(store.GetInt(category.resumeKey)) != level)
    store.DeleteKey(category.resumeKey);
}
