/*
 * Reads and writes the grid's letter boxes for the code that spells, hints or resumes. LettersOf
 * cuts a word into the one-letter strings that FillBoxes expects, and FillBoxes reaches each label
 * through BoxLabel.
 */
#include "wordplay/letter_box.h"

#include "platform/log.h"

namespace wordplay {

engine::Text* BoxLabel(engine::GameObject& box) {
  engine::GameObject* child = box.ChildCount() > 0 ? box.Child(0) : nullptr;
  return child != nullptr ? child->GetComponent<engine::Text>() : nullptr;
}

void FillBoxes(const std::vector<engine::ObjectRef>& boxes, const std::vector<std::string>& letters,
               const engine::SpritePtr& filled, std::optional<engine::Color> tint, std::string_view word) {
  // Runs over the letters, so surplus boxes stay as they are, while three letters for two boxes
  // log box 2 as missing.
  for (size_t k = 0; k < letters.size(); ++k) {
    engine::GameObject* box = k < boxes.size() ? boxes[k].Get() : nullptr;
    if (box == nullptr) {
      engine::Log::Warning("box " + std::to_string(k) + " of " + std::string(word) + " is missing; skipped");
      continue;
    }
    // A box without a label still gets its sprite, and one without an image still gets its letter.
    if (engine::Text* label = BoxLabel(*box)) label->text = letters[k];
    if (auto* image = box->GetComponent<engine::Image>()) {
      image->sprite = filled;
      if (tint) image->color = *tint;
    }
  }
}

std::vector<std::string> LettersOf(std::string_view word) {
  std::vector<std::string> letters;
  for (char c : word) letters.emplace_back(1, c);
  return letters;
}

}  // namespace wordplay
