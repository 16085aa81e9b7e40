/*
 * Looks a word up in the dictionary and puts it on a panel with its part of speech and meaning. A
 * tap on a grid box reaches Show through WordCardTap, which first asks FoundAnswerAt for a
 * completed answer and does nothing when there is none. The answers and boxes come from the
 * running CharObject.
 */
#include "wordplay/word_card.h"

#include <algorithm>
#include <cctype>

#include "dictionary/data_service.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "wordplay/char_object.h"

void WordCard::Show(const std::string& word) {
  std::string upper = word;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  // These defaults stay when no row is found, so texts from an earlier word are overwritten too.
  std::string pos, meaning = kNoMeaning;
  if (!word.empty()) {
    DataService dictionary("ab.db", GetEngine().Files());
    // With several rows, the last one is shown.
    for (const auto& row : dictionary.GetMeaning(word)) {
      pos = row.pos();
      meaning = row.meaning();
    }
  }
  if (auto* t = wordtxt.Get()) t->text = upper;
  if (auto* t = postxt.Get()) t->text = pos;
  if (auto* t = meaningtxt.Get()) t->text = meaning;
  if (auto* p = panel.Get()) p->SetActive(true);
}

void WordCard::OnClose() {
  if (auto* p = panel.Get()) p->SetActive(false);
}

bool WordCard::IsOpen() const {
  const auto* p = panel.Get();
  return p != nullptr && p->ActiveSelf();
}

std::string WordCard::FoundAnswerAt(const engine::GameObject& box) {
  CharObject* word = CharObject::instance.Get();
  if (word == nullptr) return "";
  for (const CharObject::Slot& slot : word->Slots()) {
    if (slot.answer->empty() || slot.boxes->empty()) continue;
    bool holdsBox = false, filled = true;
    for (const auto& ref : *slot.boxes) {
      const engine::GameObject* b = ref.Get();
      if (b == &box) holdsBox = true;
      const engine::Image* image = b != nullptr ? b->GetComponent<engine::Image>() : nullptr;
      // emptybtn is the sprite FillBoxes puts on a filled box, so an answer revealed by a hint
      // counts as found too.
      if (image == nullptr || image->sprite != word->emptybtn) filled = false;
    }
    // A box can belong to two crossing answers: if the first is unfinished, the search goes on and
    // may return the second.
    if (holdsBox && filled) return *slot.answer;
  }
  return "";
}

void WordCardTap::OnTap() {
  WordCard* c = card.Get();
  if (c == nullptr) {
    engine::Log::Warning("word card: the grid box has no card to open");
    return;
  }
  const std::string answer = WordCard::FoundAnswerAt(Owner());
  if (!answer.empty()) c->Show(answer);
}
