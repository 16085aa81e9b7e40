#pragma once
// A button that opens the link the scene gives it.
#include <string>

#include "platform/behaviour.h"

class GoLinkURL : public engine::BehaviourOf<GoLinkURL> {
 public:
  std::string URL;

  // Hands URL to the system unchanged, even when empty.
  void OnGo();

  QUILLORY_OPERATIONS(GoLinkURL, {"OnGo", &GoLinkURL::OnGo})
};
