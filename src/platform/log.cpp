/*
 * Passes each line to the captures alive at that moment and, if the echo settings allow, to
 * stderr. The captures form a chain from the newest, g_capture, through outer_ to the oldest. One
 * lock covers a whole write, so lines from different threads do not mix.
 */
#include "platform/log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
LogCapture* g_capture = nullptr;
std::mutex g_writing;  // work beside the frames (the store's open, the sound's) logs too
bool g_echo = true;
LogLevel g_echoFrom = LogLevel::Info;
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}
}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
  const std::lock_guard<std::mutex> lock(g_writing);
  // Captures take the line whatever the echo settings are, so silencing stderr hides nothing from
  // them.
  for (LogCapture* c = g_capture; c != nullptr; c = c->outer_) c->lines_.push_back({level, std::string(line)});
  // A string_view need not end in a null character, so its length is passed as the precision.
  if (g_echo && level >= g_echoFrom) std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
}

void Log::SetEcho(bool echo) { g_echo = echo; }
bool Log::Echo() { return g_echo; }
void Log::SetEchoFrom(LogLevel lowest) { g_echoFrom = lowest; }
LogLevel Log::EchoFrom() { return g_echoFrom; }

LogCapture::LogCapture() : outer_(g_capture) { g_capture = this; }
LogCapture::~LogCapture() {
  // Captures end in reverse order of creation; unlink this one wherever it sits.
  LogCapture** link = &g_capture;
  while (*link != nullptr && *link != this) link = &(*link)->outer_;
  // The link is either g_capture or the outer_ of a newer capture, so one assignment serves both
  // cases.
  if (*link == this) *link = outer_;
}

std::vector<std::string> LogCapture::Texts() const {
  std::vector<std::string> out;
  out.reserve(lines_.size());
  for (const auto& l : lines_) out.push_back(l.text);
  return out;
}

// An empty text with prefix set counts every line; without it, only empty lines.
int LogCapture::Count(std::string_view text, bool prefix) const {
  int n = 0;
  for (const auto& l : lines_) {
    if (prefix ? std::string_view(l.text).starts_with(text) : l.text == text) ++n;
  }
  return n;
}

bool LogCapture::Contains(std::string_view text) const {
  for (const auto& l : lines_)
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace engine
