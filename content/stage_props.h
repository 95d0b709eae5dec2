#pragma once
// The props a stage's data places (content_data.h, StageProps): obstacle waves, turrets, the
// thrower and its stone, stage enemies and slow-motion stretches, each with the volumes on the
// path that run their scene events; and the ground under the path that footprints are left on.
#include "content/content_data.h"
#include "engine/engine.h"
#include "engine/path/waypoint_path.h"

namespace content {

// The layer of the ground strips under a stage's path, the only one the footprints' ray tests.
inline constexpr int kGroundLayer = 8;
inline constexpr const char* kFootStepTemplate = "Props/FootStep";
inline constexpr const char* kEnemyBulletTemplate = "Props/EnemyBullet";
// A wave starts rising when the insect is this far from its first hurdle.
inline constexpr float kWaveLead = 12;
// A wave's hurdles wait this far under the ground.
inline constexpr float kWaveSink = 1.5f;
// A stage enemy, once the insect is this far past it, turns into a cube and hops off the path.
inline constexpr float kEnemyPassed = 3;

// The templates the props copy at run time (bullets, footprints).
void registerPropTemplates();

void buildGround(eng::Transform* root, const eng::WaypointPath& path);
void buildStageProps(const StageDef& stage, eng::Transform* root, const eng::WaypointPath& path);

}  // namespace content
