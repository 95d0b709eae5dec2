#pragma once
// Builder of the cameras.
#include "content/scene_build.h"

namespace content::builders {

// "Main Camera" with its brain, and the "CameraRig" with its animator and the follow camera.
void cameras(SceneBuild& b);

}  // namespace content::builders
