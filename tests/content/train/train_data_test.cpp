#include "content/train/train_data.h"

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

namespace {

const std::filesystem::path kShipped = std::filesystem::path(INSECTS_DATA_DIR) / "train.json";

TEST(TrainData, TheShippedFileLoadsThreeTracksWithStopsAndEnds) {
  auto r = content::loadTrainFile(kShipped);
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_GE(r.data->tracks.size(), 3u);
  for (const auto& t : r.data->tracks) {
    SCOPED_TRACE(t.name);
    EXPECT_FALSE(t.stops.empty());
    EXPECT_FALSE(t.cylinders.empty());
    EXPECT_FALSE(t.hurdles.empty());
    EXPECT_FALSE(t.speedZones.empty());
    EXPECT_FALSE(t.jumps.empty());
    EXPECT_LT(t.lastPoint, t.finish);
  }
}

TEST(TrainData, ABadValueNamesTheFileAndThePlace) {
  std::ifstream in(kShipped);
  const nlohmann::json good = nlohmann::json::parse(in);
  struct Case {
    const char* pointer;
    nlohmann::json value;
    const char* message;
  } cases[] = {
      {"/pathSpeed", 0, "train.json: /pathSpeed: must be above 0"},
      {"/pathSpeed", "fast", "train.json: /pathSpeed: expected a number"},
      {"/tracks/1/stops/0/at", 99999, "train.json: /tracks/1/stops/0/at: lies off the track"},
      {"/tracks/0/stops/1/at", 10, "train.json: /tracks/0/stops/1/at: stops must be in track order"},
      {"/tracks/2/oxygen/0/colour", "oxigenPink", "train.json: /tracks/2/oxygen/0/colour: must be"},
      {"/tracks/0/speedZones/0/kind", "sideways", "train.json: /tracks/0/speedZones/0/kind: must be"},
      {"/tracks/0/hurdles/0/side", 40, "train.json: /tracks/0/hurdles/0/side: must be within"},
      {"/tracks/0/finish", 10, "train.json: /tracks/0/finish: must come after the last point"},
      {"/tracks/0/path", nlohmann::json::array({nlohmann::json::array({0, 0})}),
       "train.json: /tracks/0/path: needs at least two points"},
      {"/tracks/0/speed", 3, "train.json: /tracks/0/speed: unknown field \"speed\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    nlohmann::json doc = good;
    doc[nlohmann::json::json_pointer(c.pointer)] = c.value;
    auto r = content::loadTrainText(doc.dump(), "train.json");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
  }
  nlohmann::json doc = good;
  doc["tracks"].erase(2);
  EXPECT_NE(content::loadTrainText(doc.dump(), "train.json").error.find("/tracks: needs at least three tracks"),
            std::string::npos);
}

}  // namespace
