#pragma once
// The states of a play-through of the main scene. Stored as a 32-bit value so a request with a
// value outside the named ones is kept as it came (it announces nothing).
#include <cstdint>

namespace game {

enum class GameState : int32_t {
  Home = 0,
  Gameplay = 1,
  Complete = 2,
  CompleteOpenWorld = 3,
  Fail = 4,
  Revive = 5,
};

// The state's name as written in transcripts and views; "?" for an undefined value.
constexpr const char* stateName(GameState s) {
  switch (s) {
    case GameState::Home: return "Home";
    case GameState::Gameplay: return "Gameplay";
    case GameState::Complete: return "Complete";
    case GameState::CompleteOpenWorld: return "CompleteOpenWorld";
    case GameState::Fail: return "Fail";
    case GameState::Revive: return "Revive";
  }
  return "?";
}

}  // namespace game
