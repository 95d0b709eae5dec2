#pragma once
// Builders of the train scene. Each adds its objects and wires them to the parts built before
// it (SceneBuild::train). They need the content's train data; without a track they log an error
// and add nothing.
#include "content/scene_build.h"

namespace content::builders {

// The ground and the track's path.
void trainTrack(SceneBuild& b);
// The train: its carrier (SP1), the player's object with Triggers and the controllers, the
// head with its first car, the car template, the boarding door and the figures getting off.
void train(SceneBuild& b);
// The main camera, the camera dolly (SP2) with the camera-state controller, and the shake.
void trainCamera(SceneBuild& b);
// Stops with their crowds, pickups, hurdles, speed zones, jumps, skeletons and the ends.
void trainTrackObjects(SceneBuild& b);
// The canvas: the steering panel, the Go button and the labels.
void trainControls(SceneBuild& b);

}  // namespace content::builders
