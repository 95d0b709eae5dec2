#include "game/race/race_game_controller.h"

namespace game {

void RaceGameController::awake() { changeGameStateRace.subscribe(this, &RaceGameController::ChangeGameStateRace); }

// Start runs after every object of the race scene exists, so the panels are subscribed.
void RaceGameController::start() {
  if (!changeGameStateRace.empty()) changeGameStateRace.invoke(GameStateRace::HomeRace);
}

void RaceGameController::ChangeGameStateRace(GameStateRace state) {
  gameStateRace = state;
  switch (state) {
    case GameStateRace::GameplayRace: onGameplayRace.invoke(); break;
    case GameStateRace::CompleteRace: onCompleteRaceLevel.invoke(); break;
    case GameStateRace::HomeRace: onHomeRace.invoke(); break;
    case GameStateRace::FailRace: onLevelFailRace.invoke(); break;
    case GameStateRace::ReviveRace: onReviveRace.invoke(); break;
    default: break;  // stored, announces nothing
  }
}

void RaceGameController::onDestroy() {
  changeGameStateRace.clear();
  onLevelFailRace.clear();
  onGameplayRace.clear();
  onReviveRace.clear();
  onCompleteRaceLevel.clear();
  onHomeRace.clear();
  // The power pad speeds the whole game up until the finish; a race left before it (a crash, a
  // restart) must not hand the faster clock to the next scene.
  eng::Time::setTimeScale(1);
}

}  // namespace game
