#pragma once
// The tutorial's level objects in a stage template: the prompt triggers and the hold-to-move
// lessons that tutorial.json places in the stage's level.
#include "content/content_data.h"
#include "content/level_templates.h"
#include "engine/engine.h"
#include "engine/path/waypoint_path.h"

namespace content {

// Adds, under `root`, the tutorial objects of stage `index` (none in the lizard scene).
void buildTutorialObjects(const Content& content, const SceneFlavour& flavour, int index, eng::Transform* root,
                          const eng::WaypointPath& path);

}  // namespace content
