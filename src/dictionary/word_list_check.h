#pragma once
// Whether spelled words can be credited this session. The dictionary is placed and looked at once,
// when the first level opens: one that cannot be read from the game's package, or one that holds
// no word, is said in one line then, and the play screen says so to the player, who would
// otherwise see every word refused with no reason.
#include <optional>

namespace engine {
class Engine;
}

class WordListCheck {
 public:
  enum class Result { Usable, Unreadable, NoWords };
  // What the player sees on the play screen, and in place of the miss message, when no word can
  // be credited.
  static constexpr const char* kPlayerLine = "The word list is damaged: no word can be checked";

  // Places the dictionary and looks at it the first time in a session; the same answer after.
  static Result Of(engine::Engine& engine);
  // Whether no word can be credited, as far as this session has looked (false before it has).
  static bool KnownUnusable(engine::Engine& engine);

 private:
  std::optional<Result> result_;
};
