#pragma once
// Runs work in a child process and collects what it wrote, how it ended, how long it took and
// its peak memory: for the fault tests (a crash or a resource limit must not take the test
// program down) and for the benchmarks that measure whole processes. ChildToKill is the kill
// tests' child: it reports its progress through a pipe until the test kills it.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/emulated.h"

namespace testsupport {

struct ChildRun {
  bool started = false;  // the fork worked
  int status = -1;       // as waitpid reports it
  std::string output;    // what the child wrote to the captured stream
  double seconds = 0;    // from the fork to the child's end
  double maxRssMb = 0;   // the child's peak resident memory
  bool ExitedCleanly() const { return started && WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

enum class Captured { Stdout, Stderr };

namespace detail {

inline void WriteAll(int fd, const std::string& text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t w = ::write(fd, p, left);
    if (w <= 0) return;
    p += w;
    left -= static_cast<std::size_t>(w);
  }
}

// Forks; the child runs `child(writeEnd)` and never returns. The parent reads the pipe to its end
// and waits.
inline ChildRun Fork(const std::function<void(int)>& child) {
  ChildRun r;
  int fds[2];
  if (::pipe(fds) != 0) return r;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return r;
  }
  if (pid == 0) {
    ::close(fds[0]);
    child(fds[1]);
    ::_exit(127);
  }
  r.started = true;
  ::close(fds[1]);
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) r.output.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  struct rusage usage {};
  if (::wait4(pid, &r.status, 0, &usage) != pid) r.status = -1;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.maxRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return r;
}

}  // namespace detail

// Runs `body` in a child process of this program; what it returns is the run's output. The child
// ends with status 0 once the output is written (a crash shows in the status instead).
inline ChildRun RunInChild(const std::function<std::string()>& body) {
  return detail::Fork([&](int out) {
    detail::WriteAll(out, body());
    ::close(out);
    ::_exit(0);
  });
}

// Runs a program with these environment variables set; `captured` is collected, the other
// stream goes to /dev/null. In the arm64 cross build the program runs under the emulator.
inline ChildRun RunProgram(const std::vector<std::string>& program, Captured captured,
                           const std::vector<std::pair<std::string, std::string>>& environment = {}) {
  const std::vector<std::string> argv = ThroughEmulator(program);
  return detail::Fork([&](int out) {
    const int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(out, captured == Captured::Stdout ? 1 : 2);
    if (devnull >= 0) ::dup2(devnull, captured == Captured::Stdout ? 2 : 1);
    ::close(out);
    for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  });
}

// A child process for the kill tests: it runs `body` with the write end of a pipe to report its
// progress, then stays alive, as a running game would, until the test kills it. The parent reads
// the reports, kills the child when it chooses, and reads what was reported before the kill.
class ChildToKill {
 public:
  explicit ChildToKill(const std::function<void(int reports)>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ < 0) {
      ::close(fds[0]);
      ::close(fds[1]);
      return;
    }
    if (pid_ == 0) {
      ::close(fds[0]);
      body(fds[1]);
      for (;;) ::pause();
    }
    ::close(fds[1]);
    reports_ = fds[0];
  }
  ~ChildToKill() {
    if (Started() && !reaped_) Kill();
    if (reports_ >= 0) ::close(reports_);
  }
  ChildToKill(const ChildToKill&) = delete;
  ChildToKill& operator=(const ChildToKill&) = delete;

  bool Started() const { return pid_ > 0; }
  // In the child: sends one report; false when the parent has stopped listening.
  template <class T>
  static bool Report(int reports, const T& value) {
    return ::write(reports, &value, sizeof value) == static_cast<ssize_t>(sizeof value);
  }
  // In the parent: the next report; false once the child is gone and every report has been read.
  template <class T>
  bool Read(T& value) {
    return reports_ >= 0 && ::read(reports_, &value, sizeof value) == static_cast<ssize_t>(sizeof value);
  }
  // Kills the child (SIGKILL) and waits for it; true when the kill ended it, false when it had
  // already ended on its own.
  bool Kill() {
    if (!Started() || reaped_) return false;
    ::kill(pid_, SIGKILL);
    int status = 0;
    reaped_ = ::waitpid(pid_, &status, 0) == pid_;
    return reaped_ && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

 private:
  pid_t pid_ = -1;
  int reports_ = -1;
  bool reaped_ = false;
};

}  // namespace testsupport
