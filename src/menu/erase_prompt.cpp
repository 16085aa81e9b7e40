#include "menu/erase_prompt.h"

#include "menu/main_menu.h"
#include "platform/log.h"

void ErasePrompt::OnAskErase() {
  if (engine::GameObject* q = question.Get()) {
    q->SetActive(true);
  } else {
    engine::Log::Warning("erase prompt: no question to ask; nothing is erased");
  }
}

void ErasePrompt::OnErase() {
  if (engine::GameObject* q = question.Get()) q->SetActive(false);
  MainMenu* menu = MainMenu::instance.Get();
  if (menu == nullptr) {
    engine::Log::Warning("erase prompt: no main menu to clear the data; nothing is erased");
    return;
  }
  menu->OnClear();
  if (LevelProgressView* view = progressview.Get()) view->Refresh();
  if (LevelsHandler* l = levels.Get()) {
    l->ShowStoredLocks();
  } else {
    engine::Log::Warning("erase prompt: no level lists to lock again");
  }
  if (daily::DailyButton* daily = dailybutton.Get()) daily->Refresh();
  if (engine::GameObject* n = notice.Get()) {
    n->SetActive(true);
    StopAllRoutines();  // a second erase shows the notice for the full time again
    StartRoutine(HideNotice());
  }
}

void ErasePrompt::OnKeep() {
  if (engine::GameObject* q = question.Get()) q->SetActive(false);
}

engine::Routine ErasePrompt::HideNotice() {
  co_await engine::WaitForSeconds{kNoticeSeconds};
  if (engine::GameObject* n = notice.Get()) n->SetActive(false);
}
