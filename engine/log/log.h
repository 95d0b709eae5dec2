#pragma once
// Debug log: plain lines, warnings and errors. One process-wide switch silences all of it;
// a sink can be installed to capture lines (tests, a transcript).
#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Info, Warning, Error };

class Debug {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;
  static void log(std::string_view line);
  static void logWarning(std::string_view line);
  static void logError(std::string_view line);
  static void write(LogLevel level, std::string_view line);

  // The process-wide switch: when off, nothing reaches the sink or the console.
  static void setEnabled(bool on);
  static bool enabled();
  // Replaces the console output; an empty sink restores it.
  static void setSink(Sink sink);
};

}  // namespace eng
