/*
 * Asks before wiping the stored data, then brings the open menu back in line with the emptied
 * store. After the erase there are two paths. Either the scene is loaded again, with static flags
 * carrying the requests over to the newly built objects, or the progress view, level locks and
 * daily button are refreshed in place and the notice shows at once.
 */
#include "menu/erase_prompt.h"

#include "effects/settings.h"
#include "menu/main_menu.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"

bool ErasePrompt::noticeRequested = false;

void ErasePrompt::Start() {
  if (!noticeRequested) return;
  // Cleared on use, so a later load of the menu does not show the notice again.
  noticeRequested = false;
  ShowNotice();
}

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
  // Read before OnClear, which deletes these settings with the rest of the store.
  const bool lookWasShaped = settings::IsOn(Store(), settings::Setting::HighContrast) ||
                             settings::IsOn(Store(), settings::Setting::LargeText);
  menu->OnClear();
  if (lookWasShaped) {
    // With no active scene to load again, the refresh in place below runs instead.
    if (const engine::Scene* scene = GetEngine().ActiveScene()) {
      noticeRequested = true;
      SettingSwitch::reopenRequested = true;
      GetEngine().LoadScene(scene->Number());
      return;
    }
  }
  if (LevelProgressView* view = progressview.Get()) view->Refresh();
  if (LevelsHandler* l = levels.Get()) {
    l->ShowStoredLocks();
  } else {
    engine::Log::Warning("erase prompt: no level lists to lock again");
  }
  if (daily::DailyButton* daily = dailybutton.Get()) daily->Refresh();
  ShowNotice();
}

void ErasePrompt::ShowNotice() {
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
