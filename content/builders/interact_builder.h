#pragma once
// Builders of the level interactions that live in the scene rather than in a stage: the bonus
// picker on the level-complete panel.
#include "content/scene_build.h"

namespace content::builders {

// "BonusPanel" on the complete panel: a needle sweeping over multiplier segments, the claim
// button that stops it and asks for the rewarded video, and a countdown that reveals a
// no-thanks button. Needs the screen UI, the wallet and the upgrades.
void bonusPicker(SceneBuild& b);

}  // namespace content::builders
