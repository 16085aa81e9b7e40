// Progress you can see: each category's "n of N done" and each level button's done, current or
// locked look, always in step with the buttons the unlocking makes usable.
#include <string>

#include "support/game_fixture.h"
#include "menu/main_menu.h"
#include "playscreen/categories.h"
#include "playscreen/level_progress_view.h"
#include "scenes/theme.h"

namespace journey {

using gametest::GameTest;
namespace {

using State = LevelProgressView::LevelState;

// Works on the real menu scene, reading what a player would see on each button and comparing it
// with the saved progress entries.
class LevelProgressViewTest : public GameTest {
 protected:
  // Looked up anew on each call, since every case goes to the menu again and an older pointer
  // would belong to a scene that is gone.
  LevelProgressView* View() {
    engine::GameObject* o = E().Find("LevelProgressView");
    return o != nullptr ? o->GetComponent<LevelProgressView>() : nullptr;
  }
  // What a level button shows: the one mark that is on and its look (the next level's in its
  // category's accent); "?" for anything else.
  std::string Look(engine::GameObject& button, const std::string& category) {
    // Active marks are joined without a separator, so a button with two of them on gives
    // "TickLock", which equals no expected look. One wrong mark and one mark too many both fail.
    std::string marks;
    for (const char* name : {"Tick", "Highlight", "Lock"})
      if (engine::GameObject* m = button.FindChild(name); m != nullptr && m->ActiveSelf()) marks += name;
    auto* image = button.GetComponent<engine::Image>();
    scenes::Theme& theme = scenes::Theme::Get();
    // Sprites are matched by identity with the theme's own. Only the current look depends on the
    // category, so a button in another category's accent reads as "?".
    const std::string sprite = image == nullptr                                 ? "?"
                               : image->sprite == theme.Sprite("button_done")   ? "done"
                               : image->sprite == theme.Sprite("button", category) ? "current"
                               : image->sprite == theme.Sprite("button_locked") ? "locked"
                                                                                : "?";
    return marks + "/" + sprite;
  }
};

TEST_F(LevelProgressViewTest, EachCategoryCountsItsDoneLevelsAndEachButtonShowsDoneCurrentOrLocked) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> entries;
    const char* captions[3];
    int done[3];     // levels with a tick, from level 1
    int current[3];  // the highlighted level of each list, 0 for none
  };
  // Each row follows one rule: done is the entry held between 0 and the category's level count,
  // and current is the level after it, or 0 when none is left. An entry of 31 of 32 highlights 32,
  // while 99 counts as 32 with no highlight.
  const Case cases[] = {
      {"a fresh install", {}, {"0 of 45 done", "0 of 32 done", "0 of 42 done"}, {0, 0, 0}, {1, 1, 1}},
      {"some of each",
       {{"beginnerlvls", 7}, {"interlvls", 31}, {"advancelvls", 1}},
       {"7 of 45 done", "31 of 32 done", "1 of 42 done"},
       {7, 31, 1},
       {8, 32, 2}},
      {"every level, and beyond",
       {{"beginnerlvls", 45}, {"interlvls", 99}, {"advancelvls", 41}},
       {"45 of 45 done", "32 of 32 done", "41 of 42 done"},
       {45, 32, 41},
       {0, 0, 42}},
      {"a negative entry is brought back to 0 at launch, so level 1 opens",
       {{"advancelvls", -3}},
       {"0 of 45 done", "0 of 32 done", "0 of 42 done"},
       {0, 0, 0},
       {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The entries must be in place before the menu is entered, as the view and the unlocking both
    // draw on them.
    Reinstall(c.entries);
    ToMenu();
    ASSERT_NE(View(), nullptr);
    // A list's buttons are made when it is first shown.
    ASSERT_NE(MainMenu::instance.Get(), nullptr);
    for (engine::ObjectRef* panel : {&MainMenu::instance->beginnerlvlpanel, &MainMenu::instance->intermediatelvlpanel,
                                     &MainMenu::instance->advancedlvlpanel})
      if (engine::GameObject* p = panel->Get()) p->SetActive(true);
    for (size_t i = 0; i < 3; ++i) {
      // The view's lists have the order beginner, intermediate, advanced, and the caption, done
      // and current columns rely on it.
      const LevelProgressView::List& list = View()->lists[i];
      ASSERT_NE(list.category, nullptr);
      SCOPED_TRACE(list.category->name);
      EXPECT_EQ(list.count->text, c.captions[i]);
      engine::GameObject* buttons = list.buttons.Get();
      ASSERT_NE(buttons, nullptr);
      ASSERT_EQ(buttons->ChildCount(), list.category->levels);
      for (int k = 0; k < buttons->ChildCount(); ++k) {
        const int level = k + 1;
        engine::GameObject& b = *buttons->Child(k);
        // With done 7 and current 8, level 7 expects the tick, 8 the highlight and 9 the lock.
        // When current is 0 no level equals it, so a full list is all ticks.
        const std::string want = level <= c.done[i]       ? "Tick/done"
                                 : level == c.current[i] ? "Highlight/current"
                                                         : "Lock/locked";
        EXPECT_EQ(Look(b, list.category->name), want) << "level " << level;
        // Done and current are exactly the usable buttons.
        EXPECT_EQ(b.GetComponent<engine::Button>()->interactable, want != "Lock/locked") << "level " << level;
      }
    }
  }
}

TEST(LevelProgressViewRules, TheStateOfALevelFollowsTheProgressEntry) {
  struct Case {
    int level, progress;
    State state;
  };
  // A level is done up to the progress, current at progress + 1 and locked beyond. With -1 the
  // current level would be 0, so level 1 is locked and nothing could be played; this is why a
  // negative entry is put back to 0 at launch.
  const Case cases[] = {{1, 0, State::Current}, {2, 0, State::Locked},  {7, 7, State::Done},
                        {8, 7, State::Current}, {9, 7, State::Locked},  {1, -1, State::Locked},
                        {45, 45, State::Done},  {45, 60, State::Done}};
  for (const Case& c : cases)
    EXPECT_EQ(LevelProgressView::StateOf(c.level, c.progress), c.state) << c.level << " with " << c.progress;
  // The caption holds its number within the category at both ends: -4 reads as 0, and 50 as the
  // full 32.
  EXPECT_EQ(LevelProgressView::DoneCaption(-4, playscreen::kAdvanced), "0 of 42 done");
  EXPECT_EQ(LevelProgressView::DoneCaption(50, playscreen::kIntermediate), "32 of 32 done");
}

}  // namespace
}  // namespace journey
