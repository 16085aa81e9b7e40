/*
 * Decides whether a full-screen advert may show, through checks in a fixed order where the first
 * to fail sets the refusal text; only a granted request records its time and moment.
 */
#include "platform/advert_pacing.h"

namespace engine {

bool AdvertPacing::Request(Kind kind, double now, bool screenFree) {
  // Counted before the checks, so refused requests count too, and the request that finishes the
  // third level can already be granted.
  if (kind == Kind::LevelComplete) ++finished_;
  const int moment = finished_;
  if (!screenFree) {
    refusal_ = "an advert is already on screen";
  } else if (finished_ < kFreeLevels) {
    refusal_ = "the player has finished " + std::to_string(finished_) + " of the first " + std::to_string(kFreeLevels) +
               " levels";
  } else if (shownAny_ && now - lastShown_ < kMinSeconds) {
    refusal_ = "the last one was " + std::to_string(static_cast<int>(now - lastShown_)) + " s ago";
  } else if (shownAny_ && moment < lastMoment_ + 2) {
    // An advert shown at moment 3 blocks moments 3 and 4; 5 is the first free one.
    refusal_ = "the last one was shown around the same level";
  } else {
    refusal_.clear();
    shownAny_ = true;
    lastShown_ = now;
    lastMoment_ = moment;
    return true;
  }
  return false;
}

}  // namespace engine
