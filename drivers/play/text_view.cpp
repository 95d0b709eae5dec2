#include "drivers/play/text_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace drivers::play {
namespace {

// The label of an item; short enough to stay in the string's own buffer.
std::string label(const ViewItem& item) {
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
    default: return item.level <= evolution ? kEdible : kBigger;
  }
}

const std::string& TextView::render(const ViewFrame& frame) {
  const ViewOptions& options = options_;
  const int rows = std::max(1, options.rows);
  const float perRow = frame.unitsPerRow > 0 ? frame.unitsPerRow : options.unitsPerRow > 0 ? options.unitsPerRow : 1.0f;
  const int perUnit = frame.columnsPerUnit > 0 ? frame.columnsPerUnit : options.columnsPerUnit;
  const float span = std::max(0.1f, frame.laneMax - frame.laneMin);
  const int cols = static_cast<int>(std::ceil(span * static_cast<float>(perUnit))) + 1;
  const float first = frame.distance - static_cast<float>(options.rowsBehind) * perRow;
  auto rowOf = [&](float at) { return static_cast<int>(std::lround((at - first) / perRow)); };
  auto colOf = [&](float side) {
    return static_cast<int>(std::lround((side - frame.laneMin) * static_cast<float>(perUnit)));
  };

  grid_.assign(static_cast<size_t>(rows * cols), Cell{});
  std::vector<Cell>& grid = grid_;
  auto put = [&](int r, int c, char ch, Colour colour) {
    if (r < 0 || r >= rows || c < 0 || c >= cols) return;
    grid[static_cast<size_t>(r * cols + c)] = Cell{ch, colour};
  };
  // The lane's centre line, and the finish once the path runs out.
  const int centre = colOf(0);
  for (int r = 0; r < rows; ++r) {
    const float at = first + static_cast<float>(r) * perRow;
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
    const int start = colOf(item.side) - static_cast<int>(text.size()) / 2;
    for (size_t i = 0; i < text.size(); ++i) put(r, start + static_cast<int>(i), text[i], colour);
  }
  put(options.rowsBehind, colOf(frame.side), '@', kInsect);

  std::string& out = out_;
  out.clear();
  char status[200];
  std::snprintf(status, sizeof status, "%s %d | %s | evolution %d | bar %3d%% | coins %d", frame.what, frame.stage,
                frame.state.c_str(), frame.evolution, static_cast<int>(std::lround(frame.bar * 100)), frame.coins);
  out += status;
  // Each line clears what a longer line drew there before.
  out += kEndLine;
  for (int r = 0; r < rows; ++r) {
    out += '|';
    Colour current = kPlain;
    for (int c = 0; c < cols; ++c) {
      const Cell& cell = grid[static_cast<size_t>(r * cols + c)];
      if (options.colour && cell.colour != current) {
        out += code(cell.colour);
        current = cell.colour;
      }
      out += cell.ch;
    }
    if (options.colour && current != kPlain) out += code(kPlain);
    out += '|';
    out += kEndLine;
  }
  out += frame.hint;
  out += kEndLine;
  out += kLegend;
  out += kEndLine;
  // A fixed height, so a redraw in place leaves nothing of the last screen behind.
  for (int i = 0; i < kPanelLines; ++i) {
    if (i < static_cast<int>(frame.panel.size())) out += frame.panel[static_cast<size_t>(i)];
    out += kEndLine;
  }
  return out;
}

}  // namespace drivers::play
