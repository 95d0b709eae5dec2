#pragma once
// Holder of the race scene's GameStateRace, the race's counterpart of GameController: requests
// come in through `changeGameStateRace`, the controller stores the state and announces exactly
// one event. Everything is class-wide, and the controller empties every list when it is
// destroyed, so the subscribers of an earlier load of the race are never reached.
#include "engine/engine.h"
#include "game/race/game_state_race.h"

namespace game {

class RaceGameController : public eng::Component {
 public:
  ENG_COMPONENT(RaceGameController)

  // The state last requested; HomeRace before any request.
  static inline eng::ClassWide<GameStateRace> gameStateRace{GameStateRace::HomeRace};

  // The request channel.
  static inline eng::Event<GameStateRace> changeGameStateRace;

  static inline eng::Event<> onGameplayRace;
  static inline eng::Event<> onLevelFailRace;
  static inline eng::Event<> onReviveRace;
  static inline eng::Event<> onHomeRace;
  static inline eng::Event<> onCompleteRaceLevel;

  // The controller's own handler of the channel. No state is refused, none is guarded against
  // being entered again.
  void ChangeGameStateRace(GameStateRace state);

  void awake() override;
  void start() override;
  void onDestroy() override;
};

}  // namespace game
