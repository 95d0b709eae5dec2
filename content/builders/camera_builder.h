#pragma once
// Builder of the cameras.
#include "content/scene_build.h"

namespace content::builders {

// The camera rig's states in the main scene: the run, and the level's end (entered when the
// level-end triggers set the rig animator's trigger of the same name).
inline constexpr const char* kRigRunState = "Run";
inline constexpr const char* kRigEndState = "End";

// "Main Camera" with its brain, the "CameraRig" with its animator and the follow camera on its
// pivot, and the home camera.
void cameras(SceneBuild& b);
// The rig's state machine on "CameraRig", following the player (after the player).
void cameraRig(SceneBuild& b);

}  // namespace content::builders
