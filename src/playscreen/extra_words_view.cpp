#include "playscreen/extra_words_view.h"

#include "wordplay/char_object.h"

void ExtraWordsView::Update() {
  engine::Text* label = list.Get();
  if (label == nullptr) return;
  const CharObject* co = CharObject::instance.Get();
  const engine::Text* words = co != nullptr ? co->extrawordtxt.Get() : nullptr;
  label->text = words != nullptr && !words->text.empty() ? words->text : kNone;
}
