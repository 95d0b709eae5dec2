/*
 * Draws one stage as an SVG page with the winding path straightened out. World positions are first
 * turned into a distance along the centre line and an offset across it, and those are then scaled
 * to page pixels. The extent of all items and track samples is gathered before anything is drawn,
 * because the scaling needs its minimum. Shapes go straight into the output, while texts about
 * places are collected, sorted and spread down a column once everything else has been placed. The
 * page height is settled last, as that column may outgrow the drawing.
 */
#include "drivers/sim/svg_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

namespace drivers::sim {
namespace {

// Sideways offsets are stretched against distances along the path, so shapes drawn to world scale
// look wider than they are long.
constexpr float kAcross = kPixelsAlong * static_cast<float>(kSidewaysFactor);  // pixels per unit across
constexpr float kGateHalfWidth = 0.65f;                                        // as built by the stage templates
constexpr float kHazardHalfWidth = 0.6f;                                       // hurdles and spikes as built
// A step counts as the one that stopped the run when the track ends this close before it (the
// insect halts on touching it; the track is sampled a few frames apart).
constexpr float kStepReach = 2.5f;
// The legend prints this cast to int, so a fractional spacing would be shown wrongly there.
constexpr float kTickEvery = 10;  // distance marks, in path units

const char* kFont = "font-family=\"sans-serif\"";
const char* kTimes = "\xc3\x97";  // the multiplication sign, in UTF-8

// Makes text fit for SVG content. Each input character is handled once, so the ampersand of an
// entity just written is not escaped again: "a<b" becomes "a&lt;b".
std::string esc(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Formats a coordinate with one decimal, which keeps the output short. A tiny negative such as
// -0.04 rounds to "-0.0" and comes back as "0.0", so equal places give equal text.
std::string num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  // "-0.0" and "0.0" are the same place; print one of them.
  if (std::string_view(buf) == "-0.0") return "0.0";
  return buf;
}

struct Unrolled {
  float at = 0;    // distance along the path
  float side = 0;  // offset across it, positive to the right
};

// The path's centre line measured along its length; ground points are placed against its
// nearest point. Without a usable line the lane runs straight along z.
class CentreLine {
 public:
  // Skips a point that repeats the one before it, since place() divides by the squared segment
  // length and a zero-length segment would spoil the result.
  explicit CentreLine(const std::vector<TrackPoint>& pts) {
    for (const auto& p : pts)
      if (pts_.empty() || p.x != pts_.back().x || p.z != pts_.back().z) pts_.push_back(p);
    // cum_ runs parallel to pts_ and holds the distance from the first point to each point. For
    // (x, z) points (0,0), (0,10), (10,10) it is 0, 10, 20.
    cum_.assign(pts_.size(), 0.0f);
    for (size_t i = 1; i < pts_.size(); ++i)
      cum_[i] = cum_[i - 1] + std::hypot(pts_[i].x - pts_[i - 1].x, pts_[i].z - pts_[i - 1].z);
  }

  [[nodiscard]] float length() const { return cum_.empty() ? 0 : cum_.back(); }

  // Projects the point on every segment and keeps the nearest foot. On the line (0,0), (0,10),
  // (10,10), the point x=2, z=4 is 2 away from the first segment and 6 from the second, so it gets
  // at=4, side=2.
  [[nodiscard]] Unrolled place(float x, float z) const {
    // With no segment to measure against, z becomes the distance and x the offset, both relative
    // to the single point if there is one, otherwise to the origin.
    if (pts_.size() < 2) {
      float x0 = pts_.empty() ? 0 : pts_[0].x, z0 = pts_.empty() ? 0 : pts_[0].z;
      return {z - z0, x - x0};
    }
    Unrolled best;
    float bestDist = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < pts_.size(); ++i) {
      const float ax = pts_[i].x, az = pts_[i].z;
      const float dx = pts_[i + 1].x - ax, dz = pts_[i + 1].z - az;
      const float len = cum_[i + 1] - cum_[i];
      // t is the foot's position as a fraction of the segment, 0 at its start and 1 at its end.
      // The limits below hold inner segments to that range, but leave the first one open backwards
      // and the last one open forwards: 3 units before the start of a 10-unit first segment, t is
      // -0.3 and the distance -3.
      float t = ((x - ax) * dx + (z - az) * dz) / (len * len);
      // Past either end of the whole line the distance runs on along the end segment.
      if (i > 0) t = std::max(t, 0.0f);
      if (i + 2 < pts_.size()) t = std::min(t, 1.0f);
      const float qx = ax + t * dx, qz = az + t * dz;
      const float d = std::hypot(x - qx, z - qz);
      // The strict comparison keeps the earlier segment on a tie, which is what happens at a
      // shared corner. On the line from (0,0) over (0,10) to (10,10), the point x=-3, z=14 is 5
      // from the corner by either segment, so the first one places it at 10, side -3.
      if (d < bestDist) {
        bestDist = d;
        // Right of the direction of travel: (dz, -dx) for travel (dx, dz) with x to the right.
        best = {cum_[i] + t * len, ((x - qx) * dz - (z - qz) * dx) / len};
      }
    }
    return best;
  }

 private:
  std::vector<TrackPoint> pts_;
  std::vector<float> cum_;
};

// Every step starts as Ahead. Going by distance, steps become Eaten until the first one not
// passed, and only that one can become Stopper.
enum class StepState { Ahead, Eaten, Stopper };

}  // namespace

// Gives the colour shared by food, steps, track and legend, so equal levels match across the
// picture. Levels outside 0 to 35 take the colour of the nearest end.
std::string levelColour(int level) {
  level = std::clamp(level, 0, 35);
  // Hue from 220 (blue, level 1) down to 0 (red, level 35); level 0 (no insect left) is grey.
  if (level == 0) return "hsl(0,0%,55%)";
  // Integer arithmetic, multiplied before it is divided so the steps stay even: level 18 gives 220
  // - 17 * 220 / 34 = 110. Dividing first would lose the fraction at each level.
  int hue = 220 - (level - 1) * 220 / 34;
  return "hsl(" + std::to_string(hue) + ",80%,45%)";
}

// Builds the whole document in memory and returns it. The order of the sections matters twice:
// later shapes are painted over earlier ones, and every section that adds a label must run before
// the label column is written.
std::string renderSvg(const StagePicture& p) {
  const CentreLine line(p.path);
  // Keeps a pointer into p.items rather than a copy; it stays valid because p is not changed
  // during the call.
  struct Placed {
    Unrolled u;
    const PictureItem* item;
  };
  std::vector<Placed> items;
  items.reserve(p.items.size());
  for (const auto& it : p.items) items.push_back({line.place(it.x, it.z), &it});
  // Holds one entry per sample of p.track, at the same index. Later loops read the place from
  // track[k] and the level from p.track[k], so neither may be filtered or reordered alone.
  std::vector<Unrolled> track;
  track.reserve(p.track.size());
  for (const auto& t : p.track) track.push_back(line.place(t.x, t.z));

  // Extent: the whole path and lane, and anything that lies outside them.
  float atMin = 0, atMax = std::max(line.length(), 1.0f);
  float sideMin = std::min(p.laneMin, p.laneMax), sideMax = std::max(p.laneMin, p.laneMax);
  // Widens the extent to take in a place. The extent begins at distance 0, so an item at -5 moves
  // the start of the path 5 units down the page instead of being drawn off its top.
  auto grow = [&](const Unrolled& u) {
    atMin = std::min(atMin, u.at);
    atMax = std::max(atMax, u.at);
    sideMin = std::min(sideMin, u.side);
    sideMax = std::max(sideMax, u.side);
  };
  for (const auto& it : items) grow(it.u);
  for (const auto& u : track) grow(u);
  // Places are centres, so half a gate is added on both sides to keep a gate at the very edge
  // whole. Hazards are narrower and fit in the same room.
  sideMin -= kGateHalfWidth;
  sideMax += kGateHalfWidth;

  // Columns: distance marks, the lane, the labels (steps, level changes, the end), the legend.
  const float margin = 16, axis = 44, labelsWidth = 116, legendWidth = 200, top = 64, bottom = 28;
  const float laneLeft = margin + axis;
  const float laneWidth = (sideMax - sideMin) * kAcross;
  const float labelsLeft = laneLeft + laneWidth + 10;
  const float legendLeft = labelsLeft + labelsWidth;
  // The minimum width leaves room for the heading lines when the lane is narrow.
  const float width = std::max(legendLeft + legendWidth, 560.0f);
  // px and py turn unrolled places into page pixels, and X and Y give the same as text. The
  // smallest offset lands on laneLeft and the smallest distance on top, so they can be used only
  // after the extent is final.
  auto px = [&](float side) { return laneLeft + (side - sideMin) * kAcross; };
  auto py = [&](float at) { return top + (at - atMin) * kPixelsAlong; };
  auto X = [&](float side) { return num(px(side)); };
  auto Y = [&](float at) { return num(py(at)); };
  // Room kept for the legend. It uses 480 of this: 26 entries of 16, two gaps of 6 and four notes
  // of 13. Adding rows beyond the spare 80 needs a larger value.
  const float legendHeight = 560;
  // A first value only; it is raised at the end if the label column reaches further down.
  float height = std::max(py(atMax) + bottom, top + legendHeight);

  // The staircase: steps the insect got through, and the first one too big for it.
  const int endLevel = p.track.empty() ? 0 : p.track.back().level;
  const float endAt = track.empty() ? atMin : track.back().at;
  // A run with any other result, such as "Fail", ended for its own reason, so no step is blamed
  // for it.
  const bool mayStop = p.result.empty() || p.result == "Complete";
  std::vector<StepState> stepState(items.size(), StepState::Ahead);
  {
    // Sorts indices instead of the items, so stepState keeps the order of items and the drawing
    // loop can look it up by the same index.
    std::vector<size_t> steps;
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].item->kind == ItemKind::Step) steps.push_back(i);
    std::sort(steps.begin(), steps.end(), [&](size_t a, size_t b) { return items[a].u.at < items[b].u.at; });
    for (size_t i : steps) {
      const float at = items[i].u.at;
      const int level = items[i].item->level;
      bool passed = false;
      // A step is passed once a single sample lies at or beyond it with a level at least as high.
      // For a level 5 step at 100, a sample at 101 with level 6 passes it and one at 101 with
      // level 4 does not.
      for (size_t k = 0; k < track.size() && !passed; ++k) passed = track[k].at >= at && p.track[k].level >= level;
      if (passed) {
        stepState[i] = StepState::Eaten;
        continue;
      }
      // The track must end at the step with too low a level. For a step at 100 the end has to lie
      // between 97.5 and 100.5; a run that stopped earlier leaves the step as Ahead.
      if (mayStop && !track.empty() && endLevel < level && endAt >= at - kStepReach && endAt <= at + 0.5f)
        stepState[i] = StepState::Stopper;
      // The first step not passed ends the search, so the ones behind it stay Ahead.
      break;
    }
  }

  std::ostringstream o;  // everything below the background; the size is known at the end
  o << "<text x=\"" << num(margin) << "\" y=\"24\" " << kFont << " font-size=\"16\">" << esc(p.title) << "</text>\n";
  o << "<text x=\"" << num(margin) << "\" y=\"42\" " << kFont
    << " font-size=\"11\" fill=\"#555\">path unrolled: distance along it runs down the page, sideways " << kTimes
    << kSidewaysFactor << "</text>\n";

  // The lane, its edges and the centre line.
  const float y0 = py(0), y1 = py(line.length());
  o << "<rect class=\"lane\" x=\"" << X(p.laneMin) << "\" y=\"" << num(y0) << "\" width=\""
    << num((p.laneMax - p.laneMin) * kAcross) << "\" height=\"" << num(y1 - y0) << "\" fill=\"#e6dcc0\"/>\n";
  for (float s : {p.laneMin, p.laneMax})
    o << "<line x1=\"" << X(s) << "\" y1=\"" << num(y0) << "\" x2=\"" << X(s) << "\" y2=\"" << num(y1)
      << "\" stroke=\"#b5a885\" stroke-width=\"1\"/>\n";
  // The centre line is drawn at offset 0, which need not be the middle between laneMin and
  // laneMax.
  o << "<line x1=\"" << X(0) << "\" y1=\"" << num(y0) << "\" x2=\"" << X(0) << "\" y2=\"" << num(y1)
    << "\" stroke=\"#b5a885\" stroke-width=\"1\" stroke-dasharray=\"4 4\"/>\n";
  o << "<text x=\"" << X(p.laneMin) << "\" y=\"" << num(y0 - 5) << "\" " << kFont
    << " font-size=\"10\" fill=\"#555\">left</text>\n";
  o << "<text x=\"" << X(p.laneMax) << "\" y=\"" << num(y0 - 5) << "\" " << kFont
    << " font-size=\"10\" fill=\"#555\" text-anchor=\"end\">right</text>\n";

  // Distance marks down the left.
  for (float d = 0; d <= line.length() + 0.01f; d += kTickEvery) {
    // The loop's slack of 0.01 keeps the last mark when summing the segments falls slightly short:
    // a path measured as 29.995 still gets its mark at 30.
    o << "<line x1=\"" << num(laneLeft - 6) << "\" y1=\"" << Y(d) << "\" x2=\"" << X(sideMax) << "\" y2=\"" << Y(d)
      << "\" stroke=\"#000\" stroke-opacity=\"0.08\" stroke-width=\"1\"/>\n";
    // SVG places text by its baseline, so the number is moved down a little to look centred on its
    // mark.
    o << "<text x=\"" << num(laneLeft - 8) << "\" y=\"" << num(py(d) + 3.5f) << "\" " << kFont
      << " font-size=\"10\" fill=\"#555\" text-anchor=\"end\">" << static_cast<int>(std::lround(d)) << "</text>\n";
  }

  // Text beside the lane, joined to the place it is about.
  struct Label {
    // Page pixels, not path units. The connecting line starts here even when the text itself has
    // to move down.
    float x = 0, y = 0;  // the place
    std::string text, colour;
    bool bold = false;
    const char* cls = "";
  };
  // Filled by the sections for steps, marks, level changes and the end, in that order, and written
  // out only after all of them.
  std::vector<Label> labels;

  // What lay along the path.
  for (size_t i = 0; i < items.size(); ++i) {
    const PictureItem& it = *items[i].item;
    const float x = px(items[i].u.side), y = py(items[i].u.at);
    // Used by fruit, insects and steps; the other kinds have fixed colours.
    const std::string c = levelColour(it.level);
    switch (it.kind) {
      case ItemKind::Fruit:
        // Eaten food stays in the picture, faded and with a second class, so what was missed
        // stands out from what was taken. Its size is in pixels and does not follow the scale.
        o << "<circle class=\"fruit" << (it.eaten ? " eaten" : "") << "\" cx=\"" << num(x) << "\" cy=\"" << num(y)
          << "\" r=\"3.5\" fill=\"" << c << "\"" << (it.eaten ? " fill-opacity=\"0.25\"" : "") << "/>\n";
        break;
      case ItemKind::Insect:
        o << "<rect class=\"insect" << (it.eaten ? " eaten" : "") << "\" x=\"" << num(x - 4) << "\" y=\"" << num(y - 4)
          << "\" width=\"8\" height=\"8\" fill=\"" << c << "\" stroke=\"#222\" stroke-width=\"0.6\""
          << (it.eaten ? " fill-opacity=\"0.25\" stroke-opacity=\"0.3\"" : "") << "/>\n";
        o << "<text x=\"" << num(x + 6) << "\" y=\"" << num(y + 3) << "\" " << kFont << " font-size=\"8\">" << it.level
          << "</text>\n";
        break;
      case ItemKind::UpGate:
      case ItemKind::DownGate: {
        const bool up = it.kind == ItemKind::UpGate;
        // Drawn to world scale across the lane, 1.3 units wide, so it shows which track offsets
        // would go through it. The height is a fixed 4 pixels.
        o << "<rect class=\"" << (up ? "gate up" : "gate down") << "\" x=\"" << X(items[i].u.side - kGateHalfWidth)
          << "\" y=\"" << num(y - 2) << "\" width=\"" << num(2 * kGateHalfWidth * kAcross) << "\" height=\"4\" fill=\""
          << (up ? "#2e9e3e" : "#c83232") << "\"/>\n";
        o << "<text x=\"" << num(x) << "\" y=\"" << num(y - 4) << "\" " << kFont
          << " font-size=\"9\" text-anchor=\"middle\" fill=\"" << (up ? "#2e9e3e" : "#c83232") << "\">"
          << (up ? "+1" : "-1") << "</text>\n";
        break;
      }
      case ItemKind::Hurdle:
      case ItemKind::Spike:
      case ItemKind::Deadly: {
        const char* cls = it.kind == ItemKind::Hurdle ? "hurdle" : it.kind == ItemKind::Spike ? "spike" : "deadly";
        const char* fill = it.kind == ItemKind::Hurdle ? "#a0703c" : it.kind == ItemKind::Spike ? "#8a8a96" : "#1a1010";
        o << "<rect class=\"" << cls << "\" x=\"" << X(items[i].u.side - kHazardHalfWidth) << "\" y=\"" << num(y - 2)
          << "\" width=\"" << num(2 * kHazardHalfWidth * kAcross) << "\" height=\"4\" fill=\"" << fill << "\"/>\n";
        break;
      }
      case ItemKind::Shot:
      case ItemKind::Enemy: {
        const bool enemy = it.kind == ItemKind::Enemy;
        o << "<rect class=\"" << (enemy ? "enemy" : "shot") << "\" x=\"" << num(x - (enemy ? 4 : 2)) << "\" y=\""
          << num(y - (enemy ? 4 : 1)) << "\" width=\"" << (enemy ? 8 : 4) << "\" height=\"" << (enemy ? 8 : 2)
          << "\" fill=\"" << (enemy ? "#b02a1a" : "#e08020") << "\"/>\n";
        break;
      }
      case ItemKind::Skull:
        o << "<circle class=\"skull\" cx=\"" << num(x) << "\" cy=\"" << num(y)
          << "\" r=\"3\" fill=\"#fff\" stroke=\"#222\" stroke-width=\"1\"/>\n";
        break;
      case ItemKind::Ramp:
      case ItemKind::Fight: {
        const bool ramp = it.kind == ItemKind::Ramp;
        // Spans the lane from edge to edge whatever the item's own offset is; only its distance is
        // used.
        o << "<rect class=\"" << (ramp ? "ramp" : "fight") << "\" x=\"" << X(p.laneMin) << "\" y=\"" << num(y - 2)
          << "\" width=\"" << num((p.laneMax - p.laneMin) * kAcross) << "\" height=\"4\" fill=\""
          << (ramp ? "#f0c030" : "#7a3a8a") << "\"/>\n";
        break;
      }
      case ItemKind::Step: {
        // A step is as wide as the lane.
        const StepState s = stepState[i];
        const char* cls = s == StepState::Eaten ? "step eaten" : s == StepState::Stopper ? "step stopper" : "step";
        o << "<rect class=\"" << cls << "\" x=\"" << X(p.laneMin) << "\" y=\"" << num(y - 2.5f) << "\" width=\""
          << num((p.laneMax - p.laneMin) * kAcross) << "\" height=\"5\" fill=\"" << c << "\"";
        if (s == StepState::Eaten) o << " fill-opacity=\"0.35\"";
        if (s == StepState::Stopper) o << " stroke=\"#000\" stroke-width=\"1.5\"";
        o << "/>\n";
        // The label is tied to the lane's right edge, not to the item's centre, so its connecting
        // line does not cross the step.
        labels.push_back({px(p.laneMax), y,
                          "step " + std::to_string(it.level) +
                              (s == StepState::Eaten     ? " eaten"
                               : s == StepState::Stopper ? " stopped it"
                                                         : ""),
                          "#222", s == StepState::Stopper, "step-label"});
        break;
      }
    }
  }

  // The track, one polyline per stretch at the same evolution level, each joined to the next.
  for (size_t i = 0; i + 1 < track.size();) {
    // j ends on the first sample with a new level, or on the last sample. That sample closes this
    // polyline and opens the next, which leaves no gap: levels 1, 1, 2, 2 give samples 0 to 2 in
    // the first colour and 2 to 3 in the second. A track of fewer than two samples draws nothing.
    size_t j = i + 1;
    while (j + 1 < track.size() && p.track[j].level == p.track[i].level) ++j;
    std::string pts;
    for (size_t k = i; k <= j; ++k) pts += X(track[k].side) + "," + Y(track[k].at) + " ";
    // Removes the trailing space. The string is never empty here, because j is at least i + 1.
    pts.pop_back();
    o << "<polyline class=\"track\" points=\"" << pts << "\" fill=\"none\" stroke=\"" << levelColour(p.track[i].level)
      << "\" stroke-width=\"2.5\" stroke-linejoin=\"round\"/>\n";
    i = j;
  }

  // What happened, where it happened: a small diamond, and a label for what matters.
  int bossHits = 0;
  for (const PictureMark& m : p.marks) {
    using K = VANTORIX::InteractSyetem::LevelEventKind;
    const Unrolled u = line.place(m.x, m.z);
    const float x = px(u.side), y = py(u.at);
    std::string text;
    switch (m.kind) {
      case K::BumpedBigger: text = "bumped bigger -1/4"; break;
      case K::HurdleHit: text = "hurdle -1/4"; break;
      case K::DeadlyHurdle: text = "deadly hurdle"; break;
      case K::Skull: text = "skull +" + std::to_string(m.value); break;
      case K::Jump: text = "jump"; break;
      case K::FightStarted: text = "fight"; break;
      // Only counted: the text stays empty, so single hits get neither a diamond nor a label.
      // Kinds that fall to the default are dropped the same way.
      case K::BossHit: ++bossHits; break;
      case K::BossBeaten: text = "boss beaten after " + std::to_string(bossHits) + " hits"; break;
      case K::InsectCaught: text = "larvae caught it"; break;
      default: break;
    }
    if (text.empty()) continue;
    o << "<path class=\"mark\" d=\"M" << num(x) << ' ' << num(y - 4) << " L" << num(x + 4) << ' ' << num(y) << " L"
      << num(x) << ' ' << num(y + 4) << " L" << num(x - 4) << ' ' << num(y) << " Z\" fill=\"#e0457b\" stroke=\"#222\" "
      << "stroke-width=\"0.6\"/>\n";
    labels.push_back({x, y, text, "#a0225a", false, "mark-label"});
  }

  // The evolution level along the track: where it starts and every change.
  for (size_t k = 0; k < track.size(); ++k) {
    // The first sample is labelled regardless, later ones only when the level differs from the one
    // before, up or down. Levels 3, 3, 4, 3 give labels at samples 0, 2 and 3.
    if (k > 0 && p.track[k].level == p.track[k - 1].level) continue;
    const std::string c = levelColour(p.track[k].level);
    labels.push_back(
        {px(track[k].side), py(track[k].at), "level " + std::to_string(p.track[k].level), c, false, "level-change"});
  }

  // Where the stage ended.
  if (!track.empty()) {
    const float x = px(track.back().side), y = py(track.back().at);
    // The result text goes into the label as it is, while the shape is chosen from two known
    // values, with a grey square for anything else. An empty result reads "end".
    const std::string label = p.result.empty() ? "end" : p.result;
    if (p.result == "Complete") {
      o << "<circle class=\"end Complete\" cx=\"" << num(x) << "\" cy=\"" << num(y)
        << "\" r=\"6\" fill=\"#f2c230\" stroke=\"#222\" stroke-width=\"1.2\"/>\n";
    } else if (p.result == "Fail") {
      o << "<path class=\"end Fail\" d=\"M" << num(x - 6) << ' ' << num(y - 6) << " L" << num(x + 6) << ' '
        << num(y + 6) << " M" << num(x - 6) << ' ' << num(y + 6) << " L" << num(x + 6) << ' ' << num(y - 6)
        << "\" stroke=\"#c83232\" stroke-width=\"3\"/>\n";
    } else {
      o << "<rect class=\"end\" x=\"" << num(x - 5) << "\" y=\"" << num(y - 5)
        << "\" width=\"10\" height=\"10\" fill=\"#888\" stroke=\"#222\" stroke-width=\"1\"/>\n";
    }
    labels.push_back({x, y, label + " at " + std::to_string(std::lround(track.back().at)), "#000", true, "end-label"});
  }

  // The labels in their column, in the order of their places down the page, none over another;
  // each one joined to its place.
  std::stable_sort(labels.begin(), labels.end(), [](const Label& a, const Label& b) { return a.y < b.y; });
  // Far above the page, so the first label keeps its own height.
  float lastY = -1e9f;
  for (const Label& l : labels) {
    // Pushes a label down just enough to stay 11 pixels below the previous one. Places at 100, 103
    // and 130 give texts at 100, 111 and 130. This works only because the labels are sorted by y;
    // equal heights keep the order in which they were added.
    const float ly = std::max(l.y, lastY + 11);
    lastY = ly;
    o << "<line x1=\"" << num(l.x) << "\" y1=\"" << num(l.y) << "\" x2=\"" << num(labelsLeft) << "\" y2=\"" << num(ly)
      << "\" stroke=\"" << l.colour << "\" stroke-opacity=\"0.6\" stroke-width=\"0.6\" stroke-dasharray=\"2 2\"/>\n";
    o << "<text class=\"" << l.cls << "\" x=\"" << num(labelsLeft + 2) << "\" y=\"" << num(ly + 3.5f) << "\" " << kFont
      << " font-size=\"10\" fill=\"" << l.colour << "\"" << (l.bold ? " font-weight=\"bold\"" : "") << ">"
      << esc(l.text) << "</text>\n";
  }

  // Legend.
  float lx = legendLeft + 6;
  float ly = top;
  // Writes a symbol with its text and moves ly to the next row. The caller builds the symbol from
  // the current ly before the call, so symbol and text share a row, and reordering the calls
  // reorders the legend without further changes.
  auto entry = [&](const std::string& shape, const std::string& label) {
    o << shape << "<text x=\"" << num(lx + 22) << "\" y=\"" << num(ly + 4) << "\" " << kFont << " font-size=\"11\">"
      << esc(label) << "</text>\n";
    ly += 16;
  };
  // Like entry, but without a symbol and with a tighter row of 13 pixels.
  auto note = [&](const std::string& text) {
    o << "<text x=\"" << num(lx) << "\" y=\"" << num(ly + 4) << "\" " << kFont << " font-size=\"10\" fill=\"#555\">"
      << esc(text) << "</text>\n";
    ly += 13;
  };
  entry("<circle cx=\"" + num(lx + 8) + "\" cy=\"" + num(ly) + "\" r=\"3.5\" fill=\"#888\"/>", "fruit");
  entry("<rect x=\"" + num(lx + 4) + "\" y=\"" + num(ly - 4) +
            "\" width=\"8\" height=\"8\" fill=\"#888\" stroke=\"#222\" "
            "stroke-width=\"0.6\"/>",
        "insect (number: its level)");
  entry("<circle cx=\"" + num(lx + 8) + "\" cy=\"" + num(ly) + "\" r=\"3.5\" fill=\"#888\" fill-opacity=\"0.25\"/>",
        "food eaten (faded)");
  entry("<rect x=\"" + num(lx) + "\" y=\"" + num(ly - 2) + "\" width=\"16\" height=\"4\" fill=\"#a0703c\"/>",
        "hurdle (-1/4)");
  entry("<rect x=\"" + num(lx) + "\" y=\"" + num(ly - 2) + "\" width=\"16\" height=\"4\" fill=\"#8a8a96\"/>",
        "spikes (-1/4)");
  entry("<rect x=\"" + num(lx) + "\" y=\"" + num(ly - 2) + "\" width=\"16\" height=\"4\" fill=\"#1a1010\"/>",
        "deadly hurdle (fail)");
  entry("<circle cx=\"" + num(lx + 8) + "\" cy=\"" + num(ly) + "\" r=\"3\" fill=\"#fff\" stroke=\"#222\"/>",
        "skull (+coin)");
  entry("<rect x=\"" + num(lx) + "\" y=\"" + num(ly - 2) + "\" width=\"16\" height=\"4\" fill=\"#f0c030\"/>",
        "jump ramp");
  entry("<rect x=\"" + num(lx) + "\" y=\"" + num(ly - 2) + "\" width=\"16\" height=\"4\" fill=\"#7a3a8a\"/>",
        "fight point");
  entry("<path d=\"M" + num(lx + 8) + ' ' + num(ly - 4) + " L" + num(lx + 12) + ' ' + num(ly) + " L" + num(lx + 8) +
            ' ' + num(ly + 4) + " L" + num(lx + 4) + ' ' + num(ly) + " Z\" fill=\"#e0457b\"/>",
        "what happened there");
  entry("<rect x=\"" + num(lx) + "\" y=\"" + num(ly - 2) + "\" width=\"16\" height=\"4\" fill=\"#2e9e3e\"/>",
        "up gate (+1)");
  entry("<rect x=\"" + num(lx) + "\" y=\"" + num(ly - 2) + "\" width=\"16\" height=\"4\" fill=\"#c83232\"/>",
        "down gate (-1)");
  entry("<rect x=\"" + num(lx) + "\" y=\"" + num(ly - 2.5f) + "\" width=\"16\" height=\"5\" fill=\"#888\"/>",
        "staircase step");
  entry("<rect x=\"" + num(lx) + "\" y=\"" + num(ly - 2.5f) +
            "\" width=\"16\" height=\"5\" fill=\"#888\" "
            "fill-opacity=\"0.35\"/>",
        "step eaten");
  entry("<rect x=\"" + num(lx) + "\" y=\"" + num(ly - 2.5f) +
            "\" width=\"16\" height=\"5\" fill=\"#888\" "
            "stroke=\"#000\" stroke-width=\"1.5\"/>",
        "step that stopped the run");
  // Level 5 is just a sample here; the scale of level colours follows further down.
  entry("<line x1=\"" + num(lx) + "\" y1=\"" + num(ly) + "\" x2=\"" + num(lx + 16) + "\" y2=\"" + num(ly) +
            "\" stroke=\"" + levelColour(5) + "\" stroke-width=\"2.5\"/>",
        "track (colour: evolution)");
  entry("<circle cx=\"" + num(lx + 8) + "\" cy=\"" + num(ly) + "\" r=\"5\" fill=\"#f2c230\" stroke=\"#222\"/>",
        "ended: Complete");
  entry("<path d=\"M" + num(lx + 3) + ' ' + num(ly - 5) + " L" + num(lx + 13) + ' ' + num(ly + 5) + " M" + num(lx + 3) +
            ' ' + num(ly + 5) + " L" + num(lx + 13) + ' ' + num(ly - 5) + "\" stroke=\"#c83232\" stroke-width=\"3\"/>",
        "ended: Fail");
  ly += 6;
  // Takes the swatches from levelColour(), so the scale follows any change to the colours of the
  // picture.
  for (int level : {1, 5, 10, 15, 20, 25, 30, 35})
    entry("<rect x=\"" + num(lx + 2) + "\" y=\"" + num(ly - 5) + "\" width=\"12\" height=\"10\" fill=\"" +
              levelColour(level) + "\"/>",
          "level " + std::to_string(level));
  ly += 6;
  note("down: distance along the path,");
  // The scale is printed from the constants used for drawing, so the note stays true when they
  // change.
  note("  " + num(kPixelsAlong) + " px per unit, marks every " + std::to_string(static_cast<int>(kTickEvery)));
  note("across: offset from the centre line,");
  note(std::string("  sideways ") + kTimes + std::to_string(kSidewaysFactor) + " (" + num(kAcross) + " px per unit)");
  // Crowded labels may have been pushed below the drawing, and the page grows to hold them. With
  // no labels lastY is still hugely negative and the earlier height stands.
  height = std::max(height, lastY + bottom);

  std::ostringstream svg;
  // The view box repeats the page size, so one drawing unit is one pixel at the natural size. The
  // background comes first, as it would otherwise cover the drawing.
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << num(width) << "\" height=\"" << num(height)
      << "\" viewBox=\"0 0 " << num(width) << ' ' << num(height) << "\">\n";
  svg << "<rect width=\"100%\" height=\"100%\" fill=\"#f4f1e8\"/>\n";
  svg << o.str() << "</svg>\n";
  return svg.str();
}

}  // namespace drivers::sim
