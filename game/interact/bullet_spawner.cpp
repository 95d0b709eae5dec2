#include "game/interact/bullet_spawner.h"

#include <string>

#include "engine/physics/physics.h"
#include "game/interact/hurdle.h"
#include "game/interact/level_event.h"
#include "game/interact/trigger_effector.h"

namespace game {

void BulletSpawner::awake() { Instance = eng::Ref<BulletSpawner>(this); }

// Bullets still in flight go with their turret, as their time would have taken them.
void BulletSpawner::onDestroy() {
  for (const auto& b : flying_)
    if (eng::GameObject* go = b.get()) eng::destroy(go);
  flying_.clear();
  kept_.clear();
}

void BulletSpawner::CallStartFunction() {
  // One repetition at a time: a second start would double the fire rate.
  cancelInvoke(kRepeat);
  SpawnBullet();
  if (spawnBulletInterval <= 0) {
    eng::Debug::logError("BulletSpawner: spawnBulletInterval must be above 0; fired once");
    return;
  }
  invokeRepeating(kRepeat, spawnBulletInterval, spawnBulletInterval, [this] { SpawnBullet(); });
}

void BulletSpawner::StopBulletSpawning() { cancelInvoke(kRepeat); }

void BulletSpawner::SpawnBullet() {
  eng::GameObject* prefab = bulletPrefab.get();
  eng::Transform* muzzle = spawnBulletPos.get();
  if (prefab == nullptr || muzzle == nullptr) {
    eng::Debug::logWarning("BulletSpawner: no bullet template or spawn point");
    return;
  }
  eng::GameObject* bullet = kept_.take(*prefab, muzzle->position(), muzzle->rotation());
  // A kept bullet has hit something before: it flies again as a fresh copy would, unspent.
  for (const auto& c : bullet->components()) {
    if (auto* e = dynamic_cast<VANTORIX::InteractSyetem::TriggerEffector*>(c.get())) e->triggered = false;
    if (auto* h = dynamic_cast<VANTORIX::InteractSyetem::Hurdle*>(c.get())) h->characterController = nullptr;
  }
  ++fired_;
  std::erase_if(flying_, [](const eng::Ref<eng::GameObject>& b) { return !b; });
  flying_.emplace_back(bullet);
  // The id, copied bit for bit, keeps the call inside its own room (no allocation).
  const eng::ObjectId shot = bullet->id();
  invoke(kLanded, bulletDestroyTime, [this, shot] { landed(shot); });
  if (auto* body = bullet->getComponent<eng::Rigidbody>()) body->velocity = bullet->transform().forward() * bulletSpeed;
}

void BulletSpawner::landed(eng::ObjectId bullet) {
  eng::GameObject* go = eng::Ref<eng::GameObject>::fromId(bullet).get();
  if (!go) return;  // destroyed on the way
  std::erase_if(flying_, [go](const eng::Ref<eng::GameObject>& b) { return b.get() == go; });
  kept_.giveBack(go);
}

void BulletTrigger::onTriggerEnter(eng::Collider& other) {
  if (eng::Debug::enabled()) eng::Debug::log("Trigger With " + other.gameObject().name());
  if (other.gameObject().compareTag("Player"))
    VANTORIX::InteractSyetem::LevelEvents::Raise(VANTORIX::InteractSyetem::LevelEventKind::ShotHit,
                                                 transform().position(), thrown ? 1 : 0);
}

}  // namespace game
