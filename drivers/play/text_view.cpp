/*
 * Draws a frame into a grid of coloured characters and then turns that grid into one string of
 * terminal text. render picks the picture: the lane with distance running down the rows, or the
 * open world centred on the insect. Both fill grid_, where a later mark overwrites an earlier one,
 * so the drawing order decides what stays visible. compose then reads the grid and adds the
 * status, hint, legend and panel lines around it.
 */
#include "drivers/play/text_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace drivers::play {
namespace {

// The label of an item; short enough to stay in the string's own buffer.
std::string label(const ViewItem& item) {
  // The race mark is tested first because a race item's kind may still hold its default, Fruit,
  // which would otherwise be drawn as food.
  switch (item.race) {
    case RaceMark::Boost: return ">>";
    case RaceMark::Power: return "*P*";
    case RaceMark::Skull: return "$";
    case RaceMark::Hurdle: return "###";
    case RaceMark::Racer: return "R" + std::to_string(item.level);
    case RaceMark::None: break;
  }
  switch (item.kind) {
    case sim::ItemKind::Fruit: return "(" + std::to_string(item.level) + ")";
    case sim::ItemKind::Insect: return "<" + std::to_string(item.level) + ">";
    case sim::ItemKind::UpGate: return "[+1]";
    case sim::ItemKind::DownGate: return "[-1]";
    case sim::ItemKind::Step: return "=" + std::to_string(item.level) + "=";
    case sim::ItemKind::Hurdle: return "##";
    case sim::ItemKind::Spike: return "^^";
    case sim::ItemKind::Deadly: return "XX";
    case sim::ItemKind::Skull: return "$";
    case sim::ItemKind::Ramp: return "/";
    case sim::ItemKind::Fight: return "!!";
    case sim::ItemKind::Shot: return "::";
    case sim::ItemKind::Enemy: return "&&";
  }
  return "?";
}

// Erases from the cursor to the end of the line, then returns the carriage and moves down.
constexpr const char* kEndLine = "\x1b[K\r\n";

}  // namespace

const char* TextView::code(Colour c) {
  switch (c) {
    case kPlain: return "\x1b[0m";
    case kEdible: return "\x1b[32m";
    case kBigger: return "\x1b[31m";
    case kUpGate: return "\x1b[36m";
    case kDownGate: return "\x1b[35m";
    case kInsect: return "\x1b[1;33m";
    case kDim: return "\x1b[2m";
    case kBoost: return "\x1b[1;36m";
    case kSkull: return "\x1b[1;37m";
  }
  return "\x1b[0m";
}

TextView::Colour TextView::colourOf(const ViewItem& item, int evolution) {
  switch (item.race) {
    case RaceMark::Boost: return kBoost;
    case RaceMark::Power: return kUpGate;
    case RaceMark::Skull: return kSkull;
    case RaceMark::Hurdle: return kBigger;
    case RaceMark::Racer: return kDownGate;
    case RaceMark::None: break;
  }
  switch (item.kind) {
    case sim::ItemKind::UpGate: return kUpGate;
    case sim::ItemKind::DownGate: return kDownGate;
    case sim::ItemKind::Hurdle:
    case sim::ItemKind::Spike:
    case sim::ItemKind::Deadly:
    case sim::ItemKind::Shot:
    case sim::ItemKind::Enemy: return kBigger;
    case sim::ItemKind::Skull: return kEdible;
    case sim::ItemKind::Ramp:
    case sim::ItemKind::Fight: return kUpGate;
    // Fruit, insects and steps compare levels, and an equal level counts as edible: at evolution 3
    // a level 3 is green and a level 4 red.
    default: return item.level <= evolution ? kEdible : kBigger;
  }
}

// The returned text lives in out_, so it holds only until the next render call.
const std::string& TextView::render(const ViewFrame& frame) {
  if (frame.world.shown) {
    renderWorld(frame);
    return out_;
  }
  const ViewOptions& options = options_;
  const int rows = std::max(1, options.rows);
  // The frame's own scale wins over the options. The final 1 keeps rowOf from dividing by zero
  // when neither is set.
  const float perRow = frame.unitsPerRow > 0 ? frame.unitsPerRow : options.unitsPerRow > 0 ? options.unitsPerRow : 1.0f;
  const int perUnit = frame.columnsPerUnit > 0 ? frame.columnsPerUnit : options.columnsPerUnit;
  const float span = std::max(0.1f, frame.laneMax - frame.laneMin);
  // The extra column gives both lane edges a cell: a lane from -2 to 2 at 8 columns per unit takes
  // 33 columns, 0 to 32.
  const int cols = static_cast<int>(std::ceil(span * static_cast<float>(perUnit))) + 1;
  // The path distance shown by row 0. With the insect at 10, 2 rows behind and 0.75 per row it is
  // 8.5, so an item at 13 lands on row 6.
  const float first = frame.distance - static_cast<float>(options.rowsBehind) * perRow;
  auto rowOf = [&](float at) { return static_cast<int>(std::lround((at - first) / perRow)); };
  auto colOf = [&](float side) {
    return static_cast<int>(std::lround((side - frame.laneMin) * static_cast<float>(perUnit)));
  };

  grid_.assign(static_cast<size_t>(rows * cols), Cell{});
  std::vector<Cell>& grid = grid_;
  auto put = [&](int r, int c, char ch, Colour colour) {
    // Whatever falls outside the grid is dropped here, so callers may pass labels that hang over
    // an edge or a finish line still out of view.
    if (r < 0 || r >= rows || c < 0 || c >= cols) return;
    grid[static_cast<size_t>(r * cols + c)] = Cell{ch, colour};
  };
  // The lane's centre line, and the finish once the path runs out.
  const int centre = colOf(0);
  for (int r = 0; r < rows; ++r) {
    const float at = first + static_cast<float>(r) * perRow;
    // A path length of 0 means no known end, and the centre line then fills every row.
    if (frame.pathLength > 0 && at > frame.pathLength)
      continue;
    put(r, centre, ':', kDim);
  }
  if (frame.pathLength > 0) {
    const int finish = rowOf(frame.pathLength);
    for (int c = 0; c < cols; ++c) put(finish, c, '-', kDim);
  }
  for (const ViewItem& item : frame.items) {
    const int r = rowOf(item.at);
    if (r < 0 || r >= rows) continue;
    const std::string text = label(item);
    const Colour colour = colourOf(item, frame.evolution);
    // Centres the label on the item: three characters start one column to its left.
    const int start = colOf(item.side) - static_cast<int>(text.size()) / 2;
    for (size_t i = 0; i < text.size(); ++i) put(r, start + static_cast<int>(i), text[i], colour);
  }
  // Drawn last so that no item hides the insect. Its row is fixed, and the lane moves past it.
  put(options.rowsBehind, colOf(frame.side), '@', kInsect);

  char status[200];
  // A status too long for the buffer is cut short, not written past its end.
  std::snprintf(status, sizeof status, "%s %d | %s | evolution %d | bar %3d%% | coins %d", frame.what, frame.stage,
                frame.state.c_str(), frame.evolution, static_cast<int>(std::lround(frame.bar * 100)), frame.coins);
  compose(status, rows, cols, frame, kLegend);
  return out_;
}

void TextView::renderWorld(const ViewFrame& frame) {
  const WorldView& w = frame.world;
  // The minimum size leaves room around the middle for the arrow, which reaches one row and two
  // columns from the insect.
  const int rows = std::max(3, options_.rows);
  const int cols = std::max(11, options_.worldColumns);
  const int midRow = rows / 2, midCol = cols / 2;
  // Two columns per unit across, one row per unit up: a terminal's cells are about twice as tall.
  auto colOf = [&](float x) { return midCol + static_cast<int>(std::lround((x - w.x) * 2)); };
  // Subtracted because z grows northwards while row numbers grow downwards.
  auto rowOf = [&](float z) { return midRow - static_cast<int>(std::lround(z - w.z)); };
  grid_.assign(static_cast<size_t>(rows * cols), Cell{});
  auto put = [&](int r, int c, char ch, Colour colour) {
    if (r < 0 || r >= rows || c < 0 || c >= cols) return;
    grid_[static_cast<size_t>(r * cols + c)] = Cell{ch, colour};
  };
  auto text = [&](int r, int c, const std::string& t, Colour colour) {
    for (size_t i = 0; i < t.size(); ++i) put(r, c + static_cast<int>(i), t[i], colour);
  };
  // The edges, and nothing beyond them.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      // The inverse of colOf and rowOf: each cell is turned back into the ground point it shows,
      // half a unit per column.
      const float x = w.x + static_cast<float>(c - midCol) * 0.5f;
      const float z = w.z - static_cast<float>(r - midRow);
      const bool out = x < w.minX || x > w.maxX || z < w.minZ || z > w.maxZ;
      const bool edge = !out && (x < w.minX + 0.5f || x > w.maxX - 0.5f || z < w.minZ + 1 || z > w.maxZ - 1);
      // A dot every few units of ground, fixed to the ground so it passes by as the insect runs.
      const long gx = std::lround(x * 2), gz = std::lround(z);
      // gx counts half units, so the dots stand 4 units apart both ways: every 8 columns and every
      // 4 rows.
      if (edge) put(r, c, '#', kDim);
      else if (!out && gx % 8 == 0 && gz % 4 == 0) put(r, c, '.', kDim);
    }
  // Rocks go first, so skulls, points, catch lines and insects stay visible over them. The row
  // loop starts at the northern side, which has the smaller row number.
  for (const WorldItem& i : w.items)
    if (i.mark == WorldMark::Rock)
      for (int r = rowOf(i.z + i.halfZ); r <= rowOf(i.z - i.halfZ); ++r)
        for (int c = colOf(i.x - i.halfX); c <= colOf(i.x + i.halfX); ++c) put(r, c, '#', kPlain);
  for (const WorldItem& i : w.items)
    if (i.mark == WorldMark::Skull) put(rowOf(i.z), colOf(i.x), '$', kSkull);
    else if (i.mark == WorldMark::PowerUp) put(rowOf(i.z), colOf(i.x), i.glyph, kBoost);
  // A catch under way: a line from the insect to its catch.
  for (const WorldItem& i : w.items) {
    if (i.mark != WorldMark::Wanderer || i.draining < 0) continue;
    const int r1 = rowOf(i.z), c1 = colOf(i.x);
    // The longer of the two distances sets the number of steps, so the line has no gaps. For a
    // catch 3 rows up and 6 columns right there are 6 steps, and k = 2 marks 1 row up and 2
    // columns right. Both ends are left free for the insect and the label.
    const int steps = std::max(std::abs(r1 - midRow), std::abs(c1 - midCol));
    for (int k = 1; k < steps; ++k)
      put(midRow + (r1 - midRow) * k / steps, midCol + (c1 - midCol) * k / steps, '~', kInsect);
  }
  for (const WorldItem& i : w.items) {
    if (i.mark != WorldMark::Wanderer) continue;
    const bool stronger = i.level > frame.evolution;
    std::string label = (stronger ? "{" : "<") + std::to_string(i.level) + (stronger ? "}" : ">");
    if (i.target) label += '*';
    if (i.draining >= 0) label += std::to_string(i.draining) + "%";
    // Starting one column to the left puts the level's first digit, not the bracket, on the
    // wanderer's position.
    text(rowOf(i.z), colOf(i.x) - 1, label, stronger ? kBigger : kEdible);
  }
  put(midRow, midCol, '@', kInsect);
  if (w.arrow) {
    // The arrow beside the insect, on the side of its target.
    const float a = std::atan2(w.arrowX, w.arrowZ) * 180.0f / 3.14159265f;
    // Rounds to the nearest of eight directions, and the mask wraps negative ones: west is -90,
    // which gives -2 and then 6, the '<' glyph. Both 180 and -180 give 4, south.
    const int octant = static_cast<int>(std::lround(a / 45.0f)) & 7;
    static constexpr char kGlyph[8] = {'^', '/', '>', '\\', 'v', '/', '<', '\\'};
    static constexpr int kDr[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    // Sideways offsets are two columns because a column covers only half a unit.
    static constexpr int kDc[8] = {0, 2, 2, 2, 0, -2, -2, -2};
    put(midRow + kDr[octant], midCol + kDc[octant], kGlyph[octant], kInsect);
  }

  char status[240];
  std::snprintf(status, sizeof status, "%s | %s | evolution %d | caught %d | skulls %d | coins %d", frame.what,
                frame.state.c_str(), frame.evolution, w.caught, w.gathered, frame.coins);
  compose(status, rows, cols, frame, kWorldLegend);
}

// The screen around a drawn grid: status line, the framed grid, hint, legend and the panel lines.
void TextView::compose(const char* status, int rows, int cols, const ViewFrame& frame, const char* legend) {
  std::string& out = out_;
  // Clearing keeps the string's capacity for the next frame.
  out.clear();
  out += status;
  // Each line clears what a longer line drew there before.
  out += kEndLine;
  for (int r = 0; r < rows; ++r) {
    out += '|';
    Colour current = kPlain;
    for (int c = 0; c < cols; ++c) {
      const Cell& cell = grid_[static_cast<size_t>(r * cols + c)];
      // A colour code is written only where the colour changes, which keeps the redraw short.
      if (options_.colour && cell.colour != current) {
        out += code(cell.colour);
        current = cell.colour;
      }
      out += cell.ch;
    }
    // Back to plain before the border, matching the plain colour that the next row assumes at its
    // start.
    if (options_.colour && current != kPlain) out += code(kPlain);
    out += '|';
    out += kEndLine;
  }
  out += frame.hint;
  out += kEndLine;
  out += legend;
  out += kEndLine;
  // A fixed height, so a redraw in place leaves nothing of the last screen behind.
  for (int i = 0; i < kPanelLines; ++i) {
    // Missing panel lines come out blank, and any beyond kPanelLines are not shown.
    if (i < static_cast<int>(frame.panel.size())) out += frame.panel[static_cast<size_t>(i)];
    out += kEndLine;
  }
}

}  // namespace drivers::play
