#pragma once
// Builders of the home screen's store: the upgrade buttons and the gallery. They run after the
// UI manager, since the advertisement buttons grant their coins through it.
#include "content/scene_build.h"

namespace content::builders {

// The character and speed upgrade buttons (cash and advertisement) on the home panel, wired to
// "UpgardeManager" and the character.
void upgradeButtons(SceneBuild& b);
// "GalaryManager" with its button, its panel of two tabs (the 35 insects and the special items
// of content/data/store.json) and the special-item offer of the open-world end.
void gallery(SceneBuild& b);

}  // namespace content::builders
