/*
 * Finds things on screen by name or tag, turns them into screen points and feeds those to the
 * gesture calls, which run the frames. Looking and acting are kept apart: WheelLetters,
 * LetterPoints and SpellPath read the scene as it stands, then Spell and SpellByTaps act on the
 * points. Since frames may move or destroy objects, points are worked out anew for each action.
 * Failing calls leave their reason in error_, which a later success does not clear.
 */
#include "scenes/game_driver.h"

#include <cctype>
#include <cmath>
#include <utility>

#include "platform/camera.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "wordplay/char_object.h"

namespace scenes {

GameDriver::GameDriver(engine::Engine& engine, engine::GestureDriver gestures, double frameStep, int framesPerLeg)
    : engine_(engine), gestures_(std::move(gestures)), frameStep_(frameStep), framesPerLeg_(framesPerLeg) {}

GameDriver::GameDriver(engine::headless::HeadlessPlatform& platform, int framesPerLeg)
    : GameDriver(platform.GetEngine(), platform.Gestures(), platform.GetOptions().frameStep, framesPerLeg) {}

engine::GameObject* GameDriver::Shown(const std::string& name) const { return engine_.Find(name); }

// On false, out keeps its old value; SpellByTaps relies on nothing more than the result.
bool GameDriver::ScreenCentre(const std::string& name, engine::Vec2& out) const {
  engine::GameObject* o = Shown(name);
  auto* rect = o != nullptr ? o->GetComponent<engine::UIRect>() : nullptr;
  if (rect == nullptr) return false;
  const auto box = rect->ScreenBox();
  out = box.min + box.size * 0.5f;
  return true;
}

int GameDriver::ActiveSceneNumber() const {
  const engine::Scene* s = engine_.ActiveScene();
  return s != nullptr ? s->Number() : -1;
}

void GameDriver::Step(int frames) const {
  for (int i = 0; i < frames; ++i) gestures_.step();
}

// Rounds to the nearest frame, so 5 seconds at a step of 1/60 is 300 frames, and less than half a
// step is none.
int GameDriver::FramesIn(double seconds) const { return static_cast<int>(std::llround(seconds / frameStep_)); }

// The checks run from the most basic to the last one, a hit test at the button's centre. When that
// finds another object, hit supplies the name for the message. After a timeout in Tap, error_
// holds the reason from the final try.
bool GameDriver::ReadyToTap(const std::string& name, engine::Vec2& at) {
  engine::GameObject* o = Shown(name);
  if (o == nullptr) {
    error_ = "\"" + name + "\" is not on screen";
    return false;
  }
  auto* button = o->GetComponent<engine::Button>();
  if (button == nullptr || !button->interactable) {
    error_ = "\"" + name + "\" cannot be pressed";
    return false;
  }
  if (!ScreenCentre(name, at)) {
    error_ = "\"" + name + "\" has no place on screen";
    return false;
  }
  engine::GameObject* hit = nullptr;
  if (engine_.UiUnder(at, &hit) != o) {
    error_ = "\"" + name + "\" is covered by \"" + (hit != nullptr ? hit->Name() : std::string("the world")) + "\"";
    return false;
  }
  return true;
}

// The condition fills at on the same try that succeeds, and no frame runs between that and the
// tap, so the point is current.
bool GameDriver::Tap(const std::string& name, double maxWaitSeconds) {
  engine::Vec2 at;
  if (!WaitUntil([&] { return ReadyToTap(name, at); }, maxWaitSeconds)) return false;
  TapAt(at);
  return true;
}

// The key up is queued after a step, so that press and release fall into different frames.
void GameDriver::PressKey(engine::Key key) const {
  engine_.QueueInput(engine::KeyDown{key});
  gestures_.step();
  engine_.QueueInput(engine::KeyUp{key});
  gestures_.step();
}

// Tests before each frame and once more after the last. With zero frames the condition is still
// tested once.
bool GameDriver::WaitUntil(const std::function<bool()>& condition, double maxSeconds) const {
  const int frames = FramesIn(maxSeconds);
  for (int i = 0; i < frames; ++i) {
    if (condition()) return true;
    gestures_.step();
  }
  return condition();
}

// A wheel letter is an active object tagged "buttons" whose first child is a Text of exactly one
// character; other objects with that tag are skipped.
std::vector<GameDriver::WheelLetter> GameDriver::WheelLetters() {
  const engine::Camera* camera = engine_.MainCamera();
  if (camera == nullptr) {
    error_ = "there is no camera to find the wheel's letters on screen";
    return {};
  }
  std::vector<WheelLetter> letters;
  for (engine::GameObject* o : engine_.FindAllWithTag("buttons")) {
    if (!o->ActiveInHierarchy() || o->ChildCount() == 0) continue;
    const auto* label = o->Child(0)->GetComponent<engine::Text>();
    if (label == nullptr || label->text->size() != 1) continue;
    letters.push_back({static_cast<char>(std::toupper(static_cast<unsigned char>(label->text[0]))),
                       camera->WorldToScreenPoint(o->GetTransform().Position())});
  }
  if (letters.empty()) error_ = "there is no letter wheel on screen";
  return letters;
}

// Takes the first unused match in wheel order, so a word with two Ls needs two Ls on the wheel,
// and the used flags keep one letter from serving twice.
std::optional<std::vector<engine::Vec2>> GameDriver::LetterPoints(const std::string& word) {
  const std::vector<WheelLetter> letters = WheelLetters();
  if (letters.empty()) return std::nullopt;
  std::vector<bool> used(letters.size(), false);
  std::vector<engine::Vec2> points;
  for (char c : word) {
    const char want = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    size_t k = 0;
    while (k < letters.size() && (used[k] || letters[k].letter != want)) ++k;
    if (k == letters.size()) {
      error_ = std::string("the wheel has no free letter ") + want + " for " + word;
      return std::nullopt;
    }
    used[k] = true;
    points.push_back(letters[k].at);
  }
  if (points.empty()) {
    error_ = "no word to spell";
    return std::nullopt;
  }
  return points;
}

// Three letters give five points: first, centre, second, centre, third. The division is reached
// with at least one letter, because LetterPoints fails on an empty wheel and no frame runs in
// between.
std::optional<std::vector<engine::Vec2>> GameDriver::SpellPath(const std::string& word) {
  const std::vector<WheelLetter> letters = WheelLetters();
  auto points = LetterPoints(word);
  if (!points) return std::nullopt;
  engine::Vec2 centre(0, 0);
  for (const WheelLetter& l : letters) centre += l.at;
  centre /= static_cast<float>(letters.size());
  std::vector<engine::Vec2> path;
  for (const engine::Vec2& at : *points) {
    if (!path.empty()) path.push_back(centre);
    path.push_back(at);
  }
  return path;
}

// The letters are tapped before the check button is looked up, so a false for a missing button
// leaves them already tapped.
bool GameDriver::SpellByTaps(const std::string& word, bool withCheck, int settleFrames) {
  auto points = LetterPoints(word);
  if (!points) return false;
  for (const engine::Vec2& at : *points) gestures_.Tap(at);
  engine::Vec2 check = points->back();
  if (withCheck && !ScreenCentre("TapCheckButton", check)) {
    error_ = "no check button is shown";
    return false;
  }
  gestures_.Tap(check);
  Step(settleFrames);
  return true;
}

bool GameDriver::Spell(const std::string& word, int settleFrames) {
  auto path = SpellPath(word);
  if (!path) return false;
  gestures_.Drag(*path, framesPerLeg_);
  Step(settleFrames);
  return true;
}

// A slot is filled when it has boxes and the Image of each shows the emptybtn sprite, whatever
// that name suggests. Slots with an empty answer are dropped, so indexes here can differ from slot
// indexes.
std::vector<GameDriver::Answer> GameDriver::Answers() const {
  std::vector<Answer> answers;
  CharObject* word = CharObject::instance.Get();
  if (word == nullptr) return answers;
  for (const auto& slot : word->Slots()) {
    const std::string answer = *slot.answer;
    if (answer.empty()) continue;
    bool filled = !slot.boxes->empty();
    for (const engine::ObjectRef& box : *slot.boxes) {
      const engine::GameObject* o = box.Get();
      const auto* image = o != nullptr ? o->GetComponent<engine::Image>() : nullptr;
      filled = filled && image != nullptr && word->emptybtn && image->sprite == word->emptybtn;
    }
    answers.push_back({answer, filled});
  }
  return answers;
}

// The index moves on each round, so a word that was spelled but not accepted is not tried again.
// Words already filled are passed over and not counted. If the level ends midway the list comes
// back empty and the count so far is returned.
int GameDriver::PlayLevel(int settleFrames) {
  int spelled = 0;
  // The answers are looked up again for every word: spelling runs frames, and a frame may end
  // the level (or the scene) under the driver.
  for (size_t i = 0;; ++i) {
    if (engine_.QuitRequested()) return spelled;
    const std::vector<Answer> answers = Answers();
    if (answers.empty() && i == 0) {
      error_ = "no level is running";
      return -1;
    }
    if (i >= answers.size()) return spelled;
    if (answers[i].filled) continue;
    if (!Spell(answers[i].word, settleFrames)) return -1;
    ++spelled;
  }
}

}  // namespace scenes
