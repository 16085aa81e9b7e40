#pragma once
// A letter box of the grid: an image (the sprite that says whether it is filled, and a tint) and, on
// its first child, the label that shows its letter. Spelling, a hint and a resumed level all fill
// boxes through FillBoxes; the sound and the motion that go with a fill are the caller's.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace wordplay {

// Opaque white written at 255 per component: a filled box draws at full strength.
inline constexpr engine::Color kFilledTint{255.0f, 255.0f, 255.0f, 255.0f};

// The label on a box's first child, or nullptr.
engine::Text* BoxLabel(engine::GameObject& box);

// Box k gets letters[k] on its label and the filled sprite, and the tint when one is given (a hint
// leaves the tint as it was). A box that is missing or gone is skipped with one log line naming
// `word`, and the rest are still filled.
void FillBoxes(const std::vector<engine::ObjectRef>& boxes, const std::vector<std::string>& letters,
               const engine::SpritePtr& filled, std::optional<engine::Color> tint, std::string_view word);

// The letters of a word, one a box.
std::vector<std::string> LettersOf(std::string_view word);

}  // namespace wordplay
