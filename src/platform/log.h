#pragma once
// The engine's log: one line per message, to stderr and to any capture that tests install.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  // Writes one line. The game's diagnostic lines ("checkonup", "Correct 3" ...) go through Info.
  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);
  static void Write(LogLevel level, std::string_view line);

  // Stops echoing to stderr (tests and tools that only want the capture).
  static void SetEcho(bool echo);
  static bool Echo();
  // The least level echoed to stderr (Info, the default: every line).
  static void SetEchoFrom(LogLevel lowest);
  static LogLevel EchoFrom();
};

// Records every line written while it lives; nests, the innermost capture sees the lines too.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return lines_; }
  std::vector<std::string> Texts() const;
  // Lines equal to the text, or starting with it when prefix is true.
  int Count(std::string_view text, bool prefix = false) const;
  bool Contains(std::string_view text) const;  // some line contains the text
  void Clear() { lines_.clear(); }

 private:
  friend class Log;
  std::vector<Line> lines_;
  LogCapture* outer_ = nullptr;
};

}  // namespace engine
