#pragma once
// What a level designer edits, as it stands after loading content/data/*.json: the starting
// values, the 35 evolution models, the spawn catalogues by level type and the stage list.
// Plain values only; the scene builders turn them into scene objects and templates.
#include <string>
#include <vector>

#include "game/flow/level_type.h"

namespace content {

struct Colour {
  float r = 1, g = 1, b = 1, a = 1;
};

// The simple shape a model or a spawned object is drawn and collided as.
enum class Shape { Box, Sphere, Capsule };

// A point of a stage path on the ground plane (y = 0).
struct GroundPoint {
  float x = 0, z = 0;
};

// start.json
struct StartValues {
  int evolutionCount = 1;     // the character's starting evolution count
  float speed = 6;            // path speed of a fresh save (units per second)
  int characterPrice = 20;    // first price of the character upgrade
  int speedPrice = 10;        // price of one speed upgrade
  float swerveSpeed = 6;      // sideways speed at full input (units per second)
  float inputFollow = 6;      // how fast the drag anchor follows the finger (per second)
  float inputDecay = 8;       // how fast the steering fades after release (per second)
  std::vector<float> torchFill;   // planet torch fill at each step (0..1)
  std::vector<int> torchPercent;  // percentage shown at each step
};

// models.json: one model per evolution level, 1 to 35.
struct ModelDef {
  int level = 1;
  std::string name;
  Shape shape = Shape::Capsule;
  float size = 1;          // length of the body in world units
  Colour colour;
  float canvasOffset = 1;  // height of the floating level label over the model
  bool wings = false;      // see-through wings on its back (optional in the file)
};

// catalogues.json: what a placer spawns for a level type.
struct CatalogueEntry {
  game::LevelType levelType = game::LevelType::Level1;
  std::string name;
  Shape shape = Shape::Sphere;
  float size = 1;
  Colour colour;
};

struct Catalogues {
  std::vector<CatalogueEntry> insects;
  std::vector<CatalogueEntry> fruit;
};

// Something placed along a stage path: `at` is the distance from the path's start, `side` the
// sideways offset from the path (positive to the right of the running direction).
struct Placement {
  game::LevelType level = game::LevelType::Level1;
  float at = 0;
  float side = 0;
};

enum class GateKind { Up, Down };

struct GateDef {
  GateKind kind = GateKind::Up;
  float at = 0;
  float side = 0;
};

// The finishing staircase: steps of rising levels from `at`, one every `spacing` units.
struct EndPointDef {
  float at = 0;
  float spacing = 3;
  std::vector<int> steps;  // evolution levels, strictly rising
};

// Hazards on the path: the two kinds that cost a quarter step and the deadly one.
enum class HurdleKind { Hurdle, Spike, Deadly };

struct HurdleDef {
  HurdleKind kind = HurdleKind::Hurdle;
  float at = 0;
  float side = 0;
};

// A skull worth a coin.
struct SkullDef {
  float at = 0;
  float side = 0;
};

// A ramp across the lane at `at` and, `kRampGap` further on, the obstacle it hops over.
struct RampDef {
  float at = 0;
  HurdleKind over = HurdleKind::Deadly;
};

// Props that move or shoot on their own. A wave of hurdles rises one after another as the
// insect comes near: hurdle i stands at `at + i * spacing`, `sides[i]` across, `speed` seconds
// after the one before.
struct WaveDef {
  float at = 0;
  float spacing = 4;
  float speed = 0.3f;
  std::vector<float> sides;
};

// A turret on the lane that fires back down the path at the insect from `range` before it until
// the insect has passed: a bullet every `interval` seconds at `bulletSpeed`.
struct TurretDef {
  float at = 0;
  float side = 0;
  float interval = 1;
  float bulletSpeed = 10;
  float range = 14;
};

// A thrower beside the path at `at` (any side) that throws a stone, when the insect passes it,
// to `landAt`, `landSide` on the lane, where it stays: `speed` across the ground, `height` its arc.
struct ThrowDef {
  float at = 0;
  float side = 5;
  float landAt = 0;
  float landSide = 0;
  float speed = 8;
  float height = 3;
};

// A stage enemy at `at`, `side` that runs at the insect, over `run` seconds, when it comes within
// `reach` along the path; the jumping kind also leaps at it. Once passed it hops off the path.
enum class EnemyKind { Runner, Jumper };

struct EnemyDef {
  EnemyKind kind = EnemyKind::Runner;
  float at = 0;
  float side = 0;
  float reach = 10;
  float run = 2;
};

// The game runs at a quarter of its speed while the insect is between `from` and `to`.
struct SlowMotionDef {
  float from = 0;
  float to = 0;
};

struct StageProps {
  std::vector<WaveDef> waves;
  std::vector<TurretDef> turrets;
  std::vector<ThrowDef> throwers;  // at most one: the stone lands at the stage's "destination1"
  std::vector<EnemyDef> enemies;
  std::vector<SlowMotionDef> slowMotion;
};

// A power-up across the whole lane, paid by a rewarded video: a speed boost (its hurdles
// passable for the boost) or an upgrade gate (one evolution level).
struct PowerUpDef {
  float at = 0;
};

// How the stage ends: the staircase, or a fight at `fightAt` against a boss or a larva catcher.
enum class EndingKind { Staircase, Boss, Larvae };

// stages.json: one playable stage.
struct StageDef {
  std::string name;
  std::vector<GroundPoint> path;
  std::vector<Placement> insects;
  std::vector<Placement> fruit;
  std::vector<GateDef> gates;
  std::vector<HurdleDef> hurdles;
  std::vector<SkullDef> skulls;
  std::vector<RampDef> ramps;
  StageProps props;  // optional in the file
  std::vector<PowerUpDef> boosters;
  std::vector<PowerUpDef> upgradeGates;
  EndingKind ending = EndingKind::Staircase;
  EndPointDef endPoint;  // the staircase (staircase endings only)
  float fightAt = 0;     // the fight point (fight endings only)
  Colour fogColor;
  std::string sky;
};

// store.json: the gallery's two lists. An item's name is the name of its scene object, which
// is also the saved key of its unlock state.
struct StoreItemDef {
  std::string name;
  bool byAdvert = false;  // unlocked through a rewarded video instead of coins
  int price = 0;          // coins (the next insect's price follows the character upgrade's)
  std::string picture;
};

struct StoreData {
  std::vector<StoreItemDef> insects;       // one per evolution level, 35
  std::vector<StoreItemDef> specialItems;  // the first is "none"
};

// race.json: the race scene. Every racer runs its own lane, a copy of the track's centre path
// moved sideways by `lane`; the player's lane is the centre (lane 0), and the player's insect
// slides up to 6 either side of it, where the pads, hurdles and skulls lie.
struct RaceRacerDef {
  std::string name;
  float speed = 15;  // units per second along its lane
  float lane = 9;    // sideways offset of its lane from the centre path
  Shape shape = Shape::Capsule;
  float size = 1.5f;
  Colour colour;
};

// Something on the player's lane: `at` along the centre path, `side` across it.
struct RaceItemDef {
  float at = 0;
  float side = 0;
};

struct RacePowerDef {
  float at = 0;
  float side = 0;
  std::vector<int> disarms;  // indices into the track's hurdles
};

struct RaceTrackDef {
  std::string name;
  std::vector<GroundPoint> path;  // the centre path's anchors
  float finishAt = 0;             // the finish line, along the centre path
  std::vector<RaceRacerDef> racers;
  std::vector<RaceItemDef> boosts, hurdles, skulls;
  RacePowerDef power;
};

struct RaceDef {
  float playerSpeed = 14;  // the player's racer, units per second
  float tiltEase = 10;     // how fast the sliding insect levels out
  std::vector<RaceTrackDef> tracks;
};

// train.json: the train mode. Distances are along the track's path, sides across it (positive
// to the right); the head slides up to 6 either side of the path.
struct TrainItemDef {
  float at = 0;
  float side = 0;
};

struct TrainStopDef {
  float at = 0;
  int waiting = 0;         // passengers of the crowd on the platform
  bool alighting = false;  // passengers get off here (the drivers hold the getting-off button)
};

struct TrainOxygenDef {
  float at = 0;
  float side = 0;
  std::string colour;  // "oxigenBlue", "oxigenGreen" or "oxigenOrange"
};

struct TrainSpeedZoneDef {
  float at = 0;
  bool up = true;  // "up": time scale 1.6, "down": 1.2
};

struct TrainTrackDef {
  std::string name;
  std::vector<GroundPoint> path;
  std::vector<TrainStopDef> stops;
  std::vector<TrainItemDef> cylinders;
  std::vector<TrainOxygenDef> oxygen;
  std::vector<TrainItemDef> hurdles;
  std::vector<TrainItemDef> coins;
  std::vector<TrainItemDef> riders;  // passengers standing on the track
  std::vector<TrainSpeedZoneDef> speedZones;
  std::vector<float> jumps;
  std::vector<TrainItemDef> skeletons;
  float lerpPoint = 0;
  float lastPoint = 0;
  float finish = 0;
};

struct TrainDef {
  float pathSpeed = 14;      // the spline movers, units per second
  float headDrift = 0;       // the head's own forward drift
  float slideEase = 8;       // ChildHSpeed: how fast the head's tilt levels out
  float platformSide = -12;  // where the crowds wait, across the track
  std::vector<TrainTrackDef> tracks;
};

// openworld.json: the open-world area beside the stages of both main scenes. Places are [x, z]
// from the area's centre; levels are evolution counts (1..35).
enum class Roam { Wander, Chase, Flee };

struct OpenWorldInsectDef {
  GroundPoint at;
  int level = 1;
  float speed = 1;      // walking speed, units per second
  Roam roam = Roam::Wander;
  std::vector<GroundPoint> waypoints;  // a fleeing insect's loop: five at least
  int target = -1;      // its place among the insects the arrow leads to (-1: none)
};

struct OpenWorldPlanetInsectDef {
  float latitude = 0;   // degrees from the planet's top towards +z
  float longitude = 0;  // degrees round the vertical axis
  int level = 1;
  float speed = 1;
};

struct OpenWorldPlanetDef {
  GroundPoint at;
  float radius = 10;
  float gravity = -9.8f;
  std::vector<OpenWorldPlanetInsectDef> insects;
};

struct OpenWorldObstacleDef {
  GroundPoint at;
  float width = 1, height = 1, depth = 1;
};

struct OpenWorldDef {
  GroundPoint centre;        // where the area lies in the scene
  float width = 100, depth = 100;
  GroundPoint spawn;         // the player's insect arrives here
  float detectionScale = 4;  // world units per unit of catch-ring scale
  float awarenessScale = 10; // the same for the wanderers' awareness of the player
  float playerSpeed = 6;     // the stick's running speed
  float turnSpeed = 5;       // how fast the insect turns to the stick
  std::vector<OpenWorldInsectDef> insects;
  std::vector<OpenWorldPlanetDef> planets;
  std::vector<OpenWorldObstacleDef> obstacles;
  std::vector<GroundPoint> skulls;
  // The power-up points, each paid by a rewarded video when the insect walks into it.
  std::vector<GroundPoint> invisibility;  // the wanderers do not notice the insect for 10 seconds
  std::vector<GroundPoint> catchArea;     // a yes/no offer of a bigger catch area
  std::vector<GroundPoint> levelUp;       // one evolution level
};

// tutorial.json: the prompts of the first levels and the hold-to-move lessons. A level is the
// shown level number (1 = the first stage of the insect scene). The prompt counter runs over the
// installation: the first level's three prompts are counters 0-2 (messages 0-2), the home
// screen's upgrade lesson counter 4 (message 3), the second level's prompts 5 on (messages 4 on).
enum class PromptKind { OnSameLevel = 1, OnGreaterLevel = 2, OnFruitEat = 3 };
inline constexpr int kFirstLevelPromptCount = 3;

struct TutorialPromptDef {
  int level = 1;
  PromptKind kind = PromptKind::OnSameLevel;
  float at = 0;              // the trigger, along the path
  float pointAt = 0;         // what the hand points at, along the path
  float pointSide = 0;       // and across it
  int promptId = 0;          // the prompt counter it shows under (set by the loader)
};

struct HoldToMoveDef {
  int level = 1;
  float at = 0;          // the lesson starts here
  float closeAt = 0;     // and ends here
  float targetAt = 0;    // the highlight circle's place, along the path
  float targetSide = 0;  // and across it
};

struct TutorialData {
  std::vector<std::string> messages;
  std::vector<TutorialPromptDef> prompts;  // by level, then along the path
  std::vector<HoldToMoveDef> holdToMove;
};

// flags.json: the open-world area's flags and the hunted insects' arrow levels. Positions are in the area's own ground plane ([x, z] from its centre).
struct FlagsDef {
  std::vector<int> arrowLevels;   // entry i: the evolution level at which hunted insect i is the arrow's target
  std::vector<GroundPoint> flags;  // flag i belongs to hunted insect i
  Colour freeColour{0.8f, 0.2f, 0.2f, 1};
  Colour caughtColour{0.2f, 0.75f, 0.3f, 1};
};

struct Content {
  StartValues start;
  TutorialData tutorial;
  StoreData store;
  std::vector<ModelDef> models;  // by level: models[i].level == i + 1
  Catalogues catalogues;
  std::string resourcePath = "Stages/Stage";  // the stage templates are named this + index
  std::vector<StageDef> stages;       // the insect scene
  std::vector<StageDef> lizardStages;  // the lizard scene
  RaceDef race;
  TrainDef train;
  OpenWorldDef openWorld;
  FlagsDef flags;
};

// The stages a scene flavour plays.
[[nodiscard]] inline const std::vector<StageDef>& stagesOf(const Content& c, bool lizard) {
  return lizard ? c.lizardStages : c.stages;
}

// Distance from a ramp to the obstacle it hops over.
inline constexpr float kRampGap = 3;

[[nodiscard]] const char* endingName(EndingKind k);

[[nodiscard]] const char* levelTypeName(game::LevelType t);

}  // namespace content
