#pragma once
// Work that may run beside the frames: on a thread of its own where the platform has threads, so a
// slow step (indexing a large file) is done by the time its result is wanted; where there are none
// (the browser build), or no thread can be started, it runs when its result is first asked for.
#include <future>
#include <system_error>
#include <utility>

namespace engine {

template <class Work>
auto StartAside(Work work) -> std::shared_future<decltype(work())> {
#ifndef __EMSCRIPTEN__
  try {
    return std::async(std::launch::async, work).share();
  } catch (const std::system_error&) {
    // No thread to be had: the work waits for its result to be asked for, as in the browser.
  }
#endif
  return std::async(std::launch::deferred, std::move(work)).share();
}

}  // namespace engine
