#pragma once
// The word play of one level: its answer slots and their letter boxes, the word being spelled,
// the judging of each released word (grid filling, the extra-word list, the error feedback) and
// the hints.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dictionary/records.h"
#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/database.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui.h"

class WordMotion;

class CharObject : public engine::BehaviourOf<CharObject> {
 public:
  static engine::Ref<CharObject> instance;  // the running level's word play; set on start
  static std::int32_t extrawordscntref;     // newly listed extra words not yet announced

  std::string currentword;          // the spelled word; empty stands for "none"
  engine::ObjectRef spelledword;    // display whose first child's label shows currentword
  engine::SpritePtr emptybtn;       // the filled-box sprite
  std::vector<engine::ObjectRef> l2_letters, l2_2_letters, l2_2_2letters, l2_2_3letters;
  std::vector<engine::ObjectRef> l3_letters, l3_3_letters, l3_3_2letters, l3_3_3letters;
  std::vector<engine::ObjectRef> l4_letters, l4_4_letters, l4_4_2letters, l4_4_3letters;
  std::vector<engine::ObjectRef> l5_letters, l5_5_letters;
  engine::Key RMB = engine::Key::Unknown;
  std::int32_t wordlength = 0;  // letters selected in this press
  std::string wd2len, wd2_2len, wd2_2_2len, wd2_2_3len;
  std::string wd3len, wd3_3len, wd3_3_2len, wd3_3_3len;
  std::string wd4len, wd4_4len, wd4_4_2len, wd4_4_3len;
  std::string wd5len, wd5_5len;
  std::vector<std::string> selectedletter;  // one entry per wheel letter, written by index
  std::int32_t letternum = 0;               // next entry of selectedletter to write
  engine::Ref<engine::Text> DebugText;      // result of the last lookup
  std::vector<std::string> extrawords;  // the level's listed extra words, in the order found
  std::int32_t hint = 0;
  bool hinted = false;
  std::int32_t hintsgiven = 0;  // answers a hint revealed since the level was shown (the daily's share counts them)
  std::int32_t extrawordcnt = 0;
  engine::Ref<engine::Text> extrawordtxt;  // the extra-word list
  engine::ObjectRef floatingerrortxtgbt;   // the floating error message
  engine::Ref<engine::Text> floatingerrortxt;
  bool once = false;  // the error feedback has been given for this press
  std::string notcorrectst;
  bool notcorrect = false;
  engine::Ref<engine::AudioSource> buzzersnd;  // from the object tagged "buzzersnd"
  bool extrawordanim = false;
  std::string extrawordanimstring;
  bool alreadyhere = false;
  // Presents fills, reveals, bonus words and misses as motion; unset, nothing moves.
  engine::Ref<WordMotion> motion;

  // One answer slot: its group length, answer field and box array, in declared order.
  struct Slot {
    int length;
    std::string* answer;
    std::vector<engine::ObjectRef>* boxes;
  };
  std::array<Slot, 14> Slots();

  void Start() override;
  void Update() override;

  // Judges every dictionary row found for the spelled word, then one dictionary word.
  void ToConsole(const engine::RecordQuery<words>& rows);
  void ToConsole(const std::string& msg);
  engine::Routine FadeTextToFullAlpha(float t, engine::Ref<engine::Text> i);
  engine::Routine FadeTextToZeroAlpha(float t, engine::Ref<engine::Text> i);

  // One hint request: reveals, for 60 diamonds, the first answer in slot order that has a box
  // still showing no letter; with nothing left to reveal it spends nothing.
  void OnHint();

  QUILLORY_OPERATIONS(CharObject, {"OnHint", &CharObject::OnHint})

  static constexpr const char* kNotCorrectMessage = "Please match exact letters to complete the word!";
  static constexpr int kHintCost = 60;
  static constexpr int kLongestSlot = 5;  // letters of the longest slot group

  // The extra-word list's label text for these words: a line " <n>:<word>" for each.
  static std::string ExtraWordsText(const std::vector<std::string>& words);

 private:
  void NotCorrectFeedback();
  void FillSlot(const Slot& slot);
  // Every box of the slot that can show a letter shows one.
  bool SlotFullyShown(const Slot& slot) const;
  void EnterExtraWord(const std::string& word);
  bool IsListed(const std::string& word) const;
  void Vibrate();
  bool warnedNoWheel_ = false;
};
