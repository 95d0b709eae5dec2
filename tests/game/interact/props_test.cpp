// The props that move or shoot on their own: the obstacle wave's rhythm, the turret's fire rate
// and bullets, the arcing projectile's flight, the stage enemy's run and the footprints' spacing.
// Frames are 1/8 s (exact in binary) unless a test says otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/physics.h"
#include "game/flow/game_controller.h"
#include "game/interact/bullet_spawner.h"
#include "game/interact/foot_step_genrator.h"
#include "game/interact/hurdle_wave.h"
#include "game/interact/i_effect_container.h"
#include "game/interact/trigger_effector.h"
#include "game/interact/level_event.h"
#include "game/interact/shoot_projectile.h"
#include "game/interact/stage_enemy.h"
#include "support/engine_test.h"

namespace game {
namespace {

using VANTORIX::InteractSyetem::LevelEvent;
using VANTORIX::InteractSyetem::LevelEventKind;
using VANTORIX::InteractSyetem::LevelEvents;

constexpr double kFrame = 0.125;

class PropsTest : public EngineTest {
 protected:
  static void frames(int n) { eng::engine().runFrames(n, kFrame); }
  // The player's insect: a tagged body the contact pass moves, as on a stage.
  static eng::GameObject* player(eng::Vec3 at) {
    auto* go = eng::GameObject::create("Player");
    go->setTag("Player");
    go->transform().setPosition(at);
    go->addComponent<eng::SphereCollider>()->radius = 0.35f;
    auto* body = go->addComponent<eng::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    return go;
  }
  void record() {
    LevelEvents::onEvent.subscribe([this](const LevelEvent& e) { events.push_back(e); });
  }
  std::vector<LevelEvent> events;
};

TEST_F(PropsTest, AWavePopsItsHurdlesOneAfterAnotherAndEveryCallStartsAWaveOfItsOwn) {
  auto* wave = eng::GameObject::create("Wave")->addComponent<HurdleWave>();
  wave->speed = 0.5f;
  std::vector<eng::DesignedTween*> pops;
  for (int i = 0; i < 3; ++i) {
    auto* t = eng::GameObject::create("Hurdle", &wave->transform())->addComponent<eng::DesignedTween>();
    t->property = eng::DesignedTween::Property::LocalPosition;
    t->endValue = {0, 0, 0};
    pops.push_back(t);
    wave->animatedHurdles.emplace_back(t);
  }
  auto played = [&] {
    std::vector<int> n;
    for (auto* t : pops) n.push_back(t->timesPlayed());
    return n;
  };
  frames(1);  // the wave starts with its first frame: the first hurdle at once
  EXPECT_EQ(played(), (std::vector<int>{1, 0, 0}));
  frames(3);  // 0.375 s after it: the second still waits
  EXPECT_EQ(played(), (std::vector<int>{1, 0, 0}));
  frames(1);  // 0.5 s
  EXPECT_EQ(played(), (std::vector<int>{1, 1, 0}));
  frames(4);
  EXPECT_EQ(played(), (std::vector<int>{1, 1, 1}));
  frames(8);
  EXPECT_EQ(played(), (std::vector<int>{1, 1, 1}));

  // Two calls in a row: two waves, neither stopping the other.
  wave->StartAnimation();
  frames(1);
  wave->StartAnimation();
  EXPECT_EQ(played(), (std::vector<int>{3, 1, 1}));
  frames(3);  // the first call's second hurdle, half a second after it
  EXPECT_EQ(played(), (std::vector<int>{3, 2, 1}));
  frames(1);  // and the second call's
  EXPECT_EQ(played(), (std::vector<int>{3, 3, 1}));
}

TEST_F(PropsTest, AnEmptyWaveEndsAtOnce) {
  eng::GameObject::create("Wave")->addComponent<HurdleWave>()->speed = 5;
  frames(1);
  EXPECT_EQ(eng::engine().routineCount(), 0u);
}

TEST_F(PropsTest, TheTurretFiresAtOnceThenEveryIntervalUntilStoppedAndItsBulletsFlyAndVanish) {
  eng::GameObject* bullet = eng::GameObject::createTemplate("EnemyBullet");
  bullet->addComponent<eng::SphereCollider>()->isTrigger = true;
  bullet->addComponent<eng::Rigidbody>()->useGravity = false;
  auto* turret = eng::GameObject::create("Turret")->addComponent<BulletSpawner>();
  EXPECT_EQ(BulletSpawner::Instance.get().get(), turret);
  eng::GameObject* muzzle = eng::GameObject::create("Muzzle", &turret->transform());
  muzzle->transform().setPosition({2, 0.5f, 10});
  muzzle->transform().setRotation(eng::Quat::euler({0, 180, 0}));  // facing -z
  turret->bulletPrefab = bullet;
  turret->spawnBulletPos = &muzzle->transform();
  turret->spawnBulletInterval = 1;
  turret->bulletSpeed = 4;
  turret->bulletDestroyTime = 1.5f;
  auto bullets = [] { return eng::findObjectsOfType<eng::Rigidbody>().size(); };

  frames(2);
  EXPECT_EQ(turret->fired(), 0);  // nothing before a scene event starts it
  turret->CallStartFunction();
  EXPECT_EQ(turret->fired(), 1);
  frames(4);  // 0.5 s: the first bullet is 2 units down its line
  ASSERT_EQ(bullets(), 1u);
  const eng::Vec3 p = eng::findObjectsOfType<eng::Rigidbody>()[0]->transform().position();
  EXPECT_NEAR(p.x, 2, 1e-3);
  EXPECT_NEAR(p.z, 10 - 4 * 0.5f, 0.1f);
  frames(4);  // 1 s
  EXPECT_EQ(turret->fired(), 2);
  frames(5);  // 1.625 s: the first bullet has gone
  EXPECT_EQ(bullets(), 1u);
  frames(3);  // 2 s
  EXPECT_EQ(turret->fired(), 3);
  turret->StopBulletSpawning();
  frames(24);
  EXPECT_EQ(turret->fired(), 3);
  EXPECT_EQ(bullets(), 0u);
  // Started twice, it still fires one bullet per interval.
  turret->CallStartFunction();
  turret->CallStartFunction();
  frames(8);
  EXPECT_EQ(turret->fired(), 3 + 2 + 1);
}

TEST_F(PropsTest, ABulletReachingTheInsectIsReportedAndOthersOnlyLogged) {
  record();
  player({0, 0, 0});
  eng::GameObject* post = eng::GameObject::create("Post");
  post->transform().setPosition({5, 0, 0});
  post->addComponent<eng::BoxCollider>()->isTrigger = true;
  for (float x : {0.0f, 5.0f}) {
    auto* shot = eng::GameObject::create("Shot");
    shot->transform().setPosition({x, 0, 3});
    shot->addComponent<eng::SphereCollider>()->isTrigger = true;
    shot->addComponent<BulletTrigger>();
    shot->addComponent<eng::Rigidbody>()->useGravity = false;
    shot->getComponent<eng::Rigidbody>()->velocity = {0, 0, -10};
  }
  frames(4);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, LevelEventKind::ShotHit);
  EXPECT_EQ(events[0].value, 0);
  EXPECT_NE(std::find(logLines.begin(), logLines.end(), "Trigger With Player"), logLines.end());
  EXPECT_NE(std::find(logLines.begin(), logLines.end(), "Trigger With Post"), logLines.end());
}

// A latching effector on the bullets and a container on the insect, as a stage's bullets carry.
class TestLatch : public VANTORIX::InteractSyetem::TriggerEffector {
 public:
  ENG_COMPONENT(TestLatch)
  static inline int hits = 0;

 protected:
  void OnEffect(eng::Collider& other, VANTORIX::InteractSyetem::IEffectContainer& container) override {
    triggered = true;
    TriggerEffector::OnEffect(other, container);
    ++hits;
  }
};
class TestContainer : public eng::Behaviour, public VANTORIX::InteractSyetem::IEffectContainer {
 public:
  ENG_COMPONENT(TestContainer)
  bool AddEffect(const std::string&, std::shared_ptr<VANTORIX::InteractSyetem::IEffect>) override { return true; }
  void EmitEffect(const VANTORIX::InteractSyetem::IEffector&) override {}
  void EmitEffect(const std::string&) override {}
};

// Bullets whose time is up are fired again: the old handle to one reads as empty, the object is
// the same, and it hits as a fresh copy would (its latch let go).
TEST_F(PropsTest, ALandedBulletIsFiredAgainAsAFreshOneAndHitsAgain) {
  TestLatch::hits = 0;
  eng::GameObject* insect = player({0, 0, 0});
  insect->addComponent<TestContainer>();
  eng::GameObject* bullet = eng::GameObject::createTemplate("EnemyBullet");
  bullet->addComponent<eng::SphereCollider>()->isTrigger = true;
  bullet->addComponent<TestLatch>();
  bullet->addComponent<eng::Rigidbody>()->useGravity = false;
  auto* turret = eng::GameObject::create("Turret")->addComponent<BulletSpawner>();
  eng::GameObject* muzzle = eng::GameObject::create("Muzzle", &turret->transform());
  muzzle->transform().setPosition({0, 0, 4});
  muzzle->transform().setRotation(eng::Quat::euler({0, 180, 0}));  // towards the insect
  turret->bulletPrefab = bullet;
  turret->spawnBulletPos = &muzzle->transform();
  turret->spawnBulletInterval = 2;
  turret->bulletSpeed = 8;
  turret->bulletDestroyTime = 1;
  turret->CallStartFunction();
  const eng::Ref<eng::Rigidbody> first(eng::findObjectsOfType<eng::Rigidbody>(true).back());
  eng::Rigidbody* firstRaw = first.get();
  frames(8);  // 1 s: it has hit and landed
  EXPECT_EQ(TestLatch::hits, 1);
  EXPECT_FALSE(first) << "a landed bullet reads as destroyed";
  frames(8);  // 2 s: the second shot
  EXPECT_EQ(turret->fired(), 2);
  const std::vector<eng::Rigidbody*> flying = eng::findObjectsOfType<eng::Rigidbody>();
  ASSERT_EQ(flying.size(), 2u);  // the insect's and the bullet's
  EXPECT_NE(std::find(flying.begin(), flying.end(), firstRaw), flying.end()) << "the landed bullet flies again";
  EXPECT_NEAR(firstRaw->transform().position().z, 4, 0.5f) << "from the muzzle";
  frames(8);
  EXPECT_EQ(TestLatch::hits, 2);
  const size_t objects = eng::engine().objectCount();
  frames(32);
  EXPECT_EQ(TestLatch::hits, 4);
  EXPECT_EQ(eng::engine().objectCount(), objects) << "firing makes no new objects";

  // The turret goes: its bullets in flight and those kept go with it.
  frames(4);
  eng::destroy(&turret->gameObject());
  frames(1);
  EXPECT_EQ(eng::findObjectsOfType<eng::Rigidbody>().size(), 1u);
  frames(1);
  EXPECT_EQ(eng::engine().objectCount(), 1u + 1u) << "the insect and the template are left";
}

class ProjectileTest : public PropsTest {
 protected:
  ShootProjectile* projectile(eng::Vec3 from, eng::Vec3 to) {
    eng::GameObject::create(ShootProjectile::kDestinationName)->transform().setPosition(to);
    auto* go = eng::GameObject::create("Stone");
    go->transform().setPosition(from);
    auto* p = go->addComponent<ShootProjectile>();
    p->Speed = 4;
    p->HeightModifier = 2;
    p->ProjectileCurve = [](float t) { return 4 * t * (1 - t); };
    frames(1);  // it finds its destination
    return p;
  }
};

TEST_F(ProjectileTest, ItFliesItsHorizontalDistanceOverSpeedAlongTheArcAndStopsAtTheTarget) {
  // 8 units across and 1 down: two seconds whatever the drop.
  ShootProjectile* p = projectile({0, 1, 0}, {0, 0, 8});
  ASSERT_TRUE(p->LAstDestination);
  p->ShootThis();
  EXPECT_EQ(p->shots(), 1);
  EXPECT_NE(std::find(logLines.begin(), logLines.end(), "Shoot"), logLines.end());
  frames(8);  // one second: halfway, at the curve's top
  eng::Vec3 at = p->transform().position();
  EXPECT_NEAR(at.z, 4, 1e-3);
  EXPECT_NEAR(at.y, 0.5f + 0.5f * 2, 1e-3);  // the lerp's share of the raised end point
  frames(8);
  at = p->transform().position();
  EXPECT_NEAR(at.z, 8, 1e-3);
  EXPECT_NEAR(at.y, 0, 1e-3);
  frames(4);
  EXPECT_EQ(eng::engine().routineCount(), 0u);
  // The target is read once: moving it later does not move the stone.
  EXPECT_NEAR(p->transform().position().z, 8, 1e-3);
}

TEST_F(ProjectileTest, ATargetStraightOverItTakesNoTimeAndKeyKShootsToo) {
  ShootProjectile* p = projectile({3, 0, 3}, {3, 5, 3});
  eng::Input::scripted().keyPress(eng::Key::K);
  frames(1);
  EXPECT_EQ(p->shots(), 1);
  frames(2);
  EXPECT_EQ(eng::engine().routineCount(), 0u);
  const eng::Vec3 at = p->transform().position();
  EXPECT_NEAR(at.x, 3, 1e-5);
  EXPECT_NEAR(at.y, 0, 1e-5);
}

TEST_F(ProjectileTest, AStoneDestroyedInFlightEndsItsFlight) {
  ShootProjectile* p = projectile({0, 0, 0}, {0, 0, 40});
  p->ShootThis();
  frames(2);
  EXPECT_EQ(eng::engine().routineCount(), 1u);
  eng::destroy(&p->gameObject());
  frames(2);
  EXPECT_EQ(eng::engine().routineCount(), 0u);
}

TEST_F(PropsTest, AStageEnemyRunsAtWhereTheInsectWasWhenItCameNear) {
  record();
  auto* enemy = eng::GameObject::create("Enemy");
  enemy->transform().setPosition({3, 0, 10});
  auto* anim = enemy->addComponent<eng::Animator>();
  auto* zone = eng::GameObject::create("EnemyZone");
  zone->transform().setPosition({0, 0, 10});
  auto* box = zone->addComponent<eng::BoxCollider>();
  box->isTrigger = true;
  box->size = {10, 2, 10};
  auto* attack = zone->addComponent<StageEnemyJumpAttack>();
  attack->stageEnemy = enemy;
  attack->enemyAnimator = anim;
  attack->movingSpeed = 1;
  frames(1);
  EXPECT_TRUE(anim->getBool("Idle"));

  // Something else coming in does nothing.
  auto* rock = eng::GameObject::create("Rock");
  rock->transform().setPosition({0, 0, 10});
  rock->addComponent<eng::SphereCollider>()->isTrigger = true;
  rock->addComponent<eng::Rigidbody>()->isKinematic = true;
  frames(2);
  EXPECT_EQ(attack->runs(), 0);

  eng::GameObject* insect = player({-1, 0, 6});
  frames(1);
  ASSERT_EQ(attack->runs(), 1);
  EXPECT_EQ(anim->triggerCount("Walk"), 1);
  EXPECT_FALSE(anim->getBool("Idle"));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, LevelEventKind::EnemyRun);
  // It faces the insect and gets there in movingSpeed seconds, however the insect moves on.
  const eng::Vec3 facing = enemy->transform().forward();
  EXPECT_NEAR(facing.x, -4 / std::sqrt(32.0f), 1e-3);
  insect->transform().setPosition({-1, 0, 20});
  frames(4);
  EXPECT_GT(enemy->transform().position().z, 6.5f);
  frames(5);
  EXPECT_NEAR(enemy->transform().position().x, -1, 1e-3);
  EXPECT_NEAR(enemy->transform().position().z, 6, 1e-3);

  // The leap comes half a second of real time after its animation event, paused game or not.
  eng::Time::setTimeScale(0);
  attack->OnJump();
  frames(3);
  EXPECT_EQ(anim->triggerCount("Jump"), 0);
  frames(1);
  EXPECT_EQ(anim->triggerCount("Jump"), 1);
}

TEST_F(PropsTest, FootprintsStartWithGameplayAndNeverComeLessThanTheGapApart) {
  // 1/50 s frames: one physics step each.
  auto run = [](int n) { eng::engine().runFrames(n, 0.02); };
  auto* ground = eng::GameObject::create("Ground");
  ground->setTag("Ground");
  ground->setLayer(8);
  ground->transform().setPosition({0, -0.05f, 0});
  auto* box = ground->addComponent<eng::BoxCollider>();
  box->isTrigger = true;
  box->size = {20, 0.1f, 20};
  auto* print = eng::GameObject::createTemplate("FootStep");
  auto* feet = eng::GameObject::create("Feet");
  feet->transform().setPosition({0, 0.5f, 0});
  auto* gen = feet->addComponent<FootStepGenrator>();
  gen->prefebFootStep = print;
  gen->rayCastLength = 1;
  gen->layerMask = 1u << 8;
  auto prints = [&] {
    int n = 0;
    eng::forEachObject([&](eng::GameObject& g) { n += g.name() == "FootStep"; }, false);
    return n;
  };
  run(20);
  EXPECT_EQ(gen->placed(), 0);
  GameController::onGameplay.invoke();
  std::vector<int> placedAt;
  for (int f = 0; f < 150; ++f) {
    const int before = gen->placed();
    run(1);
    if (gen->placed() != before) placedAt.push_back(f);
    EXPECT_LE(prints(), 4);  // each lives a second
  }
  ASSERT_GE(placedAt.size(), 8u);
  for (size_t i = 1; i < placedAt.size(); ++i) EXPECT_GE(placedAt[i] - placedAt[i - 1], 15);
  EXPECT_NE(std::find(logLines.begin(), logLines.end(), "Front HitGround"), logLines.end());
  // Off the ground (a layer the ray skips), nothing.
  ground->setLayer(0);
  const int placed = gen->placed();
  run(60);
  EXPECT_EQ(gen->placed(), placed);
  // Once it has left the ground for good, ground under it again leaves no print, and the last
  // prints still go after their second.
  ground->setLayer(8);
  run(20);
  ASSERT_GT(gen->placed(), placed);
  gen->leaveGround();
  const int left = gen->placed();
  run(60);
  EXPECT_EQ(gen->placed(), left);
  EXPECT_EQ(prints(), 0);
}

}  // namespace
}  // namespace game
