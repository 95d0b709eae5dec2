#include "game/interact/bullet_spawner.h"

#include <string>

#include "engine/physics/physics.h"
#include "game/interact/level_event.h"

namespace game {

void BulletSpawner::awake() { Instance = eng::Ref<BulletSpawner>(this); }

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
  eng::GameObject* bullet = eng::GameObject::instantiate(*prefab, muzzle->position(), muzzle->rotation());
  ++fired_;
  eng::destroy(bullet, bulletDestroyTime);
  if (auto* body = bullet->getComponent<eng::Rigidbody>()) body->velocity = bullet->transform().forward() * bulletSpeed;
}

void BulletTrigger::onTriggerEnter(eng::Collider& other) {
  if (eng::Debug::enabled()) eng::Debug::log("Trigger With " + other.gameObject().name());
  if (other.gameObject().compareTag("Player"))
    VANTORIX::InteractSyetem::LevelEvents::Raise(VANTORIX::InteractSyetem::LevelEventKind::ShotHit,
                                                 transform().position(), thrown ? 1 : 0);
}

}  // namespace game
