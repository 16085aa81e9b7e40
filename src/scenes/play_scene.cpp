#include "scenes/play_scene.h"

#include <string>

#include "effects/share.h"
#include "effects/sound_manager.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "playscreen/extra_words_view.h"
#include "playscreen/game_manager.h"
#include "playscreen/level_check.h"
#include "scenes/game_scenes.h"
#include "scenes/level_content.h"
#include "scenes/theme.h"

namespace scenes {

namespace {
using namespace widgets;
using engine::GameObject;
using engine::Vec2;

constexpr engine::Vec3 kSlideLeft{-800, 0, 0};
constexpr engine::Vec3 kSlideDown{0, -1400, 0};

// An overlay panel: a veil that blocks the level, fading in when shown and sliding away on back.
GameObject& MakeOverlay(engine::Scene& s, GameObject& canvas, const std::string& name) {
  GameObject& panel = MakeScreen(s, canvas, name, false, true);
  AddSlideOut(panel, kSlideDown);
  AddEntryFade(panel);
  return panel;
}

GameObject& MakeCard(engine::Scene& s, GameObject& parent, Vec2 centre, Vec2 size, const std::string& title) {
  GameObject& card = MakeImage(s, parent, "Card", centre, size, Theme::Get().Sprite("panel"), engine::Color::White(), true);
  MakeLabel(s, card, "Title", {centre.x, centre.y + size.y / 2 - 70}, {size.x - 60, 90}, title, 44,
            Theme::Get().Colors().panelText, true);
  return card;
}

GameObject& Slid(GameObject& o) {
  AddSlideOut(o, kSlideLeft);
  return o;
}
}  // namespace

void BuildPlayScene(engine::Scene& s) {
  Theme& theme = Theme::Get();
  const Palette& p = theme.Colors();
  MakeCamera(s);
  MakeSound(s, nullptr, "AudioManager", "music", true, true);

  GameObject& gmObj = s.CreateObject("GameManager");
  GameManager& gm = gmObj.AddComponent<GameManager>();
  gm.btnsnd = MakeSound(s, &gmObj, "ButtonSound", "click").GetComponent<engine::AudioSource>();
  gm.cmpltlvlsnd = MakeSound(s, &gmObj, "LevelCompleteSound", "levelcomplete").GetComponent<engine::AudioSource>();
  gm.diamondstoadd = 30;
  GameObject& shareObj = s.CreateObject("Share");
  Share& share = shareObj.AddComponent<Share>();
  GameObject& soundObj = s.CreateObject("SoundManager");
  soundObj.AddComponent<engine::AudioListener>();
  SoundManager& sound = soundObj.AddComponent<SoundManager>();

  GameObject& canvas = MakeCanvas(s, "Canvas");

  // The play panel: the bar along the bottom and the buttons beside the wheel. It takes no presses
  // itself, so the wheel under it stays free.
  GameObject& play = MakeScreen(s, canvas, "GamePlayPanel", true, false);
  gm.gameplaypanel = &play;
  MakeButton(s, play, play_names::kPause, {60, 46}, {100, 80}, "II", &gm, "OnPausebtn", "button_secondary", 34);
  MakeButton(s, play, play_names::kResume, {170, 46}, {100, 80}, "Go", &gm, "OnResumebtn", "button_secondary", 30);
  GameObject& catCheckObj = s.CreateObject("CategoryCheck");
  CategoryCheck& catCheck = catCheckObj.AddComponent<CategoryCheck>();
  const char* categoryNames[3] = {"Beginner", "Intermediate", "Advanced"};
  for (int i = 0; i < 3; ++i) {
    GameObject& label = MakeLabel(s, play, std::string(categoryNames[i]) + "Label", {320, 46}, {200, 60},
                                  categoryNames[i], 30, p.textDim, true);
    label.SetActive(false);
    catCheck.category[static_cast<size_t>(i)] = &label;
  }
  GameObject& title = MakeLabel(s, play, "LevelTitle", {440, 46}, {80, 60}, "", 40, p.text, true);
  MakeButton(s, play, play_names::kBonusWords, {560, 46}, {100, 80}, "ABC", &gm, "OnExtraWordsPanel",
             "button_secondary", 28);
  MakeButton(s, play, play_names::kSettings, {665, 46}, {100, 80}, "Menu", &gm, "OnSettPanel", "button_secondary", 28);
  MakeButton(s, play, play_names::kLikePrompt, {62, 480}, {100, 100}, "Like", &gm, "OnLikeDisLikePanel", "button_round",
             28);
  MakeImage(s, play, "DiamondIcon", {620, 580}, {44, 44}, theme.Sprite("diamond"));
  gm.totaldiamondstxt =
      MakeLabel(s, play, "DiamondCount", {672, 580}, {90, 50}, "0", 32, p.text, true).GetComponent<engine::Text>();
  MakeButton(s, play, play_names::kPlusDiamond, {658, 480}, {100, 100}, "+", &gm, "OnPlusdiamondbtn", "button_round", 52);

  // Every level of every category, the wheel's templates and sounds, the hint and shuffle buttons.
  LevelContent content = BuildLevelContent(s, gm, canvas);
  GameObject& checkObj = s.CreateObject("LevelCheck");
  LevelCheck& check = checkObj.AddComponent<LevelCheck>();
  check.leveltitletxt = title.GetComponent<engine::Text>();
  auto container = [&](const char* category) -> engine::ObjectRef {
    auto it = content.containers.find(category);
    if (it == content.containers.end()) {
      engine::Log::Error(std::string("play scene: no level container for ") + category);
      return {};
    }
    return it->second;
  };
  check.beg_levels = container("beginner");
  check.inter_levels = container("intermediate");
  check.adv_levels = container("advanced");

  // The extra-word announcement and the reward's coin animation, shown for a moment.
  GameObject& extraAnim = MakeLabel(s, canvas, "ExtraWordAnnouncement", {360, 590}, {600, 44}, "", 36, p.accent, true);
  AddEntryFade(extraAnim);
  extraAnim.SetActive(false);
  gm.extrawordanimtxt = extraAnim.GetComponent<engine::Text>();
  GameObject& coins = MakeScreen(s, canvas, "CoinsAnimation", false, false);
  MakeImage(s, coins, "Coin", {300, 900}, {96, 96}, theme.Sprite("coin"));
  MakeLabel(s, coins, "Amount", {410, 900}, {140, 80}, "+" + std::to_string(gm.diamondstoadd), 52, p.accent, true);
  auto& pop = coins.AddComponent<engine::Animator>();
  pop.entryClip = engine::AnimationClip{engine::AnimationClip::Property::Scale, 0.4, {0.4f, 0.4f, 1}, {1, 1, 1}, false, true};
  gm.coinsanim = &coins;

  // Bonus words: the panel and its children 0..3 slide away on back.
  GameObject& extra = MakeOverlay(s, canvas, "ExtraWordsPanel");
  Slid(MakeCard(s, extra, {360, 660}, {620, 760}, "Bonus words"));
  GameObject& list = Slid(MakeLabel(s, extra, "List", {360, 640}, {520, 480}, "", 34, p.panelText));
  list.GetComponent<engine::Text>()->valign = engine::TextVAlign::Top;
  Slid(MakeLabel(s, extra, "Note", {360, 390}, {540, 60}, "Real words that are not answers", 26, p.locked));
  Slid(MakeButton(s, extra, "ExtraWordsBackButton", {360, 320}, {260, 86}, "Close", &gm, "OnBackbtn"));
  extra.AddComponent<ExtraWordsView>().list = list.GetComponent<engine::Text>();
  gm.extrapanel = &extra;

  // Like or dislike: child 0 (the card) and its children 0..2 slide away.
  GameObject& like = MakeOverlay(s, canvas, "LikeDislikePanel");
  GameObject& likeCard = Slid(MakeCard(s, like, {360, 660}, {600, 520}, "Do you like Quillory?"));
  Slid(*likeCard.Child(0));
  Slid(MakeButton(s, likeCard, "RateUsButton", {360, 680}, {420, 96}, "Yes! Rate it", &gm, "LikeUsbtn"));
  Slid(MakeButton(s, likeCard, "ShareButton", {360, 560}, {420, 96}, "Tell a friend", &share, "ShareIt",
                  "button_secondary"));
  MakeButton(s, like, "LikeBackButton", {360, 330}, {260, 86}, "Not now", &gm, "OnBackbtn", "button_secondary", 36);
  gm.likedislikepanel = &like;

  // Settings: child 0 (the card) and its children 0..3 slide away.
  GameObject& sett = MakeOverlay(s, canvas, "SettingsPanel");
  GameObject& settCard = Slid(MakeCard(s, sett, {360, 680}, {600, 640}, "Paused"));
  Slid(*settCard.Child(0));
  Slid(MakeButton(s, settCard, "RestartButton", {360, 780}, {420, 96}, "Restart level", &gm, "Onrestartbtn"));
  Slid(MakeButton(s, settCard, "MenuButton", {360, 660}, {420, 96}, "Main menu", &gm, "OnMenubtn", "button_secondary"));
  GameObject& switchBox = Slid(s.CreateObject("SoundSwitch", &settCard));
  GameObject& mute = MakeButton(s, switchBox, "MuteButton", {360, 540}, {420, 96}, "Sound: on", &sound, "OnMute");
  GameObject& unmute =
      MakeButton(s, switchBox, "UnmuteButton", {360, 540}, {420, 96}, "Sound: off", &sound, "OnUnMute", "button_locked");
  unmute.SetActive(false);
  sound.mute_btn = &mute;
  sound.unmute_btn = &unmute;
  MakeButton(s, sett, "SettingsBackButton", {360, 300}, {260, 86}, "Close", &gm, "OnBackbtn", "button_secondary", 36);
  gm.settpanel = &sett;

  // More diamonds: a rewarded video.
  GameObject& plus = MakeOverlay(s, canvas, "PlusDiamondPanel");
  MakeCard(s, plus, {360, 660}, {600, 520}, "Need diamonds?");
  MakeLabel(s, plus, "Offer", {360, 700}, {520, 80}, "Watch a short video for 60 diamonds", 30, p.panelText);
  MakeButton(s, plus, play_names::kWatchVideo, {360, 580}, {420, 96}, "Watch video", &gm, "OnPlusDiamonds");
  MakeButton(s, plus, "PlusDiamondBackButton", {360, 460}, {260, 86}, "Close", &gm, "OnBackbtn", "button_secondary", 36);
  gm.plusdiamondpanel = &plus;

  GameObject& network = MakeOverlay(s, canvas, "NetworkErrorPanel");
  MakeCard(s, network, {360, 660}, {600, 460}, "No video right now");
  MakeLabel(s, network, "Reason", {360, 660}, {520, 80}, "Check your connection and try again later.", 28, p.panelText);
  MakeButton(s, network, "NetworkErrorBackButton", {360, 520}, {260, 86}, "OK", &gm, "OnBackbtn");
  gm.networkerrorpanel = &network;

  // Level complete: the caption, then on to the next level or back to the list.
  GameObject& complete = MakeScreen(s, canvas, "CompletePanel", false, true);
  AddEntryFade(complete);
  MakeCard(s, complete, {360, 660}, {620, 640}, "Well done!");
  gm.cmplvltxt =
      MakeLabel(s, complete, "Caption", {360, 780}, {540, 80}, "", 40, p.panelText, true).GetComponent<engine::Text>();
  MakeButton(s, complete, play_names::kNext, {360, 650}, {420, 110}, "Next", &gm, "OnNextbtn", "button", 52);
  MakeButton(s, complete, play_names::kLevels, {240, 510}, {220, 90}, "Levels", &gm, "OnLevelsGo", "button_secondary", 36);
  MakeButton(s, complete, play_names::kCompleteMenu, {480, 510}, {220, 90}, "Menu", &gm, "OnMenubtn",
             "button_secondary", 36);
  gm.completepanel = &complete;
}

}  // namespace scenes
