#pragma once
// What the pilot's one walk over a stage finds as it begins, kind by kind, each in hierarchy
// order: the things it plans by and the props it adds after them. Lives for that call only.
#include <vector>

#include "drivers/sim/autopilot.h"
#include "game/interact/bullet_spawner.h"
#include "game/interact/collectable.h"
#include "game/interact/fight.h"
#include "game/interact/gate.h"
#include "game/interact/hurdle.h"
#include "game/interact/hurdle_wave.h"
#include "game/interact/jump_trigger.h"
#include "game/interact/shoot_projectile.h"
#include "game/interact/skull.h"
#include "game/interact/stage_enemy.h"

namespace drivers::sim {

struct Autopilot::Found {
  std::vector<VANTORIX::InteractSyetem::Collectable*> collectables;
  std::vector<game::Gate*> gates;
  std::vector<VANTORIX::InteractSyetem::Hurdle*> hurdles;
  std::vector<VANTORIX::InteractSyetem::SpikeHurdle*> spikes;
  std::vector<Chitterfall::Hurdle*> deadly;
  std::vector<VANTORIX::InteractSyetem::Skull*> skulls;
  std::vector<VANTORIX::InteractSyetem::JumpTrigger*> ramps;
  std::vector<VANTORIX::InteractSyetem::Fight*> fights;
  std::vector<game::BulletSpawner*> spawners;
  std::vector<game::ShootProjectile*> throwers;
  std::vector<game::StageEnemyAttack*> attackers;
  std::vector<game::HurdleWave*> waves;  // inactive ones too: a wave's hurdles show once it rises

  // Every object of the loaded scenes, once: the waves of them all, the rest of the active ones.
  void scan() {
    eng::forEachObject(
        [this](eng::GameObject& g) {
          if (g.isDestroying()) return;
          g.getComponents(waves);
          if (!g.activeInHierarchy()) return;
          g.getComponentsOfEach(collectables, gates, hurdles, spikes, deadly, skulls, ramps, fights, spawners,
                                throwers, attackers);
        },
        true);
  }
};

}  // namespace drivers::sim
