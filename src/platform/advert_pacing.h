#pragma once
// How often full-screen adverts may show, as a fair game paces them. The game asks for one at
// many points (a level chosen, a level finished, next, pause, restart, menu); what is shown is:
// - one limit shared by every full-screen kind: at most one every two minutes;
// - none before the player has finished three levels (counted by the level-complete requests);
// - never two around one level: the moments between levels are numbered by the levels finished
//   before them (an advert asked for during a level belongs to the moment before it), and two
//   shown adverts are at least two moments apart, so a whole level is played between them with
//   none at either end.
#include <string>

namespace engine {

class AdvertPacing {
 public:
  enum class Kind { Interstitial, LevelComplete, LevelFailed };
  static constexpr double kMinSeconds = 120.0;
  static constexpr int kFreeLevels = 3;

  // A request at `now` seconds; true when its advert is to be shown. `screenFree` is false while
  // another advert is on screen: the request is counted but shows nothing.
  bool Request(Kind kind, double now, bool screenFree = true);
  // Why the last refused request showed nothing ("" when it was shown).
  const std::string& LastRefusal() const { return refusal_; }
  int LevelsFinished() const { return finished_; }

 private:
  int finished_ = 0;
  bool shownAny_ = false;
  double lastShown_ = 0;
  int lastMoment_ = 0;
  std::string refusal_;
};

}  // namespace engine
