#pragma once
// The designer's data of the train mode (content/data/train.json): the train's handling and
// its tracks. Read strictly like the other content files: an unknown field, a wrong type, a
// missing field, a distance off the track or out of order stops loading with a message naming
// the file and the JSON pointer.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/content_data.h"

namespace content {

inline constexpr std::string_view kTrainFile = "train.json";

struct TrackPlacement {
  float at = 0;    // distance along the track
  float side = 0;  // offset across it, positive to the right
};

struct TrainStopData {
  float at = 0;
  int waiting = 0;         // passengers of the crowd
  bool alighting = false;  // passengers get off here (the drivers hold the getting-off button)
};

struct OxygenData {
  float at = 0;
  float side = 0;
  std::string colour;  // "oxigenBlue", "oxigenGreen" or "oxigenOrange"
};

struct SpeedZoneData {
  float at = 0;
  bool up = true;  // "up": time scale 1.6, "down": 1.2
};

struct TrackData {
  std::string name;
  std::vector<GroundPoint> path;
  std::vector<TrainStopData> stops;
  std::vector<TrackPlacement> cylinders;
  std::vector<OxygenData> oxygen;
  std::vector<TrackPlacement> hurdles;
  std::vector<TrackPlacement> coins;
  std::vector<TrackPlacement> riders;  // passengers standing on the track
  std::vector<SpeedZoneData> speedZones;
  std::vector<float> jumps;
  std::vector<TrackPlacement> skeletons;
  float lerpPoint = 0;
  float lastPoint = 0;
  float finish = 0;
};

struct TrainData {
  float pathSpeed = 14;   // the spline movers, units per second
  float headDrift = 0;    // the head's own forward drift
  float slideEase = 8;    // ChildHSpeed: how fast the tilt levels out
  float platformSide = -12;  // where the crowds wait, across the track
  std::vector<TrackData> tracks;
};

struct TrainLoadResult {
  std::optional<TrainData> data;
  std::string error;
  [[nodiscard]] bool ok() const { return data.has_value(); }
};

[[nodiscard]] TrainLoadResult loadTrainText(std::string_view text, std::string_view fileLabel);
[[nodiscard]] TrainLoadResult loadTrainFile(const std::filesystem::path& file);

}  // namespace content
