#pragma once
// Builders of the game-flow objects: the state controller, the reference hub, sound, the stage
// containers, the screen UI, the level manager, the planet progression, the stage progress bar
// and the UI manager.
#include "content/scene_build.h"

namespace content::builders {

// "GameController": the game-state controller.
void gameController(SceneBuild& b);
// "ReferenceManager": the hub the other parts register with.
void referenceHub(SceneBuild& b);
// "SoundManager" with its music and effect sources and the game's clips.
void sound(SceneBuild& b);
// "Levels" with one inactive container per stage, and the "EndPoint".
void stageContainers(SceneBuild& b);
// The "Canvas": input panel, home (with settings), gameplay, complete, fail, revive countdown.
void screenUi(SceneBuild& b);
// "LevelManager": the stages with their containers, fog and sky.
void levelManager(SceneBuild& b);
// "Levelprogression": the torch and the planets of the complete panel.
void planetProgression(SceneBuild& b);
// The stage progress bar on the gameplay panel.
void stageProgressBar(SceneBuild& b);
// "UIManager": the panels of the game states, with the tap-to-play button bound to it.
void uiManager(SceneBuild& b);

}  // namespace content::builders
