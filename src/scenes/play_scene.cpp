#include "scenes/play_scene.h"

#include <functional>
#include <optional>
#include <string>

#include "daily/daily_play.h"
#include "daily/daily_puzzles.h"
#include "daily/daily_selection.h"
#include "effects/settings.h"
#include "effects/share.h"
#include "effects/sound_manager.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "playscreen/categories.h"
#include "playscreen/category_sky.h"
#include "playscreen/extra_words_view.h"
#include "playscreen/game_manager.h"
#include "playscreen/pause_veil.h"
#include "playscreen/level_check.h"
#include "scenes/game_scenes.h"
#include "scenes/level_content.h"
#include "scenes/theme.h"
#include "wordplay/char_object.h"
#include "wordplay/word_card.h"
#include "wordplay/word_list_notice.h"
#include "wordplay/word_motion.h"

namespace scenes {

namespace {
using namespace widgets;
using engine::GameObject;
using engine::Vec2;


// An overlay panel: a veil that blocks the level, fading in when shown and sliding away on back.
GameObject& MakeOverlay(engine::Scene& s, GameObject& canvas, const std::string& name) {
  GameObject& panel = MakeScreen(s, canvas, name, false, true);
  AddSlideOut(panel, kSlideDown);
  AddEntryFade(panel);
  return panel;
}

GameObject& MakeCard(engine::Scene& s, GameObject& parent, Vec2 centre, Vec2 size, const std::string& title) {
  GameObject& card = MakeImage(s, parent, "Card", centre, size, Theme::Get().Sprite("panel"), engine::Color::White(), true);
  MakeLabel(s, card, "Title", {centre.x, centre.y + size.y / 2 - 70}, {size.x - 30, 90}, title, 44,
            Theme::Get().Colors().panelText, true);
  return card;
}

// A long card title keeps to one line in large text (the card's content sits close under it), so
// it grows less than the other captions.
void OneLineTitle(GameObject& card) {
  if (GameObject* title = card.Child(0))
    if (auto* t = title->GetComponent<engine::Text>()) t->fontSize = Theme::Get().TextSize(44, 1.06f);
}

constexpr float kBarHeight = 104;  // the bottom bar above the safe area's bottom inset

GameObject& Slid(GameObject& o) {
  AddSlideOut(o, kSlideLeft);
  return o;
}

// A white icon from the theme, tinted, that never takes the pointer.
GameObject& MakeIcon(engine::Scene& s, GameObject& parent, const std::string& icon, Vec2 centre, float size,
                     engine::Color tint) {
  return MakeImage(s, parent, "Icon", centre, {size, size}, Theme::Get().Sprite(icon), tint);
}

// A bottom-bar button: an icon over a short caption that says what it does. The caption stays
// child 0 ("Text"), as on every button.
GameObject& MakeBarButton(engine::Scene& s, GameObject& parent, const char* name, Vec2 centre, const std::string& caption,
                          const std::string& icon, engine::Behaviour* target, const std::string& operation) {
  const Vec2 size(112, 84);
  GameObject& b = MakeButton(s, parent, name, centre, size, caption, target, operation, "button_bar", 18);
  if (GameObject* text = b.Child(0)) {
    text->GetTransform().SetLocalPosition({0, -21, 0});
    // The button's visible face less its shadow margin and rounded corners; under the icon there
    // is no room for the full large-text growth.
    if (auto* r = text->GetComponent<engine::UIRect>()) r->size = {size.x - 30, 26};
    if (auto* t = text->GetComponent<engine::Text>()) t->fontSize = Theme::Get().TextSize(18, 1.06f);
  }
  MakeIcon(s, b, icon, {centre.x, centre.y + 13}, 36, Theme::Get().Colors().panelText);
  return b;
}

// A round side button: an icon over a short caption on its tag.
GameObject& MakeRoundButton(engine::Scene& s, GameObject& parent, const char* name, Vec2 centre, const std::string& caption,
                            const std::string& icon, engine::Behaviour* target, const std::string& operation) {
  GameObject& b = MakeButton(s, parent, name, centre, {100, 100}, caption, target, operation, "button_round", 19);
  if (GameObject* text = b.Child(0)) {
    if (auto* t = text->GetComponent<engine::Text>()) t->fontSize = Theme::Get().TextSize(19, 1.2f);
    PutOnTag(*text, 100);
  }
  MakeIcon(s, b, icon, {centre.x, centre.y + 10}, 40, engine::Color::White());
  return b;
}
// The pieces of the play screen that one step builds and a later one wires up.
struct PlayScreen {
  engine::Scene& s;
  GameManager& gm;
  Share& share;
  SoundManager& sound;
  GameObject& canvas;
  GameObject* play = nullptr;         // the play panel
  GameObject* bonusButton = nullptr;  // the bonus-words button, its badge and the badge's count
  GameObject* badge = nullptr;
  engine::Text* badgeCount = nullptr;
  GameObject* diamondIcon = nullptr;  // the balance: its icon, its count and the count-up over it
  engine::Text* balance = nullptr;
  engine::Text* countingUp = nullptr;
  engine::Text* rewardNotice = nullptr;  // "+60" over the balance
  engine::Text* levelTitle = nullptr;
  WordCard* card = nullptr;
  ExtraWordsView* extraView = nullptr;
  GameObject* coin = nullptr;  // the reward's coin, where flying coins start
  // The daily puzzle, when one was chosen: its date, its level alone, the bar's caption for it and
  // its completion.
  std::optional<engine::CalendarDate> daily{};
  LevelContentOptions content{};
  engine::Text* levelWord = nullptr;
  GameObject* dailyLabel = nullptr;
  daily::DailyCompletion* dailyDone = nullptr;
};

// The level content for the chosen daily puzzle: its level alone. A date without a level (the file
// changed under a running game) builds none; the screen then goes back to the menu.
LevelContentOptions DailyContent(engine::Scene& s, const engine::CalendarDate& date) {
  LevelContentOptions options;
  daily::DailyPuzzles::Found found = daily::DailyPuzzles::Load(s.GetEngine().Files())->Find(date);
  if (found.level) {
    options.only = LevelContentOptions::OneLevel{&playscreen::kDaily, std::move(*found.level)};
  } else {
    engine::Log::Warning("daily: " + found.problem);
    options.readShippedFiles = false;
  }
  return options;
}

// The world behind the screen: the camera, the music and the category's sky (the daily puzzle's
// evening for a daily level).
void BuildWorld(engine::Scene& s, bool daily) {
  Theme& theme = Theme::Get();
  // The world (the wheel and its letters) moves with the wheel's group.
  engine::Camera& camera = *MakeCamera(s).GetComponent<engine::Camera>();
  camera.anchor = PlayLayout::kWheelAnchor;
  MakeSound(s, nullptr, "AudioManager", "music", true, true);
  // The backdrop lies in the world, farther than the wheel, so the wheel and its letters draw over
  // it; being no UI image it never takes the pointer. It covers the whole view with a margin.
  GameObject& backdrop = s.CreateObject("Background");
  backdrop.GetTransform().SetPosition(camera.ViewCentre(110));
  auto& backdropSprite =
      backdrop.AddComponent<engine::SpriteRenderer>(theme.Sprite("background"), camera.ViewSize() + Vec2(0.2f, 0.2f));
  if (daily) {
    backdropSprite.sprite = theme.Sprite(playscreen::kDaily.sky);
    return;
  }
  auto& sky = backdrop.AddComponent<CategorySky>();
  sky.backdrop = &backdropSprite;
  for (const playscreen::Category* c : playscreen::kCategories) sky.skies[c->index] = theme.Sprite(c->sky);
}

// The screen's controller, the share and sound behaviours, and the canvas the screen is drawn on.
PlayScreen BuildController(engine::Scene& s) {
  GameObject& gmObj = s.CreateObject("GameManager");
  GameManager& gm = gmObj.AddComponent<GameManager>();
  gm.btnsnd = MakeSound(s, &gmObj, "ButtonSound", "click").GetComponent<engine::AudioSource>();
  gm.cmpltlvlsnd = MakeSound(s, &gmObj, "LevelCompleteSound", "levelcomplete").GetComponent<engine::AudioSource>();
  gm.diamondstoadd = 30;
  Share& share = s.CreateObject("Share").AddComponent<Share>();
  GameObject& soundObj = s.CreateObject("SoundManager");
  soundObj.AddComponent<engine::AudioListener>();
  SoundManager& sound = soundObj.AddComponent<SoundManager>();
  return PlayScreen{s, gm, share, sound, MakeCanvas(s, "Canvas")};
}

// The play panel's bar along the bottom: pause, resume, the category and level, bonus words, menu.
void BuildBottomBar(PlayScreen& ps) {
  engine::Scene& s = ps.s;
  Theme& theme = Theme::Get();
  const Palette& p = theme.Colors();
  const engine::ScreenShape& screen = ScreenFor(s);
  // The play panel takes no presses itself, so the wheel under it stays free.
  GameObject& play = MakeScreen(s, ps.canvas, "GamePlayPanel", true, false);
  ps.play = &play;
  ps.gm.gameplaypanel = &play;
  // The bar's backing runs the screen's width and down under a gesture bar; its buttons stand
  // above the inset.
  const float barHeight = kBarHeight + screen.safe.bottom;
  MakeImage(s, play, "BottomBar", {screen.size.x / 2, barHeight / 2}, {screen.size.x, barHeight}, theme.Sprite("bar"));
  const AnchorScope bottom(s, kAnchorBottom);
  MakeBarButton(s, play, play_names::kPause, {66, 52}, "Pause", "icon_pause", &ps.gm, "OnPausebtn");
  MakeBarButton(s, play, play_names::kResume, {184, 52}, "Resume", "icon_play", &ps.gm, "OnResumebtn");
  CategoryCheck& catCheck = s.CreateObject("CategoryCheck").AddComponent<CategoryCheck>();
  for (const playscreen::Category* c : playscreen::kCategories) {
    GameObject& label =
        MakeLabel(s, play, std::string(c->title) + "Label", {360, 72}, {240, 30}, c->title, 22, p.textDim, true);
    label.GetComponent<engine::Text>()->wrap = false;
    label.SetActive(false);
    catCheck.category[c->index] = &label;
  }
  GameObject& dailyLabel = MakeLabel(s, play, "DailyLabel", {360, 72}, {240, 30}, "Daily puzzle", 22, p.textDim, true);
  dailyLabel.GetComponent<engine::Text>()->wrap = false;
  dailyLabel.SetActive(false);
  ps.dailyLabel = &dailyLabel;
  GameObject& levelWord = MakeLabel(s, play, "LevelWord", {312, 34}, {130, 44}, "Level", 30, p.text, true);
  ps.levelWord = levelWord.GetComponent<engine::Text>();
  levelWord.GetComponent<engine::Text>()->align = engine::TextAlign::Right;
  GameObject& title = MakeLabel(s, play, "LevelTitle", {416, 34}, {70, 44}, "", 34, p.accent, true);
  title.GetComponent<engine::Text>()->align = engine::TextAlign::Left;
  title.GetComponent<engine::Text>()->wrap = false;
  ps.levelTitle = title.GetComponent<engine::Text>();
  GameObject& bonusButton =
      MakeBarButton(s, play, play_names::kBonusWords, {536, 52}, "Bonus", "icon_star", &ps.gm, "OnExtraWordsPanel");
  // The count of bonus words found, on a badge at the button's corner.
  GameObject& badge = MakeImage(s, bonusButton, "Badge", {584, 88}, {38, 38}, theme.Sprite("joint"), p.error);
  GameObject& badgeCount = MakeLabel(s, badge, "Count", {584, 88}, {38, 30}, "", 20, p.text, true);
  badgeCount.GetComponent<engine::Text>()->wrap = false;
  badge.SetActive(false);
  ps.bonusButton = &bonusButton;
  ps.badge = &badge;
  ps.badgeCount = badgeCount.GetComponent<engine::Text>();
  MakeBarButton(s, play, play_names::kSettings, {654, 52}, "Menu", "icon_menu", &ps.gm, "OnSettPanel");
}

// Beside the wheel: the like button, and the diamond balance over its plus button.
void BuildBalance(PlayScreen& ps) {
  engine::Scene& s = ps.s;
  Theme& theme = Theme::Get();
  const Palette& p = theme.Colors();
  GameObject& play = *ps.play;
  const AnchorScope byTheWheel(s, PlayLayout::kWheelAnchor);
  MakeRoundButton(s, play, play_names::kLikePrompt, {62, 480}, "Like", "icon_heart", &ps.gm, "OnLikeDisLikePanel");
  // The balance in a capsule above the plus button, wide enough for six digits.
  MakeImage(s, play, "DiamondPill", {610, 580}, {196, 52}, theme.Sprite("pill"));
  ps.diamondIcon = &MakeImage(s, play, "DiamondIcon", {538, 580}, {38, 38}, theme.Sprite("diamond"));
  // Six digits fill the capsule: the balance grows only a little in large text.
  GameObject& count = MakeLabel(s, play, "DiamondCount", {634, 580}, {140, 44}, "0", 30, p.text, true);
  count.GetComponent<engine::Text>()->wrap = false;
  count.GetComponent<engine::Text>()->fontSize = theme.TextSize(30, 1.03f);
  // Drawn over the balance while it counts up to a reward.
  GameObject& counting = MakeLabel(s, play, "DiamondCountUp", {634, 580}, {140, 44}, "", 30, p.text, true);
  counting.GetComponent<engine::Text>()->wrap = false;
  counting.GetComponent<engine::Text>()->fontSize = theme.TextSize(30, 1.03f);
  counting.SetActive(false);
  ps.balance = count.GetComponent<engine::Text>();
  ps.countingUp = counting.GetComponent<engine::Text>();
  ps.gm.totaldiamondstxt = ps.balance;
  // A rise with no reward card of its own (a video watched) says how much came, over the balance.
  GameObject& gained = MakeLabel(s, play, "DiamondGain", {610, 634}, {180, 50}, "", 38, p.accent, true);
  gained.GetComponent<engine::Text>()->wrap = false;
  gained.GetComponent<engine::Text>()->outline = engine::Color::Black().WithAlpha(0.6f);
  gained.SetActive(false);
  ps.rewardNotice = gained.GetComponent<engine::Text>();
  MakeButton(s, play, play_names::kPlusDiamond, {658, 480}, {100, 100}, "+", &ps.gm, "OnPlusdiamondbtn", "button_round", 56);
}

// Every level of every category (with the wheel's templates and sounds, the hint and shuffle
// buttons), the level switch, and the word card that a found answer's box opens.
LevelContent BuildLevels(PlayScreen& ps) {
  engine::Scene& s = ps.s;
  LevelContent content = BuildLevelContent(s, ps.gm, ps.canvas, ps.content);
  LevelCheck& check = s.CreateObject("LevelCheck").AddComponent<LevelCheck>();
  check.leveltitletxt = ps.levelTitle;
  for (const playscreen::Category* c : playscreen::kCategories) {
    if (ps.daily) break;  // the daily level is built alone
    auto it = content.containers.find(c->name);
    if (it == content.containers.end()) {
      engine::Log::Error(std::string("play scene: no level container for ") + c->name);
      continue;
    }
    check.*c->container = it->second;
  }

  WordCard& card = s.CreateObject("WordCard").AddComponent<WordCard>();
  ps.card = &card;
  std::function<void(GameObject&)> tapBoxes = [&](GameObject& o) {
    if (o.Tag() == "lbboxes") {
      WordCardTap& tap = o.AddComponent<WordCardTap>();
      tap.card = &card;
      o.AddComponent<engine::Button>().Bind(tap, "OnTap");
    }
    for (const auto& child : o.Children()) tapBoxes(*child);
  };
  for (const BuiltLevel& level : content.levels)
    if (GameObject* root = level.root.Get()) tapBoxes(*root);
  return content;
}

// The daily level's switch, its completion and its own share sheet (the like panel's invitation
// stays as it is).
void BuildDailyPuzzle(PlayScreen& ps, const LevelContent& content) {
  engine::Scene& s = ps.s;
  GameObject& dailyObj = s.CreateObject("DailyPuzzle");
  auto& check = dailyObj.AddComponent<daily::DailyLevelCheck>();
  check.date = *ps.daily;
  if (auto it = content.containers.find(playscreen::kDaily.name); it != content.containers.end()) check.container = it->second;
  check.wordtxt = ps.levelWord;
  check.titletxt = ps.levelTitle;
  check.label = ps.dailyLabel;
  daily::DailyCompletion& done = dailyObj.AddComponent<daily::DailyCompletion>();
  done.date = *ps.daily;
  if (ps.content.only) {
    done.level = ps.content.only->level.number;
    done.words = static_cast<int>(ps.content.only->level.answers.size());
  }
  done.filled = ps.gm.sp;
  done.completesnd = ps.gm.cmpltlvlsnd;
  done.share = &s.CreateObject("DailyShare", &dailyObj).AddComponent<Share>();
  ps.dailyDone = &done;
}

// The extra-word announcement, above the wheel, shown for a moment.
void BuildExtraWordAnnouncement(PlayScreen& ps) {
  engine::Scene& s = ps.s;
  const AnchorScope byTheWheel(s, PlayLayout::kWheelAnchor);
  GameObject& extraAnim =
      MakeLabel(s, ps.canvas, "ExtraWordAnnouncement", {360, 586}, {300, 48}, "", 32, Theme::Get().Colors().accent, true);
  extraAnim.AddComponent<engine::Image>(Theme::Get().Sprite("pill")).raycastTarget = false;
  extraAnim.GetComponent<engine::Text>()->wrap = false;
  extraAnim.GetComponent<engine::Text>()->sideMargin = 16;
  AddEntryFade(extraAnim);
  extraAnim.SetActive(false);
  ps.gm.extrawordanimtxt = extraAnim.GetComponent<engine::Text>();
}

// Bonus words: the panel and its children 0..3 slide away on back.
void BuildBonusWordsPanel(PlayScreen& ps) {
  engine::Scene& s = ps.s;
  const Palette& p = Theme::Get().Colors();
  GameObject& extra = MakeOverlay(s, ps.canvas, "ExtraWordsPanel");
  Slid(MakeCard(s, extra, {360, 660}, {620, 800}, "Bonus words"));
  GameObject& list = Slid(MakeLabel(s, extra, "List", {360, 710}, {520, 440}, "", 34, p.panelText));
  list.GetComponent<engine::Text>()->valign = engine::TextVAlign::Top;
  Slid(MakeLabel(s, extra, "Note", {360, 445}, {540, 40}, "Every word you found", 24, p.note));
  Slid(MakeButton(s, extra, "ExtraWordsBackButton", {360, 355}, {300, 90}, "Close", &ps.gm, "OnBackbtn", "button", 38));
  ExtraWordsView& extraView = extra.AddComponent<ExtraWordsView>();
  extraView.list = list.GetComponent<engine::Text>();
  // Each listed word on a chip inside the list, three a row (room for six letters); a tap opens
  // its card.
  for (int i = 0; i < 18; ++i) {
    const Vec2 centre(200.0f + 160.0f * static_cast<float>(i % 3), 880.0f - 66.0f * static_cast<float>(i / 3));
    GameObject& chip = MakeButton(s, list, "BonusWord" + std::to_string(i + 1), centre, {150, 56}, "", nullptr, "",
                                  "button_secondary", 26);
    ExtraWordChip& tap = chip.AddComponent<ExtraWordChip>();
    tap.view = &extraView;
    tap.index = i;
    chip.GetComponent<engine::Button>()->Bind(tap, "OnTap");
    chip.SetActive(false);
    extraView.chips.emplace_back(&chip);
  }
  ps.extraView = &extraView;
  ps.gm.extrapanel = &extra;
}

// The word card's panel: the word, its part of speech and its meaning.
void BuildWordCardPanel(PlayScreen& ps) {
  engine::Scene& s = ps.s;
  const Palette& p = Theme::Get().Colors();
  WordCard& card = *ps.card;
  GameObject& cardPanel = MakeOverlay(s, ps.canvas, "WordCardPanel");
  MakeCard(s, cardPanel, {360, 660}, {620, 560}, "");
  GameObject& cardWord = MakeLabel(s, cardPanel, "Word", {360, 850}, {540, 80}, "", 56, p.panelText, true);
  cardWord.GetComponent<engine::Text>()->wrap = false;
  GameObject& cardPos = MakeLabel(s, cardPanel, "PartOfSpeech", {360, 790}, {540, 40}, "", 28, p.note);
  GameObject& cardMeaning = MakeLabel(s, cardPanel, "Meaning", {360, 650}, {540, 180}, "", 30, p.panelText);
  MakeButton(s, cardPanel, "WordCardCloseButton", {360, 470}, {260, 80}, "Close", &card, "OnClose", "button_secondary", 34);
  card.panel = &cardPanel;
  ps.extraView->card = &card;
  card.wordtxt = cardWord.GetComponent<engine::Text>();
  card.postxt = cardPos.GetComponent<engine::Text>();
  card.meaningtxt = cardMeaning.GetComponent<engine::Text>();
}

// Like or dislike: child 0 (the card) and its children 0..2 slide away.
void BuildLikePanel(PlayScreen& ps) {
  engine::Scene& s = ps.s;
  GameObject& like = MakeOverlay(s, ps.canvas, "LikeDislikePanel");
  GameObject& likeCard = Slid(MakeCard(s, like, {360, 660}, {600, 560}, "Do you like Quillory?"));
  OneLineTitle(likeCard);
  Slid(*likeCard.Child(0));
  MakeIcon(s, *likeCard.Child(0), "icon_heart", {360, 800}, 56, Theme::Get().Colors().error);
  Slid(MakeButton(s, likeCard, "RateUsButton", {360, 690}, {420, 96}, "Yes! Rate it", &ps.gm, "LikeUsbtn"));
  Slid(MakeButton(s, likeCard, "ShareButton", {360, 575}, {420, 96}, "Tell a friend", &ps.share, "ShareIt",
                  "button_secondary"));
  // Inside the card, so it leaves with it.
  MakeButton(s, likeCard, "LikeBackButton", {360, 460}, {260, 80}, "Not now", &ps.gm, "OnBackbtn", "button_secondary", 34);
  ps.gm.likedislikepanel = &like;
}

// The pause card holds the settings: child 0 (the card) and its children 0..3 (title, restart,
// main menu, the sound switch) slide away; the other switches are inside the card and leave with it.
void BuildPausePanel(PlayScreen& ps) {
  engine::Scene& s = ps.s;
  GameManager& gm = ps.gm;
  GameObject& sett = MakeOverlay(s, ps.canvas, "SettingsPanel");
  GameObject& settCard = Slid(MakeCard(s, sett, {360, 690}, {620, 1120}, "Paused"));
  Slid(*settCard.Child(0));
  Slid(MakeButton(s, settCard, "RestartButton", {360, 1090}, {440, 80}, "Restart level", &gm, "Onrestartbtn"));
  Slid(MakeButton(s, settCard, "MenuButton", {360, 996}, {440, 80}, "Main menu", &gm, "OnMenubtn", "button_secondary"));
  Slid(MakeSettingSwitches(s, settCard, ps.sound, 896, kSettingPitch));
  MakeButton(s, settCard, "SettingsBackButton", {360, 240}, {260, 76}, "Close", &gm, "OnBackbtn", "button_secondary", 34);
  // A look switch builds the play screen again (the level comes back as it was); the card opens again.
  s.CreateObject("SettingsReopen", &ps.canvas).AddComponent<SettingsReopen>().open = {&gm, "OnSettPanel", {}};
  gm.settpanel = &sett;
}

// More diamonds by a rewarded video, and the notice when no video can be had.
void BuildDiamondPanels(PlayScreen& ps) {
  engine::Scene& s = ps.s;
  const Palette& p = Theme::Get().Colors();
  GameManager& gm = ps.gm;
  GameObject& plus = MakeOverlay(s, ps.canvas, "PlusDiamondPanel");
  MakeCard(s, plus, {360, 660}, {600, 560}, "Need diamonds?");
  MakeImage(s, plus, "Gem", {360, 810}, {64, 64}, Theme::Get().Sprite("diamond"));
  MakeLabel(s, plus, "Offer", {360, 725}, {520, 80}, "Watch a short video for 60 diamonds", 30, p.panelText);
  MakeButton(s, plus, play_names::kWatchVideo, {360, 600}, {420, 96}, "Watch video", &gm, "OnPlusDiamonds");
  MakeButton(s, plus, "PlusDiamondBackButton", {360, 470}, {260, 80}, "Close", &gm, "OnBackbtn", "button_secondary", 34);
  gm.plusdiamondpanel = &plus;

  GameObject& network = MakeOverlay(s, ps.canvas, "NetworkErrorPanel");
  OneLineTitle(MakeCard(s, network, {360, 660}, {600, 440}, "No video right now"));
  MakeLabel(s, network, "Reason", {360, 680}, {500, 90}, "Check your connection and try again later.", 30, p.panelText);
  MakeButton(s, network, "NetworkErrorBackButton", {360, 540}, {260, 86}, "OK", &gm, "OnBackbtn");
  gm.networkerrorpanel = &network;
}

// The card that says no word can be checked, shown as the level opens when the word list is damaged.
void BuildWordListNotice(PlayScreen& ps) {
  engine::Scene& s = ps.s;
  GameObject& panel = MakeOverlay(s, ps.canvas, "WordListPanel");
  OneLineTitle(MakeCard(s, panel, {360, 660}, {600, 500}, WordListNotice::kTitle));
  MakeLabel(s, panel, "Reason", {360, 670}, {520, 200}, WordListNotice::kReason, 30, Theme::Get().Colors().panelText);
  auto& notice = s.CreateObject("WordListNotice").AddComponent<WordListNotice>();
  MakeButton(s, panel, "WordListOkButton", {360, 500}, {260, 86}, "OK", &notice, "OnClose");
  notice.panel = &panel;
}

// Level complete: the caption, then on to the next level or back to the list; and the reward's
// coins, which pop over the panel's veil, above its card.
void BuildCompletePanel(PlayScreen& ps) {
  engine::Scene& s = ps.s;
  Theme& theme = Theme::Get();
  const Palette& p = theme.Colors();
  GameManager& gm = ps.gm;
  GameObject& complete = MakeScreen(s, ps.canvas, "CompletePanel", false, true);
  AddEntryFade(complete);
  GameObject& doneCard = MakeCard(s, complete, {360, 660}, {620, 640}, "Well done!");
  for (int i = 0; i < 3; ++i)
    MakeIcon(s, doneCard, "icon_star", {270.0f + 90.0f * static_cast<float>(i), i == 1 ? 1000.0f : 980.0f},
             i == 1 ? 110.0f : 84.0f, p.boxFilled);
  // The caption on a band of its own between the title and Next, inside the card's margin; a
  // large caption shrinks to the band rather than run past the card.
  const float band = theme.Large() ? 572 : 520;
  MakeImage(s, complete, "CaptionBand", {360, 790}, {band, 84}, theme.Sprite("band"));
  GameObject& caption = MakeLabel(s, complete, "Caption", {360, 790}, {band - 20, 76}, "", 38, p.panelText, true);
  caption.GetComponent<engine::Text>()->wrap = false;
  caption.GetComponent<engine::Text>()->sideMargin = theme.Large() ? 12 : 0;
  gm.cmplvltxt = caption.GetComponent<engine::Text>();
  MakeButton(s, complete, play_names::kNext, {360, 645}, {420, 110}, "Next", &gm, "OnNextbtn", "button", 52);
  MakeButton(s, complete, play_names::kLevels, {240, 500}, {220, 90}, "Levels", &gm, "OnLevelsGo", "button_secondary", 36);
  MakeButton(s, complete, play_names::kCompleteMenu, {480, 500}, {220, 90}, "Menu", &gm, "OnMenubtn",
             "button_secondary", 36);
  gm.completepanel = &complete;

  GameObject& coins = MakeScreen(s, ps.canvas, "CoinsAnimation", false, false);
  MakeImage(s, coins, "Glow", {360, 1075}, {300, 300}, theme.Sprite("glow"), p.accent.WithAlpha(0.8f));
  ps.coin = &MakeImage(s, coins, "Coin", {310, 1075}, {100, 100}, theme.Sprite("diamond"));
  // Appended rather than "+" + to_string(...): GCC 12 at -O3 reports a false -Wrestrict overlap
  // inside std::string for the prepend.
  std::string reward = "+";
  reward += std::to_string(gm.diamondstoadd);
  GameObject& amount = MakeLabel(s, coins, "Amount", {445, 1075}, {180, 80}, reward, 56, p.accent, true);
  amount.GetComponent<engine::Text>()->outline = engine::Color::Black().WithAlpha(0.5f);
  auto& pop = coins.AddComponent<engine::Animator>();
  pop.entryClip = engine::AnimationClip{engine::AnimationClip::Property::Scale, 0.4, {0.4f, 0.4f, 1}, {1, 1, 1}, false, true};
  gm.coinsanim = &coins;
}

// The daily puzzle's completion card: the date, the streak, the reward, a result to share and the
// way back to the menu (there is no next level).
void BuildDailyCard(PlayScreen& ps) {
  engine::Scene& s = ps.s;
  const Palette& p = Theme::Get().Colors();
  daily::DailyCompletion& done = *ps.dailyDone;
  GameObject& complete = MakeScreen(s, ps.canvas, play_names::kDailyCard, false, true);
  AddEntryFade(complete);
  GameObject& card = MakeCard(s, complete, {360, 680}, {620, 720}, "Daily puzzle done");
  OneLineTitle(card);
  done.datetxt = MakeLabel(s, complete, "Date", {360, 900}, {560, 40}, "", 28, p.note).GetComponent<engine::Text>();
  done.datetxt->fontSize = Theme::Get().TextSize(28, 1.1f);  // "Wednesday, September 29, 2027" keeps to one line
  MakeIcon(s, complete, "icon_star", {250, 800}, 84, p.boxFilled);
  GameObject& streak = MakeLabel(s, complete, "Streak", {380, 815}, {200, 110}, "", 96, p.accentDark, true);
  streak.GetComponent<engine::Text>()->wrap = false;
  streak.GetComponent<engine::Text>()->fontSize = Theme::Get().TextSize(96, 1.0f);  // already large
  done.streaktxt = streak.GetComponent<engine::Text>();
  MakeLabel(s, complete, "StreakWord", {360, 735}, {520, 40}, "day streak", 30, p.panelText, true);
  done.besttxt = MakeLabel(s, complete, "Best", {360, 690}, {520, 36}, "", 26, p.note).GetComponent<engine::Text>();
  MakeImage(s, complete, "RewardBand", {360, 625}, {560, 64}, Theme::Get().Sprite("band"));
  done.rewardtxt = MakeLabel(s, complete, "Reward", {360, 625}, {540, 56}, "", 24, p.panelText, true).GetComponent<engine::Text>();
  done.rewardtxt->fontSize = Theme::Get().TextSize(24, 1.1f);
  MakeButton(s, complete, play_names::kDailyShare, {360, 520}, {420, 96}, "Share result", &done, "OnShareResult");
  MakeButton(s, complete, play_names::kDailyMenu, {360, 405}, {360, 86}, "Main menu", &ps.gm, "OnMenubtn",
             "button_secondary", 36);
  done.panel = &complete;
}

// Motion over everything else: letters, bonus words and coins in flight.
void BuildMotion(PlayScreen& ps, const LevelContent& content) {
  engine::Scene& s = ps.s;
  Theme& theme = Theme::Get();
  const Palette& p = theme.Colors();
  GameObject& motionLayer = MakeScreen(s, ps.canvas, "MotionLayer", true, false);
  GameObject& templates = s.CreateObject("MotionTemplates", &motionLayer);
  templates.SetActive(false);
  GameObject& letterTile = MakeImage(s, templates, "FlyingLetter", {0, 0}, {80, 80}, theme.Sprite("box_filled"));
  MakeLabel(s, letterTile, "Letter", {0, 0}, {80, 80}, "", 44, p.letter, true);
  GameObject& wordPill = MakeLabel(s, templates, "FlyingWord", {0, 0}, {260, 48}, "", 30, p.accent, true);
  wordPill.AddComponent<engine::Image>(theme.Sprite("pill")).raycastTarget = false;
  wordPill.GetComponent<engine::Text>()->wrap = false;
  wordPill.GetComponent<engine::Text>()->sideMargin = 16;
  GameObject& coinTile = MakeImage(s, templates, "FlyingCoin", {0, 0}, {48, 48}, theme.Sprite("diamond"));
  WordMotion& motion = s.CreateObject("WordMotion").AddComponent<WordMotion>();
  motion.flyLayer = &motionLayer;
  motion.letterTemplate = &letterTile;
  motion.wordTemplate = &wordPill;
  motion.coinTemplate = &coinTile;
  motion.bonusButton = ps.bonusButton;
  motion.bonusBadge = ps.badge;
  motion.bonusBadgeText = ps.badgeCount;
  motion.coinsFrom = ps.coin;
  motion.diamondIcon = ps.diamondIcon;
  motion.diamondCount = ps.balance;
  motion.countingLabel = ps.countingUp;
  motion.rewardNotice = ps.rewardNotice;
  {
    // Over the spelled word: "Already found" and the whole-wheel caption, and the burst's centre.
    const AnchorScope byTheWheel(s, PlayLayout::kWheelAnchor);
    GameObject& caption = MakeLabel(s, motionLayer, "WordCaption",
                                    {360, PlayLayout::kSpelledWordY + PlayLayout::kAboveSpelledWord}, {340, 56}, "",
                                    30, engine::Color::White(), true);
    caption.AddComponent<engine::Image>(theme.Sprite("pill")).raycastTarget = false;
    caption.GetComponent<engine::Text>()->wrap = false;
    caption.GetComponent<engine::Text>()->sideMargin = 16;
    caption.SetActive(false);
    motion.caption = caption.GetComponent<engine::Text>();
    GameObject& centre = s.CreateObject("WheelCentre", &motionLayer);
    const Vec2 at = Vec2(PlayLayout::kWheelCentreX, PlayLayout::kWheelCentreY) + AnchorScope::Offset();
    centre.GetTransform().SetPosition({at.x, at.y, 0});
    motion.burstFrom = &centre;
  }
  for (const BuiltLevel& level : content.levels)
    if (GameObject* w = level.wordplay.Get())
      if (auto* word = w->GetComponent<CharObject>()) word->motion = &motion;
}

// The pause's veil over the play screen, "Paused" and a Resume button on a card of its own, so the
// caption reads over any part of the level. The bottom bar stays clear, so its Resume and Menu
// buttons work as they do at any time.
void BuildPauseVeil(PlayScreen& ps) {
  engine::Scene& s = ps.s;
  const Palette& p = Theme::Get().Colors();
  const engine::ScreenShape& screen = ScreenFor(s);
  GameObject& veil = MakeScreen(s, ps.canvas, "PauseVeil", false, false);
  const float bar = kBarHeight + screen.safe.bottom;
  GameObject& dim = s.CreateObject("Dim", &veil);
  dim.GetTransform().SetPosition({screen.size.x / 2, (screen.size.y + bar) / 2, 0});
  dim.AddComponent<engine::UIRect>(Vec2(screen.size.x, screen.size.y - bar));
  dim.AddComponent<engine::Image>(Theme::Get().Sprite("overlay")).raycastTarget = true;
  GameObject& card = MakeImage(s, veil, "Card", {360, 680}, {460, 300}, Theme::Get().Sprite("panel"));
  MakeLabel(s, card, "Caption", {360, 755}, {420, 100}, PauseVeil::kCaption, 64, p.panelText, true);
  MakeButton(s, card, "PauseResumeButton", {360, 615}, {320, 104}, "Resume", &ps.gm, "OnResumebtn", "button", 46);
  s.CreateObject("PauseWatch").AddComponent<PauseVeil>().veil = &veil;
}

}  // namespace

void BuildPlayScene(engine::Scene& s) {
  const auto assets = UseStoredLook(s);
  // The daily puzzle builds its own level alone; the categories' levels are not built.
  const std::optional<engine::CalendarDate> daily = daily::DailySelection::Chosen();
  BuildWorld(s, daily.has_value());
  PlayScreen ps = BuildController(s);
  if (daily) {
    ps.daily = daily;
    ps.content = DailyContent(s, *daily);
  }
  BuildBottomBar(ps);
  BuildBalance(ps);
  const LevelContent content = BuildLevels(ps);
  if (ps.daily) BuildDailyPuzzle(ps, content);
  BuildExtraWordAnnouncement(ps);
  // The panels stand in the middle.
  const AnchorScope centred(s, kAnchorCentre);
  BuildBonusWordsPanel(ps);
  BuildWordCardPanel(ps);
  BuildLikePanel(ps);
  BuildPausePanel(ps);
  BuildDiamondPanels(ps);
  BuildCompletePanel(ps);
  BuildWordListNotice(ps);
  if (ps.dailyDone != nullptr) BuildDailyCard(ps);
  BuildMotion(ps, content);
  BuildPauseVeil(ps);
}

}  // namespace scenes
