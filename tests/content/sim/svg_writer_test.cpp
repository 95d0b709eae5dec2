/*
 * Renders small hand-made stage pictures to SVG text and checks that text with searches and a
 * regular expression. A picture holds a title, a path, a track whose points carry a level, and
 * items with a kind and a level. Expected colours come from levelColour, whose own range is pinned
 * down by the last test.
 */
#include "content/sim/svg_writer.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using namespace content::sim;

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa". The searched text must not be empty.
int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

TEST(SvgWriter, TrackIsSplitWhereTheLevelChanges) {
  StagePicture p;
  p.title = "Stage 1";
  p.path = {{0, 0, 1}, {0, 50, 1}};
  // The levels run 2, 2, 2, 3, 3, 1, 1, which makes three stretches.
  p.track = {{0, 0, 2}, {0, 10, 2}, {1, 20, 2}, {1, 30, 3}, {0, 40, 3}, {0, 45, 1}, {0, 48, 1}};
  std::string svg = renderSvg(p);
  // Every stretch at one level is one polyline in that level's colour, joined to the next one.
  std::regex stretch("<polyline points=\"[^\"]*\" fill=\"none\" stroke=\"(hsl\\([^\"]*\\))\" stroke-width=\"2\"/>");
  std::vector<std::string> colours;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), stretch); it != std::sregex_iterator(); ++it)
    colours.push_back((*it)[1]);
  ASSERT_EQ(colours.size(), 3u);
  EXPECT_EQ(colours[0], levelColour(2));
  EXPECT_EQ(colours[1], levelColour(3));
  EXPECT_EQ(colours[2], levelColour(1));
}

TEST(SvgWriter, ItemsAreDrawnByKindAndLevel) {
  StagePicture p;
  p.title = "Fern <Hollow> & co";
  p.path = {{0, 0, 1}, {0, 30, 1}};
  p.items = {{0, 5, ItemKind::Fruit, 1},   {1, 8, ItemKind::Insect, 7},   {-1, 12, ItemKind::UpGate, 1},
             {1, 12, ItemKind::DownGate, 1}, {0, 20, ItemKind::Step, 12}};
  std::string svg = renderSvg(p);
  EXPECT_NE(svg.find("Fern &lt;Hollow&gt; &amp; co"), std::string::npos);
  EXPECT_EQ(count(svg, "fill=\"" + levelColour(7) + "\" stroke=\"#222\""), 1) << "one insect of level 7";
  EXPECT_EQ(count(svg, "width=\"12\" height=\"3\" fill=\"#2e9e3e\""), 2) << "the up gate and its legend entry";
  EXPECT_EQ(count(svg, "width=\"18\" height=\"4\" fill=\"" + levelColour(12) + "\""), 1);
  // The closing tag with its newline is 7 characters long, so its last occurrence must start 7
  // before the end, with nothing after it.
  EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7);
}

TEST(SvgWriter, LevelColoursRunFromBlueToRed) {
  EXPECT_EQ(levelColour(1), "hsl(220,80%,45%)");
  EXPECT_EQ(levelColour(35), "hsl(0,80%,45%)");
  // Levels above 35 keep the colour of 35.
  EXPECT_EQ(levelColour(99), levelColour(35));
  EXPECT_NE(levelColour(10), levelColour(11));
}

}  // namespace
