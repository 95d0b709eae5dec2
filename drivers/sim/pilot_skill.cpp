/*
 * Turns a pilot's text into a style with three skill numbers, and such a pilot back into text. One
 * table of settings drives the key lookup, the range check and the naming, while pilotPreset()
 * supplies both the values parsing starts from and those naming compares with. A changed preset
 * therefore changes what both directions mean.
 */
#include "drivers/sim/pilot_skill.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace drivers::sim {
namespace {

// The member pointer lets one loop read or write any of the numbers. `max` is the highest value
// allowed; the lowest is 0 for all.
struct Setting {
  const char* key;
  float PilotSkill::*field;
  float max;
  const char* unit;
};
constexpr Setting kSettings[] = {
    {"reaction", &PilotSkill::reaction, 2.0f, "seconds"},
    {"aim", &PilotSkill::aim, 2.0f, "lane units"},
    {"misjudge", &PilotSkill::misjudge, 1.0f, "a chance"},
};

// Strips spaces only; a tab stays and makes a name or number fail.
std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string knownKeys() {
  std::string out;
  for (const Setting& s : kSettings) out += (out.empty() ? "" : ", ") + std::string(s.key);
  return out;
}

}  // namespace

Pilot pilotPreset(PilotStyle style) {
  switch (style) {
    // The good pilot's own habits (a look ahead every one to three frames, a small aim offset per
    // stage) are drawn by the autopilot; its skill adds nothing on top.
    case PilotStyle::Good: return Pilot{style, PilotSkill{}};
    case PilotStyle::Careless: return Pilot{style, PilotSkill{0.3f, 0.2f, 0.1f}};
    // Idle has the same zero skill as good, so only the style tells them apart.
    case PilotStyle::Idle: return Pilot{style, PilotSkill{}};
  }
  return Pilot{};
}

// Reads part by part, later ones on top: "careless,aim=0.3" starts at 0.3, 0.2, 0.1 and ends with
// aim 0.3. After an error the pilot holds what was read so far, so check `error` first.
PilotParse parsePilot(std::string_view text) {
  PilotParse out;
  out.pilot = pilotPreset(PilotStyle::Good);
  text = trim(text);
  if (text.empty()) {
    out.error = "the pilot is empty: name good, careless or idle, or give settings such as reaction=0.25,aim=0.3";
    return out;
  }
  // Settings clear it too, so "aim=0.3,careless" is refused: the preset would wipe out the aim.
  bool first = true;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string_view part = trim(text.substr(0, comma));
    // A single comma at the end is accepted, as nothing is left to read; an empty part between two
    // commas is an unknown pilot.
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    const size_t eq = part.find('=');
    if (eq == std::string_view::npos) {
      const auto style = parsePilotStyle(part);
      if (!style || !first) {
        out.error = !style ? "unknown pilot '" + std::string(part) + "' (named pilots: good, careless, idle)"
                           : "the pilot's name '" + std::string(part) + "' must come first";
        return out;
      }
      out.pilot = pilotPreset(*style);
      first = false;
      continue;
    }
    first = false;
    const std::string_view key = trim(part.substr(0, eq));
    const std::string_view value = trim(part.substr(eq + 1));
    const Setting* setting = nullptr;
    for (const Setting& s : kSettings)
      if (key == s.key) setting = &s;
    if (!setting) {
      out.error = "unknown pilot setting '" + std::string(key) + "' (settings: " + knownKeys() + ")";
      return out;
    }
    float v = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    // The whole value has to be used up, so "0.3s" fails. The finite test is needed because
    // from_chars also reads "inf" and "nan".
    if (value.empty() || ec != std::errc{} || end != value.data() + value.size() || !std::isfinite(v)) {
      out.error = "pilot setting " + std::string(key) + " needs a number, not '" + std::string(value) + "'";
      return out;
    }
    if (v < 0 || v > setting->max) {
      char buf[160];
      std::snprintf(buf, sizeof buf, "pilot setting %s must be between 0 and %g (%s), not %s", setting->key,
                    static_cast<double>(setting->max), setting->unit, std::string(value).c_str());
      out.error = buf;
      return out;
    }
    // A key given twice keeps its last value.
    out.pilot.skill.*(setting->field) = v;
  }
  return out;
}

std::string pilotName(const Pilot& pilot) {
  std::string name = pilotStyleName(pilot.style);
  const Pilot preset = pilotPreset(pilot.style);
  for (const Setting& s : kSettings) {
    const float v = pilot.skill.*(s.field);
    // Exact comparison works because a parsed 0.2 is the same float as the preset's 0.2f:
    // "careless,aim=0.2" is named plain careless.
    if (v == preset.skill.*(s.field)) continue;
    char buf[48];
    std::snprintf(buf, sizeof buf, ",%s=%g", s.key, static_cast<double>(v));
    name += buf;
  }
  return name;
}

}  // namespace drivers::sim
