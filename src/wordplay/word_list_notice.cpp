/*
 * Checks the game's word list once, as the object starts, and shows a card unless the list is
 * usable; closing merely hides that card.
 */
#include "wordplay/word_list_notice.h"

#include "dictionary/word_list_check.h"
#include "platform/engine.h"
#include "platform/log.h"

void WordListNotice::Start() {
  if (WordListCheck::Of(GetEngine()) == WordListCheck::Result::Usable) return;
  if (engine::GameObject* p = panel.Get()) {
    p->SetActive(true);
  } else {
    engine::Log::Warning("word list notice: no card to say that no word can be checked");
  }
}

void WordListNotice::OnClose() {
  if (engine::GameObject* p = panel.Get()) p->SetActive(false);
}
