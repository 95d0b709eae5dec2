/*
 * Gives the race scene its ordered builder list, created once on first use; it shares the sound,
 * mediation and wallet builders with the main scene.
 */
#include "content/race_scene.h"

#include "content/builders/ads_builder.h"
#include "content/builders/economy_builder.h"
#include "content/builders/flow_builder.h"
#include "content/builders/race_builder.h"

namespace content {

const std::vector<SceneBuilder>& raceSceneBuilders() {
  static const std::vector<SceneBuilder> list = {
      builders::raceController, builders::sound,       builders::mediation,  builders::raceCamera,
      builders::raceUi,         builders::wallet,      builders::raceInsects, builders::raceTracks,
  };
  return list;
}

}  // namespace content
