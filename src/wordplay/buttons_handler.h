#pragma once
// Forwards the play screen's hint and shuffle buttons to the running level.
#include "platform/behaviour.h"

class ButtonsHandler : public engine::BehaviourOf<ButtonsHandler> {
 public:
  void OnHintRef();
  void OnShuffleRef();
  void OnExtraWords();

  QUILLORY_OPERATIONS(ButtonsHandler, {"OnHintRef", &ButtonsHandler::OnHintRef},
                      {"OnShuffleRef", &ButtonsHandler::OnShuffleRef}, {"OnExtraWords", &ButtonsHandler::OnExtraWords})
};
