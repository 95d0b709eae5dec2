/*
 * Turns the texts of the JSON data files into one Content value, or into an error message that
 * names the file at fault. loadContentDir() reads the files from disk and passes them to
 * loadContentFiles(), which parses every text and then runs one reader per file; the readers check
 * keys, ranges and order while they copy values. Some checks reach across files: stage placements
 * are looked up in the catalogues, and tutorial positions are measured on the insect scene's
 * paths, so catalogues, stages and tutorial must be read in that order. A reader that meets a
 * broken rule calls Node::fail, which does not come back, so the first error ends the load and no
 * half-filled content is handed out.
 */
#include "content/content_loader.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "content/json_reader.h"

namespace content {

const char* levelTypeName(game::LevelType t) {
  // Built once, on the first call, and kept for the rest of the program, so the returned pointer
  // stays valid and callers need not copy it. Index 0 is an empty filler that lets the level
  // number serve as the index.
  static const std::array<std::string, 36> names = [] {
    std::array<std::string, 36> n;
    for (int i = 1; i <= 35; ++i) n[i] = "Level" + std::to_string(i);
    return n;
  }();
  int i = static_cast<int>(t);
  // The range test comes before the lookup because an enum can hold a value outside its named
  // ones; such a value gives "Level?" instead of a read past the table.
  return (i >= 1 && i <= 35) ? names[i].c_str() : "Level?";
}

// The reverse of levelTypeName(), strict so that each type has one spelling. "Level7" gives 7,
// while "level7", "Level", "Level07", "Level7x" and "Level36" give nothing.
std::optional<game::LevelType> parseLevelType(std::string_view text) {
  constexpr std::string_view prefix = "Level";
  if (text.substr(0, prefix.size()) != prefix) return std::nullopt;
  std::string_view digits = text.substr(prefix.size());
  if (digits.empty() || digits.front() == '0') return std::nullopt;
  int n = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // from_chars stops quietly at the first character that is no digit, so the end must be compared
  // too, or "Level7x" would pass as 7. A number too large for an int shows up in ec, and a minus
  // sign, which from_chars accepts, is caught by n < 1.
  if (ec != std::errc{} || end != digits.data() + digits.size() || n < 1 || n > 35) return std::nullopt;
  return static_cast<game::LevelType>(n);
}

// Sum of the straight distances between neighbouring points; an empty path or a single point gives
// 0. For (0, 0), (3, 4), (3, 10) it is 5 + 6 = 11. The range checks on distances along stage, race
// and train paths are made against this length.
float pathLength(const std::vector<GroundPoint>& path) {
  float len = 0;
  for (size_t i = 1; i < path.size(); ++i) len += std::hypot(path[i].x - path[i - 1].x, path[i].z - path[i - 1].z);
  return len;
}

namespace {

game::LevelType readLevelType(const Node& n) {
  std::string s = n.asString();
  auto t = parseLevelType(s);
  // Because fail does not return, the optional is known to hold a value on the next line. The
  // other readers lean on the same rule and go on without an else.
  if (!t) n.fail("unknown level type \"" + s + "\" (expected Level1 to Level35)");
  return *t;
}

float readPositive(const Node& n) {
  float v = n.asFloat();
  // Written as "not greater" rather than "at most" so that a NaN, which compares false with
  // everything, is refused as well.
  if (!(v > 0)) n.fail("must be greater than 0");
  return v;
}

int readAtLeast(const Node& n, int lo) {
  int v = n.asInt();
  if (v < lo) n.fail("must be at least " + std::to_string(lo));
  return v;
}

// There is no return after the last line: fail must stay a function that does not return, or
// control would run off the end. readHurdleKind() and readPromptKind() are built the same way.
Shape readShape(const Node& n) {
  std::string s = n.asString();
  if (s == "box") return Shape::Box;
  if (s == "sphere") return Shape::Sphere;
  if (s == "capsule") return Shape::Capsule;
  n.fail("unknown shape \"" + s + "\" (expected box, sphere or capsule)");
}

// "#rrggbb" or "#rrggbbaa".
Colour readColour(const Node& n) {
  std::string s = n.asString();
  auto bad = [&] { n.fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\""); };
  // The length is tested before the first character is looked at, so an empty string is refused
  // without being indexed. After this test the loop below sees exactly three or four pairs of
  // digits.
  if (s.size() != 7 && s.size() != 9) bad();
  if (s[0] != '#') bad();
  float c[4] = {1, 1, 1, 1};
  // Pair i starts at character 1 + 2 * i. Seven characters give i = 0 to 2, so alpha keeps its
  // starting 1 and the colour is opaque; nine characters also fill alpha. "#ff8000" becomes 1, 128
  // / 255 (about 0.5), 0 and 1.
  for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
    unsigned v = 0;  // unsigned, so a sign is not a digit
    auto [end, ec] = std::from_chars(s.data() + 1 + i * 2, s.data() + 3 + i * 2, v, 16);
    // from_chars is content with one digit, so "f" followed by a letter such as "g" would be read
    // as 15. Asking for the end of the pair makes both characters count.
    if (ec != std::errc{} || end != s.data() + 3 + i * 2) bad();
    c[i] = static_cast<float>(v) / 255.0f;
  }
  return Colour{c[0], c[1], c[2], c[3]};
}

StartValues readStart(const Node& root) {
  root.expectObject({"evolutionCount", "speed", "characterPrice", "speedPrice", "swerveSpeed", "inputFollow",
                     "inputDecay", "torchFill", "torchPercent"});
  StartValues s;
  Node count = root.at("evolutionCount");
  s.evolutionCount = readAtLeast(count, 1);
  // The upper limit is the number of evolution levels, the same 35 that readModels() demands, so
  // the starting count has a model.
  if (s.evolutionCount > 35) count.fail("must be at most 35");
  s.speed = readPositive(root.at("speed"));
  s.characterPrice = readAtLeast(root.at("characterPrice"), 0);
  s.speedPrice = readAtLeast(root.at("speedPrice"), 0);
  s.swerveSpeed = readPositive(root.at("swerveSpeed"));
  s.inputFollow = readPositive(root.at("inputFollow"));
  s.inputDecay = readPositive(root.at("inputDecay"));
  for (const Node& f : root.at("torchFill").items()) {
    float v = f.asFloat();
    if (v < 0 || v > 1) f.fail("a torch fill lies between 0 and 1");
    s.torchFill.push_back(v);
  }
  for (const Node& p : root.at("torchPercent").items()) s.torchPercent.push_back(readAtLeast(p, 0));
  if (s.torchFill.size() < 2) root.at("torchFill").fail("the torch needs at least two steps");
  // The two torch lists are parallel: entry i of one belongs to entry i of the other. A shorter
  // percentage list would leave a fill step without its number.
  if (s.torchPercent.size() != s.torchFill.size())
    root.at("torchPercent").fail("needs as many entries as torchFill (" + std::to_string(s.torchFill.size()) + ")");
  return s;
}

std::vector<ModelDef> readModels(const Node& root) {
  root.expectObject({"models"});
  Node list = root.at("models");
  std::vector<ModelDef> out;
  for (const Node& m : list.items()) {
    // The list names the keys that may appear, not those that must. An optional key such as
    // "wings" has to be listed here and then tested with has(); the others are fetched with at()
    // directly.
    m.expectObject({"level", "name", "shape", "size", "colour", "canvasOffset", "wings"});
    ModelDef d;
    Node level = m.at("level");
    d.level = level.asInt();
    // The number the next model must carry follows from how many are already stored: the first
    // must be 1, and after four models the fifth must be 5. This rules out gaps, repeats and a
    // wrong order at once, and makes models[level - 1] a valid lookup for the rest of the program.
    int expected = static_cast<int>(out.size()) + 1;
    if (d.level != expected)
      level.fail("expected level " + std::to_string(expected) + " here (models are listed by level, 1 to 35)");
    // A 36th model would satisfy the order test above, so it needs its own limit. The count after
    // the loop then has just the short list left to catch.
    if (d.level > 35) level.fail("there are 35 evolution levels");
    d.name = m.at("name").asString();
    d.shape = readShape(m.at("shape"));
    d.size = readPositive(m.at("size"));
    d.colour = readColour(m.at("colour"));
    d.canvasOffset = m.at("canvasOffset").asFloat();
    d.wings = m.has("wings") && m.at("wings").asBool();
    out.push_back(std::move(d));
  }
  if (out.size() != 35) list.fail("has " + std::to_string(out.size()) + " models, expected 35 (one per level)");
  return out;
}

std::vector<CatalogueEntry> readCatalogue(const Node& list) {
  std::vector<CatalogueEntry> out;
  std::set<game::LevelType> seen;
  for (const Node& e : list.items()) {
    e.expectObject({"levelType", "name", "shape", "size", "colour"});
    CatalogueEntry c;
    Node lt = e.at("levelType");
    c.levelType = readLevelType(lt);
    // insert reports false in second when the type is already there. With a repeat refused, a
    // level type stands for one entry, and a lookup by type cannot depend on the order of the
    // file.
    if (!seen.insert(c.levelType).second) lt.fail(std::string("a second entry for ") + levelTypeName(c.levelType));
    c.name = e.at("name").asString();
    c.shape = readShape(e.at("shape"));
    c.size = readPositive(e.at("size"));
    c.colour = readColour(e.at("colour"));
    out.push_back(std::move(c));
  }
  if (out.empty()) list.fail("a catalogue needs at least one entry");
  return out;
}

Catalogues readCatalogues(const Node& root) {
  root.expectObject({"insects", "fruit"});
  return Catalogues{readCatalogue(root.at("insects")), readCatalogue(root.at("fruit"))};
}

// What the readers of a stage's parts need to know about their surroundings. The length bounds the
// distances along the path, and the catalogue file's name appears in error texts. The tutorial
// reader fills in the length and leaves the rest empty, since readAt() asks for nothing more.
struct StageContext {
  float length = 0;
  const Catalogues* catalogues = nullptr;
  std::string catalogueFile;
};

// Both ends belong to the range: 0 is the start of the path and a value equal to the length is its
// last point.
float readAt(const Node& n, const StageContext& ctx) {
  float at = n.asFloat();
  if (at < 0) n.fail("a distance along the path cannot be negative");
  if (at > ctx.length) {
    // A stream is used in place of std::to_string because it prints 12.5 as "12.5" and not as
    // "12.500000", which keeps the message close to what stands in the file.
    std::ostringstream os;
    os << at << " is past the end of the path (length " << ctx.length << ")";
    n.fail(os.str());
  }
  return at;
}

// Sideways limits for things the insect has to reach or avoid; both borders are allowed. Props
// that stand beside the lane, such as a thrower, must not be read through this.
float readSide(const Node& n) {
  float side = n.asFloat();
  if (side < kLaneMin || side > kLaneMax) {
    std::ostringstream os;
    os << side << " is outside the insect's lane (" << kLaneMin << " to " << kLaneMax << ")";
    n.fail(os.str());
  }
  return side;
}

// Reads the insects or the fruit of a stage, depending on the catalogue passed in; kind is the
// word for the error text. A placement names just a level type, and the catalogue supplies the
// object to spawn.
std::vector<Placement> readPlacements(const Node& list, const StageContext& ctx,
                                      const std::vector<CatalogueEntry>& catalogue, std::string_view kind) {
  std::vector<Placement> out;
  for (const Node& p : list.items()) {
    p.expectObject({"level", "at", "side"});
    Placement pl;
    Node level = p.at("level");
    pl.level = readLevelType(level);
    bool listed = false;
    // A type without a catalogue entry would leave the placement with nothing to spawn. The
    // message names the catalogue's file as well, because the mistake can be mended in either
    // place.
    for (const auto& c : catalogue) listed = listed || c.levelType == pl.level;
    if (!listed)
      level.fail(std::string("no ") + std::string(kind) + " of " + levelTypeName(pl.level) + " in " +
                 ctx.catalogueFile);
    pl.at = readAt(p.at("at"), ctx);
    pl.side = readSide(p.at("side"));
    out.push_back(pl);
  }
  return out;
}

// Reads the points of a stage, race or train path. Each is compared with the one before it alone,
// so a path may cross itself or come back to its start. [0, 0] followed by [0.3, 0.3] is refused,
// as the gap is about 0.42. A path that passes has two points or more and a length above zero.
std::vector<GroundPoint> readPath(const Node& n) {
  std::vector<GroundPoint> path;
  for (const Node& p : n.items()) {
    auto xz = p.items();
    if (xz.size() != 2) p.fail("a path point is [x, z]");
    path.push_back(GroundPoint{xz[0].asFloat(), xz[1].asFloat()});
    if (path.size() >= 2) {
      const auto& a = path[path.size() - 2];
      const auto& b = path.back();
      if (std::hypot(b.x - a.x, b.z - a.z) < 0.5f) p.fail("a path point must lie at least 0.5 from the one before");
    }
  }
  if (path.size() < 2)
    n.fail("a path needs at least two points (has " + std::to_string(path.size()) + ")");
  return path;
}

HurdleKind readHurdleKind(const Node& n) {
  const std::string t = n.asString();
  if (t == "hurdle") return HurdleKind::Hurdle;
  if (t == "spike") return HurdleKind::Spike;
  if (t == "deadly") return HurdleKind::Deadly;
  n.fail("unknown hurdle kind \"" + t + "\" (expected hurdle, spike or deadly)");
}

// Reads the steps as level type names, so "Level12" is stored as the number 12. They must rise
// strictly: 3, 5, 9 passes, while 3, 5, 5 fails at the third step.
void readStaircase(const Node& end, StageDef& d, const StageContext& ctx) {
  end.expectObject({"at", "spacing", "steps"});
  d.endPoint.at = readAt(end.at("at"), ctx);
  d.endPoint.spacing = readPositive(end.at("spacing"));
  Node steps = end.at("steps");
  for (const Node& step : steps.items()) {
    int level = static_cast<int>(readLevelType(step));
    if (!d.endPoint.steps.empty() && level <= d.endPoint.steps.back())
      step.fail("the staircase's steps must rise (this one is not above the one before)");
    d.endPoint.steps.push_back(level);
  }
  // This must come before the sum below: size() is unsigned, and size() - 1 on an empty list would
  // wrap round to a huge number.
  if (d.endPoint.steps.empty()) steps.fail("the staircase needs at least one step");
  // The first step stands at the start itself, so n steps take up n - 1 gaps. Five steps from 90
  // with a spacing of 3 end at 90 + 4 * 3 = 102, which a path of 100 cannot hold.
  float last = d.endPoint.at + d.endPoint.spacing * static_cast<float>(d.endPoint.steps.size() - 1);
  if (last > ctx.length) {
    std::ostringstream os;
    os << "the last step would stand at " << last << ", past the end of the path (length " << ctx.length << ")";
    steps.fail(os.str());
  }
}

// The end of a stage: "endPoint" (the staircase) or "fight" ({kind: boss | larvae, at}), not both.
void readEnding(const Node& s, StageDef& d, const StageContext& ctx) {
  const bool stairs = s.has("endPoint"), fight = s.has("fight");
  // The flags are equal when both keys are present and when both are missing, so one comparison
  // refuses the two cases. Past this point a missing staircase means there is a fight.
  if (stairs == fight) s.fail("a stage ends with either an \"endPoint\" staircase or a \"fight\", exactly one");
  if (stairs) {
    d.ending = EndingKind::Staircase;
    readStaircase(s.at("endPoint"), d, ctx);
    return;
  }
  Node f = s.at("fight");
  f.expectObject({"kind", "at"});
  Node kind = f.at("kind");
  const std::string k = kind.asString();
  if (k == "boss") d.ending = EndingKind::Boss;
  else if (k == "larvae") d.ending = EndingKind::Larvae;
  else kind.fail("unknown fight kind \"" + k + "\" (expected boss or larvae)");
  // The first check keeps the point on the path; the next one also asks for room behind it. On a
  // path of 100, a fight at 92 passes and one at 93 does not.
  d.fightAt = readAt(f.at("at"), ctx);
  // The creature stands 8 units past the fight point, on the path.
  if (d.fightAt + 8 > ctx.length) f.at("at").fail("the fight needs 8 units of path after it for its creature");
}

// The props of a stage: "waves", "turrets", "throwers" (at most one), "enemies" and
// "slowMotion", each optional.
void readStageProps(const Node& s, StageDef& d, const StageContext& ctx) {
  // An absent key leaves its list empty, but a key that is present is checked in full. The caller
  // must have measured the path first, because most values here are distances along it.
  StageProps& props = d.props;
  if (s.has("waves"))
    for (const Node& w : s.at("waves").items()) {
      w.expectObject({"at", "spacing", "speed", "sides"});
      WaveDef wave;
      wave.at = readAt(w.at("at"), ctx);
      wave.spacing = readPositive(w.at("spacing"));
      wave.speed = w.at("speed").asFloat();
      // Zero is allowed and means that the hurdles rise together.
      if (wave.speed < 0) w.at("speed").fail("the seconds between two hurdles cannot be negative");
      for (const Node& side : w.at("sides").items()) wave.sides.push_back(readSide(side));
      if (wave.sides.empty()) w.at("sides").fail("a wave needs at least one hurdle");
      // The same sum as for the staircase: a wave at 20 with a spacing of 4 and three sides has
      // its last hurdle at 20 + 2 * 4 = 28. The empty list is refused first, so the subtraction
      // cannot wrap round.
      const float last = wave.at + wave.spacing * static_cast<float>(wave.sides.size() - 1);
      if (last > ctx.length) w.at("sides").fail("the wave's last hurdle would stand past the end of the path");
      props.waves.push_back(std::move(wave));
    }
  if (s.has("turrets"))
    for (const Node& t : s.at("turrets").items()) {
      t.expectObject({"at", "side", "interval", "bulletSpeed", "range"});
      // The values fill the struct's fields by position, and braces evaluate them from left to
      // right. All the fields are floats, so a field moved or inserted in TurretDef would shift
      // the values here without a compile error.
      props.turrets.push_back(TurretDef{readAt(t.at("at"), ctx), readSide(t.at("side")), readPositive(t.at("interval")),
                                        readPositive(t.at("bulletSpeed")), readPositive(t.at("range"))});
    }
  if (s.has("throwers")) {
    Node list = s.at("throwers");
    auto items = list.items();
    // The stone flies to the stage's one "destination1".
    if (items.size() > 1) list.fail("a stage has at most one thrower (its stone lands at the one \"destination1\")");
    for (const Node& t : items) {
      t.expectObject({"at", "side", "landAt", "landSide", "speed", "height"});
      ThrowDef th;
      th.at = readAt(t.at("at"), ctx);
      // Read without the lane limits, because the thrower stands beside the path. The place where
      // its stone lands lies on the lane and goes through readSide() below.
      th.side = t.at("side").asFloat();
      th.landAt = readAt(t.at("landAt"), ctx);
      if (th.landAt <= th.at) t.at("landAt").fail("the stone lands ahead of the thrower (landAt above at)");
      th.landSide = readSide(t.at("landSide"));
      th.speed = readPositive(t.at("speed"));
      th.height = t.at("height").asFloat();
      if (th.height < 0) t.at("height").fail("the arc's height cannot be negative");
      props.throwers.push_back(th);
    }
  }
  if (s.has("enemies"))
    for (const Node& e : s.at("enemies").items()) {
      e.expectObject({"kind", "at", "side", "reach", "run"});
      EnemyDef enemy;
      Node kind = e.at("kind");
      const std::string k = kind.asString();
      if (k == "runner") enemy.kind = EnemyKind::Runner;
      else if (k == "jumper") enemy.kind = EnemyKind::Jumper;
      else kind.fail("unknown enemy kind \"" + k + "\" (expected runner or jumper)");
      enemy.at = readAt(e.at("at"), ctx);
      enemy.side = readSide(e.at("side"));
      enemy.reach = readPositive(e.at("reach"));
      enemy.run = readPositive(e.at("run"));
      props.enemies.push_back(enemy);
    }
  if (s.has("slowMotion"))
    for (const Node& m : s.at("slowMotion").items()) {
      m.expectObject({"from", "to"});
      SlowMotionDef slow{readAt(m.at("from"), ctx), readAt(m.at("to"), ctx)};
      // A stretch of no length is refused too: from 40 to 40 fails, from 40 to 41 passes.
      if (slow.to <= slow.from) m.at("to").fail("slow motion ends after it starts (to above from)");
      props.slowMotion.push_back(slow);
    }
}

StageDef readStage(const Node& s, const Catalogues& catalogues, const std::string& catalogueFile) {
  s.expectObject({"name", "path", "insects", "fruit", "gates", "hurdles", "skulls", "ramps", "boosters",
                  "upgradeGates", "endPoint", "fight", "fogColor", "sky", "waves", "turrets", "throwers", "enemies",
                  "slowMotion"});
  StageDef d;
  d.name = s.at("name").asString();
  // The path comes before everything placed on it, since its length goes into the context that the
  // readers below check against. Moving a list above this line would leave it without a limit.
  d.path = readPath(s.at("path"));
  StageContext ctx{pathLength(d.path), &catalogues, catalogueFile};
  d.insects = readPlacements(s.at("insects"), ctx, catalogues.insects, "insect");
  d.fruit = readPlacements(s.at("fruit"), ctx, catalogues.fruit, "fruit");
  for (const Node& g : s.at("gates").items()) {
    g.expectObject({"type", "at", "side"});
    GateDef gate;
    Node type = g.at("type");
    std::string t = type.asString();
    if (t == "up") gate.kind = GateKind::Up;
    else if (t == "down") gate.kind = GateKind::Down;
    else type.fail("unknown gate type \"" + t + "\" (expected up or down)");
    gate.at = readAt(g.at("at"), ctx);
    gate.side = readSide(g.at("side"));
    d.gates.push_back(gate);
  }
  // Hazards, skulls and ramps are optional: a gentle stage has none.
  if (s.has("hurdles"))
    for (const Node& h : s.at("hurdles").items()) {
      h.expectObject({"kind", "at", "side"});
      // Braces fix the order of the three reads, so when several values are wrong the kind is
      // reported first, then the distance, then the side.
      d.hurdles.push_back(HurdleDef{readHurdleKind(h.at("kind")), readAt(h.at("at"), ctx), readSide(h.at("side"))});
    }
  if (s.has("skulls"))
    for (const Node& k : s.at("skulls").items()) {
      k.expectObject({"at", "side"});
      d.skulls.push_back(SkullDef{readAt(k.at("at"), ctx), readSide(k.at("side"))});
    }
  if (s.has("ramps"))
    for (const Node& r : s.at("ramps").items()) {
      r.expectObject({"at", "over"});
      // The limit concerns the obstacle and not the ramp itself. With kRampGap at 3, a ramp at 97
      // on a path of 100 just fits and one at 98 would put its obstacle at 101.
      RampDef ramp{readAt(r.at("at"), ctx), readHurdleKind(r.at("over"))};
      if (ramp.at + kRampGap > ctx.length) r.at("at").fail("the obstacle after this ramp would stand past the end of the path");
      d.ramps.push_back(ramp);
    }
  // Power-ups are optional too.
  auto readPowerUps = [&](const char* key, std::vector<PowerUpDef>& out) {
    // Boosters and upgrade gates have the same form, so one helper serves both. They span the
    // whole lane and therefore carry no side.
    if (!s.has(key)) return;
    for (const Node& p : s.at(key).items()) {
      p.expectObject({"at"});
      out.push_back(PowerUpDef{readAt(p.at("at"), ctx)});
    }
  };
  readPowerUps("boosters", d.boosters);
  readPowerUps("upgradeGates", d.upgradeGates);
  readStageProps(s, d, ctx);
  readEnding(s, d, ctx);
  d.fogColor = readColour(s.at("fogColor"));
  d.sky = s.at("sky").asString();
  return d;
}

// Fills both scenes' stage lists. It reads c.catalogues while doing so, which must already be
// loaded; with empty catalogues any insect or fruit placement would be refused.
void readStages(const Node& root, Content& c, const std::string& catalogueFile) {
  root.expectObject({"resourcePath", "stages", "lizardStages"});
  c.resourcePath = root.at("resourcePath").asString();
  if (c.resourcePath.empty()) root.at("resourcePath").fail("the resource prefix cannot be empty");
  // The limit of five follows from the replay rule noted below. With five stages the fourth is
  // also the second-to-last, so one stage can be replayed; with four the second-to-last is the
  // third, and the range from the fourth on would be empty.
  auto readList = [&](const char* key, std::vector<StageDef>& out) {
    Node list = root.at(key);
    for (const Node& s : list.items()) out.push_back(readStage(s, c.catalogues, catalogueFile));
    // Past the last stage a random one from the fourth to the second-to-last is replayed.
    if (out.size() < 5) list.fail("at least 5 stages are needed (has " + std::to_string(out.size()) + ")");
  };
  readList("stages", c.stages);
  readList("lizardStages", c.lizardStages);
  // The lizard's stages end at a boss: in that scene nothing else is bigger than the lizard.
  Node lizard = root.at("lizardStages");
  auto items = lizard.items();
  // readList() adds one stage per list item in file order, so index i means the same stage in both
  // lists and the error can point at the right item. This is a separate pass because readList()
  // also serves the insect scene, where the other endings are allowed.
  for (size_t i = 0; i < c.lizardStages.size(); ++i)
    if (c.lizardStages[i].ending != EndingKind::Boss) items[i].fail("a lizard stage ends with a boss fight");
}

// --- race.json -------------------------------------------------------------------------------

// How far the player's insect slides either side of its lane, and how far from the centre a
// computer racer's lane must lie so it never runs over the player's pads.
constexpr float kRaceSlide = 6;
// Against the slide of 6 this leaves at least 2 units between the player's furthest reach and the
// nearest racer's lane.
constexpr float kRaceLaneClear = 8;

// Both ends are excluded here, unlike in readAt(). The callers pass the finish as the limit and
// not the path's length, so an item on or behind the finish line is refused.
float readRaceAt(const Node& n, float limit, const char* what) {
  float v = n.asFloat();
  if (!(v > 0) || v >= limit) {
    std::ostringstream os;
    os << what << " must lie between 0 and " << limit << " along the path";
    n.fail(os.str());
  }
  return v;
}

float readRaceSide(const Node& n) {
  float v = n.asFloat();
  // The numbers in the text repeat kRaceSlide by hand and have to be changed along with it.
  if (v < -kRaceSlide || v > kRaceSlide) n.fail("must lie within -6 to 6 of the player's lane");
  return v;
}

std::vector<RaceItemDef> readRaceItems(const Node& list, float finishAt, const char* what) {
  std::vector<RaceItemDef> out;
  for (const Node& i : list.items()) {
    i.expectObject({"at", "side"});
    out.push_back(RaceItemDef{readRaceAt(i.at("at"), finishAt, what), readRaceSide(i.at("side"))});
  }
  if (out.empty()) list.fail(std::string("a track needs at least one ") + what);
  return out;
}

RaceTrackDef readRaceTrack(const Node& t) {
  t.expectObject({"name", "path", "finishAt", "racers", "boosts", "power", "hurdles", "skulls"});
  RaceTrackDef d;
  d.name = t.at("name").asString();
  d.path = readPath(t.at("path"));
  const float length = pathLength(d.path);
  Node finish = t.at("finishAt");
  d.finishAt = finish.asFloat();
  // The start is kept clear as well as the end. A path of 200 allows a finish above 20 and up to
  // 180, while a path of 40 or less allows none at all.
  if (!(d.finishAt > 20) || d.finishAt > length - 20) {
    std::ostringstream os;
    os << "the finish must lie between 20 and " << length - 20 << " (the path is " << length
       << " long and the podium needs 20 behind the finish)";
    finish.fail(os.str());
  }
  Node racers = t.at("racers");
  for (const Node& r : racers.items()) {
    r.expectObject({"name", "speed", "lane", "shape", "size", "colour"});
    RaceRacerDef rd;
    rd.name = r.at("name").asString();
    rd.speed = readPositive(r.at("speed"));
    Node lane = r.at("lane");
    rd.lane = lane.asFloat();
    if (std::fabs(rd.lane) < kRaceLaneClear) lane.fail("a computer racer's lane must lie at least 8 from the centre");
    // Compares the lane with those of the racers already stored, so the later of two is the one
    // reported. Lanes 9 and 10.5 clash; 9 and 11 pass, and so do 9 and -9.
    for (const auto& other : d.racers)
      if (std::fabs(other.lane - rd.lane) < 2) lane.fail("two racers cannot share a lane (" + other.name + ")");
    rd.shape = readShape(r.at("shape"));
    rd.size = readPositive(r.at("size"));
    rd.colour = readColour(r.at("colour"));
    d.racers.push_back(rd);
  }
  if (d.racers.size() < 3)
    racers.fail("a track needs at least three computer racers (has " + std::to_string(d.racers.size()) + ")");
  d.boosts = readRaceItems(t.at("boosts"), d.finishAt, "boost pad");
  d.hurdles = readRaceItems(t.at("hurdles"), d.finishAt, "hurdle");
  d.skulls = readRaceItems(t.at("skulls"), d.finishAt, "skull");
  Node power = t.at("power");
  power.expectObject({"at", "side", "disarms"});
  d.power.at = readRaceAt(power.at("at"), d.finishAt, "the power pad");
  d.power.side = readRaceSide(power.at("side"));
  // The entries are positions in the hurdle list, counted from 0, so the hurdles had to be read
  // before this loop. On a track with four hurdles 0 to 3 are valid. Reordering the hurdles in the
  // file changes what these numbers disarm.
  for (const Node& i : power.at("disarms").items()) {
    int k = i.asInt();
    if (k < 0 || k >= static_cast<int>(d.hurdles.size()))
      i.fail("no hurdle " + std::to_string(k) + " on this track (it has " + std::to_string(d.hurdles.size()) + ")");
    d.power.disarms.push_back(k);
  }
  return d;
}

RaceDef readRace(const Node& root) {
  root.expectObject({"playerSpeed", "tiltEase", "tracks"});
  RaceDef r;
  r.playerSpeed = readPositive(root.at("playerSpeed"));
  r.tiltEase = readPositive(root.at("tiltEase"));
  Node list = root.at("tracks");
  for (const Node& t : list.items()) r.tracks.push_back(readRaceTrack(t));
  if (r.tracks.size() < 3) list.fail("at least 3 race tracks are needed (has " + std::to_string(r.tracks.size()) + ")");
  return r;
}

// --- train.json ------------------------------------------------------------------------------

constexpr float kTrainSideLimit = 20;

// Both ends of the track are allowed. The train's objects, its stops and its end points all share
// this range.
float readTrainAt(const Node& n, float length) {
  const float d = n.asFloat();
  if (d < 0 || d > length) {
    std::ostringstream os;
    os << "lies off the track (0 to " << length << ")";
    n.fail(os.str());
  }
  return d;
}

TrainItemDef readTrainItem(const Node& n, float length) {
  n.expectObject({"at", "side"});
  TrainItemDef p{readTrainAt(n.at("at"), length), n.at("side").asFloat()};
  // The limit is wider than the head's slide of 6, so an item may stand beside the train's lane
  // and not just on it. The text repeats the value of kTrainSideLimit.
  if (p.side < -kTrainSideLimit || p.side > kTrainSideLimit) n.at("side").fail("must be within -20 to 20");
  return p;
}

std::vector<TrainItemDef> readTrainItems(const Node& list, float length) {
  std::vector<TrainItemDef> out;
  for (const Node& item : list.items()) out.push_back(readTrainItem(item, length));
  return out;
}

TrainTrackDef readTrainTrack(const Node& n) {
  n.expectObject({"name", "path", "stops", "cylinders", "oxygen", "hurdles", "coins", "riders", "speedZones", "jumps",
                  "skeletons", "lerpPoint", "lastPoint", "finish"});
  TrainTrackDef t;
  t.name = n.at("name").asString();
  if (t.name.empty()) n.at("name").fail("must not be empty");
  t.path = readPath(n.at("path"));
  const float length = pathLength(t.path);
  // Starts below zero so that a first stop at 0 passes the strict comparison. From then on each
  // stop must lie beyond the one before, and two at the same distance are refused.
  float lastStop = -1;
  for (const Node& s : n.at("stops").items()) {
    s.expectObject({"at", "waiting", "alighting"});
    TrainStopDef stop{readTrainAt(s.at("at"), length), s.at("waiting").asInt(), s.at("alighting").asBool()};
    if (stop.at <= lastStop) s.at("at").fail("stops must be in track order");
    if (stop.waiting < 0 || stop.waiting > 40) s.at("waiting").fail("must be 0 to 40");
    lastStop = stop.at;
    t.stops.push_back(stop);
  }
  // Besides the rule itself, this makes t.stops.back() valid in the check of lastPoint further
  // down.
  if (t.stops.empty()) n.at("stops").fail("a track needs at least one stop");
  t.cylinders = readTrainItems(n.at("cylinders"), length);
  for (const Node& o : n.at("oxygen").items()) {
    o.expectObject({"at", "side", "colour"});
    TrainOxygenDef d{readTrainAt(o.at("at"), length), o.at("side").asFloat(), o.at("colour").asString()};
    // The colour is kept as text exactly as written, so it must match one of these spellings, with
    // the "i" in "oxigen", letter for letter.
    if (d.colour != "oxigenBlue" && d.colour != "oxigenGreen" && d.colour != "oxigenOrange")
      o.at("colour").fail("must be \"oxigenBlue\", \"oxigenGreen\" or \"oxigenOrange\"");
    t.oxygen.push_back(d);
  }
  t.hurdles = readTrainItems(n.at("hurdles"), length);
  t.coins = readTrainItems(n.at("coins"), length);
  t.riders = readTrainItems(n.at("riders"), length);
  for (const Node& z : n.at("speedZones").items()) {
    z.expectObject({"at", "kind"});
    const std::string kind = z.at("kind").asString();
    if (kind != "up" && kind != "down") z.at("kind").fail("must be \"up\" or \"down\"");
    // Any other word has been refused by now, so "not up" can stand for "down".
    t.speedZones.push_back({readTrainAt(z.at("at"), length), kind == "up"});
  }
  for (const Node& j : n.at("jumps").items()) t.jumps.push_back(readTrainAt(j, length));
  t.skeletons = readTrainItems(n.at("skeletons"), length);
  t.lerpPoint = readTrainAt(n.at("lerpPoint"), length);
  t.lastPoint = readTrainAt(n.at("lastPoint"), length);
  t.finish = readTrainAt(n.at("finish"), length);
  // Together the three checks give the order last stop, lastPoint, finish, with lerpPoint anywhere
  // before lastPoint. With the last stop at 300, a lerpPoint of 280, a lastPoint of 340 and a
  // finish at 400 pass: lerpPoint is not tied to the last stop.
  if (t.lastPoint <= t.stops.back().at) n.at("lastPoint").fail("must come after the last stop");
  if (t.lerpPoint >= t.lastPoint) n.at("lerpPoint").fail("must come before the last point");
  if (t.finish <= t.lastPoint) n.at("finish").fail("must come after the last point");
  return t;
}

TrainDef readTrain(const Node& root) {
  root.expectObject({"pathSpeed", "headDrift", "slideEase", "platformSide", "tracks"});
  TrainDef d;
  d.pathSpeed = readPositive(root.at("pathSpeed"));
  d.headDrift = root.at("headDrift").asFloat();
  if (d.headDrift < 0) root.at("headDrift").fail("must not be negative");
  d.slideEase = readPositive(root.at("slideEase"));
  d.platformSide = root.at("platformSide").asFloat();
  // Sides are positive to the right, so both limits are negative and the crowds wait on the left.
  // The borders -8 and -20 are allowed.
  if (d.platformSide > -8 || d.platformSide < -kTrainSideLimit)
    root.at("platformSide").fail("must be -20 to -8 (left of the train's lane)");
  const Node tracks = root.at("tracks");
  for (const Node& t : tracks.items()) d.tracks.push_back(readTrainTrack(t));
  if (d.tracks.size() < 3) tracks.fail("needs at least three tracks");
  return d;
}

// --- openworld.json --------------------------------------------------------------------------

GroundPoint readGround(const Node& n, float halfWidth, float halfDepth) {
  // Takes a pair measured from the area's centre, which is why the limits are half sizes. In an
  // area 100 wide x may run from -50 to 50, borders included.
  const std::vector<Node> xz = n.items();
  if (xz.size() != 2) n.fail("must be [x, z]");
  GroundPoint p{xz[0].asFloat(), xz[1].asFloat()};
  if (p.x < -halfWidth || p.x > halfWidth || p.z < -halfDepth || p.z > halfDepth) n.fail("lies outside the area");
  return p;
}

int readEvolution(const Node& n) {
  const int level = n.asInt();
  if (level < 1 || level > 35) n.fail("must be an evolution level, 1 to 35");
  return level;
}

OpenWorldDef readOpenWorld(const Node& root) {
  root.expectObject({"centre", "width", "depth", "spawn", "detectionScale", "awarenessScale", "playerSpeed",
                     "turnSpeed", "insects", "planets", "obstacles", "skulls", "invisibility", "catchArea",
                     "levelUp"});
  OpenWorldDef d;
  {
    // The centre is a place in the scene and not in the area, so it has no range and cannot go
    // through readGround().
    const std::vector<Node> xz = root.at("centre").items();
    if (xz.size() != 2) root.at("centre").fail("must be [x, z]");
    d.centre = {xz[0].asFloat(), xz[1].asFloat()};
  }
  d.width = readPositive(root.at("width"));
  d.depth = readPositive(root.at("depth"));
  // Width and depth must be known before the first place is read; the spawn, the insects, the
  // planets and the rest below are checked against these halves.
  const float hw = d.width * 0.5f, hd = d.depth * 0.5f;
  d.spawn = readGround(root.at("spawn"), hw, hd);
  d.detectionScale = readPositive(root.at("detectionScale"));
  d.awarenessScale = readPositive(root.at("awarenessScale"));
  if (d.awarenessScale <= d.detectionScale)
    root.at("awarenessScale").fail("must be above detectionScale (an insect notices the player before the catch)");
  d.playerSpeed = readPositive(root.at("playerSpeed"));
  d.turnSpeed = readPositive(root.at("turnSpeed"));
  // Collects the arrow targets so that repeats and gaps can be found. An insect with -1 is no
  // target and does not enter the set.
  std::set<int> targets;
  for (const Node& n : root.at("insects").items()) {
    n.expectObject({"at", "level", "speed", "roam", "waypoints", "target"});
    OpenWorldInsectDef i;
    i.at = readGround(n.at("at"), hw, hd);
    i.level = readEvolution(n.at("level"));
    i.speed = readPositive(n.at("speed"));
    const std::string roam = n.at("roam").asString();
    if (roam == "wander") i.roam = Roam::Wander;
    else if (roam == "chase") i.roam = Roam::Chase;
    else if (roam == "flee") i.roam = Roam::Flee;
    else n.at("roam").fail("must be \"wander\", \"chase\" or \"flee\"");
    for (const Node& w : n.at("waypoints").items()) i.waypoints.push_back(readGround(w, hw, hd));
    // The key is required for every insect, but the list may be empty unless the insect flees.
    if (i.roam == Roam::Flee && i.waypoints.size() < 5) n.at("waypoints").fail("a fleeing insect needs five waypoints at least");
    i.target = n.at("target").asInt();
    if (i.target < -1) n.at("target").fail("must be -1 (none) or a place from 0");
    if (i.target >= 0 && !targets.insert(i.target).second) n.at("target").fail("this place is taken by another insect");
    d.insects.push_back(std::move(i));
  }
  // The set holds distinct numbers from 0 up, so it has no gap exactly when 0 to size - 1 are all
  // in it. Targets 0 and 2 make a size of 2, and 1 is found missing. The order in the file does
  // not matter.
  for (size_t k = 0; k < targets.size(); ++k)
    if (!targets.count(static_cast<int>(k))) root.at("insects").fail("the targets must be numbered 0, 1, 2, ... without gaps");
  if (d.insects.size() < 2) root.at("insects").fail("needs insects to catch and to run from");
  for (const Node& n : root.at("planets").items()) {
    n.expectObject({"at", "radius", "gravity", "insects"});
    OpenWorldPlanetDef p;
    p.at = readGround(n.at("at"), hw, hd);
    p.radius = readPositive(n.at("radius"));
    p.gravity = n.at("gravity").asFloat();
    // Zero is refused along with positive values, as it would not pull at all.
    if (p.gravity >= 0) n.at("gravity").fail("must be negative (a pull towards the centre)");
    for (const Node& q : n.at("insects").items()) {
      q.expectObject({"latitude", "longitude", "level", "speed"});
      OpenWorldPlanetInsectDef i;
      i.latitude = q.at("latitude").asFloat();
      if (i.latitude < 0 || i.latitude > 80) q.at("latitude").fail("must be 0 to 80 degrees from the top");
      i.longitude = q.at("longitude").asFloat();
      i.level = readEvolution(q.at("level"));
      i.speed = readPositive(q.at("speed"));
      p.insects.push_back(i);
    }
    d.planets.push_back(std::move(p));
  }
  for (const Node& n : root.at("obstacles").items()) {
    n.expectObject({"at", "size"});
    OpenWorldObstacleDef o;
    o.at = readGround(n.at("at"), hw, hd);
    const std::vector<Node> size = n.at("size").items();
    if (size.size() != 3) n.at("size").fail("must be [width, height, depth]");
    o.width = readPositive(size[0]);
    o.height = readPositive(size[1]);
    o.depth = readPositive(size[2]);
    d.obstacles.push_back(o);
  }
  for (const Node& n : root.at("skulls").items()) d.skulls.push_back(readGround(n, hw, hd));
  for (const Node& n : root.at("invisibility").items()) d.invisibility.push_back(readGround(n, hw, hd));
  for (const Node& n : root.at("catchArea").items()) d.catchArea.push_back(readGround(n, hw, hd));
  for (const Node& n : root.at("levelUp").items()) d.levelUp.push_back(readGround(n, hw, hd));
  return d;
}

}  // namespace

// The switch has no default, so a compiler can warn when a new kind is left out. The return after
// it answers for a value outside the enum.
const char* endingName(EndingKind k) {
  switch (k) {
    case EndingKind::Staircase: return "staircase";
    case EndingKind::Boss: return "boss";
    case EndingKind::Larvae: return "larvae";
  }
  return "staircase";
}

StoreItemDef readStoreItem(const Node& n) {
  n.expectObject({"name", "payment", "price", "picture"});
  StoreItemDef item;
  item.name = n.at("name").asString();
  if (item.name.empty()) n.at("name").fail("an item needs a name (its saved key)");
  const Node payment = n.at("payment");
  const std::string how = payment.asString();
  if (how != "cash" && how != "ads") payment.fail("must be \"cash\" or \"ads\"");
  item.byAdvert = how == "ads";
  // The price is required and checked for advert items too, where 0 is a valid entry.
  item.price = readAtLeast(n.at("price"), 0);
  item.picture = n.at("picture").asString();
  return item;
}

StoreData readStore(const Node& root) {
  root.expectObject({"insects", "specialItems"});
  StoreData store;
  // One set serves both lists, because the names are saved keys: an insect and a special item with
  // the same name would share one unlock state.
  std::set<std::string> names;
  auto readList = [&](const Node& list, std::vector<StoreItemDef>& out) {
    for (const Node& n : list.items()) {
      out.push_back(readStoreItem(n));
      // The item is stored before its name is tested. That does no harm, since a repeated name
      // ends the load and the store is dropped.
      if (!names.insert(out.back().name).second) n.at("name").fail("the name \"" + out.back().name + "\" is taken");
    }
  };
  const Node insects = root.at("insects");
  readList(insects, store.insects);
  if (store.insects.size() != 35) insects.fail("needs one item per evolution level (35)");
  const Node specials = root.at("specialItems");
  readList(specials, store.specialItems);
  if (store.specialItems.empty()) specials.fail("needs at least the first item (none)");
  return store;
}

// --- flags.json ------------------------------------------------------------------------------

// The open-world area reaches this far from its centre along either axis.
constexpr float kAreaReach = 200;

FlagsDef readFlags(const Node& root) {
  root.expectObject({"arrowLevels", "flags", "freeColour", "caughtColour"});
  FlagsDef d;
  // Unlike readGround(), this measures against a fixed reach, the same along both axes. Its error
  // text repeats the 200.
  auto inArea = [](const Node& n, const char* what) {
    auto xz = n.items();
    if (xz.size() != 2) n.fail(std::string("a ") + what + " stands at [x, z]");
    GroundPoint p{xz[0].asFloat(), xz[1].asFloat()};
    if (std::abs(p.x) > kAreaReach || std::abs(p.z) > kAreaReach) n.fail("lies outside the open-world area (-200 to 200)");
    return p;
  };
  for (const Node& l : root.at("arrowLevels").items()) {
    const int level = l.asInt();
    if (level < 1 || level > 35) l.fail("an evolution level lies between 1 and 35");
    d.arrowLevels.push_back(level);
  }
  const Node flags = root.at("flags");
  for (const Node& f : flags.items()) d.flags.push_back(inArea(f, "flag"));
  if (d.flags.empty()) flags.fail("the area needs at least one flag");
  // Entry i and flag i belong to the same hunted insect, so a level without a flag would point at
  // nothing. Fewer levels than flags are fine: three levels for five flags pass.
  if (d.arrowLevels.size() > d.flags.size())
    root.at("arrowLevels").fail("has " + std::to_string(d.arrowLevels.size()) + " levels for " +
                                std::to_string(d.flags.size()) + " flags (one per hunted insect at most)");
  d.freeColour = readColour(root.at("freeColour"));
  d.caughtColour = readColour(root.at("caughtColour"));
  return d;
}

// --- tutorial.json ---------------------------------------------------------------------------

// The prompts show only in the first two levels; a trigger anywhere else would stop the insect
// with nothing to let it go on.
constexpr int kPromptLevels = 2;
// The first level's prompts come before the home screen's upgrade lesson, which opens once the
// counter reads this.
constexpr int kFirstLevelPrompts = kFirstLevelPromptCount;

PromptKind readPromptKind(const Node& n) {
  const std::string t = n.asString();
  if (t == "OnSameLevel") return PromptKind::OnSameLevel;
  if (t == "OnGreaterLevel") return PromptKind::OnGreaterLevel;
  if (t == "OnFruitEat") return PromptKind::OnFruitEat;
  n.fail("unknown prompt kind \"" + t + "\" (expected OnSameLevel, OnGreaterLevel or OnFruitEat)");
}

// After this check stages[level - 1] is a valid lookup, which the callers rely on to measure the
// path. Prompts pass kPromptLevels as the highest level, lessons the number of stages.
int readTutorialLevel(const Node& n, int highest, const std::vector<StageDef>& stages) {
  const int level = n.asInt();
  if (level < 1 || level > highest) n.fail("must be a level number from 1 to " + std::to_string(highest));
  if (level > static_cast<int>(stages.size())) n.fail("there is no stage for level " + std::to_string(level));
  return level;
}

TutorialData readTutorial(const Node& root, const std::vector<StageDef>& stages) {
  root.expectObject({"messages", "prompts", "holdToMove"});
  TutorialData t;
  for (const Node& m : root.at("messages").items()) {
    t.messages.push_back(m.asString());
    if (t.messages.back().empty()) m.fail("a message cannot be empty");
  }
  // One entry more than there are prompt levels, so the level number is the index and entry 0
  // stays unused.
  int perLevel[kPromptLevels + 1] = {};
  int lastLevel = 0;
  float lastAt = -1;
  for (const Node& p : root.at("prompts").items()) {
    p.expectObject({"level", "kind", "at", "pointAt", "pointSide"});
    TutorialPromptDef d;
    Node level = p.at("level");
    d.level = readTutorialLevel(level, kPromptLevels, stages);
    d.kind = readPromptKind(p.at("kind"));
    // Levels count from 1 and stages from 0, so level 1 is measured on stages[0]. The catalogue
    // fields stay empty, as readAt() needs just the length.
    StageContext ctx{pathLength(stages[static_cast<size_t>(d.level - 1)].path), nullptr, {}};
    Node at = p.at("at");
    d.at = readAt(at, ctx);
    d.pointAt = readAt(p.at("pointAt"), ctx);
    d.pointSide = readSide(p.at("pointSide"));
    // The ids are handed out in file order, so the order is checked before one is given. The
    // distance is compared within a level alone, and a new level may start again near 0.
    if (d.level < lastLevel) level.fail("prompts must be listed by level");
    if (d.level == lastLevel && d.at <= lastAt) at.fail("prompts of a level must be listed along the path");
    lastLevel = d.level;
    lastAt = d.at;
    // Counters 0-2 in the first level; the upgrade lesson takes 3 and 4; the second level 5 on.
    d.promptId = d.level == 1 ? perLevel[1] : kFirstLevelPrompts + 2 + perLevel[2];
    // Raised after the id is taken, so the first level's ids start at 0, and the second level's at
    // 3 + 2 + 0 = 5, then 6.
    ++perLevel[d.level];
    t.prompts.push_back(d);
  }
  // The count must be exact because the ids around it are fixed: a fourth prompt would take
  // counter 3, which belongs to the upgrade lesson, and with two the counter would stop short of
  // it.
  if (perLevel[1] != kFirstLevelPrompts)
    root.at("prompts").fail("the first level needs exactly " + std::to_string(kFirstLevelPrompts) +
                            " prompts before the upgrade lesson (has " + std::to_string(perLevel[1]) + ")");
  // Messages by counter: 0, 1, 2 for the first level, 3 for the upgrade lesson, 4 on after it.
  const size_t needed = static_cast<size_t>(kFirstLevelPrompts + 1 + perLevel[2]);
  // With two prompts in the second level this asks for 3 + 1 + 2 = 6 messages. Extra ones are
  // accepted.
  if (t.messages.size() < needed)
    root.at("messages").fail("needs " + std::to_string(needed) + " messages (the first level's " +
                             std::to_string(kFirstLevelPrompts) + ", the upgrade lesson's and the second level's " +
                             std::to_string(perLevel[2]) + "), has " + std::to_string(t.messages.size()));
  // Lessons may belong to any insect stage and are kept in file order. Their target may lie
  // anywhere on the path, even outside the stretch from at to closeAt.
  for (const Node& h : root.at("holdToMove").items()) {
    h.expectObject({"level", "at", "closeAt", "targetAt", "targetSide"});
    HoldToMoveDef d;
    d.level = readTutorialLevel(h.at("level"), static_cast<int>(stages.size()), stages);
    StageContext ctx{pathLength(stages[static_cast<size_t>(d.level - 1)].path), nullptr, {}};
    d.at = readAt(h.at("at"), ctx);
    Node close = h.at("closeAt");
    d.closeAt = readAt(close, ctx);
    if (d.closeAt <= d.at) close.fail("the lesson must end after it starts");
    d.targetAt = readAt(h.at("targetAt"), ctx);
    d.targetSide = readSide(h.at("targetSide"));
    t.holdToMove.push_back(d);
  }
  return t;
}

LoadResult loadContentFiles(const std::vector<ContentFile>& files, std::string_view origin) {
  // Puts the origin in front of a file's name for error texts: "data" and "start.json" give
  // "data/start.json", and an origin that already ends in a slash gets no second one. An empty
  // origin leaves the bare name.
  auto display = [&](std::string_view name) {
    if (origin.empty()) return std::string(name);
    std::string out(origin);
    if (out.back() != '/') out += '/';
    return out.append(name);
  };
  LoadResult result;
  try {
    std::map<std::string_view, const ContentFile*> byName;
    // The keys are views into the names in files, which outlives this map. If two files share a
    // name the later one is used, and a name outside kContentFiles is ignored.
    for (const auto& f : files) byName[f.name] = &f;
    std::map<std::string_view, nlohmann::json> docs;
    // Every file is found and parsed before any reader runs, so a missing or malformed file is
    // reported ahead of a broken rule in another one.
    for (auto name : kContentFiles) {
      auto it = byName.find(name);
      if (it == byName.end()) throw ContentError(display(name) + ": the file is missing");
      docs[name] = parseJson(display(name), it->second->text);
    }
    Content c;
    // The names written out here must also stand in kContentFiles: operator[] on a map answers an
    // unknown key with a new null document, and the reader would then complain about its contents
    // and not about a missing file.
    c.start = readStart(Node(docs["start.json"], display("start.json")));
    c.models = readModels(Node(docs["models.json"], display("models.json")));
    c.catalogues = readCatalogues(Node(docs["catalogues.json"], display("catalogues.json")));
    readStages(Node(docs["stages.json"], display("stages.json")), c, display("catalogues.json"));
    c.race = readRace(Node(docs["race.json"], display("race.json")));
    c.store = readStore(Node(docs["store.json"], display("store.json")));
    c.train = readTrain(Node(docs["train.json"], display("train.json")));
    c.openWorld = readOpenWorld(Node(docs["openworld.json"], display("openworld.json")));
    c.flags = readFlags(Node(docs["flags.json"], display("flags.json")));
    // Gets the insect scene's stages, not the lizard's, and so has to follow readStages().
    c.tutorial = readTutorial(Node(docs["tutorial.json"], display("tutorial.json")), c.stages);
    // Reached when every reader has succeeded. After an error the content in the result stays as
    // it was created and just the message is set.
    result.content = std::move(c);
  } catch (const ContentError& e) {
    result.error = e.what();
  }
  return result;
}

LoadResult loadContentDir(const std::filesystem::path& dir) {
  std::vector<ContentFile> files;
  for (auto name : kContentFiles) {
    std::filesystem::path p = dir / name;
    // Opened in binary so that the bytes reach the parser unchanged, without the line-end
    // translation that text mode does on Windows.
    std::ifstream in(p, std::ios::binary);
    // The first file that cannot be opened ends the load and is reported through the result, in
    // the same way as the errors from loadContentFiles(), so callers have one place to look.
    if (!in) {
      LoadResult r;
      r.error = p.string() + ": the file is missing or cannot be read";
      return r;
    }
    std::ostringstream text;
    text << in.rdbuf();
    files.push_back(ContentFile{std::string(name), text.str()});
  }
  return loadContentFiles(files, dir.string());
}

}  // namespace content
