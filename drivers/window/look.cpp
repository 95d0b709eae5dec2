/*
 * Gives colours and corner sizes for names by comparing strings, with no state kept. Each function
 * ends in a return for names that matched nothing, and in spriteLook the first match wins, so the
 * order of its tests is part of the result.
 */
#include "drivers/window/look.h"

#include <algorithm>
#include <string>

namespace window_driver {
namespace {
bool has(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }
}  // namespace

eng::Color skyTopColour(std::string_view sky, eng::Color fog) {
  if (sky == "Noon") return {0.25f, 0.55f, 0.95f, 1};
  if (sky == "Dawn") return {0.55f, 0.45f, 0.85f, 1};
  if (sky == "Dusk") return {0.45f, 0.25f, 0.55f, 1};
  if (sky == "Night") return {0.04f, 0.06f, 0.2f, 1};
  if (sky == "Overcast") return {0.55f, 0.6f, 0.66f, 1};
  // An unknown sky: a deeper shade of the fog.
  return {fog.r * 0.6f, fog.g * 0.7f, std::min(1.0f, fog.b * 1.1f), 1};
}

eng::Color groundColour(eng::Color fog) {
  // At 0.7 the green outweighs the fog: white fog gives a red of 0.3 + 0.7 * 0.36 = 0.552.
  return eng::Color::lerp(fog, {0.36f, 0.52f, 0.26f, 1}, 0.7f);
}

SpriteLook spriteLook(std::string_view sprite, std::string_view name) {
  if (sprite == "ButtonBackground") return {{0.98f, 0.55f, 0.15f, 1}, 28};
  if (sprite == "SettingsBoard") return {{0.16f, 0.2f, 0.3f, 0.92f}, 36};
  if (sprite == "SwitchTrack") return {{0.3f, 0.34f, 0.42f, 1}, 50};
  // The tutorial's: a round highlight, the pointing hand and the speech box.
  if (sprite == "HighlightCircle") return {{1, 1, 1, 1}, 1000};
  if (sprite == "Hand") return {{1.0f, 0.85f, 0.7f, 1}, 1000};
  if (sprite == "SpeechBox") return {{1, 1, 1, 0.95f}, 40};
  if (sprite == "JoystickBase") return {{1, 1, 1, 1}, 1000};
  // Any other sprite name stops here, so the tests by object name below are reached only without a
  // sprite.
  if (!sprite.empty()) return {{0.85f, 0.88f, 0.95f, 1}, 16};
  if (has(name, "Fill") || has(name, "Filler")) return {{0.35f, 0.85f, 0.3f, 1}, 14};
  if (has(name, "Torch")) return {{1.0f, 0.6f, 0.15f, 1}, 30};
  if (has(name, "Planet")) return {{0.35f, 0.55f, 0.95f, 1}, 1000};
  if (has(name, "Unlock")) return {{0.5f, 0.8f, 0.4f, 1}, 1000};
  // "Handle" contains "Hand", so this test has to stay above the one for the hand, or handles
  // would take its colour.
  if (has(name, "Handle") || has(name, "Icon") || has(name, "Coin")) return {{1.0f, 0.85f, 0.25f, 1}, 1000};
  // Compared whole, as a search for "On" would also hit a name such as "Online".
  if (name == "On") return {{0.3f, 0.8f, 0.35f, 0.9f}, 50};
  if (name == "Off") return {{0.6f, 0.25f, 0.25f, 0.9f}, 50};
  if (has(name, "Hand")) return {{1.0f, 0.85f, 0.7f, 1}, 1000};
  return {{0.9f, 0.92f, 0.96f, 0.9f}, 12};
}

}  // namespace window_driver
