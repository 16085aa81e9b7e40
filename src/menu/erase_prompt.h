#pragma once
// Ask before erasing: the clear-data control first asks "Erase all progress, diamonds and
// settings?". Erase runs the menu's clear-data operation and shows "Progress erased" for a moment;
// Keep closes the question and changes nothing. Like the clear-data operation, it plays no click.
#include "daily/daily_menu.h"
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "playscreen/level_progress_view.h"
#include "playscreen/levels_handler.h"

class ErasePrompt : public engine::BehaviourOf<ErasePrompt> {
 public:
  static constexpr const char* kQuestion = "Erase all progress, diamonds and settings?";
  static constexpr const char* kNotice = "Progress erased";
  static constexpr double kNoticeSeconds = 2.0;

  engine::ObjectRef question;   // the question with its Erase and Keep buttons, hidden as authored
  engine::ObjectRef notice;     // "Progress erased", hidden as authored
  engine::Ref<LevelProgressView> progressview;  // shows the erased progress at once
  engine::Ref<LevelsHandler> levels;             // locks the levels the erased progress had opened
  engine::Ref<daily::DailyButton> dailybutton;  // and the daily puzzle's tick

  void Start();
  void OnAskErase();  // the clear-data control
  void OnErase();
  void OnKeep();

  QUILLORY_OPERATIONS(ErasePrompt, {"OnAskErase", &ErasePrompt::OnAskErase}, {"OnErase", &ErasePrompt::OnErase},
                      {"OnKeep", &ErasePrompt::OnKeep})

 private:
  void ShowNotice();
  engine::Routine HideNotice();
  // An erase that turned High contrast or Large text off builds the menu again in the plain look;
  // the new prompt shows the notice over the settings, which open again.
  static bool noticeRequested;
};
