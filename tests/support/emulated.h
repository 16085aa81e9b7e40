#pragma once
// In the arm64 cross build every test program runs under an emulator (QUILLORY_TEST_EMULATOR, its
// command line with "|" between the words). A program a test starts must be started through it
// too: without a registered binary format the host cannot run an arm64 program by itself
// (RunProgram in child_process.h does).
#include <algorithm>
#include <string>
#include <vector>

namespace testsupport {

#ifdef QUILLORY_TEST_EMULATOR
inline constexpr bool kEmulated = true;
#else
inline constexpr bool kEmulated = false;
#endif

// The command line that runs `argv` on this build's processor.
inline std::vector<std::string> ThroughEmulator(std::vector<std::string> argv) {
#ifdef QUILLORY_TEST_EMULATOR
  std::vector<std::string> out;
  const std::string emulator = QUILLORY_TEST_EMULATOR;
  for (size_t at = 0; at <= emulator.size();) {
    const size_t bar = std::min(emulator.find('|', at), emulator.size());
    if (bar > at) out.push_back(emulator.substr(at, bar - at));
    at = bar + 1;
  }
  out.insert(out.end(), argv.begin(), argv.end());
  return out;
#else
  return argv;
#endif
}

}  // namespace testsupport
