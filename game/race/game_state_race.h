#pragma once
// The states of a race. Stored as a 32-bit value so a request outside the named ones is kept as
// it came (it announces nothing).
#include <cstdint>

namespace game {

enum class GameStateRace : int32_t {
  GameplayRace = 0,
  CompleteRace = 1,
  HomeRace = 2,
  FailRace = 3,
  ReviveRace = 4,
};

// The state's name as written in transcripts and views; "?" for an undefined value.
constexpr const char* stateName(GameStateRace s) {
  switch (s) {
    case GameStateRace::GameplayRace: return "GameplayRace";
    case GameStateRace::CompleteRace: return "CompleteRace";
    case GameStateRace::HomeRace: return "HomeRace";
    case GameStateRace::FailRace: return "FailRace";
    case GameStateRace::ReviveRace: return "ReviveRace";
  }
  return "?";
}

}  // namespace game
