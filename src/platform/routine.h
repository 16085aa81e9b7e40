#pragma once
// Timed routines as C++20 coroutines.
//
//   engine::Routine Fade(float t) {
//     co_await engine::WaitForSeconds{t};   // scaled time: a time scale of 0 holds it
//     co_await engine::NextFrame{};
//     co_await OtherRoutine();              // runs the other routine to its end
//   }
//   StartRoutine(Fade(0.5f));               // from a Behaviour; it owns and cancels it
//
// A routine runs synchronously up to its first co_await. A routine started during a frame first
// resumes on the next one. Destroying the Routine (its owner going away) destroys the coroutine.
//
// The awaiters only record how long to wait: a routine knows no engine until a behaviour takes it,
// so the owner's clock fixes where each wait starts (StartRoutine for the first wait, the frame's
// step for the later ones). Two engines in one process therefore never share a clock.
#include <coroutine>
#include <cstdint>
#include <utility>

namespace engine {

// The owner engine's clock at one moment, as routines see it.
struct RoutineNow {
  std::uint64_t frame = 0;
  std::int64_t scaledTicks = 0;
  std::int64_t unscaledTicks = 0;
};

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, NextFrame, ScaledUntil, UnscaledUntil, Child } kind = Kind::None;
  std::int64_t forTicks = 0;       // for the time waits: how long, counted from the anchor
  void* child = nullptr;           // for Child: the address of the routine being awaited
  // Set when the owner's clock anchors the wait.
  bool anchored = false;
  std::int64_t untilTicks = 0;     // for the time waits
  std::uint64_t afterFrame = 0;    // resume only on a frame later than this one
};

// The soonest any of a set of routines can resume: on the next frame, or at a tick of the scaled
// or the unscaled clock. A loop that sleeps between frames asks for it.
struct RoutineWake {
  bool nextFrame = false;
  std::int64_t scaledUntil = INT64_MAX;
  std::int64_t unscaledUntil = INT64_MAX;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
    bool done = false;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        h.promise().done = true;
        if (auto c = h.promise().continuation) return c;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Done() const { return !h_ || h_.promise().done; }
  bool Empty() const { return !h_; }
  // Resumes the routine if what it waits for has come; true when it made progress. A wait not yet
  // anchored starts at `now`. Engine-internal: the owner's routine list calls this once per frame.
  bool Step(const RoutineNow& now);
  // Fixes where the innermost pending wait starts, if nothing has yet (StartRoutine calls it).
  void Anchor(const RoutineNow& now);
  // Adds when this routine can next resume (a wait not yet anchored counts as the next frame).
  void AddWake(RoutineWake& wake) const;
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle RawHandle() const { return h_; }

  // co_await another routine: it already ran to its first wait; the awaiting routine resumes
  // in the same frame that the awaited one finishes.
  struct Awaiter;
  Awaiter operator co_await() &&;

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_{};
};

struct Routine::Awaiter {
  Routine child;
  bool await_ready() const noexcept { return child.Done(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> parent) noexcept {
    child.h_.promise().continuation = parent;
    parent.promise().wait = RoutineWait{RoutineWait::Kind::Child, 0, child.h_.address()};
  }
  void await_resume() noexcept {}
};
inline Routine::Awaiter Routine::operator co_await() && { return Awaiter{std::move(*this)}; }

std::int64_t SecondsToTicks(double seconds);

// Waits for the given seconds of scaled (game) time.
struct WaitForSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    h.promise().wait = RoutineWait{RoutineWait::Kind::ScaledUntil, SecondsToTicks(seconds), nullptr};
  }
  void await_resume() const noexcept {}
};

// Waits for the given seconds of real time, which a time scale of 0 does not hold.
struct WaitForSecondsRealtime {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    h.promise().wait = RoutineWait{RoutineWait::Kind::UnscaledUntil, SecondsToTicks(seconds), nullptr};
  }
  void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    h.promise().wait = RoutineWait{RoutineWait::Kind::NextFrame, 0, nullptr};
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
