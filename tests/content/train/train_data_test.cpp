// train.json through the strict loader: the shipped tracks, and bad values named by file and place.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/content_loader.h"
#include "support/shipped_content.h"

namespace {

TEST(TrainData, TheShippedFileLoadsThreeTracksWithStopsPickupsHurdlesAndEnds) {
  const auto& tracks = shipped().train.tracks;
  // Asserted first, because an empty list would let the loop pass without checking a track.
  ASSERT_GE(tracks.size(), 3u);
  for (const auto& t : tracks) {
    SCOPED_TRACE(t.name);
    EXPECT_FALSE(t.stops.empty());
    EXPECT_FALSE(t.cylinders.empty());
    EXPECT_FALSE(t.hurdles.empty());
    EXPECT_FALSE(t.speedZones.empty());
    EXPECT_FALSE(t.jumps.empty());
    // The last point must lie strictly before the finish, the same rule the loader enforces in the
    // test below.
    EXPECT_LT(t.lastPoint, t.finish);
  }
}

TEST(TrainData, ABadValueNamesTheFileAndThePlace) {
  const nlohmann::json good = shippedJson("train.json");
  // Each case puts one value at one JSON pointer. The message is matched as a part of the error,
  // so some cases stop at "must be" and leave the list of allowed values open.
  struct Case {
    const char* pointer;
    nlohmann::json value;
    const char* message;
  } cases[] = {
      {"/pathSpeed", 0, "data/train.json: /pathSpeed: must be greater than 0"},
      {"/pathSpeed", "fast", "data/train.json: /pathSpeed: expected a number"},
      {"/tracks/1/stops/0/at", 99999, "data/train.json: /tracks/1/stops/0/at: lies off the track"},
      {"/tracks/0/stops/1/at", 10, "data/train.json: /tracks/0/stops/1/at: stops must be in track order"},
      {"/tracks/2/oxygen/0/colour", "oxigenPink", "data/train.json: /tracks/2/oxygen/0/colour: must be"},
      {"/tracks/0/speedZones/0/kind", "sideways", "data/train.json: /tracks/0/speedZones/0/kind: must be"},
      {"/tracks/0/hurdles/0/side", 40, "data/train.json: /tracks/0/hurdles/0/side: must be within"},
      {"/tracks/0/finish", 10, "data/train.json: /tracks/0/finish: must come after the last point"},
      {"/tracks/0/path", nlohmann::json::array({nlohmann::json::array({0, 0})}),
       "data/train.json: /tracks/0/path: a path needs at least two points"},
      {"/tracks/0/speed", 3, "data/train.json: /tracks/0/speed: unknown field \"speed\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    // A fresh copy for each case, so that no earlier bad value can be the one reported.
    nlohmann::json doc = good;
    // Replaces the value at the pointer, or adds it when the last key is new. That is how
    // /tracks/0/speed becomes an unknown field.
    doc[nlohmann::json::json_pointer(c.pointer)] = c.value;
    auto r = content::loadContentFiles(shippedFilesWith("train.json", doc.dump()), "data");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
  }
  nlohmann::json doc = good;
  // Removing index 2 brings the list below the minimum only while the shipped file has exactly
  // three tracks. With a fourth track, one more would have to be removed here.
  doc["tracks"].erase(2);
  auto r = content::loadContentFiles(shippedFilesWith("train.json", doc.dump()), "data");
  EXPECT_NE(r.error.find("data/train.json: /tracks: needs at least three tracks"), std::string::npos) << r.error;
}

}  // namespace
