/*
 * Fixes the sequence in which the insect scene is put together. buildScene runs the entries front
 * to back on one shared SceneBuild, so position is the dependency rule: a builder can read only
 * parts that an earlier entry has stored there. The plain and the lizard entry of the scene table
 * both take this list, so a change here affects both scenes.
 */
#include "content/main_scene.h"

#include "content/builders/ads_builder.h"
#include "content/builders/camera_builder.h"
#include "content/builders/character_builder.h"
#include "content/builders/economy_builder.h"
#include "content/builders/flag_builder.h"
#include "content/builders/flow_builder.h"
#include "content/builders/interact_builder.h"
#include "content/builders/loop_builder.h"
#include "content/builders/openworld_builder.h"
#include "content/builders/powerup_builder.h"
#include "content/builders/store_builder.h"
#include "content/builders/tutorial_builder.h"

namespace content {

const std::vector<SceneBuilder>& mainSceneBuilders() {
  // Filled on the first call and kept until the program ends, so the returned reference stays
  // valid for callers.
  static const std::vector<SceneBuilder> list = {
      builders::gameController,    builders::referenceHub, builders::sound,        builders::mediation,
      builders::upgrades,          builders::cameras,      builders::stageContainers, builders::screenUi,
      builders::tutorial,          builders::player,       builders::boostEffect,  builders::cameraRig,
      builders::levelManager,      builders::planetProgression, builders::stageProgressBar,
      builders::wallet,            builders::uiManager,    builders::upgradeButtons, builders::tutorialPanels,
      builders::overlays,
      builders::gallery,           builders::levelEndButtons, builders::exitPanel,   builders::bonusPicker,
      builders::openWorld,         builders::openWorldPowerUps,
      // After the open world: its flags and the index of its hunted insects.
      builders::flags,
  };
  return list;
}

}  // namespace content
