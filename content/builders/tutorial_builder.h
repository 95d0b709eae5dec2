#pragma once
// Builder of the tutorial prompts' screen and manager.
#include "content/scene_build.h"

namespace content::builders {

// The "TutorialManager" with its overlay (the dimming panel, the speech box, the message, the
// pointing hand and the continue button) and the hold-to-move lessons' panels. Before the
// player, which listens to the manager when it is created.
void tutorial(SceneBuild& b);
// Hands the manager the home screen's upgrade panels and the UI the lessons' panels; after the
// UI manager and the upgrade buttons.
void tutorialPanels(SceneBuild& b);

}  // namespace content::builders
