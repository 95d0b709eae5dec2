#pragma once
// A top-down text picture of the run for a terminal, with the path unrolled as on the stage
// pictures: distance along the path runs down the screen (the insect near the top, what lies
// ahead below it) and the offset across the lane runs left to right as the player sees it.
// Food and insects show their level, green when the insect can eat them and red when they are
// bigger; gates show +1 or -1; the staircase steps their level across the lane.
#include <cstdint>
#include <string>
#include <vector>

#include "content/content_loader.h"
#include "drivers/sim/svg_writer.h"

namespace drivers::play {

// What lies on a race track; None for the things of a stage.
enum class RaceMark { None, Boost, Power, Skull, Hurdle, Racer };

struct ViewItem {
  float at = 0;    // distance along the path
  float side = 0;  // offset across it, positive to the right
  sim::ItemKind kind = sim::ItemKind::Fruit;
  int level = 1;   // a computer racer: its place in the standings
  RaceMark race = RaceMark::None;
};

// What the open world's map shows round the insect.
enum class WorldMark { Wanderer, Skull, Rock, PowerUp };

struct WorldItem {
  WorldMark mark = WorldMark::Wanderer;
  float x = 0, z = 0;          // ground position
  float halfX = 0, halfZ = 0;  // a rock's half extent
  int level = 0;               // a wanderer's level
  bool target = false;         // the arrow points at it
  int draining = -1;           // its bar's percentage while a catch drains it, else -1
  char glyph = '+';            // a power-up point's letter
};

// The open world seen from above, north (+z) up the screen, the insect in the middle.
struct WorldView {
  bool shown = false;
  float x = 0, z = 0;  // the insect
  float minX = 0, maxX = 0, minZ = 0, maxZ = 0;  // the area's edges
  bool arrow = false;   // the arrow is up, pointing towards (arrowX, arrowZ)
  float arrowX = 0, arrowZ = 0;
  int caught = 0;
  int gathered = 0;     // coins from skulls
  std::vector<WorldItem> items;
};

struct ViewFrame {
  float distance = 0;  // the insect's distance along the path
  float side = 0;      // the insect's offset across the lane
  float pathLength = 0;
  int evolution = 1;
  std::vector<ViewItem> items;  // what is still there to meet
  float laneMin = content::kLaneMin, laneMax = content::kLaneMax;
  // The scale of a race's lane, which is wider and faster than a stage's (0: the view's own).
  float unitsPerRow = 0;
  int columnsPerUnit = 0;
  // Status line.
  const char* what = "stage";  // "stage" or "race"
  int stage = 1;
  std::string state = "Home";
  float bar = 0;
  int coins = 0;
  std::string hint;  // what the keys do now
  // The screen's buttons and what they cost, under the lane (kPanelLines lines, padded).
  std::vector<std::string> panel;
  WorldView world;  // shown instead of the lane while the insect roams the open world
};

inline constexpr int kPanelLines = 3;

struct ViewOptions {
  int rows = 24;               // lines of lane
  float unitsPerRow = 0.75f;   // path distance per line
  int columnsPerUnit = 8;      // columns per unit across the lane
  int worldColumns = 61;       // the open world's map: columns (two per unit) and rows (one per unit)
  int rowsBehind = 2;          // lines above the insect
  bool colour = true;          // ANSI colours
};

// What the symbols mean, printed under the lane.
inline constexpr const char* kLegend =
    "@ you  (n) fruit  <n> insect  [+-1] gates  =n= step  ## hurdle  ^^ spikes  XX deadly  $ skull  / ramp  !! fight";
// The same under the open world's map (the arrow shows beside @ as ^ > v < / \).
inline constexpr const char* kWorldLegend =
    "@ you  <n> weaker: catch it  {n} stronger: it catches you  * arrow's target  ~ catch, n% its bar  $ skull  # rock"
    "  C L H points: catch area, level up, hide";

// Draws frames as text, lines ending in "\r\n" (a raw terminal does not return the carriage),
// each line clearing the rest of its terminal line first.
// Keeps its buffers, so drawing every frame allocates nothing once they have grown.
class TextView {
 public:
  explicit TextView(ViewOptions options = {}) : options_(options) {}
  [[nodiscard]] const std::string& render(const ViewFrame& frame);
  [[nodiscard]] ViewOptions& options() { return options_; }

 private:
  enum Colour : uint8_t { kPlain, kEdible, kBigger, kUpGate, kDownGate, kInsect, kDim, kBoost, kSkull };
  struct Cell {
    char ch = ' ';
    Colour colour = kPlain;
  };
  static const char* code(Colour c);
  static Colour colourOf(const ViewItem& item, int evolution);
  void renderWorld(const ViewFrame& frame);
  void compose(const char* status, int rows, int cols, const ViewFrame& frame, const char* legend);

  ViewOptions options_;
  std::vector<Cell> grid_;
  std::string out_;
};

}  // namespace drivers::play
