/*
 * Ties each scene's index and name to its builders and its data set, and hands them to the engine.
 * registerScenes first registers the templates, then one callback per table entry; when the engine
 * loads a scene, the callback makes a fresh SceneBuild and runs the entry's builders on it.
 */
#include "content/scene_table.h"

#include "content/main_scene.h"
#include "content/race_objects.h"
#include "content/race_scene.h"
#include "content/scene_objects.h"
#include "content/train_scene.h"
#include "game/flow/pref_keys.h"

namespace content {

const std::vector<SceneEntry>& sceneTable() {
  static const std::vector<SceneEntry> table = {
      {objects::kInsectSceneIndex, std::string(game::SceneNames::InsectScene), mainSceneBuilders(), false},
      {objects::kLizardSceneIndex, std::string(game::SceneNames::LizardScene), mainSceneBuilders(), true},
      {race_objects::kRaceSceneIndex, race_objects::kRaceSceneName, raceSceneBuilders(), false},
      {kTrainSceneIndex, kTrainSceneName, trainSceneBuilders(), false},
  };
  return table;
}

void buildScene(SceneBuild& build, const std::vector<SceneBuilder>& builders) {
  for (const SceneBuilder& b : builders) b(build);
}

void buildScene(const std::shared_ptr<const Content>& content, const SceneEntry& entry) {
  // SceneBuild keeps only a reference to the content, so the shared pointer must hold it until the
  // builders are done.
  SceneBuild build(*content, flavourFor(*content, entry.lizard));
  buildScene(build, entry.builders);
}

void registerScenes(std::shared_ptr<const Content> content) {
  // Indexed by the lizard flag. Three entries share the plain flavour, but its templates are
  // registered only once, at the first of them.
  bool registered[2] = {false, false};
  for (const SceneEntry& entry : sceneTable()) {
    if (!registered[entry.lizard]) registerLevelTemplates(content, flavourFor(*content, entry.lizard));
    registered[entry.lizard] = true;
  }
  // The callbacks run later, so they copy the shared pointer to keep the content alive. Holding
  // `entry` by reference works because the table is static and is not changed after it is built.
  for (const SceneEntry& entry : sceneTable())
    eng::SceneManager::registerScene(entry.buildIndex, entry.name,
                                     [content, &entry] { buildScene(content, entry); });
}

}  // namespace content
