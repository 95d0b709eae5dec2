/*
 * Picks the stage to play from the saved or forced index, loads its geometry, hands the path found
 * there to the stage's mover and applies fog and sky. This happens in awake, before subscribing to
 * the completion event; start then relies on the chosen levelNo to show or hide the end point.
 * Completion only advances the saved index, leaving the running stage as it is.
 */
#include "game/flow/level_manager.h"

#include <string>

#include "engine/render/render_settings.h"
#include "engine/resources/resources.h"
#include "game/flow/game_controller.h"
#include "game/flow/player_pref_manager.h"
#include "game/interact/level_objects_placer.h"

namespace game {

void LevelManager::awake() {
  ActiveLevel();
  GameController::onLevelComplete.subscribe(this, &LevelManager::OnLevelComplete);
}

void LevelManager::start() {
  eng::Debug::log("Pref_Level :" + std::to_string(levelNo));
  if (endPoint) endPoint->gameObject().setActive(levelNo >= kFirstStageWithEndPoint);
}

int LevelManager::chooseStage(int index) const {
  const int count = static_cast<int>(levels.size());
  if (index < 0 || count == 0) return -1;
  // With 10 stages, index 9 plays stage 9, while index 12 draws from 3 to 8 because the upper
  // bound passed to range is exclusive. With 4 stages, highest is 2, so stage 3 replays.
  if (index < count) return index;
  // Exhausted: a random stage from kFirstRepeatedStage to the second to last, both included. A
  // list too short for that range replays its last stage.
  const int highest = count - 2;
  if (highest < kFirstRepeatedStage) return count - 1;
  return eng::Random::range(kFirstRepeatedStage, highest + 1);
}

void LevelManager::ActiveLevel() {
  const int stored = isTesting ? lvl : PlayerPrefManager::GetLevelNumber(PlayerPrefManager::GetSceneName());
  levelNo = chooseStage(stored);
  // Returning here leaves currentLevel, fog and sky untouched; levelNo stays -1, so start hides
  // the end point.
  if (levelNo < 0) {
    eng::Debug::logError("LevelManager: no stage for index " + std::to_string(stored) + " among " +
                         std::to_string(levels.size()) + " stages; nothing is loaded");
    return;
  }

  LevelInfo& level = levels[static_cast<size_t>(levelNo)];
  if (level.levelData) level.levelData->gameObject().setActive(true);

  // Without its geometry the stage has no path either (the resource load says why).
  loadlevel = nullptr;
  level.path = nullptr;
  if (eng::GameObject* tmpl = eng::Resources::load(resourcePath, levelNo)) {
    eng::GameObject* instance = eng::GameObject::instantiate(*tmpl);
    loadlevel = instance;
    level.path = instance->getComponentInChildren<eng::WaypointPath>();
    instance->transform().setParent(level.levelData.get());
    if (level.splineMove) {
      if (level.path)
        level.splineMove->setPath(level.path.get());
      else
        eng::Debug::logWarning("LevelManager: stage " + std::to_string(levelNo) + " has no path");
    }
    if (levelNo >= kFirstStageWithEndPoint && endPoint) {
      auto* placer = instance->getComponent<LevelObjectsPlacer>();
      if (placer && placer->endPointAttachedTarget)
        endPoint->setPosition(placer->endPointAttachedTarget->position());
    }
  }
  // Copied only after the path is filled in, so the copy carries it too.
  currentLevel = level;

  eng::RenderSettings::setFogColor(level.fogColor);
  eng::RenderSettings::setSkybox(level.skybox);
}

// Advances the saved index, not levelNo: saved 12 showing random stage 5 becomes 13.
void LevelManager::OnLevelComplete() { PlayerPrefManager::SetLevelNumber(PlayerPrefManager::GetSceneName()); }

}  // namespace game
