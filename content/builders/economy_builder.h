#pragma once
// Builders of the economy: the upgrade prices and the coin wallet.
#include "content/scene_build.h"

namespace content::builders {

// "UpgardeManager", priced from the start data. Before the character, so a fresh install prices
// the upgrades from the scene's values.
void upgrades(SceneBuild& b);
// "CoinsManager" with its flying-coin template, wired to the coin texts and the main camera.
void wallet(SceneBuild& b);

}  // namespace content::builders
