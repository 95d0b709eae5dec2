#pragma once
#include <optional>
#include <string_view>

namespace drivers::sim {

// How the autopilot plays: steering well, steering into everything bigger than the insect, or
// never touching the screen at all (a beginner who only taps to play).
enum class PilotStyle { Good, Careless, Idle };

[[nodiscard]] inline std::optional<PilotStyle> parsePilotStyle(std::string_view s) {
  if (s == "good") return PilotStyle::Good;
  if (s == "careless") return PilotStyle::Careless;
  if (s == "idle") return PilotStyle::Idle;
  return std::nullopt;
}

[[nodiscard]] inline const char* pilotStyleName(PilotStyle p) {
  switch (p) {
    case PilotStyle::Good: return "good";
    case PilotStyle::Careless: return "careless";
    case PilotStyle::Idle: return "idle";
  }
  return "good";
}

}  // namespace drivers::sim
