/*
 * Shows the veil when the time scale reaches zero and hides it when the clock runs again,
 * cancelling a checked wheel word first.
 */
#include "playscreen/pause_veil.h"

#include "platform/log.h"
#include "platform/time.h"
#include "wheel/click_control.h"

void PauseVeil::Update() {
  engine::GameObject* v = veil.Get();
  if (v == nullptr) return;
  const bool paused = Time().TimeScale() == 0;
  // Past this line the pause has just begun or ended.
  if (v->ActiveSelf() == paused) return;
  if (paused)
    if (ClickControl* cc = ClickControl::instance.Get(); cc != nullptr && cc->check) {
      engine::Log::Info("pause: the word being spelled is given up");
      cc->OnCancel();
    }
  v->SetActive(paused);
}
