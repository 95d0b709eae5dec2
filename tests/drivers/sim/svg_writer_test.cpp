/*
 * Each test fills a StagePicture by hand, passes it to renderSvg and examines the returned text,
 * so neither an engine nor a file is needed. The checks are textual: substring counts and regular
 * expressions that depend on attribute order and exact class names, which means that reordering
 * attributes in the writer breaks them even if the drawing looks the same. Expected level colours
 * come from levelColour, whose own values are pinned by the last test. The staircase suite runs
 * one body over several endings, because the classes of the steps depend on the result as well as
 * on where the track stops.
 */
#include "drivers/sim/svg_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

namespace {

using namespace drivers::sim;

// The search resumes one character after the start of the last hit, so overlapping hits count too:
// "aa" is found twice in "aaa".
int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// The returned matches hold iterators into `text`, so that string must outlive them and stay
// unmodified. The regex is used only during the call and may be a temporary.
std::vector<std::smatch> matches(const std::string& text, const std::regex& re) {
  std::vector<std::smatch> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    out.push_back(*it);
  return out;
}

TEST(SvgWriter, TrackIsSplitWhereTheLevelChanges) {
  StagePicture p;
  p.title = "Stage 1";
  p.path = {{0, 0, 1}, {0, 50, 1}};
  // The levels read 2, 2, 2, 3, 3, 1, 1: two changes, hence three stretches.
  p.track = {{0, 0, 2}, {0, 10, 2}, {1, 20, 2}, {1, 30, 3}, {0, 40, 3}, {0, 45, 1}, {0, 48, 1}};
  std::string svg = renderSvg(p);
  // Every stretch at one level is one polyline in that level's colour, joined to the next one.
  std::regex stretch("<polyline class=\"track\" points=\"([^\"]*)\" fill=\"none\" stroke=\"(hsl\\([^\"]*\\))\"");
  auto found = matches(svg, stretch);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0][2], levelColour(2));
  EXPECT_EQ(found[1][2], levelColour(3));
  EXPECT_EQ(found[2][2], levelColour(1));
  // Writing i + 1 < size instead of i < size - 1 keeps the unsigned arithmetic from wrapping when
  // nothing was found.
  for (size_t i = 0; i + 1 < found.size(); ++i) {
    std::string a = found[i][1], b = found[i + 1][1];
    // Points are separated by spaces, so this compares the last point of one stretch with the
    // first of the next. They are compared as text and must be printed with the same digits.
    EXPECT_EQ(a.substr(a.rfind(' ') + 1), b.substr(0, b.find(' '))) << "stretch " << i << " ends where the next begins";
  }
  // Each level the insect reached is named beside the lane, in the order reached.
  std::vector<std::string> named;
  for (const auto& m : matches(svg, std::regex("<text class=\"level-change\"[^>]*>level ([0-9]+)</text>")))
    named.push_back(m[1]);
  // The level at the start is named as well, which is why two changes give three labels.
  EXPECT_EQ(named, (std::vector<std::string>{"2", "3", "1"}));
}

TEST(SvgWriter, ItemsAreDrawnByKindAndLevel) {
  StagePicture p;
  p.title = "Fern <Hollow> & co";
  p.path = {{0, 0, 1}, {0, 30, 1}};
  // The path runs straight along z from the origin, so the first number is the offset across, the
  // second the distance along.
  p.items = {{0, 5, ItemKind::Fruit, 1},
             {1, 8, ItemKind::Insect, 7},
             {-1, 12, ItemKind::UpGate, 0},
             {1, 12, ItemKind::DownGate, 0},
             {0, 20, ItemKind::Step, 12}};
  std::string svg = renderSvg(p);
  EXPECT_NE(svg.find("Fern &lt;Hollow&gt; &amp; co"), std::string::npos);
  // Finding the escaped title once does not show that it is escaped everywhere it is printed, so
  // the raw form must be absent as well.
  EXPECT_EQ(svg.find("Fern <Hollow>"), std::string::npos);
  auto fruit = matches(svg, std::regex("<circle class=\"fruit\"[^>]*fill=\"([^\"]*)\""));
  ASSERT_EQ(fruit.size(), 1u);
  EXPECT_EQ(fruit[0][1], levelColour(1));
  EXPECT_EQ(count(svg, "class=\"insect\""), 1);
  EXPECT_EQ(count(svg, "fill=\"" + levelColour(7) + "\" stroke=\"#222\""), 1) << "one insect of level 7";
  EXPECT_EQ(count(svg, "class=\"gate up\""), 1);
  EXPECT_EQ(count(svg, "class=\"gate down\""), 1);
  EXPECT_EQ(count(svg, "fill=\"#2e9e3e\"/>"), 2) << "the up gate and its legend entry";
  EXPECT_EQ(count(svg, "fill=\"#c83232\"/>"), 2) << "the down gate and its legend entry";
  EXPECT_EQ(count(svg, "class=\"step\""), 1) << "never reached: neither eaten nor the stopper";
  EXPECT_EQ(count(svg, "fill=\"" + levelColour(12) + "\"/>"), 1);
  // "</svg>\n" is seven characters long, so a last occurrence at size - 7 means that nothing
  // follows the closing tag.
  EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7);
}

TEST(SvgWriter, HazardsEatenFoodAndWhatHappenedAreMarked) {
  using K = VANTORIX::InteractSyetem::LevelEventKind;
  StagePicture p;
  p.title = "Stage 6";
  p.path = {{0, 0, 1}, {0, 40, 1}};
  // The fifth value marks food as eaten. The two fruits differ in it, so each of the two fruit
  // classes should appear once.
  p.items = {{0, 5, ItemKind::Fruit, 1, true},    {0, 6, ItemKind::Fruit, 1, false}, {1, 8, ItemKind::Hurdle, 0},
             {-1, 9, ItemKind::Spike, 0},         {0, 10, ItemKind::Deadly, 0},      {0, 12, ItemKind::Skull, 0},
             {0, 14, ItemKind::Ramp, 0},          {0, 30, ItemKind::Fight, 0}};
  // Eight marks lead to five labels: the two boss hits are only counted into the "boss beaten"
  // label, and eaten food gets none. The labels come out in the order of this list.
  p.marks = {{1, 8, K::HurdleHit, 0},  {0, 12, K::Skull, 1},      {0, 14, K::Jump, 0}, {0, 30, K::FightStarted, 22},
             {0, 38, K::BossHit, 1},   {0, 38, K::BossHit, 1},    {0, 38, K::BossBeaten, 0},
             {0, 5, K::FoodEaten, 1}};
  std::string svg = renderSvg(p);
  EXPECT_EQ(count(svg, "class=\"fruit eaten\""), 1);
  // The closing quote is part of the searched text, otherwise the eaten fruit would count here
  // too.
  EXPECT_EQ(count(svg, "class=\"fruit\""), 1) << "the one left standing";
  for (const char* cls : {"class=\"hurdle\"", "class=\"spike\"", "class=\"deadly\"", "class=\"skull\"",
                          "class=\"ramp\"", "class=\"fight\""})
    EXPECT_EQ(count(svg, cls), 1) << cls;
  std::vector<std::string> labels;
  for (const auto& m : matches(svg, std::regex("<text class=\"mark-label\"[^>]*>([^<]*)</text>"))) labels.push_back(m[1]);
  EXPECT_EQ(labels, (std::vector<std::string>{"hurdle -1/4", "skull +1", "jump", "fight", "boss beaten after 2 hits"}));
  EXPECT_EQ(count(svg, "class=\"mark\""), 5) << "a mark for each labelled event; eaten food shows faded instead";
}

// Items placed against a path that turns right: positions are measured along and across the path
// and drawn at the stated scale, the offset across being widened.
TEST(SvgWriter, PathIsUnrolledAlongItsLength) {
  StagePicture p;
  p.path = {{0, 0, 0}, {0, 20, 0}, {20, 20, 0}};
  p.items = {
      {1, 10, ItemKind::Insect, 3},   // 10 along, 1 to the right
      {10, 21, ItemKind::Insect, 3},  // after the turn: 30 along, 1 to the left
  };
  std::string svg = renderSvg(p);
  auto found = matches(svg, std::regex("<rect class=\"insect\" x=\"([-0-9.]+)\" y=\"([-0-9.]+)\""));
  ASSERT_EQ(found.size(), 2u);
  const float x0 = std::stof(found[0][1]), y0 = std::stof(found[0][2]);
  const float x1 = std::stof(found[1][1]), y1 = std::stof(found[1][2]);
  // Both insects have the same kind and level, so subtracting their corners cancels margins and
  // icon size and leaves only the distance between them: 30 - 10 = 20 along, and 1 - (-1) = 2
  // across.
  EXPECT_NEAR(y1 - y0, 20 * kPixelsAlong, 0.15f) << "the later one is further down by its distance";
  EXPECT_NEAR(x0 - x1, 2 * kPixelsAlong * kSidewaysFactor, 0.15f) << "right is right, widened";
  EXPECT_NE(svg.find("sideways \xc3\x97" + std::to_string(kSidewaysFactor)), std::string::npos)
      << "the legend states the widening";
}

// A staircase with steps of levels 2, 3, 4 and 5 three units apart; the insect arrives at level 3.
struct StairsCase {
  const char* name;
  // May be empty for a run whose result is unknown; the label then begins with "end".
  std::string result;
  float trackEnd;  // distance at which the track stops
  int level;       // the insect's level all along
  // The full class attribute expected for each step, in order along the path.
  std::vector<std::string> stepClasses;
  std::string endMark;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages
// instead of the bytes of the struct.
void PrintTo(const StairsCase& c, std::ostream* os) { *os << c.name; }

class SvgWriterStairs : public ::testing::TestWithParam<StairsCase> {};

// A track ending at 14.8 has passed the steps at 10 and 13 and stands before the one at 16. At
// level 3 the first two, of levels 2 and 3, are eaten; the level 4 step becomes the stopper if the
// result is "Complete" or unknown, but stays plain after "Fail" or "Timeout".
TEST_P(SvgWriterStairs, MarksStepsEatenTheStopperAndTheEnd) {
  const StairsCase& c = GetParam();
  StagePicture p;
  p.result = c.result;
  p.path = {{0, 0, 0}, {0, 30, 0}};
  // Puts levels 2, 3, 4 and 5 at distances 10, 13, 16 and 19.
  for (int i = 0; i < 4; ++i) p.items.push_back({0, 10.0f + 3.0f * static_cast<float>(i), ItemKind::Step, 2 + i});
  for (float z = 0; z < c.trackEnd; z += 0.8f) p.track.push_back({0.3f, z, c.level});
  // The loop stops short of the end, at about 14.4 for a track of 14.8, so the exact end point is
  // added separately.
  p.track.push_back({0.3f, c.trackEnd, c.level});
  std::string svg = renderSvg(p);

  std::vector<std::string> classes;
  // Captures everything after "step" in the class, so an unexpected extra state shows up in the
  // comparison.
  for (const auto& m : matches(svg, std::regex("<rect class=\"(step[^\"]*)\""))) classes.push_back(m[1]);
  EXPECT_EQ(classes, c.stepClasses);
  EXPECT_EQ(count(svg, "class=\"" + c.endMark + "\""), 1) << svg;
  // The distance is rounded to the nearest whole number, not cut: 14.8 gives "Complete at 15".
  const std::string label = (c.result.empty() ? std::string("end") : c.result) + " at " +
                            std::to_string(static_cast<int>(std::lround(c.trackEnd)));
  EXPECT_EQ(count(svg, "class=\"end-label\""), 1);
  EXPECT_NE(svg.find(">" + label + "</text>"), std::string::npos) << label;
}

// The last argument names each test after its case. GoogleTest needs those names to be unique and
// free of spaces, so a new case must follow suit.
INSTANTIATE_TEST_SUITE_P(
    Runs, SvgWriterStairs,
    ::testing::Values(
        StairsCase{"CompleteOnTheThirdStep",
                   "Complete",
                   14.8f,
                   3,
                   {"step eaten", "step eaten", "step stopper", "step"},
                   "end Complete"},
        StairsCase{
            "CompleteOnTheFirstStep", "Complete", 8.9f, 1, {"step stopper", "step", "step", "step"}, "end Complete"},
        StairsCase{"FailedBeforeTheStairs", "Fail", 6.0f, 3, {"step", "step", "step", "step"}, "end Fail"},
        StairsCase{"FailedOnTheStairs", "Fail", 14.8f, 3, {"step eaten", "step eaten", "step", "step"}, "end Fail"},
        StairsCase{
            "TimedOutBeforeABiggerStep", "Timeout", 14.8f, 3, {"step eaten", "step eaten", "step", "step"}, "end"},
        StairsCase{"ResultNotKnown", "", 14.8f, 3, {"step eaten", "step eaten", "step stopper", "step"}, "end"}),
    [](const ::testing::TestParamInfo<StairsCase>& i) { return std::string(i.param.name); });

TEST(SvgWriter, LevelColoursRunFromBlueToRed) {
  EXPECT_EQ(levelColour(1), "hsl(220,80%,45%)");
  EXPECT_EQ(levelColour(35), "hsl(0,80%,45%)");
  // Levels beyond 35 keep the colour of 35 instead of running past red.
  EXPECT_EQ(levelColour(99), levelColour(35));
  // The hue covers 220 degrees in 34 level steps, leaving room for neighbouring levels to differ.
  EXPECT_NE(levelColour(10), levelColour(11));
}

}  // namespace
