#pragma once
// One picture of a played stage, with the path unrolled: the distance along the path runs down the
// page (start at the top) and the offset across the lane runs left to right as the player sees it,
// drawn wider than true scale so the lane is readable. On it: what lay along the path (food and
// gates coloured by kind and level), the finishing staircase (steps eaten, the step that stopped
// the run), the insect's track coloured by its evolution level, and where the stage ended.
// Positions come in ground coordinates (x to the right, z forward) and are measured against the
// path's centre line here.
#include <string>
#include <vector>

#include "content/content_loader.h"
#include "game/interact/level_event.h"

namespace drivers::sim {

// Shot: a turret's line of fire or where a thrown stone lands; Enemy: a stage enemy.
enum class ItemKind { Fruit, Insect, UpGate, DownGate, Step, Hurdle, Spike, Deadly, Skull, Ramp, Fight, Shot, Enemy };

struct PictureItem {
  float x = 0, z = 0;
  ItemKind kind = ItemKind::Fruit;
  int level = 1;
  bool eaten = false;  // food the insect ate (drawn faded)
};

struct TrackPoint {
  float x = 0, z = 0;
  int level = 1;  // the insect's evolution count at that point
};

// Something that happened in the run, at the place where it happened (a level event).
struct PictureMark {
  float x = 0, z = 0;
  VANTORIX::InteractSyetem::LevelEventKind kind = VANTORIX::InteractSyetem::LevelEventKind::FoodEaten;
  int value = 0;
};

struct StagePicture {
  std::string title;             // e.g. "Stage 1: Garden Path - Complete"
  std::string result;            // how the stage ended ("Complete", "Fail", ...); empty: not known
  std::vector<TrackPoint> path;  // the path's centre line (level unused)
  std::vector<PictureItem> items;
  std::vector<TrackPoint> track;
  std::vector<PictureMark> marks;
  float laneMin = content::kLaneMin, laneMax = content::kLaneMax;  // the insect's lane across the path
};

// Pixels per unit of distance along the path, and how much wider the offset across it is drawn.
inline constexpr float kPixelsAlong = 6;
inline constexpr int kSidewaysFactor = 8;

// The colour of an evolution level on every picture: blue for small, red for big.
[[nodiscard]] std::string levelColour(int level);

[[nodiscard]] std::string renderSvg(const StagePicture& picture);

}  // namespace drivers::sim
