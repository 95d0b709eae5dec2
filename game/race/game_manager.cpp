/*
 * Publishes itself in awake and turns button taps into either a race state request or a scene
 * load.
 */
#include "game/race/game_manager.h"

#include "game/race/race_game_controller.h"

namespace game {

void GameManager::awake() { instance = eng::Ref<GameManager>(this); }

void GameManager::start() {
  if (eng::GameObject* overlay = loading.get()) overlay->setActive(false);
}

void GameManager::TapToStart() { RaceGameController::changeGameStateRace.invoke(GameStateRace::GameplayRace); }

void GameManager::Restart() {
  if (eng::GameObject* overlay = loading.get()) overlay->setActive(true);
  // The active scene's own index is reused, so this works wherever the race sits in the build
  // list.
  eng::SceneManager::loadScene(eng::SceneManager::activeScene().buildIndex);
}

void GameManager::CompleteRestart() {
  if (eng::GameObject* overlay = loading.get()) overlay->setActive(true);
  eng::SceneManager::loadScene(kMainSceneBuildIndex);
}

}  // namespace game
