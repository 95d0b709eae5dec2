#pragma once
// How well the autopilot plays: how late it reacts to what it sees, how far off it aims, and how
// often it misreads the size of what lies ahead. A seed draws the pilot's mistakes from these, so
// seeds give different runs of the same stage. The named pilots are presets of them.
#include <string>
#include <string_view>

#include "drivers/sim/autopilot_style.h"

namespace drivers::sim {

struct PilotSkill {
  float reaction = 0;  // seconds between seeing a thing and steering for it
  float aim = 0;       // spread of the aim across the lane (lane units, one standard deviation)
  float misjudge = 0;  // chance of reading a thing's size one level off
};

struct Pilot {
  PilotStyle style = PilotStyle::Good;
  PilotSkill skill;
};

// The named pilots: "good", "careless", "idle".
[[nodiscard]] Pilot pilotPreset(PilotStyle style);

struct PilotParse {
  Pilot pilot;
  std::string error;  // empty when the text was understood
};

// Reads "good", "careless,aim=0.3" or "reaction=0.25,aim=0.3" (settings start from the good
// pilot unless a preset name comes first). Errors name the setting that was wrong.
[[nodiscard]] PilotParse parsePilot(std::string_view text);

// "good" for a preset as it stands, otherwise the preset and the settings that differ.
[[nodiscard]] std::string pilotName(const Pilot& pilot);

}  // namespace drivers::sim
