// What the pilot makes of the props: the hurdles of a wave (hidden until the wave rises), the
// line a turret fires down, the spot a thrown stone lands on, and the stage enemies, whose runs
// it follows to where they will cross its path.
#include <algorithm>
#include <cstring>

#include "drivers/sim/autopilot.h"
#include "drivers/sim/autopilot_scan.h"
#include "engine/path/path_mover.h"
#include "engine/path/waypoint_path.h"
#include "game/character/character_controller.h"
#include "game/interact/bullet_spawner.h"
#include "game/interact/hurdle.h"
#include "game/interact/hurdle_wave.h"
#include "game/interact/shoot_projectile.h"
#include "engine/physics/physics.h"
#include "game/interact/stage_enemy.h"

namespace drivers::sim {
namespace {

using VANTORIX::InteractSyetem::Hurdle;

// Samples of a run the pilot looks at to see where an enemy will cross its path.
constexpr int kRunSamples = 16;
// The turret's line of fire is kept clear in steps this long.
constexpr float kFireStep = 1.0f;

void locate(const eng::WaypointPath& path, Autopilot::Thing& t, eng::Vec3 p) {
  t.position = p;
  t.at = path.closestDistance(p);
  const eng::Vec3 offset = p - path.pointAt(t.at);
  t.side = eng::Vec3::dot(offset, path.rotationAt(t.at) * eng::Vec3::right());
}

}  // namespace

void Autopilot::addProps(const Found& found) {
  runners_.clear();
  const eng::WaypointPath& path = *path_;
  auto thing = [&](eng::GameObject& go, VANTORIX::InteractSyetem::TriggerEffector* e, ItemKind kind, eng::Vec3 at) {
    Thing t;
    t.object = &go;
    t.effector = e;
    t.kind = kind;
    t.level = 0;
    t.judged = 0;
    locate(path, t, at);
    things_.push_back(t);
  };
  // A wave that has not risen yet: its hurdles count once they show.
  for (game::HurdleWave* w : found.waves) {
    if (w->gameObject().activeInHierarchy()) continue;  // its hurdles are among the others already
    for (const auto& pop : w->animatedHurdles)
      if (eng::DesignedTween* tw = pop.get())
        if (auto* h = tw->getComponent<Hurdle>()) thing(tw->gameObject(), h, ItemKind::Hurdle, tw->transform().position());
  }
  // A turret's bullets fly straight down its muzzle's line for as long as they live.
  for (game::BulletSpawner* s : found.spawners) {
    eng::Transform* muzzle = s->spawnBulletPos.get();
    auto* h = s->getComponent<Hurdle>();
    if (muzzle == nullptr || h == nullptr) continue;
    const float reach = s->bulletSpeed * s->bulletDestroyTime;
    for (float d = 0; d <= reach; d += kFireStep)
      thing(s->gameObject(), h, ItemKind::Shot, muzzle->position() + muzzle->forward() * d);
  }
  // A stone counts where it will land, not where it waits.
  for (game::ShootProjectile* p : found.throwers) {
    eng::Transform* landing = p->LAstDestination.get();
    if (landing == nullptr) continue;
    for (Thing& t : things_)
      if (t.object.get() == &p->gameObject()) {
        t.kind = ItemKind::Shot;
        locate(path, t, landing->position());
      }
  }
  for (game::StageEnemyAttack* a : found.attackers) {
    eng::GameObject* enemy = a->stageEnemy.get();
    if (enemy == nullptr) continue;
    for (Thing& t : things_)
      if (t.object.get() == enemy) t.kind = ItemKind::Enemy;
    Runner r;
    r.attack = a;
    r.enemy = enemy;
    r.runsSeen = a->runs();
    r.noticeAt = path.closestDistance(a->transform().position());
    if (auto* sight = a->getComponent<eng::BoxCollider>()) r.noticeAt -= sight->size.z * 0.5f;
    runners_.push_back(r);
  }
}

// A running enemy is where it will meet the insect's path: its run goes to where the insect was
// when it set off, so the pilot follows it along that run (the tween's ease included) until it
// comes level with the insect. Nothing here allocates.
void Autopilot::watchRunners() {
  if (runners_.empty() || !mover_ || !character_ || !path_) return;
  const eng::WaypointPath& path = *path_;
  const float now = eng::Time::time();
  bool moved = false;
  for (Runner& r : runners_) {
    game::StageEnemyAttack* attack = r.attack.get();
    eng::GameObject* enemy = r.enemy.get();
    if (attack == nullptr || enemy == nullptr) continue;
    if (attack->runs() != r.runsSeen) {
      r.runsSeen = attack->runs();
      r.from = enemy->transform().position();
      r.to = character_->transform().position();
      r.startedAt = now;
    }
    eng::Vec3 where = enemy->transform().position();
    const bool standing = r.startedAt < 0;
    if (!standing) {
      const float run = std::max(attack->movingSpeed, 1e-3f);
      const float me = mover_->distance(), speed = mover_->speed;
      for (int k = 0; k <= kRunSamples; ++k) {
        const float ahead = run * static_cast<float>(k) / kRunSamples;
        const float done = (now - r.startedAt + ahead) / run;
        if (done >= 1) {
          where = r.to;
          break;
        }
        where = eng::Vec3::lerp(r.from, r.to, eng::evaluateEase(eng::Ease::OutQuad, done));
        if (path.closestDistance(where) <= me + speed * ahead) break;
      }
    }
    // Where it was last seen is where its things already are (a standing one, or one at the end
    // of its run, stays put for many looks).
    if (r.placed && r.placedStanding == standing && std::memcmp(&r.placedAt, &where, sizeof where) == 0) continue;
    r.placed = true;
    r.placedStanding = standing;
    r.placedAt = where;
    for (Thing& t : things_)
      if (t.kind == ItemKind::Enemy && t.object.get() == enemy) {
        locate(path, t, where);
        t.standing = standing;
        if (standing) t.at = std::min(t.at, r.noticeAt);
        moved = true;
      }
  }
  auto byDistance = [](const Thing& a, const Thing& b) { return a.at < b.at; };
  if (moved && !std::is_sorted(things_.begin(), things_.end(), byDistance))
    std::stable_sort(things_.begin(), things_.end(), byDistance);
}

}  // namespace drivers::sim
