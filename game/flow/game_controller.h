#pragma once
// Holder of the main scene's GameState. Components never call one another to change the state:
// they invoke `changeGameState`, the controller stores the new state and announces exactly one
// of the six events below. All of it is class-wide, so subscribing works before any controller
// exists; the controller empties every list when it is destroyed, so the subscribers of an
// unloaded scene are never reached.
#include "engine/engine.h"
#include "game/flow/game_state.h"

namespace game {

class GameController : public eng::Component {
 public:
  ENG_COMPONENT(GameController)

  // The state last requested; Home before any request. Kept across a scene load until the new
  // controller's start requests Home.
  static inline eng::ClassWide<GameState> gameState{GameState::Home};

  // The request channel.
  static inline eng::Event<GameState> changeGameState;

  // Announcements, one per state.
  static inline eng::Event<> onHome;
  static inline eng::Event<> onGameplay;
  static inline eng::Event<> onLevelComplete;
  static inline eng::Event<> onCompleteOpenWorldLevel;
  static inline eng::Event<> onLevelFail;
  static inline eng::Event<> OnRevive;

  // The controller's own handler of `changeGameState`. No guard against re-entering a state: a
  // request for the current state announces it again.
  void ChangeGameState(GameState state);

  void awake() override;
  void start() override;
  void onDestroy() override;
};

}  // namespace game
