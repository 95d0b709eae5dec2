#pragma once
// Builders of the loop between levels: the level-end buttons and their scene loads, the offers
// (new insect, lizard scene), the splash loaders, the loading screens and the exit panel. They
// run after the UI manager and wire its remaining panels.
#include "content/scene_build.h"

namespace content::builders {

// An overlay canvas above the main one with the splashes, the offers and the loading screens;
// the main canvas becomes the UI's `MainCanvus`.
void overlays(SceneBuild& b);
// "SceneLoad" on the complete, fail and new-insect panels and on the offers' buttons.
void levelEndButtons(SceneBuild& b);
// "GameExitHandler": the back key's exit panel.
void exitPanel(SceneBuild& b);

}  // namespace content::builders
