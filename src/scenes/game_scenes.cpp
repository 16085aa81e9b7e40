/*
 * Prepares a launch and supplies the builders that the scenes' screens are put together from.
 * RegisterGameScenes clears static state, repairs saved numbers and then registers the three scene
 * builders. The widget functions create an object under a parent, give it a rectangle and add what
 * it draws or does. MakeImage and MakeLabel, and MakeButton through them, shift their positions by
 * the offset of the open AnchorScope, a shared static; backdrops, screens and canvases ignore it.
 */
#include <algorithm>
#include "scenes/game_scenes.h"

#include "daily/daily_puzzles.h"
#include "daily/daily_selection.h"
#include "effects/settings.h"
#include "effects/sound_manager.h"
#include "menu/main_menu.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/log.h"
#include "platform/store.h"
#include "playscreen/categories.h"
#include "playscreen/diamond_balance.h"
#include "playscreen/game_manager.h"
#include "playscreen/levels_handler.h"
#include "menu/advert_host.h"
#include "scenes/theme.h"
#include "wordplay/char_object.h"

namespace scenes {

// The statics outlive an engine, so a second launch in the same process would otherwise start with
// the first one's selection and pointers. Saved ranges are repaired before the scenes are
// registered, so that no scene builder reads a number out of range.
void RegisterGameScenes(engine::Engine& engine) {
  // A new launch: nothing selected, no return request, the rate prompt not yet offered.
  LevelsHandler::ResetLaunch();
  GameManager::ResetLaunch();
  MainMenu::ResetLaunch();
  daily::DailySelection::Clear();
  AdvertHost::instance = nullptr;
  CharObject::extrawordscntref = 0;
  RepairSavedRanges(engine.Store());
  // The menu's daily button asks for today's puzzle on its first frame.
  daily::DailyPuzzles::Prefetch(engine.Files());
  engine.RegisterScene(kSplashScene, "splash", BuildSplashScene);
  engine.RegisterScene(kMenuScene, "menu", BuildMenuScene);
  engine.RegisterScene(kPlayScene, "play", BuildPlayScene);
}

// Absent keys stay absent and good values are not rewritten. With 20 levels, a saved 25 becomes 20
// and -3 becomes 0, each with a warning in the log.
void RepairSavedRanges(engine::KeyValueStore& store) {
  for (const playscreen::Category* c : playscreen::kCategories) {
    if (!store.HasKey(c->progressKey)) continue;
    const int done = store.GetInt(c->progressKey);
    const int repaired = std::clamp(done, 0, c->levels);
    if (repaired == done) continue;
    engine::Log::Warning(std::string("saved ") + c->progressKey + " " + std::to_string(done) + " is outside 0.." +
                         std::to_string(c->levels) + "; set to " + std::to_string(repaired));
    store.SetInt(c->progressKey, repaired);
  }
  playscreen::DiamondBalance::Repair(store);
}

// Reads the settings from the store on each call, so a changed setting takes effect in the next
// scene that asks. The look is chosen before the assets scope is made.
Theme::AssetsScope UseStoredLook(engine::Scene& scene) {
  const engine::KeyValueStore& store = scene.GetEngine().Store();
  Theme::Get().UseLook({settings::IsOn(store, settings::Setting::HighContrast),
                        settings::IsOn(store, settings::Setting::LargeText)});
  return Theme::AssetsScope(scene.GetEngine().Files());
}

namespace widgets {

namespace {
engine::Vec2 gOffset{0, 0};  // the open scope's; builders run on the main loop only
}  // namespace

// The old offset is saved before the body overwrites it, and the destructor puts it back. A nested
// scope replaces the outer offset instead of adding to it, and scopes must end in the reverse of
// the order they began.
AnchorScope::AnchorScope(const engine::Scene& scene, engine::Vec2 anchor) : previous_(gOffset) {
  gOffset = ScreenFor(scene).Offset(anchor);
}
AnchorScope::~AnchorScope() { gOffset = previous_; }
engine::Vec2 AnchorScope::Offset() { return gOffset; }

const engine::ScreenShape& ScreenFor(const engine::Scene& scene) { return scene.GetEngine().Screen(); }

// Placed at the middle of the actual screen, 360, 640 on one of 720 by 1280, without the scope's
// offset, so it covers the whole screen whatever anchor is open.
engine::GameObject& MakeBackdrop(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                                 engine::SpritePtr sprite, engine::Color tint, bool blocksPointer) {
  const engine::Vec2 size = ScreenFor(scene).size;
  engine::GameObject& o = scene.CreateObject(name, &parent);
  o.GetTransform().SetPosition({size.x / 2, size.y / 2, 0});
  o.AddComponent<engine::UIRect>(size);
  auto& img = o.AddComponent<engine::Image>(std::move(sprite), tint);
  img.raycastTarget = blocksPointer;
  return o;
}

engine::GameObject& MakeCamera(engine::Scene& scene) {
  engine::GameObject& cam = scene.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.GetTransform().SetPosition({0, 0, -10});
  cam.AddComponent<engine::Camera>().background = Theme::Get().Colors().background;
  cam.AddComponent<engine::AudioListener>().enabled = false;
  return cam;
}

engine::GameObject& MakeCanvas(engine::Scene& scene, const std::string& name, int sortOrder) {
  engine::GameObject& c = scene.CreateObject(name);
  c.AddComponent<engine::Canvas>().sortOrder = sortOrder;
  c.AddComponent<engine::UIRect>(ScreenFor(scene).size, engine::Vec2(0, 0));
  return c;
}

// The active flag is set after the components are added, so a screen asked to be hidden is
// complete before it is switched off.
engine::GameObject& MakeScreen(engine::Scene& scene, engine::GameObject& parent, const std::string& name, bool active,
                               bool dim) {
  engine::GameObject& s = scene.CreateObject(name, &parent);
  s.AddComponent<engine::UIRect>(ScreenFor(scene).size, engine::Vec2(0, 0));
  if (dim) s.AddComponent<engine::Image>(Theme::Get().Sprite("overlay"));
  s.SetActive(active);
  return s;
}

// The position is set in world terms, not relative to the parent, so the offset counts once
// however deep the object is nested. With an offset of {0, 40}, a centre of {360, 1225} becomes
// 360, 1265.
engine::GameObject& MakeImage(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                              engine::Vec2 centre, engine::Vec2 size, engine::SpritePtr sprite, engine::Color tint,
                              bool blocksPointer) {
  engine::GameObject& o = scene.CreateObject(name, &parent);
  const engine::Vec2 at = centre + gOffset;
  o.GetTransform().SetPosition({at.x, at.y, 0});
  o.AddComponent<engine::UIRect>(size);
  auto& img = o.AddComponent<engine::Image>(std::move(sprite), tint);
  img.raycastTarget = blocksPointer;
  return o;
}

engine::GameObject& MakeLabel(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                              engine::Vec2 centre, engine::Vec2 size, const std::string& text, int fontSize,
                              engine::Color colour, bool bold) {
  engine::GameObject& o = scene.CreateObject(name, &parent);
  const engine::Vec2 at = centre + gOffset;
  o.GetTransform().SetPosition({at.x, at.y, 0});
  o.AddComponent<engine::UIRect>(size);
  auto& t = o.AddComponent<engine::Text>(text, Theme::Get().TextSize(fontSize), colour);
  t.bold = bold;
  return o;
}

engine::GameObject& MakeButton(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                               engine::Vec2 centre, engine::Vec2 size, const std::string& caption,
                               engine::Behaviour* target, const std::string& operation, const std::string& sprite,
                               int fontSize) {
  // Button and caption are both given the same unshifted centre. Each gets the scope's offset in
  // its own builder, so adding it here as well would move them twice.
  engine::GameObject& b = MakeImage(scene, parent, name, centre, size, Theme::Get().Sprite(sprite),
                                    engine::Color::White(), true);
  auto& button = b.AddComponent<engine::Button>();
  // Without a target or an operation the button is made unbound, for a caller to bind later.
  if (target != nullptr && !operation.empty()) button.Bind(*target, operation);
  // The caption keeps clear of the button's rim, however large the text is set.
  const engine::Vec2 inner(std::max(size.x - 28, size.x * 0.8f), std::max(size.y - 8, size.y * 0.8f));
  // A button of 480 by 70 leaves 452 by 62 for the caption. Below 140 wide or 40 high the fixed
  // margin would take more than a fifth, so the 0.8 share applies instead.
  engine::GameObject& label = MakeLabel(scene, b, "Text", centre, inner, caption, fontSize, CaptionOn(sprite), true);
  auto* text = label.GetComponent<engine::Text>();
  // One line, so the height is what limits the size set below. At height 70 and font size 34 the
  // cap is 43, so text enlarged to 46 is cut to 43; at height 50 the share gives 31 and the cap
  // stays at 34.
  text->wrap = false;
  // Large text grows a caption only as far as its ascenders and descenders keep off the
  // button's top and bottom; never below its normal size.
  text->fontSize = std::min(text->fontSize.Get(), std::max(fontSize, static_cast<int>(0.62f * size.y)));
  return b;
}

// Replaces the place and size the caption was built with. The position is local, so the caption
// must be a child of the button: for a size of 100 it sits 40 below the centre and is 112 wide.
// The pill behind it ignores the pointer, so it does not take presses from the button.
void PutOnTag(engine::GameObject& caption, float buttonSize) {
  caption.GetTransform().SetLocalPosition({0, -0.4f * buttonSize, 0});
  if (auto* r = caption.GetComponent<engine::UIRect>()) r->size = {buttonSize * 1.12f, 30};
  if (auto* t = caption.GetComponent<engine::Text>()) {
    t->sideMargin = 9;
    t->wrap = false;
  }
  caption.AddComponent<engine::Image>(Theme::Get().Sprite("pill")).raycastTarget = false;
}

// Sprites are matched by exact name and anything else gets the light colour, so a new bright
// button sprite has to be added to this list.
engine::Color CaptionOn(const std::string& sprite) {
  const Palette& p = Theme::Get().Colors();
  // Dark on the light and bright buttons, light on the dark ones.
  if (sprite == "button" || sprite == "button_secondary" || sprite == "button_bar" || sprite == "button_done")
    return p.panelText;
  return p.text;
}

// The sound switch sits at top and the others follow one pitch apart: with top 900 and pitch 120
// they are at 780, 660, 540 and 420. The returned object is the sound switch's holder; the others
// are its siblings under parent.
engine::GameObject& MakeSettingSwitches(engine::Scene& scene, engine::GameObject& parent, SoundManager& sound,
                                        float top, float pitch) {
  const Palette& p = Theme::Get().Colors();
  const engine::Vec2 size(480, 70);
  // A switch's caption grows a little less than other captions: the switch is not tall.
  auto switchCaption = [](engine::GameObject& button) {
    // Child 0 is the label that MakeButton creates. This size replaces the one MakeButton had
    // capped.
    button.Child(0)->GetComponent<engine::Text>()->fontSize = Theme::Get().TextSize(34, 1.14f);
    return &button;
  };
  // The line under a switch sits on the card, in the card's small print, inside the card's margin;
  // in large text the longest line is set just small enough to keep to it.
  auto summary = [&](engine::GameObject& under, const std::string& name, float y, const std::string& text) {
    // The switch reaches 35 below y and this line is 30 high, so a centre at y - 50 puts its top
    // edge right at the switch's bottom.
    auto* t = MakeLabel(scene, under, name, {360, y - 50}, {556, 30}, text, 23, p.note).GetComponent<engine::Text>();
    t->wrap = false;
    t->fontSize = Theme::Get().TextSize(23, 1.13f);
  };
  engine::GameObject& box = scene.CreateObject("SoundSwitch", &parent);
  engine::GameObject& mute = MakeButton(scene, box, "MuteButton", {360, top}, size, "Sound: on", &sound, "OnMute",
                                        "button", 34);
  engine::GameObject& unmute = MakeButton(scene, box, "UnmuteButton", {360, top}, size, "Sound: off", &sound,
                                          "OnUnMute", "button_locked", 34);
  // Both sound buttons share one place, so one of them has to be hidden; the pair starts as sound
  // on.
  unmute.SetActive(false);
  summary(box, "SoundSummary", top, settings::kSoundSummary);
  sound.mute_btn = switchCaption(mute);
  sound.unmute_btn = switchCaption(unmute);
  // This order is the order of the rows from top to bottom.
  const settings::Setting all[] = {settings::Setting::ReduceMotion, settings::Setting::HighContrast,
                                   settings::Setting::LargeText, settings::Setting::TapLetters};
  float y = top;
  for (settings::Setting setting : all) {
    y -= pitch;
    const settings::Info& info = settings::Describe(setting);
    engine::GameObject& holder = scene.CreateObject(std::string(info.key) + "Switch", &parent);
    SettingSwitch& sw = holder.AddComponent<SettingSwitch>();
    sw.setting = setting;
    // The caption is made empty because it depends on the setting. The switch is given the label,
    // the image and the looks for both states below.
    engine::GameObject& button = MakeButton(scene, holder, std::string(info.key) + "Button", {360, y}, size, "", &sw,
                                            "Toggle", "button_secondary", 34);
    sw.caption = switchCaption(button)->Child(0)->GetComponent<engine::Text>();
    // On and off look as the sound switch's two buttons do.
    sw.face = button.GetComponent<engine::Image>();
    sw.onlook = Theme::Get().Sprite("button");
    sw.offlook = Theme::Get().Sprite("button_locked");
    sw.oncaption = CaptionOn("button");
    sw.offcaption = CaptionOn("button_locked");
    summary(holder, std::string(info.key) + "Summary", y, info.summary);
  }
  return box;
}

// An Animator already on the object is reused, so a slide and an entry fade can share one. The
// clip is stored under the trigger name "slideverse"; a second call replaces it.
void AddSlideOut(engine::GameObject& object, engine::Vec3 offset) {
  auto* anim = object.GetComponent<engine::Animator>();
  if (anim == nullptr) anim = &object.AddComponent<engine::Animator>();
  anim->triggers["slideverse"] =
      engine::AnimationClip{engine::AnimationClip::Property::Slide, kSlideSeconds, {0, 0, 0}, offset, true, true};
}

// The fade value travels in the x component, from 0 to 1, and the other two are unused zeros.
void AddEntryFade(engine::GameObject& object) {
  auto* anim = object.GetComponent<engine::Animator>();
  if (anim == nullptr) anim = &object.AddComponent<engine::Animator>();
  anim->entryClip =
      engine::AnimationClip{engine::AnimationClip::Property::Fade, kEntrySeconds, {0, 0, 0}, {1, 0, 0}, true, true};
}

// The parent is a pointer here, unlike in the other builders, so that a sound can be made without
// one.
engine::GameObject& MakeSound(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                              const std::string& clip, bool loop, bool playOnAwake) {
  engine::GameObject& o = scene.CreateObject(name, parent);
  // Attached while hidden, so the play-on-awake flag is in place when the source first wakes.
  o.SetActive(false);
  auto& src = o.AddComponent<engine::AudioSource>(Theme::Get().Clip(clip, scene.GetEngine().Files()), loop);
  src.playOnAwake = playOnAwake;
  o.SetActive(true);
  return o;
}

}  // namespace widgets
}  // namespace scenes
