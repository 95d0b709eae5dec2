#pragma once
// Builders of the race scene: its state controller, camera, screen, the insects the player's
// racer can wear and the tracks of race.json. Each track holds the player's racer on the
// centre lane, the computer racers on lanes of their own, the pads, hurdles and skulls, the
// standings, its manager and the finish with its podium and cameras.
#include "content/scene_build.h"

namespace content::builders {

// "RaceGameController": the race's state controller.
void raceController(SceneBuild& b);
// "Main Camera" (tagged, so the race's steering finds it) with its brain.
void raceCamera(SceneBuild& b);
// "RaceUIManager" and the "RaceCanvas": input panel, home, complete and fail panels, the coin
// counter and the loading overlay.
void raceUi(SceneBuild& b);
// "RaceInsect" with one hidden insect per evolution level and the crash splash.
void raceInsects(SceneBuild& b);
// "RaceTracks": the track picker and one inactive track per entry of race.json. After the
// insects, so the shown track's standings exist when the insect is dressed.
void raceTracks(SceneBuild& b);

}  // namespace content::builders
