/*
 * Sends each log line to an installed sink or, without one, to stderr with a prefix for its level.
 * The log functions all go through write, which checks the process-wide switch first.
 */
#include "engine/log/log.h"

#include <cstdio>

namespace eng {
namespace {
bool g_enabled = true;
// A local static is built on first use, so logging also works during the start-up of other static
// objects.
Debug::Sink& sink() {
  static Debug::Sink s;
  return s;
}
}  // namespace

void Debug::write(LogLevel level, std::string_view line) {
  if (!g_enabled) return;
  if (sink()) {
    sink()(level, line);
    return;
  }
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  // The explicit length is needed because a string_view need not end in a null character.
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}
void Debug::log(std::string_view line) { write(LogLevel::Info, line); }
void Debug::logWarning(std::string_view line) { write(LogLevel::Warning, line); }
void Debug::logError(std::string_view line) { write(LogLevel::Error, line); }
void Debug::setEnabled(bool on) { g_enabled = on; }
bool Debug::enabled() { return g_enabled; }
void Debug::setSink(Sink s) { sink() = std::move(s); }

}  // namespace eng
