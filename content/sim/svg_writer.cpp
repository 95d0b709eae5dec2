/*
 * Draws a stage seen from above as one SVG text. renderSvg first measures all points to size the
 * picture, then writes the lane, the items, the player's track and the legend. SVG paints later
 * elements over earlier ones, so this order keeps the track visible above the items and the items
 * above the lane. levelColour gives items, track and legend the same colour for the same level.
 */
#include "content/sim/svg_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

namespace content::sim {
namespace {

// Works on one input character at a time, so the & of an entity it has just written is not escaped
// again: a<b becomes a&lt;b.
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

std::string num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  return buf;
}

}  // namespace

std::string levelColour(int level) {
  // Out-of-range levels take the nearest end, which keeps the hue below within 0 to 220.
  level = std::clamp(level, 0, 35);
  // Hue from 220 (blue, level 1) down to 0 (red, level 35); level 0 (no insect left) is grey.
  if (level == 0) return "hsl(0,0%,55%)";
  // Multiplying before dividing matters in whole numbers: level 18 gives 220 - 3740 / 34 = 110,
  // and level 35 reaches exactly 0. With 220 / 34 taken first (6), level 35 would stop at 16.
  int hue = 220 - (level - 1) * 220 / 34;
  return "hsl(" + std::to_string(hue) + ",80%,45%)";
}

std::string renderSvg(const StagePicture& p) {
  // The bounds start inside out, so the first point sets all four of them.
  float minX = std::numeric_limits<float>::max(), maxX = -minX, minZ = minX, maxZ = -minX;
  auto grow = [&](float x, float z) {
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minZ = std::min(minZ, z);
    maxZ = std::max(maxZ, z);
  };
  for (const auto& t : p.path) grow(t.x, t.z);
  for (const auto& t : p.items) grow(t.x, t.z);
  for (const auto& t : p.track) grow(t.x, t.z);
  // Still inside out means there were no points at all; the bounds collapse to 0 and the picture
  // is 520 by 88 with just title and legend.
  if (minX > maxX) minX = maxX = minZ = maxZ = 0;
  const float scale = 4.0f;  // pixels per world unit
  const float margin = 24, legend = 150, top = 40;
  // Wide enough for the title even when the path runs straight.
  float width = std::max((maxX - minX) * scale + 2 * margin + legend, 520.0f);
  // A stage 200 units long gives 200 * 4 + 48 + 40 = 888 pixels.
  float height = (maxZ - minZ) * scale + 2 * margin + top;
  auto px = [&](float x) { return margin + (x - minX) * scale; };
  // SVG's y grows downwards, so z is flipped: the largest z lands at 40 + 24 = 64, and smaller
  // ones below it.
  auto py = [&](float z) { return top + margin + (maxZ - z) * scale; };
  auto X = [&](float x) { return num(px(x)); };
  auto Y = [&](float z) { return num(py(z)); };

  std::ostringstream o;
  o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << num(width) << "\" height=\"" << num(height)
    << "\" viewBox=\"0 0 " << num(width) << ' ' << num(height) << "\">\n";
  o << "<rect width=\"100%\" height=\"100%\" fill=\"#f4f1e8\"/>\n";
  o << "<text x=\"" << num(margin) << "\" y=\"24\" font-family=\"sans-serif\" font-size=\"16\">" << esc(p.title)
    << "</text>\n";

  // The path: a broad lane and its centre line.
  if (!p.path.empty()) {
    std::string pts;
    for (const auto& t : p.path) pts += X(t.x) + "," + Y(t.z) + " ";
    // The lane is 4.3 world units wide, which comes to 17.2 pixels at this scale.
    o << "<polyline points=\"" << pts << "\" fill=\"none\" stroke=\"#d9cfb4\" stroke-width=\"" << num(4.3f * scale)
      << "\" stroke-linejoin=\"round\"/>\n";
    o << "<polyline points=\"" << pts << "\" fill=\"none\" stroke=\"#b5a885\" stroke-width=\"1\" "
      << "stroke-dasharray=\"4 4\"/>\n";
  }

  for (const auto& it : p.items) {
    std::string c = levelColour(it.level);
    switch (it.kind) {
      case ItemKind::Fruit:
        o << "<circle cx=\"" << X(it.x) << "\" cy=\"" << Y(it.z) << "\" r=\"3\" fill=\"" << c << "\"/>\n";
        break;
      case ItemKind::Insect:
        // The offsets centre the shape on its point; they are applied to the raw pixel values,
        // since X and Y already return text.
        o << "<rect x=\"" << num(px(it.x) - 3.5f) << "\" y=\"" << num(py(it.z) - 3.5f)
          << "\" width=\"7\" height=\"7\" fill=\"" << c << "\" stroke=\"#222\" stroke-width=\"0.6\"/>\n";
        break;
      case ItemKind::Step:
        o << "<rect x=\"" << num(px(it.x) - 9) << "\" y=\"" << num(py(it.z) - 2)
          << "\" width=\"18\" height=\"4\" fill=\"" << c << "\"/>\n";
        break;
      case ItemKind::UpGate:
      case ItemKind::DownGate: {
        const char* gc = it.kind == ItemKind::UpGate ? "#2e9e3e" : "#c83232";
        o << "<rect x=\"" << num(px(it.x) - 6) << "\" y=\"" << num(py(it.z) - 1.5f)
          << "\" width=\"12\" height=\"3\" fill=\"" << gc << "\"/>\n";
        break;
      }
    }
  }

  // The track, one polyline per stretch at the same evolution level.
  for (size_t i = 0; i + 1 < p.track.size();) {
    // j ends on the first point of the next level, or on the last point. That point is drawn with
    // this stretch and also starts the next, so the line has no gaps. With levels 1, 1, 1, 2, 2
    // the stretches are points 0 to 3 and 3 to 4. A track of one point draws nothing.
    size_t j = i + 1;
    while (j + 1 < p.track.size() && p.track[j].level == p.track[i].level) ++j;
    std::string pts;
    for (size_t k = i; k <= j; ++k) pts += X(p.track[k].x) + "," + Y(p.track[k].z) + " ";
    o << "<polyline points=\"" << pts << "\" fill=\"none\" stroke=\"" << levelColour(p.track[i].level)
      << "\" stroke-width=\"2\"/>\n";
    i = j;
  }

  // Legend.
  float lx = width - legend + 10;
  float ly = top + margin;
  // Each call writes one row at the current ly and then moves it down by 16. The shape strings are
  // put together before the call, so shape and label use the same ly.
  auto line = [&](const std::string& shape, const std::string& label) {
    o << shape << "<text x=\"" << num(lx + 16) << "\" y=\"" << num(ly + 4)
      << "\" font-family=\"sans-serif\" font-size=\"11\">" << esc(label) << "</text>\n";
    ly += 16;
  };
  line("<circle cx=\"" + num(lx + 5) + "\" cy=\"" + num(ly) + "\" r=\"3\" fill=\"#888\"/>", "fruit");
  line("<rect x=\"" + num(lx + 1.5f) + "\" y=\"" + num(ly - 3.5f) + "\" width=\"7\" height=\"7\" fill=\"#888\"/>",
       "insect");
  line("<rect x=\"" + num(lx) + "\" y=\"" + num(ly - 1.5f) + "\" width=\"12\" height=\"3\" fill=\"#2e9e3e\"/>",
       "up gate");
  line("<rect x=\"" + num(lx) + "\" y=\"" + num(ly - 1.5f) + "\" width=\"12\" height=\"3\" fill=\"#c83232\"/>",
       "down gate");
  // Starting 3 to the left centres this 18-wide bar on the 12-wide gate bars above.
  line("<rect x=\"" + num(lx - 3) + "\" y=\"" + num(ly - 2) + "\" width=\"18\" height=\"4\" fill=\"#888\"/>",
       "staircase step");
  ly += 6;
  // Samples of the scale; levels between them get hues in between.
  for (int level : {1, 5, 10, 15, 20, 25, 30, 35})
    line("<rect x=\"" + num(lx) + "\" y=\"" + num(ly - 5) + "\" width=\"12\" height=\"10\" fill=\"" +
             levelColour(level) + "\"/>",
         "level " + std::to_string(level));
  o << "</svg>\n";
  return o.str();
}

}  // namespace content::sim
