#pragma once
// Drawing follows marks: the interactive loop draws a frame only when something that can change
// the picture changed since the last drawn one. The engine's setters mark; game code never asks
// for a redraw.
#include <atomic>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace engine {

// One engine's count of changes to its drawn fields (and of the ambient ones apart): the engine
// draws when a count moved since its last drawn frame.
struct DrawnMarks {
  std::atomic<std::uint64_t> changes{0};
  std::atomic<std::uint64_t> ambient{0};
};

// Marks the next frame of every engine to be drawn. Engine code that changes what is drawn outside
// the setters and holds no engine (a texture, a material shared by engines) calls this; with an
// engine at hand, Engine::MarkFrame().
void MarkFrame();
// Counts a change for the engine that owns `marks`; with none, for every engine.
void MarkFrame(DrawnMarks* marks);

// While it lives, the drawn fields made on this thread (a component added or copied into an
// engine's scene) count their changes for that engine alone. Fields made outside one count theirs
// for every engine.
class DrawnOwner {
 public:
  explicit DrawnOwner(DrawnMarks* marks);
  ~DrawnOwner();
  DrawnOwner(const DrawnOwner&) = delete;
  DrawnOwner& operator=(const DrawnOwner&) = delete;
  static DrawnMarks* Current();

 private:
  DrawnMarks* previous_;
};

// Slow decoration (a glow that pulses behind a title) changes the picture every frame, yet a few
// frames a second show it as well as sixty do. Marks made while an AmbientMarks lives on this
// thread are ambient: the interactive loop draws them at its ambient interval, not at once. Any
// other mark still draws the next frame, and that frame shows the ambient changes too.
class AmbientMarks {
 public:
  explicit AmbientMarks(bool ambient = true);
  ~AmbientMarks();
  AmbientMarks(const AmbientMarks&) = delete;
  AmbientMarks& operator=(const AmbientMarks&) = delete;
  // Whether a mark made now is ambient.
  static bool Active();

 private:
  bool ambient_;
};

// A value the picture is drawn from. It reads like the plain value; assigning a different value
// marks the next frame, assigning the same one does not. Members are read through `->`
// (`label->text->empty()`); a smart pointer's `->` reaches its target (`image.sprite->texture`).
template <class T>
class Drawn {
 public:
  Drawn() : marks_(DrawnOwner::Current()) {}
  Drawn(T v) : value_(std::move(v)), marks_(DrawnOwner::Current()) {}  // NOLINT: implicit, like a plain field
  // A copy for a clone marks when the clone is shown, and counts for the engine it is copied into.
  Drawn(const Drawn& o) : value_(o.value_), marks_(DrawnOwner::Current() ? DrawnOwner::Current() : o.marks_) {}
  Drawn& operator=(const Drawn& o) {
    Set(o.value_);
    return *this;
  }
  Drawn& operator=(T v) {
    Set(std::move(v));
    return *this;
  }

  const T& Get() const { return value_; }
  operator const T&() const { return value_; }  // NOLINT: implicit, reads like the plain value
  void Set(T v) {
    if (value_ == v) return;
    value_ = std::move(v);
    MarkFrame(marks_);
  }

  const T* operator->() const
    requires(!requires(const T& t) { t.operator->(); })
  {
    return &value_;
  }
  const T& operator->() const
    requires requires(const T& t) { t.operator->(); }
  {
    return value_;
  }
  decltype(auto) operator*() const
    requires requires(const T& t) { *t; }
  {
    return *value_;
  }
  // Read-only walks and indexing of a drawn list or string.
  auto begin() const
    requires requires(const T& t) { t.begin(); }
  {
    return value_.begin();
  }
  auto end() const
    requires requires(const T& t) { t.end(); }
  {
    return value_.end();
  }
  template <class I>
  decltype(auto) operator[](const I& i) const
    requires requires(const T& t, const I& k) { t[k]; }
  {
    return value_[i];
  }
  explicit operator bool() const
    requires(!std::is_same_v<T, bool> && std::is_constructible_v<bool, const T&>)
  {
    return static_cast<bool>(value_);
  }

  template <class U>
  Drawn& operator+=(const U& u) {
    T v = value_;
    v += u;
    Set(std::move(v));
    return *this;
  }
  template <class U>
  Drawn& operator-=(const U& u) {
    T v = value_;
    v -= u;
    Set(std::move(v));
    return *this;
  }

  friend bool operator==(const Drawn& a, const Drawn& b) { return a.value_ == b.value_; }
  template <class Stream>
  friend Stream& operator<<(Stream& out, const Drawn& d)
    requires requires(Stream& o, const T& v) { o << v; }
  {
    out << d.value_;
    return out;
  }
  friend bool operator==(const Drawn& a, const T& b) { return a.value_ == b; }

 private:
  T value_{};
  DrawnMarks* marks_ = nullptr;  // the owning engine's count; none: every engine's
};

}  // namespace engine
