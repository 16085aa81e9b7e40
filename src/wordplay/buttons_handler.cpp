/*
 * Passes button presses on to the level's current CharObject and ClickControl, looked up anew at
 * each press; with none running, the press is logged and dropped.
 */
#include "wordplay/buttons_handler.h"

#include "platform/log.h"
#include "wheel/click_control.h"
#include "wordplay/char_object.h"

void ButtonsHandler::OnHintRef() {
  if (CharObject* c = CharObject::instance.Get()) {
    c->OnHint();
  } else {
    engine::Log::Warning("hint: no level is running");
  }
}

void ButtonsHandler::OnShuffleRef() {
  if (ClickControl* c = ClickControl::instance.Get()) {
    c->OnShuffle();
  } else {
    engine::Log::Warning("shuffle: no letter wheel is running");
  }
}

void ButtonsHandler::OnExtraWords() {}
