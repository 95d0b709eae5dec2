#include "game/flow/game_controller.h"

namespace game {

void GameController::awake() { changeGameState.subscribe(this, &GameController::ChangeGameState); }

// Start runs after every object of the scene was created, so every subscriber of onHome is in.
void GameController::start() { changeGameState.invoke(GameState::Home); }

void GameController::ChangeGameState(GameState state) {
  gameState = state;
  switch (state) {
    case GameState::Home: onHome.invoke(); break;
    case GameState::Gameplay: onGameplay.invoke(); break;
    case GameState::Complete: onLevelComplete.invoke(); break;
    case GameState::CompleteOpenWorld: onCompleteOpenWorldLevel.invoke(); break;
    case GameState::Fail: onLevelFail.invoke(); break;
    case GameState::Revive: OnRevive.invoke(); break;
    default: break;  // an undefined value is stored and announces nothing
  }
}

void GameController::onDestroy() {
  changeGameState.clear();
  onHome.clear();
  onGameplay.clear();
  onLevelComplete.clear();
  onCompleteOpenWorldLevel.clear();
  onLevelFail.clear();
  OnRevive.clear();
}

}  // namespace game
