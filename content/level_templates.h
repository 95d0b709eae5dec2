#pragma once
// The stage geometry and the spawn catalogues as named resources: a stage template holds the
// stage's path, its placer with one spawn point per food item, its gates and its finishing
// staircase; a catalogue template is one insect or fruit of a level type. The main scene and
// its lizard variant each have their own set (in the lizard scene nothing is bigger than the
// insect), under their own names.
#include <memory>
#include <string>

#include "content/content_data.h"
#include "engine/engine.h"
#include "engine/path/waypoint_path.h"

namespace game {
class InsectDataHolder;
}

namespace content {

struct SceneFlavour {
  bool lizard = false;
  std::string stagePrefix;   // + stage index: the stage template
  std::string insectPrefix;  // + level type name: an insect of the catalogue
  std::string fruitPrefix;   // + level type name: a fruit of the catalogue
};

[[nodiscard]] SceneFlavour flavourFor(const Content& content, bool lizard);

// Registers the stage and catalogue templates of one flavour; they are built on first load.
void registerLevelTemplates(const std::shared_ptr<const Content>& content, const SceneFlavour& flavour);

// The catalogues as the placers see them (their templates are loaded through the resources).
[[nodiscard]] std::shared_ptr<game::InsectDataHolder> insectCatalogue(const Content& content,
                                                                      const SceneFlavour& flavour);
[[nodiscard]] std::shared_ptr<game::InsectDataHolder> fruitCatalogue(const Content& content,
                                                                     const SceneFlavour& flavour);

// Where something placed `at` along a stage path and `side` across it stands, facing along the
// path. The same rule puts the character's carrier on the path and the character beside it.
struct PathPose {
  eng::Vec3 position;
  eng::Quat rotation;
};
[[nodiscard]] PathPose poseOnPath(const eng::WaypointPath& path, float at, float side);

// The path's waypoints in world space.
[[nodiscard]] std::vector<eng::Vec3> worldPath(const StageDef& stage);

// Radius of the trigger volume of an insect or fruit on the path, and of the player's body.
inline constexpr float kFoodRadius = 0.45f;
inline constexpr float kPlayerRadius = 0.35f;

}  // namespace content
