#pragma once
// A turret that fires copies of its bullet template from its muzzle, at once and then every
// `spawnBulletInterval` seconds, between CallStartFunction() and StopBulletSpawning() (scene
// events). A bullet flies along its muzzle's forward direction and goes after
// `bulletDestroyTime` seconds. BulletTrigger, on the bullet, notes what it runs into; what a
// bullet does to the insect is up to the effectors its template carries. Bullets whose time is
// up are kept for the next shots (a kept one reads as destroyed), so firing allocates nothing
// once the first few have flown.
#include <vector>

#include "engine/engine.h"

namespace game {

class BulletSpawner final : public eng::Behaviour {
 public:
  ENG_COMPONENT(BulletSpawner)

  static inline eng::ClassWide<eng::Ref<BulletSpawner>> Instance;

  eng::Ref<eng::GameObject> bulletPrefab;
  eng::Ref<eng::Transform> spawnBulletPos;
  float spawnBulletInterval = 1;
  float bulletSpeed = 10;
  float bulletDestroyTime = 3;

  void awake() override;
  void onDestroy() override;
  void CallStartFunction();
  void StopBulletSpawning();
  void SpawnBullet();
  // Bullets fired so far (for the drivers and tests).
  [[nodiscard]] int fired() const { return fired_; }
  [[nodiscard]] bool spawning() const { return isInvoking(kRepeat); }

 private:
  static constexpr const char* kRepeat = "SpawnBullet";
  static constexpr const char* kLanded = "BulletLanded";
  void landed(eng::ObjectId bullet);
  int fired_ = 0;
  std::vector<eng::Ref<eng::GameObject>> flying_;
  eng::ObjectPool kept_;
};

class BulletTrigger : public eng::Behaviour {
 public:
  ENG_COMPONENT(BulletTrigger)

  bool thrown = false;  // a thrown projectile rather than a fired bullet (what the feed says)

  void onTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
