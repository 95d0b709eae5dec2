#pragma once
// Builder of the advertising objects.
#include "content/scene_build.h"

namespace content::builders {

// "MediationManager": the bridge to the advertising host.
void mediation(SceneBuild& b);

}  // namespace content::builders
