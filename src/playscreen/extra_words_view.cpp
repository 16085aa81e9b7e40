/*
 * Copies CharObject's bonus words onto a fixed set of chips every frame, and turns a tapped chip's
 * index back into its word. The word list is looked up afresh by both paths, so chip i and
 * OpenChip(i) mean the same entry as long as the list is unchanged.
 */
#include "playscreen/extra_words_view.h"

#include <string>

#include "platform/log.h"
#include "wordplay/char_object.h"
#include "wordplay/word_card.h"

namespace {
const std::vector<std::string>* ListedWords() {
  const CharObject* co = CharObject::instance.Get();
  return co != nullptr ? &co->extrawords : nullptr;
}
}  // namespace

void ExtraWordsView::Update() {
  const std::vector<std::string>* words = ListedWords();
  const std::size_t count = words != nullptr ? words->size() : 0;
  if (engine::Text* label = list.Get()) {
    std::string note = count == 0 ? kNone : "";
    // With 10 chips and 12 words the note reads "and 2 more"; when the words fit, it is empty.
    if (count > chips.size()) note = "and " + std::to_string(count - chips.size()) + " more";
    if (label->text != note) label->text = note;
    // The empty note heads the list; the overflow note sits under the chips.
    const engine::TextVAlign where = count == 0 ? engine::TextVAlign::Top : engine::TextVAlign::Bottom;
    if (label->valign != where) label->valign = where;
  }
  for (std::size_t i = 0; i < chips.size(); ++i) {
    engine::GameObject* chip = chips[i].Get();
    if (chip == nullptr) continue;
    const bool shown = i < count;
    if (chip->ActiveSelf() != shown) chip->SetActive(shown);
    // A shown chip has i < count, which also proves words is not null for the lines below.
    if (!shown || chip->ChildCount() == 0) continue;
    if (auto* t = chip->Child(0)->GetComponent<engine::Text>(); t != nullptr && t->text != (*words)[i])
      t->text = (*words)[i];
  }
}

void ExtraWordsView::OpenChip(int index) {
  const std::vector<std::string>* words = ListedWords();
  WordCard* c = card.Get();
  // The index is checked against the list as it is now, not as it was when the chip was drawn.
  if (words == nullptr || c == nullptr || index < 0 || index >= static_cast<int>(words->size())) {
    engine::Log::Warning("bonus words: chip " + std::to_string(index) + " shows no word to open");
    return;
  }
  c->Show((*words)[static_cast<std::size_t>(index)]);
}

void ExtraWordChip::OnTap() {
  if (ExtraWordsView* v = view.Get()) v->OpenChip(index);
}
