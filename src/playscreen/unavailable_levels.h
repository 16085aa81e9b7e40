#pragma once
// The levels that cannot be played this session. The level files are read once, and a level they
// do not hold, or one that breaks a level rule, is refused. Its button in the level list stays
// locked with a mark, the list carries a note, a tap on it says why, and no way into the play
// scene opens its empty board.
#include <array>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace playscreen {

struct Category;

class UnavailableLevels {
 public:
  // The session's record: every level is available until the level files are read.
  static UnavailableLevels& Of(engine::Engine& engine);

  void Refuse(const Category& category, int number);
  bool Refused(const Category& category, int number) const;
  // The refused level numbers of a category, in level order.
  const std::vector<int>& In(const Category& category) const;

  // The level list's note for these refused levels ("Level 5 could not be read"); empty for none.
  static std::string Note(const std::vector<int>& numbers);

 private:
  std::array<std::vector<int>, 4> refused_;  // by category index, the daily puzzle's included
};

}  // namespace playscreen
