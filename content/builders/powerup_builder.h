#pragma once
// The power-ups paid by rewarded videos: the speed boosters and upgrade gates of the stages, and
// the character's boost effect that a booster's reward copies.
#include "content/content_data.h"
#include "content/scene_build.h"

namespace eng {
class WaypointPath;
}

namespace content::builders {

// The character's boost effect (a template) and the spot on the insect where it plays.
void boostEffect(SceneBuild& b);

}  // namespace content::builders

namespace content {

// The stage's boosters and upgrade gates, each across the lane, under `stageRoot` (a stage
// template). A booster's hurdles are the stage's hurdles already built under "Hazards".
void buildStagePowerUps(const StageDef& stage, eng::Transform* stageRoot, const eng::WaypointPath& path);

}  // namespace content
