/*
 * Maps level event kinds to short readable names. The names are string literals, so a returned
 * view stays valid for the whole run and needs no copy.
 */
#include "game/interact/level_event.h"

namespace VANTORIX::InteractSyetem {

std::string_view LevelEvents::Name(LevelEventKind kind) {
  // There is no default label, so a compiler with switch warnings enabled can point out a kind
  // that has no case.
  switch (kind) {
    case LevelEventKind::FoodEaten: return "food eaten";
    case LevelEventKind::BumpedBigger: return "bumped into bigger food";
    case LevelEventKind::GatePassed: return "gate";
    case LevelEventKind::HurdleHit: return "hurdle hit";
    case LevelEventKind::DeadlyHurdle: return "deadly hurdle";
    case LevelEventKind::Skull: return "skull";
    case LevelEventKind::Jump: return "jump";
    case LevelEventKind::FightStarted: return "fight started";
    case LevelEventKind::BossHit: return "boss hit";
    case LevelEventKind::BossBeaten: return "boss beaten";
    case LevelEventKind::LarvaCaught: return "larva caught";
    case LevelEventKind::InsectCaught: return "insect caught";
    case LevelEventKind::BonusChosen: return "bonus chosen";
    case LevelEventKind::BonusPaid: return "bonus paid";
    case LevelEventKind::StaircaseEnd: return "staircase";
    case LevelEventKind::ShotHit: return "shot hit";
    case LevelEventKind::EnemyRun: return "enemy run";
    case LevelEventKind::SlowMotion: return "slow motion";
  }
  // Reached by a value that matches no case, so the caller gets a usable name rather than an empty
  // one.
  return "event";
}

}  // namespace VANTORIX::InteractSyetem
