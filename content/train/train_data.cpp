/*
 * Reads the train mode's JSON into TrainData and checks it on the way. loadTrainFile fetches the
 * text and passes it to loadTrainText, which checks the handling values and has readTrack build
 * each track. A failed check throws ContentError out of the nested readers; loadTrainText turns it
 * into the result's error, so the first fault found ends the load.
 */
#include "content/train/train_data.h"

#include <fstream>
#include <sstream>

#include "content/content_loader.h"
#include "content/json_reader.h"

namespace content {

namespace {

// The messages below spell out 20 as text, so change them together with this value.
constexpr float kSideLimit = 20;

// Both ends of each range are accepted: on a track 100 long, at may be 0 or 100.
TrackPlacement placement(const Node& n, float length) {
  n.expectObject({"at", "side"});
  TrackPlacement p{n.at("at").asFloat(), n.at("side").asFloat()};
  if (p.at < 0 || p.at > length) n.at("at").fail("lies off the track (0 to " + std::to_string(length) + ")");
  if (p.side < -kSideLimit || p.side > kSideLimit) n.at("side").fail("must be within -20 to 20");
  return p;
}

// The same range check as in placement, for fields that hold a bare distance.
float distanceOn(const Node& n, float length) {
  const float d = n.asFloat();
  if (d < 0 || d > length) n.fail("lies off the track (0 to " + std::to_string(length) + ")");
  return d;
}

// An empty list is accepted, and entries may come in any order.
std::vector<TrackPlacement> placements(const Node& track, std::string_view key, float length) {
  std::vector<TrackPlacement> out;
  for (const Node& item : track.at(key).items()) out.push_back(placement(item, length));
  return out;
}

// The path is read first, because its length bounds every distance that follows.
TrackData readTrack(const Node& n) {
  n.expectObject({"name", "path", "stops", "cylinders", "oxygen", "hurdles", "coins", "riders", "speedZones", "jumps",
                  "skeletons", "lerpPoint", "lastPoint", "finish"});
  TrackData t;
  t.name = n.at("name").asString();
  if (t.name.empty()) n.at("name").fail("must not be empty");
  for (const Node& p : n.at("path").items()) {
    auto xz = p.items();
    if (xz.size() != 2) p.fail("must be [x, z]");
    t.path.push_back({xz[0].asFloat(), xz[1].asFloat()});
  }
  if (t.path.size() < 2) n.at("path").fail("needs at least two points");
  const float length = pathLength(t.path);

  // Starting below 0 lets the first stop lie at 0. Equal distances are refused as well: stops at
  // 0, 30 and 30 fail on the third.
  float lastStop = -1;
  for (const Node& s : n.at("stops").items()) {
    s.expectObject({"at", "waiting", "alighting"});
    TrainStopData stop{distanceOn(s.at("at"), length), s.at("waiting").asInt(), s.at("alighting").asBool()};
    if (stop.at <= lastStop) s.at("at").fail("stops must be in track order");
    if (stop.waiting < 0 || stop.waiting > 40) s.at("waiting").fail("must be 0 to 40");
    lastStop = stop.at;
    t.stops.push_back(stop);
  }
  // The check of lastPoint below calls stops.back(), which needs this guarantee.
  if (t.stops.empty()) n.at("stops").fail("a track needs at least one stop");
  t.cylinders = placements(n, "cylinders", length);
  for (const Node& o : n.at("oxygen").items()) {
    o.expectObject({"at", "side", "colour"});
    OxygenData d{distanceOn(o.at("at"), length), o.at("side").asFloat(), o.at("colour").asString()};
    if (d.colour != "oxigenBlue" && d.colour != "oxigenGreen" && d.colour != "oxigenOrange")
      o.at("colour").fail("must be \"oxigenBlue\", \"oxigenGreen\" or \"oxigenOrange\"");
    t.oxygen.push_back(d);
  }
  t.hurdles = placements(n, "hurdles", length);
  t.coins = placements(n, "coins", length);
  t.riders = placements(n, "riders", length);
  for (const Node& z : n.at("speedZones").items()) {
    z.expectObject({"at", "kind"});
    const std::string kind = z.at("kind").asString();
    if (kind != "up" && kind != "down") z.at("kind").fail("must be \"up\" or \"down\"");
    // Any other kind was refused above, so false here means "down".
    t.speedZones.push_back({distanceOn(z.at("at"), length), kind == "up"});
  }
  for (const Node& j : n.at("jumps").items()) t.jumps.push_back(distanceOn(j, length));
  t.skeletons = placements(n, "skeletons", length);
  t.lerpPoint = distanceOn(n.at("lerpPoint"), length);
  t.lastPoint = distanceOn(n.at("lastPoint"), length);
  t.finish = distanceOn(n.at("finish"), length);
  // These checks give last stop < lastPoint < finish and lerpPoint < lastPoint. With a last stop
  // at 200, a lastPoint of 220 and a finish of 240 pass. lerpPoint is not compared with the stops,
  // so 150 would do.
  if (t.lastPoint <= t.stops.back().at) n.at("lastPoint").fail("must come after the last stop");
  if (t.lerpPoint >= t.lastPoint) n.at("lerpPoint").fail("must come before the last point");
  if (t.finish <= t.lastPoint) n.at("finish").fail("must come after the last point");
  return t;
}

}  // namespace

TrainLoadResult loadTrainText(std::string_view text, std::string_view fileLabel) {
  TrainLoadResult result;
  try {
    const nlohmann::json doc = parseJson(fileLabel, text);
    Node root(doc, std::string(fileLabel));
    root.expectObject({"pathSpeed", "headDrift", "slideEase", "platformSide", "tracks"});
    TrainData d;
    d.pathSpeed = root.at("pathSpeed").asFloat();
    if (d.pathSpeed <= 0) root.at("pathSpeed").fail("must be above 0");
    d.headDrift = root.at("headDrift").asFloat();
    if (d.headDrift < 0) root.at("headDrift").fail("must not be negative");
    d.slideEase = root.at("slideEase").asFloat();
    if (d.slideEase <= 0) root.at("slideEase").fail("must be above 0");
    d.platformSide = root.at("platformSide").asFloat();
    // Both bounds are negative, so -20 and -8 pass while -7 and 12 are refused.
    if (d.platformSide > -8 || d.platformSide < -kSideLimit)
      root.at("platformSide").fail("must be -20 to -8 (left of the train's lane)");
    for (const Node& t : root.at("tracks").items()) d.tracks.push_back(readTrack(t));
    if (d.tracks.size() < 3) root.at("tracks").fail("needs at least three tracks");
    // Set only after every check has passed, so a failed load leaves data empty and ok() false.
    result.data = std::move(d);
  } catch (const ContentError& e) {
    result.error = e.what();
  }
  return result;
}

TrainLoadResult loadTrainFile(const std::filesystem::path& file) {
  // Binary mode hands the bytes to the parser unchanged on every platform.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    TrainLoadResult r;
    r.error = file.string() + ": the file cannot be read";
    return r;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return loadTrainText(text.str(), file.string());
}

}  // namespace content
