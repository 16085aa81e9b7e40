#pragma once
// The game clock: sampled once per frame, counted in integer ticks so that waits end on the frame
// a person expects (at 60 Hz a 1.5 s wait ends on frame 90, never 91 through rounding drift).
#include <cstdint>

namespace engine {

class Clock {
 public:
  // Divisible by every common frame rate (24, 30, 48, 50, 60, 72, 90, 100, 120, 144, 240) and by 1000.
  static constexpr std::int64_t kTicksPerSecond = 705'600'000;

  // Starts a new frame that lasted `unscaledSeconds` of real time.
  void BeginFrame(double unscaledSeconds);

  double DeltaTime() const { return ToSeconds(scaledDelta_); }           // scaled
  double UnscaledDeltaTime() const { return ToSeconds(unscaledDelta_); }
  double GameTime() const { return ToSeconds(scaledTicks_); }            // scaled time since start
  double RealTime() const { return ToSeconds(unscaledTicks_); }
  double TimeScale() const { return timeScale_; }
  // 0 pauses every scaled wait and delayed call; negative values are treated as 0.
  void SetTimeScale(double scale);

  std::uint64_t FrameCount() const { return frame_; }
  std::int64_t ScaledTicks() const { return scaledTicks_; }
  std::int64_t UnscaledTicks() const { return unscaledTicks_; }

  static double ToSeconds(std::int64_t ticks) { return static_cast<double>(ticks) / kTicksPerSecond; }
  static std::int64_t ToTicks(double seconds);

 private:
  std::uint64_t frame_ = 0;
  std::int64_t scaledTicks_ = 0;
  std::int64_t unscaledTicks_ = 0;
  std::int64_t scaledDelta_ = 0;
  std::int64_t unscaledDelta_ = 0;
  double timeScale_ = 1.0;
};

}  // namespace engine
