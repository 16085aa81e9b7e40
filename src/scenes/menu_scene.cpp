#include "scenes/menu_scene.h"

#include <memory>
#include <optional>
#include <string>

#include "daily/daily_menu.h"
#include "effects/lightanim.h"
#include "effects/settings.h"
#include "effects/share.h"
#include "effects/sound_manager.h"
#include "menu/erase_prompt.h"
#include "menu/locked_level_answer.h"
#include "menu/main_menu.h"
#include "platform/audio.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "playscreen/categories.h"
#include "playscreen/level_progress_view.h"
#include "playscreen/levels_handler.h"
#include "scenes/game_scenes.h"
#include "scenes/level_list.h"
#include "scenes/theme.h"

namespace scenes {

namespace {
using namespace widgets;
using engine::GameObject;
using engine::Vec2;

constexpr float kBackY = kMenuBackY;
GameObject& Slid(GameObject& o) { return SlidLeft(o); }

// A prompt over the current screen: a veil, a card and its content; it fades in and slides away.
GameObject& MakePrompt(engine::Scene& s, GameObject& canvas, const std::string& name, const std::string& title,
                       float cardHeight, float cardY = 640, float titleHeight = 100) {
  GameObject& prompt = MakeScreen(s, canvas, name, false, true);
  AddSlideOut(prompt, kSlideDown);
  AddEntryFade(prompt);
  const AnchorScope centred(s, kAnchorCentre);
  GameObject& card = MakeImage(s, prompt, "Card", {360, cardY}, {600, cardHeight}, Theme::Get().Sprite("panel"),
                               engine::Color::White(), true);
  MakeLabel(s, card, "Title", {360, cardY + cardHeight / 2 - 30 - titleHeight / 2}, {540, titleHeight}, title, 40,
            Theme::Get().Colors().panelText, true);
  return prompt;
}

// A short line on a dark pill over the screen, hidden until something has to be said.
GameObject& MakeNotice(engine::Scene& s, GameObject& canvas, const std::string& name, Vec2 centre, Vec2 size,
                       const std::string& text) {
  GameObject& notice = MakeImage(s, canvas, name, centre, size, Theme::Get().Sprite("pill"));
  MakeLabel(s, notice, "Text", centre, size - Vec2(20, 20), text, 30, Theme::Get().Colors().text, true);
  notice.SetActive(false);
  return notice;
}

// The menu's behaviours and the canvas its screens are drawn on; the steps below fill them in.
// The daily puzzle's button on the main screen: the caption, today's date under it and a tick once
// it is done; the calendar's round button beside it.
void MakeDailyButtons(engine::Scene& s, GameObject& mainpanel, daily::DailyButton& daily, daily::DailyCalendar& calendar) {
  const Palette& p = Theme::Get().Colors();
  const Vec2 centre(318, 858), size(400, 104);
  GameObject& b = Slid(MakeButton(s, mainpanel, scenes::menu_names::kDaily, centre, size, "Daily puzzle", &daily,
                                  "OnDaily", "button", 36));
  if (GameObject* caption = b.Child(0)) {
    caption->GetTransform().SetLocalPosition({0, 17, 0});
    if (auto* r = caption->GetComponent<engine::UIRect>()) r->size = {size.x - 80, 48};
  }
  GameObject& date = MakeLabel(s, b, "Date", {centre.x, centre.y - 24}, {size.x - 60, 32}, "", 24, CaptionOn("button"));
  date.GetComponent<engine::Text>()->wrap = false;
  // "No puzzle for this date" keeps to the button in large text.
  date.GetComponent<engine::Text>()->fontSize = Theme::Get().TextSize(24, 1.1f);
  GameObject& tick = MakeImage(s, b, "Tick", {centre.x + size.x / 2 - 34, centre.y}, {40, 40}, Theme::Get().Sprite("icon_tick"),
                               p.text);
  tick.SetActive(false);
  daily.datetxt = date.GetComponent<engine::Text>();
  daily.tick = &tick;
  GameObject& c = Slid(MakeButton(s, mainpanel, scenes::menu_names::kDailyCalendar, {590, 858}, {104, 104}, "", &calendar,
                                  "OnCalendar", "button_round", 20));
  MakeImage(s, c, "Icon", {590, 858}, {52, 52}, Theme::Get().Sprite("icon_calendar"), engine::Color::White());
}

// The month calendar of the daily puzzles: six weeks of days, Monday first, with the month's name
// and arrows above and the streak below.
GameObject& MakeDailyCalendar(engine::Scene& s, GameObject& canvas, daily::DailyCalendar& calendar) {
  Theme& theme = Theme::Get();
  const Palette& p = theme.Colors();
  GameObject& panel = MakeScreen(s, canvas, "DailyCalendarPanel", false, true);
  AddEntryFade(panel);
  const AnchorScope centred(s, kAnchorCentre);
  GameObject& card = MakeImage(s, panel, "Card", {360, 660}, {660, 980}, theme.Sprite("panel"), engine::Color::White(), true);
  MakeLabel(s, card, "Title", {360, 1085}, {560, 70}, "Daily puzzles", 44, p.panelText, true);
  GameObject& month = MakeLabel(s, card, "Month", {360, 1000}, {400, 56}, "", 36, p.panelText, true);
  month.GetComponent<engine::Text>()->wrap = false;
  month.GetComponent<engine::Text>()->fontSize = theme.TextSize(36, 1.1f);  // "September 2027" between the arrows
  calendar.monthtxt = month.GetComponent<engine::Text>();
  calendar.previous = MakeButton(s, card, "PreviousMonthButton", {110, 1000}, {84, 70}, "<", &calendar, "OnPreviousMonth",
                                 "button_secondary", 36)
                          .GetComponent<engine::Button>();
  calendar.next = MakeButton(s, card, "NextMonthButton", {610, 1000}, {84, 70}, ">", &calendar, "OnNextMonth",
                             "button_secondary", 36)
                      .GetComponent<engine::Button>();
  const char* weekdays[] = {"M", "T", "W", "T", "F", "S", "S"};
  // Six rows when a month spans six weeks, clear of the streak's line under them.
  constexpr float kPitch = 86, kRowPitch = 80, kLeft = 360 - 3 * kPitch, kTop = 846;
  for (int c = 0; c < 7; ++c)
    MakeLabel(s, card, std::string("Weekday") + std::to_string(c + 1), {kLeft + kPitch * static_cast<float>(c), 920},
              {70, 36}, weekdays[c], 26, p.note, true);
  for (int i = 0; i < daily::DailyCalendar::kCells; ++i) {
    const Vec2 centre(kLeft + kPitch * static_cast<float>(i % 7), kTop - kRowPitch * static_cast<float>(i / 7));
    GameObject& day = MakeButton(s, card, "Day" + std::to_string(i + 1), centre, {78, 74}, "", nullptr, "",
                                 "button_secondary", 30);
    auto& cell = calendar.cells[static_cast<size_t>(i)];
    cell.button = &day;
    cell.ring = &MakeImage(s, day, "Today", centre, {90, 86}, theme.Sprite("ring"));
    cell.tick = &MakeImage(s, day, "Done", centre + Vec2(22, 22), {26, 26}, theme.Sprite("icon_tick"), p.text);
    cell.cross = &MakeImage(s, day, "Missed", centre + Vec2(22, 22), {22, 22}, theme.Sprite("icon_cross"), p.error);
    const engine::Ref<daily::DailyCalendar> target(&calendar);
    day.GetComponent<engine::Button>()->AddListener([target, i] {
      if (daily::DailyCalendar* c = target.Get()) c->OnDay(i);
    });
  }
  calendar.streaktxt =
      MakeLabel(s, card, "Streak", {360, 344}, {560, 44}, "", 30, p.panelText, true).GetComponent<engine::Text>();
  calendar.streaktxt->fontSize = theme.TextSize(30, 1.1f);
  MakeLabel(s, card, "Note", {360, 305}, {600, 34}, "Any of the last 30 days can be played", 22, p.note);
  MakeButton(s, card, "DailyCalendarBackButton", {360, 242}, {260, 76}, "Close", &calendar, "OnCalendarBack",
             "button_secondary", 34);
  calendar.donelook = {theme.Sprite("button_done"), CaptionOn("button_done")};
  calendar.todaylook = {theme.Sprite("button", playscreen::kDaily.name), p.text};
  calendar.openlook = {theme.Sprite("button_secondary"), CaptionOn("button_secondary")};
  calendar.closedlook = {theme.Sprite("button_locked"), CaptionOn("button_locked")};
  calendar.panel = &panel;
  return panel;
}
struct MenuScreen {
  engine::Scene& s;
  MainMenu& menu;
  LevelsHandler& levels;
  LevelProgressView& progress;
  Share& share;
  SoundManager& sound;
  GameObject& canvas;
  daily::DailyButton& daily;
  daily::DailyCalendar& calendar;
};

MenuScreen BuildMenuBehaviours(engine::Scene& s) {
  GameObject& menuObj = s.CreateObject("MainMenu");
  MainMenu& menu = menuObj.AddComponent<MainMenu>();
  menu.btnsnd = MakeSound(s, &menuObj, "ButtonSound", "click").GetComponent<engine::AudioSource>();
  LevelsHandler& levels = s.CreateObject("LevelsHandler").AddComponent<LevelsHandler>();
  levels.scene = kPlayScene;
  // The looks of done, current and locked level buttons and the categories' counts.
  LevelProgressView& progress = s.CreateObject("LevelProgressView").AddComponent<LevelProgressView>();
  progress.donelook = Theme::Get().Sprite("button_done");
  progress.currentlook = Theme::Get().Sprite("button");
  progress.lockedlook = Theme::Get().Sprite("button_locked");
  Share& share = s.CreateObject("Share").AddComponent<Share>();
  GameObject& soundObj = s.CreateObject("SoundManager");
  soundObj.AddComponent<engine::AudioListener>();
  SoundManager& sound = soundObj.AddComponent<SoundManager>();
  GameObject& dailyObj = s.CreateObject("DailyPuzzle");
  auto& daily = dailyObj.AddComponent<daily::DailyButton>();
  auto& calendar = dailyObj.AddComponent<daily::DailyCalendar>();
  daily.levels = &levels;
  daily.calendar = &calendar;
  calendar.levels = &levels;
  GameObject& canvas = MakeCanvas(s, "Canvas");
  MakeBackdrop(s, canvas, "Background", Theme::Get().Sprite("background"));
  return MenuScreen{s, menu, levels, progress, share, sound, canvas, daily, calendar};
}

// Main screen: children 0..6 slide out when it is left, and the daily puzzle's buttons after them;
// the glow behind the title belongs to it but lies outside it.
void BuildMainScreen(MenuScreen& ms) {
  engine::Scene& s = ms.s;
  const Palette& p = Theme::Get().Colors();
  MainMenu& menu = ms.menu;
  GameObject& adv = MakeImage(s, ms.canvas, "TitleGlow", {360, 1010}, {520, 520}, Theme::Get().Sprite("glow"));
  adv.AddComponent<lightanim>();
  menu.adv = &adv;

  GameObject& mainpanel = MakeScreen(s, ms.canvas, "MainPanel", true, false);
  AddEntryFade(mainpanel);
  Slid(MakeLabel(s, mainpanel, "Title", {360, 1010}, {640, 140}, "Quillory", 100, p.text, true));
  Slid(MakeButton(s, mainpanel, scenes::menu_names::kPlay, {360, 720}, {400, 120}, "Play", &menu, "OnPlay", "button", 56));
  Slid(MakeButton(s, mainpanel, "SettingsButton", {360, 570}, {400, 96}, "Settings", &menu, "OnMusicbtn",
                  "button_secondary"));
  Slid(MakeButton(s, mainpanel, "MoreGamesButton", {360, 450}, {400, 96}, "More games", &menu, "OnMoreAppsbtn",
                  "button_secondary"));
  Slid(MakeButton(s, mainpanel, "LikeButton", {200, 320}, {260, 90}, "Like us", &menu, "LikeUsbtn",
                  "button_secondary", 36));
  Slid(MakeButton(s, mainpanel, "ShareButton", {520, 320}, {260, 90}, "Share", &ms.share, "ShareIt",
                  "button_secondary", 36));
  Slid(MakeButton(s, mainpanel, "QuitButton", {360, 160}, {260, 90}, "Quit", &menu, "OnQuitbtn", "button_secondary", 36));
  menu.mainpanel = &mainpanel;
  MakeDailyButtons(s, mainpanel, ms.daily, ms.calendar);
}

// Category screen: the three categories, each with its count of levels done, and child 3 its back
// button (usable 1.5 s after it opens).
void BuildCategoryScreen(MenuScreen& ms) {
  engine::Scene& s = ms.s;
  const Palette& p = Theme::Get().Colors();
  GameObject& categories = MakeScreen(s, ms.canvas, "CategoriesPanel", false, false);
  AddEntryFade(categories);
  // Wider in large text, so the longest name keeps its size.
  const Vec2 categorySize(Theme::Get().Large() ? 560 : 460, 130);
  for (const playscreen::Category* c : playscreen::kCategories) {
    const float y = 860 - 170 * static_cast<float>(c->index);
    Slid(MakeButton(s, categories, c->categoryButton, {360, y}, categorySize, c->title, &ms.menu, c->categoryOperation,
                    "button", 52));
  }
  {
    const AnchorScope bottom(s, kAnchorBottom);
    GameObject& catBack = Slid(MakeButton(s, categories, scenes::menu_names::kCategoriesBack, {130, kBackY}, {200, 84},
                                          "Back", &ms.menu, "OnBackbtn", "button_secondary", 36));
    catBack.GetComponent<engine::Button>()->interactable = false;
  }
  // Room for a second line, which large text needs.
  MakeLabel(s, categories, "Title", {360, 1090}, {640, 170}, "Choose a category", 52, p.text, true);
  // Each category's size under its name, inside the button.
  for (const playscreen::Category* category : playscreen::kCategories) {
    GameObject* button = categories.FindChild(category->categoryButton);
    if (button == nullptr || button->Child(0) == nullptr) continue;
    // The button stands at its design place plus the scope's offset; so do the parts made here.
    const engine::Vec3 at = button->GetTransform().Position();
    const Vec2 c = Vec2(at.x, at.y) - AnchorScope::Offset();
    button->Child(0)->GetTransform().SetLocalPosition({0, 16, 0});
    // The name keeps to the upper part, so large text never runs into the count.
    if (auto* r = button->Child(0)->GetComponent<engine::UIRect>()) r->size = {categorySize.x - 40, 70};
    GameObject& count = MakeLabel(s, *button, "Count", {c.x, c.y - 32}, {400, 34},
                                  LevelProgressView::DoneCaption(0, *category), 26, CaptionOn("button"));
    ms.progress.lists[category->index].category = category;
    ms.progress.lists[category->index].count = count.GetComponent<engine::Text>();
  }
  ms.menu.categoriespanel = &categories;
}

// Each category's level list, with the looks its buttons take; a tap on a locked level says which
// level opens it, beside the list's back button.
void BuildLevelLists(MenuScreen& ms) {
  engine::Scene& s = ms.s;
  LockedLevelAnswer& locked = s.CreateObject("LockedLevelAnswer").AddComponent<LockedLevelAnswer>();
  // Each list's buttons are made the first time it is shown, and handed to these then.
  for (const playscreen::Category* c : playscreen::kCategories) {
    ms.menu.*c->listPanel = &MakeLevelListPanel(s, ms.canvas, ms.menu, ms.levels, ms.progress, locked, *c);
    ms.progress.lists[c->index].currentlook = Theme::Get().Sprite("button", c->name);
    locked.lists[c->index].category = c;
  }
  const AnchorScope bottom(s, kAnchorBottom);
  locked.notice = &MakeNotice(s, ms.canvas, "LockedLevelNotice", {475, kBackY}, {410, 76}, "");
}

// Settings: every switch of the game, each with the line that says what it does, and the
// clear-data control, which asks first (Keep is the safe, highlighted answer).
void BuildSettingsScreen(MenuScreen& ms) {
  engine::Scene& s = ms.s;
  const Palette& p = Theme::Get().Colors();
  MainMenu& menu = ms.menu;
  GameObject& music = MakePrompt(s, ms.canvas, "MusicSettingsPanel", "Settings", 1000, 720);
  MakeSettingSwitches(s, music, ms.sound, 1040, kSettingPitch);
  ErasePrompt& erase = s.CreateObject("ErasePrompt").AddComponent<ErasePrompt>();
  erase.progressview = &ms.progress;
  erase.levels = &ms.levels;
  erase.dailybutton = &ms.daily;
  MakeButton(s, music, "ClearDataButton", {360, 400}, {470, 76}, "Clear saved data", &erase, "OnAskErase",
             "button_secondary", 34);
  MakeButton(s, music, "MusicBackButton", {360, 300}, {300, 80}, "Back", &menu, "OnBackbtn", "button_secondary", 36);
  // A look switch builds the menu again; the settings open again over it.
  s.CreateObject("SettingsReopen", &ms.canvas).AddComponent<SettingsReopen>().open = {&menu, "OnMusicbtn", {}};
  menu.musicsettpanel = &music;

  // The question takes three lines on some screens and four in large text; the card makes room.
  const bool large = Theme::Get().Large();
  const float below = large ? 40 : 0;  // the note and the answers move down for the longer question
  GameObject& question =
      MakePrompt(s, ms.canvas, "EraseQuestionPanel", ErasePrompt::kQuestion, large ? 560 : 460, 640, large ? 260 : 160);
  MakeLabel(s, question, "Note", {360, 640 - below}, {520, 50}, "This cannot be undone.", 28, p.panelText);
  MakeButton(s, question, "EraseButton", {230, 530 - below}, {220, 96}, "Erase", &erase, "OnErase", "button_secondary");
  MakeButton(s, question, "KeepButton", {490, 530 - below}, {220, 96}, "Keep", &erase, "OnKeep");
  erase.question = &question;
  // Over the settings' title, where it covers no button.
  erase.notice = &MakeNotice(s, ms.canvas, "ErasedNotice", {360, 1140}, {large ? 460.0f : 360.0f, 96},
                             ErasePrompt::kNotice);
}

// The more-games, quit and rate prompts.
void BuildPrompts(MenuScreen& ms) {
  engine::Scene& s = ms.s;
  const Palette& p = Theme::Get().Colors();
  MainMenu& menu = ms.menu;
  GameObject& more = MakePrompt(s, ms.canvas, "MoreAppsPanel", "More games", 460);
  MakeButton(s, more, "StoreButton", {360, 640}, {480, 100}, "See our games", &menu, "GoToMoreappsbtn");
  MakeButton(s, more, "MoreAppsBackButton", {360, 500}, {300, 90}, "Back", &menu, "OnBackbtn", "button_secondary", 36);
  menu.moreappspanel = &more;

  GameObject& quit = MakePrompt(s, ms.canvas, "QuitPanel", "Quit the game?", 420);
  MakeLabel(s, quit, "Note", {360, 670}, {520, 90}, "Your progress is kept for next time.", 28, p.panelText);
  MakeButton(s, quit, "YesQuitButton", {230, 555}, {220, 96}, "Yes", &menu, "OnYesQuitbtn", "button_secondary");
  MakeButton(s, quit, "NoQuitButton", {490, 555}, {220, 96}, "No", &menu, "OnNoQuitbtn");
  menu.quitpanel = &quit;

  GameObject& rate = MakePrompt(s, ms.canvas, "RatePanel", "Enjoying Quillory?", 560);
  MakeLabel(s, rate, "Ask", {360, 700}, {520, 80}, "Rate us on the store!", 34, p.panelText);
  MakeButton(s, rate, "RateButton", {360, 590}, {400, 96}, "Rate now", &menu, "ratepressed");
  MakeButton(s, rate, "LaterButton", {210, 470}, {280, 86}, "Later", &menu, "laterpressed", "button_secondary", 34);
  MakeButton(s, rate, "NoThanksButton", {510, 470}, {280, 86}, "No thanks", &menu, "nothankspressed",
             "button_secondary", 34);
  menu.rateus_panel = &rate;
}

// The loading screen over everything, with its pulsing caption.
void BuildLoadingScreen(MenuScreen& ms) {
  engine::Scene& s = ms.s;
  const Palette& p = Theme::Get().Colors();
  GameObject& loading = MakeScreen(s, ms.canvas, "LoadingImage", false, false);
  MakeBackdrop(s, loading, "Veil", Theme::Get().Sprite("background"), engine::Color::White(), true);
  ms.levels.loadingText =
      MakeLabel(s, loading, "LoadingText", {360, 600}, {600, 100}, "", 52, p.text, true).GetComponent<engine::Text>();
  MakeImage(s, loading, "Glow", {360, 760}, {520, 520}, Theme::Get().Sprite("glow"));
  MakeLabel(s, loading, "Title", {360, 760}, {640, 140}, "Quillory", 96, p.text, true);
  ms.levels.loadingimg = &loading;
}
}  // namespace

void BuildMenuScene(engine::Scene& s) {
  const auto assets = UseStoredLook(s);
  MakeCamera(s);
  MakeSound(s, nullptr, "AudioManager", "music", true, true);
  MenuScreen ms = BuildMenuBehaviours(s);
  // The screens and prompts stand in the middle, their back buttons by the bottom.
  const AnchorScope centred(s, kAnchorCentre);
  BuildMainScreen(ms);
  BuildCategoryScreen(ms);
  BuildLevelLists(ms);
  BuildSettingsScreen(ms);
  BuildPrompts(ms);
  MakeDailyCalendar(s, ms.canvas, ms.calendar);
  BuildLoadingScreen(ms);
}

}  // namespace scenes
