/*
 * Turns each frame's real seconds into whole ticks and adds them to a real and a scaled total, so
 * the running times are integer sums.
 */
#include "platform/time.h"

#include <cmath>

namespace engine {

std::int64_t Clock::ToTicks(double seconds) {
  // Written as a negation so that NaN gives 0 too, like zero and negative times.
  if (!(seconds > 0)) return 0;
  return static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(kTicksPerSecond)));
}

void Clock::BeginFrame(double unscaledSeconds) {
  ++frame_;
  unscaledDelta_ = ToTicks(unscaledSeconds);
  scaledDelta_ = timeScale_ == 1.0 ? unscaledDelta_
                                   : static_cast<std::int64_t>(std::llround(static_cast<double>(unscaledDelta_) * timeScale_));
  unscaledTicks_ += unscaledDelta_;
  scaledTicks_ += scaledDelta_;
}

void Clock::SetTimeScale(double scale) { timeScale_ = (scale > 0) ? scale : 0.0; }

}  // namespace engine
