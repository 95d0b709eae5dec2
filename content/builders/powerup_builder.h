#pragma once
// The power-ups paid by rewarded videos: the speed boosters and upgrade gates of the stages, the
// character's boost effect that a booster's reward copies, and the open world's power-up points.
#include "content/content_data.h"
#include "content/scene_build.h"

namespace eng {
class WaypointPath;
}

namespace content::builders {

// The character's boost effect (a template) and the spot on the insect where it plays.
void boostEffect(SceneBuild& b);

// The open world's power-up points from openworld.json (invisibility, the catch-area offer with
// its yes/no panel on the screen, the level-up with its offer panel and range on the ground),
// under the area built by `openWorld`. Without an open world it adds nothing.
void openWorldPowerUps(SceneBuild& b);

}  // namespace content::builders

namespace content {

// The stage's boosters and upgrade gates, each across the lane, under `stageRoot` (a stage
// template). A booster's hurdles are the stage's hurdles already built under "Hazards".
void buildStagePowerUps(const StageDef& stage, eng::Transform* stageRoot, const eng::WaypointPath& path);

}  // namespace content
