#pragma once
// Work that may run beside the frames: on a thread of its own where the platform has threads, so a
// slow step (indexing a large file) is done by the time its result is wanted; where there are none
// (the browser build), or no thread can be started, it runs when its result is first asked for or
// at the loop's next rest, whichever comes first.
#include <functional>
#include <future>
#include <system_error>
#include <utility>
#include <vector>

namespace engine {

// Work that waits for its result to be asked for, not yet run. A loop that rests (the browser's)
// runs it then instead (RunWorkSetAside), so the result is ready before it is asked for.
inline std::vector<std::function<void()>>& WorkSetAside() {
  static std::vector<std::function<void()>> work;
  return work;
}

// Runs every piece of work set aside and not yet run; false when there was none.
inline bool RunWorkSetAside() {
  std::vector<std::function<void()>> todo;
  todo.swap(WorkSetAside());
  for (auto& run : todo) run();
  return !todo.empty();
}

// The work waits for its result to be asked for, or for the loop's next rest.
template <class Work>
auto StartAsideLater(Work work) -> std::shared_future<decltype(work())> {
  auto result = std::async(std::launch::deferred, std::move(work)).share();
  WorkSetAside().push_back([result] { result.wait(); });
  return result;
}

template <class Work>
auto StartAside(Work work) -> std::shared_future<decltype(work())> {
#ifndef __EMSCRIPTEN__
  try {
    return std::async(std::launch::async, work).share();
  } catch (const std::system_error&) {
    // No thread to be had: the work waits for its result to be asked for, as in the browser.
  }
#endif
  return StartAsideLater(std::move(work));
}

}  // namespace engine
