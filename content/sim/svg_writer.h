#pragma once
// One top-down picture of a played stage: the path, what lay along it (food and gates coloured by
// kind and level) and the insect's track coloured by its evolution level. Ground coordinates: x to
// the right, z forward; the start is drawn at the bottom.
#include <string>
#include <vector>

namespace content::sim {

enum class ItemKind { Fruit, Insect, UpGate, DownGate, Step };

struct PictureItem {
  float x = 0, z = 0;
  ItemKind kind = ItemKind::Fruit;
  int level = 1;
};

struct TrackPoint {
  float x = 0, z = 0;
  int level = 1;  // the insect's evolution count at that point
};

struct StagePicture {
  std::string title;                  // e.g. "Stage 1: Garden Path - Complete"
  std::vector<TrackPoint> path;       // the path's centre line (level unused)
  std::vector<PictureItem> items;
  std::vector<TrackPoint> track;
};

// The colour of an evolution level on every picture: blue for small, red for big.
[[nodiscard]] std::string levelColour(int level);

[[nodiscard]] std::string renderSvg(const StagePicture& picture);

}  // namespace content::sim
