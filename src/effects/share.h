#pragma once
// The share button: hands a short invitation with the game's store link to the system's share sheet.
#include <string>

#include "platform/behaviour.h"

class Share : public engine::BehaviourOf<Share> {
 public:
  // The activity class of our Android player, whose static "currentActivity" starts the chooser.
  static constexpr const char* kPlayerClass = "org.quillory.player.QuilloryActivity";

  std::string subject;
  std::string body;

  Share();
  void Start() override;
  // Opens the share chooser with the subject and the text.
  void ShareIt();

  // The fixed invitation; a value the scene gives the fields never reaches the share sheet.
  static std::string Subject();
  static std::string Body();

  QUILLORY_OPERATIONS(Share, {"ShareIt", &Share::ShareIt})

 private:
  void Fill();
};
