/*
 * Turns a question string into one JSON reply. AnswerProbe picks the branch by the question's
 * text; "state" gathers a snapshot through the driver and a walk over the object trees, while the
 * others ask the driver or the store for one thing. No branch runs a frame, so a reply describes a
 * single moment.
 */
#include "scenes/game_probe.h"

#include <nlohmann/json.hpp>

#include "platform/scene.h"
#include "platform/store.h"
#include "platform/ui.h"

namespace scenes {

namespace {

nlohmann::json Point(engine::Vec2 p) { return nlohmann::json::array({p.x, p.y}); }

// Every shown button of the object and its children, with its rectangle on screen.
void CollectButtons(const engine::GameObject& o, nlohmann::json& out) {
  // Stopping here drops the whole subtree, which is right because children of an inactive object
  // are inactive in the hierarchy too.
  if (!o.ActiveInHierarchy()) return;
  const auto* button = o.GetComponent<engine::Button>();
  const auto* rect = o.GetComponent<engine::UIRect>();
  if (button != nullptr && rect != nullptr) {
    const auto box = rect->ScreenBox();
    out.push_back({{"name", o.Name()}, {"x", box.min.x}, {"y", box.min.y}, {"w", box.size.x}, {"h", box.size.y},
                   {"usable", static_cast<bool>(button->interactable)}});
  }
  for (const auto& child : o.Children()) CollectButtons(*child, out);
}

nlohmann::json State(GameDriver& driver) {
  engine::Engine& e = driver.GetEngine();
  nlohmann::json letters = nlohmann::json::array();
  // Without a camera WheelLetters would record an error in the driver, so it is not called and the
  // list stays empty.
  if (e.MainCamera() != nullptr)
    for (const auto& l : driver.WheelLetters()) letters.push_back({{"letter", std::string(1, l.letter)}, {"at", Point(l.at)}});
  nlohmann::json answers = nlohmann::json::array();
  for (const auto& a : driver.Answers()) answers.push_back({{"word", a.word}, {"filled", a.filled}});
  nlohmann::json buttons = nlohmann::json::array();
  // Objects in the persistent scene can show buttons too, so both trees are walked. The active
  // scene may be null; the casts give the braced list one element type.
  for (const engine::Scene* s : {static_cast<const engine::Scene*>(e.ActiveScene()),
                                 static_cast<const engine::Scene*>(&e.PersistentScene())})
    if (s != nullptr)
      for (const auto& root : s->Roots()) CollectButtons(*root, buttons);
  const engine::ScreenShape& screen = e.Screen();
  return {{"scene", driver.ActiveSceneNumber()},
          {"screen", Point(screen.size)},
          {"safeArea", {screen.safe.top, screen.safe.bottom, screen.safe.left, screen.safe.right}},
          {"frames", e.DrawnFrames()},
          {"letters", letters},
          {"answers", answers},
          {"buttons", buttons}};
}

}  // namespace

std::string AnswerProbe(GameDriver& driver, const std::string& question) {
  nlohmann::json answer;
  if (question == "state") {
    answer = State(driver);
  } else if (question.rfind("spell ", 0) == 0) {
    // Both prefixes, "spell " and "store ", are six characters long with their space, hence
    // substr(6) in each branch.
    const auto path = driver.SpellPath(question.substr(6));
    if (path) {
      answer = nlohmann::json::array();
      for (engine::Vec2 p : *path) answer.push_back(Point(p));
    } else {
      answer = {{"error", driver.LastError()}};
    }
  } else if (question.rfind("store ", 0) == 0) {
    const std::string key = question.substr(6);
    engine::KeyValueStore& store = driver.GetEngine().Store();
    // An absent key gives null, which a caller can tell from a stored 0. Values are read as
    // integers.
    answer = {{"key", key}, {"value", store.HasKey(key) ? nlohmann::json(store.GetInt(key)) : nlohmann::json()}};
  } else {
    answer = {{"error", "unknown question \"" + question + "\" (state, spell WORD, store KEY)"}};
  }
  return answer.dump();
}

}  // namespace scenes
