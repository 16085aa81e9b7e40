/*
 * Judges the spelled word and reveals hints, both working through the one table that Slots builds.
 * Each Update shows currentword and waits for the wheel's checkonup flag; then the dictionary rows
 * go through ToConsole, which passes answers to FillSlot and other words to EnterExtraWord. A
 * lookup that leaves the debug label empty ends in NotCorrectFeedback. OnHint takes a separate
 * path: it picks the first unfinished slot, pays, and fills the boxes with the same FillBoxes that
 * a spelled answer uses.
 */
#include "wordplay/char_object.h"

#include <algorithm>
#include <cctype>

#include "dictionary/data_service.h"
#include "dictionary/word_list_check.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"
#include "platform/time.h"
#include "playscreen/diamond_balance.h"
#include "playscreen/game_manager.h"
#include "playscreen/level_resume.h"
#include "wheel/click_control.h"
#include "wordplay/letter_box.h"
#include "wordplay/word_motion.h"

engine::Ref<CharObject> CharObject::instance;
std::int32_t CharObject::extrawordscntref = 0;

namespace {

std::string Upper(std::string s) {
  // The cast matters: toupper is undefined for a negative value, which a plain char may hold.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

using wordplay::BoxLabel;

}  // namespace

// Ties each group length to its answer field and boxes. The pointers lead into this object, so a
// Slot follows later changes to the fields and must not outlive the CharObject. The order is also
// the order in which hints are given, shortest group first.
std::array<CharObject::Slot, 14> CharObject::Slots() {
  return {{{2, &wd2len, &l2_letters},      {2, &wd2_2len, &l2_2_letters},   {2, &wd2_2_2len, &l2_2_2letters},
           {2, &wd2_2_3len, &l2_2_3letters}, {3, &wd3len, &l3_letters},     {3, &wd3_3len, &l3_3_letters},
           {3, &wd3_3_2len, &l3_3_2letters}, {3, &wd3_3_3len, &l3_3_3letters}, {4, &wd4len, &l4_letters},
           {4, &wd4_4len, &l4_4_letters},    {4, &wd4_4_2len, &l4_4_2letters}, {4, &wd4_4_3len, &l4_4_3letters},
           {5, &wd5len, &l5_letters},        {5, &wd5_5len, &l5_5_letters}}};
}

void CharObject::Start() {
  instance = this;
  if (engine::GameObject* o = FindWithTag("buzzersnd")) buzzersnd = o->GetComponent<engine::AudioSource>();
  if (!buzzersnd) engine::Log::Warning("word play: no buzzer sound tagged buzzersnd");
}

void CharObject::Update() {
  if (engine::GameObject* display = spelledword.Get(); display != nullptr && display->ChildCount() > 0) {
    if (engine::GameObject* child = display->Child(0)) {
      if (auto* label = child->GetComponent<engine::Text>()) label->text = currentword;
    }
  }

  ClickControl* cc = ClickControl::instance.Get();
  if (cc == nullptr) {
    // Update comes round each frame, so the flag keeps this to a single log line.
    if (!warnedNoWheel_) engine::Log::Warning("word play: no letter wheel is running; no word is judged");
    warnedNoWheel_ = true;
    return;
  }

  // A release with one letter or none counts as a miss without a dictionary lookup.
  if (wordlength <= 1) {
    if (cc->checkonup) {
      NotCorrectFeedback();
      cc->checkonup = false;
      Vibrate();
    }
    return;
  }
  if (!cc->checkonup) return;

  engine::Log::Info("checkonup");
  {
    // The inner block confines the service to this one lookup.
    DataService service("ab.db", GetEngine().Files());
    if (service.IsOpen()) {
      ToConsole(service.GetWords(currentword));
    } else {
      engine::Log::Error("the dictionary ab.db cannot be opened; " + currentword + " counts as not found");
    }
  }

  // The label carries the outcome of the lookup: ToConsole writes to it for each row, so empty
  // text means no row was found. It has to be empty before the lookup, or a miss would pass for a
  // find.
  engine::Text* debug = DebugText.Get();
  if (debug == nullptr || debug->text->empty()) {
    // A word the dictionary does not hold gets the same feedback as a missed swipe, so the player
    // learns it was heard and refused.
    NotCorrectFeedback();
    notcorrect = false;
    cc->checkonup = false;
    Vibrate();
  }
  // Clearing the flag makes one release count once; left set, the same word would be judged again
  // in the next frame.
  cc->checkonup = false;
}

void CharObject::ToConsole(const engine::RecordQuery<words>& rows) {
  for (const words& row : rows) ToConsole(row.ToString());
}

// Compares one dictionary word, in upper case, with currentword. The comparison is exact, so
// currentword must be in capitals to match anything.
void CharObject::ToConsole(const std::string& msg) {
  const std::string& w = msg;
  const std::string u = Upper(w);
  const std::string& c = currentword;
  const int length = static_cast<int>(w.size());

  if (engine::Text* debug = DebugText.Get()) {
    debug->text = "\n" + u;
    engine::Log::Info("txt: " + debug->text.Get() + w + std::to_string(length));
  } else {
    engine::Log::Info("txt: \n" + u + w + std::to_string(length));
  }
  notcorrect = true;
  if (length < 2) return;
  // No slot group holds more than five letters, so a longer word can only be an extra word.
  if (length > kLongestSlot) {
    if (c == u) EnterExtraWord(c);
    return;
  }

  auto slots = Slots();
  // No early exit: if two slots hold the same answer, both are filled.
  for (const Slot& slot : slots)
    if (slot.length == length && c == u && c == *slot.answer) FillSlot(slot);
  // Lists the word as soon as one slot of its length holds something else, even an empty answer.
  // With CAT in wd3len and wd3_3len empty, CAT fills its boxes above and is listed here as well;
  // IsListed keeps it to one entry.
  for (const Slot& slot : slots)
    if (slot.length == length && c == u && c != *slot.answer) EnterExtraWord(c);
}

// Both size checks come before any change, so a slot that does not fit is left untouched.
void CharObject::FillSlot(const Slot& slot) {
  const int l = slot.length;
  if (static_cast<int>(slot.boxes->size()) < l) {
    engine::Log::Warning("word play: the boxes of " + *slot.answer + " are fewer than its letters; not filled");
    return;
  }
  if (static_cast<int>(selectedletter.size()) < l) {
    engine::Log::Warning("word play: fewer selected letters than " + *slot.answer + " has; not filled");
    return;
  }
  engine::Log::Info("Correct " + std::to_string(l));
  // Must be read before FillBoxes, after which the slot would look shown in any case.
  const bool alreadyShown = SlotFullyShown(slot);
  // selectedletter has an entry for each wheel letter, so only the first l belong to this word: on
  // a wheel of five, a three-letter answer takes entries 0 to 2.
  const std::vector<std::string> letters(selectedletter.begin(), selectedletter.begin() + l);
  wordplay::FillBoxes(*slot.boxes, letters, emptybtn, wordplay::kFilledTint, *slot.answer);
  LevelResume::Found(*this, slot);
  GameManager* gm = GameManager::instance.Get();
  if (engine::AudioSource* s = gm != nullptr ? gm->boxfillsnd.Get() : nullptr) s->Play();
  if (WordMotion* m = motion.Get()) {
    if (alreadyShown) {
      m->AlreadyFound(*slot.boxes);
    } else {
      m->LettersFly(spelledword, *slot.boxes);
      // Every letter of the wheel in one answer earns a celebration of its own.
      if (static_cast<size_t>(l) == selectedletter.size()) m->WholeWheel();
    }
  }
}

bool CharObject::IsListed(const std::string& word) const {
  return std::find(extrawords.begin(), extrawords.end(), word) != extrawords.end();
}

// Numbers from 1 and starts each entry with a line break: CAT and TEA give "\n 1:CAT\n 2:TEA".
std::string CharObject::ExtraWordsText(const std::vector<std::string>& words) {
  std::string text;
  for (size_t i = 0; i < words.size(); ++i) text += "\n " + std::to_string(i + 1) + ":" + words[i];
  return text;
}

void CharObject::EnterExtraWord(const std::string& word) {
  if (IsListed(word)) {
    alreadyhere = true;
  } else {
    extrawords.push_back(word);
    extrawordcnt += 1;
    // This counter is static, so unlike extrawordcnt it carries over when another CharObject takes
    // over.
    extrawordscntref += 1;
    LevelResume::Listed(*this, word);
    if (WordMotion* m = motion.Get()) {
      // An answer is listed too, but it has flown into the grid already: only the badge counts it.
      bool answer = false;
      for (const Slot& slot : Slots()) answer = answer || *slot.answer == word;
      m->BonusWordFlies(spelledword, word, extrawordcnt, !answer);
    }
    if (engine::Text* list = extrawordtxt.Get()) {
      list->text = ExtraWordsText(extrawords);
    } else {
      engine::Log::Warning("word play: no extra-word list to show " + word);
    }
  }
  extrawordanim = true;
}

// Gives the buzz, shake and message once; further calls do nothing until once is cleared.
void CharObject::NotCorrectFeedback() {
  if (once) return;
  if (engine::AudioSource* s = buzzersnd.Get()) s->Play();
  if (WordMotion* m = motion.Get()) m->Shake(spelledword);
  if (engine::GameObject* g = floatingerrortxtgbt.Get()) g->SetActive(true);
  if (engine::Text* t = floatingerrortxt.Get()) {
    // With a damaged word list every word is refused: the message says why instead.
    t->text = WordListCheck::Of(GetEngine()) == WordListCheck::Result::Usable ? kNotCorrectMessage : WordListCheck::kPlayerLine;
    // Neither fade is awaited: both are started here and work on the alpha of the same label.
    StartRoutine(FadeTextToFullAlpha(0.1f, floatingerrortxt));
    StartRoutine(FadeTextToZeroAlpha(0.5f, floatingerrortxt));
  } else {
    engine::Log::Warning("word play: no floating message label");
  }
  once = true;
}

// Here t is the time in seconds for the full range: with 0.1 and a frame of 0.02 s, each step adds
// 0.2.
engine::Routine CharObject::FadeTextToFullAlpha(float t, engine::Ref<engine::Text> i) {
  if (engine::Text* label = i.Get()) label->color = label->color->WithAlpha(0);
  while (true) {
    // Fetched again after each wait, since the label may have been destroyed between frames.
    engine::Text* label = i.Get();
    if (label == nullptr || label->color->a >= 1) co_return;
    label->color = label->color->WithAlpha(label->color->a + (static_cast<float>(Time().DeltaTime()) / t));
    co_await engine::NextFrame{};
  }
}

engine::Routine CharObject::FadeTextToZeroAlpha(float t, engine::Ref<engine::Text> i) {
  if (engine::Text* label = i.Get()) label->color = label->color->WithAlpha(1);
  while (true) {
    engine::Text* label = i.Get();
    if (label == nullptr) co_return;
    // Leaves the loop instead of the routine, so that the message object is still switched off
    // below.
    if (label->color->a <= 0) break;
    label->color = label->color->WithAlpha(label->color->a - (static_cast<float>(Time().DeltaTime()) / t));
    co_await engine::NextFrame{};
  }
  if (engine::GameObject* g = floatingerrortxtgbt.Get()) g->SetActive(false);
}

void CharObject::Vibrate() { GetEngine().GetShell().Vibrate(); }

// Looks at label text, not at sprites, so letters set by crossing words count. C, blank, T gives
// false; an empty answer, or one whose boxes all lack labels, gives true and is passed over by
// hints.
bool CharObject::SlotFullyShown(const Slot& slot) const {
  const int l = std::min(slot.length, static_cast<int>(slot.answer->size()));
  bool shown = true;
  int unusable = 0;
  for (int k = 0; k < l; ++k) {
    engine::GameObject* box =
        k < static_cast<int>(slot.boxes->size()) ? (*slot.boxes)[static_cast<size_t>(k)].Get() : nullptr;
    engine::Text* label = box != nullptr ? BoxLabel(*box) : nullptr;
    if (label == nullptr) {
      ++unusable;  // gone or without a label: it can never show a letter, so it must not hold hints up
    } else if (label->text->empty()) {
      shown = false;
    }
  }
  if (unusable > 0)
    engine::Log::Warning("hint: " + std::to_string(unusable) + " box(es) of " + *slot.answer +
                         " cannot show a letter; skipped");
  return shown;
}

void CharObject::OnHint() {
  hinted = false;
  GameManager* gm = GameManager::instance.Get();
  // A balance of exactly 60 is enough.
  if (playscreen::DiamondBalance::Read(Store()) < kHintCost) {
    if (gm != nullptr) {
      gm->OnPlusdiamondbtn();
    } else {
      engine::Log::Warning("hint: no play screen controller to offer diamonds");
    }
    return;
  }
  // Find the slot first: with every answer shown the hint costs nothing.
  const Slot* reveal = nullptr;
  // Kept in a named local because reveal points into this array after the loop has ended.
  auto slots = Slots();
  for (const Slot& slot : slots) {
    if (slot.answer->empty()) continue;
    // Counts each non-empty answer looked at, the revealed one included: two finished answers
    // before it add 3 in all.
    hint += 1;
    // A crossing word may have filled some of the boxes; the slot is done only when all show letters.
    if (!SlotFullyShown(slot)) {
      reveal = &slot;
      break;
    }
  }
  if (reveal == nullptr) {
    engine::Log::Info("hint: every answer is already shown; no diamonds spent");
    return;
  }
  playscreen::DiamondBalance::Spend(Store(), kHintCost);
  // A reveal leaves the boxes' tint as it was.
  const std::string& answer = *reveal->answer;
  // The cut to the group length keeps an answer longer than its slot from running past the boxes.
  wordplay::FillBoxes(*reveal->boxes, wordplay::LettersOf(answer.substr(0, static_cast<size_t>(reveal->length))),
                      emptybtn, std::nullopt, answer);
  if (WordMotion* m = motion.Get()) m->LettersFlip(*reveal->boxes);
  hinted = true;
  ++hintsgiven;
  LevelResume::Found(*this, *reveal);
}
