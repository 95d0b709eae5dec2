// The fight point and the two encounters that decide it: the boss worn down by bullets and the
// limb that catches the larva ring, through the real contact pass.
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "game/character/fight_behaviour.h"
#include "game/character/jump_behaviour.h"
#include "game/character/swerve_behavior.h"
#include "game/economy/upgarde_manager.h"
#include "game/flow/pref_keys.h"
#include "game/interact/boss.h"
#include "game/interact/fight.h"
#include "game/interact/lawra.h"
#include "game/interact/level_event.h"
#include "interact_scene.h"

namespace interact_test {
namespace {

using VANTORIX::InteractSyetem::Boss;
using VANTORIX::InteractSyetem::Fight;
using VANTORIX::InteractSyetem::Lawra;
using VANTORIX::InteractSyetem::LevelEvent;
using VANTORIX::InteractSyetem::LevelEventKind;
using VANTORIX::InteractSyetem::LevelEvents;

// Position of the fight point along z; the creature and the larvae's target stand 8 further on, at
// 18.
constexpr float kSpot = 10;

class EncounterTest : public InteractScene {
 protected:
  // A scene named `scene` with a fight point at kSpot. With `withBoss` the creature is a boss at
  // z = kSpot + 8; otherwise it carries a "Legs" limb at the larvae's target.
  void build(const char* scene, bool withBoss) {
    fight = std::make_shared<VANTORIX::CharacterController3::FightBehaviour>();
    auto swerve = std::make_shared<VANTORIX::CharacterController3::SwerveBehavior>();
    auto jump = std::make_shared<VANTORIX::CharacterController3::JumpBehaviour>();
    sceneName = scene;
    load(2, [&, withBoss] {  // evolution count 2
      // The order matters to the tests: index 0 is the swerve behaviour that must lose control and
      // index 1 is the fight behaviour that must take over.
      player->behaviours = {swerve, fight, jump};
      player->m_Rigidbody = player->getComponent<eng::Rigidbody>();
      // Bullet, larva and creature are templates, so they take no part in the scene themselves and
      // copies of them are spawned during the fight.
      auto* bullet = eng::GameObject::createTemplate("Bullet");
      bullet->setTag("Bullet");
      bullet->addComponent<eng::SphereCollider>()->radius = 0.3f;
      auto* bulletBody = bullet->addComponent<eng::Rigidbody>();
      bulletBody->isKinematic = true;
      fight->prefeb = bullet;

      auto* larva = eng::GameObject::createTemplate("Larva");
      larva->addComponent<Lawra>();
      auto* larvaBox = larva->addComponent<eng::SphereCollider>();
      larvaBox->isTrigger = true;
      larvaBox->radius = 0.3f;
      auto* body = eng::GameObject::create("Body", &larva->transform());
      larva->getComponent<Lawra>()->antData = body;
      player->larwaPrefeb = larva;

      auto* creature = eng::GameObject::createTemplate("Creature");
      creature->addComponent<eng::Animator>();
      if (withBoss) {
        auto* b = creature->addComponent<Boss>();
        auto* box = creature->addComponent<eng::BoxCollider>();
        // Bullets have to overlap this box to count as hits, and the boss switches it off once
        // beaten.
        box->isTrigger = true;
        box->size = {2, 2, 2};
        // The fill image sits under a frame object because the whole frame, not just the fill, is
        // hidden when the boss is beaten.
        auto* barFrame = eng::GameObject::create("BossBar", &creature->transform());
        b->healthBar = eng::GameObject::create("Fill", &barFrame->transform())->addComponent<eng::Image>();
        b->healthBar->setFillAmount(1);
        auto* jumpTo = eng::GameObject::create("JumpTo", &creature->transform());
        jumpTo->transform().setLocalPosition({0, 0, 6});
        b->jump = &jumpTo->transform();
      } else {
        auto* legs = eng::GameObject::create("Legs", &creature->transform());
        legs->setTag("Legs");
        // Wide enough to reach the larvae as they crawl towards the spawn point on which the
        // creature stands.
        legs->addComponent<eng::SphereCollider>()->radius = 1.5f;
      }

      auto* go = eng::GameObject::create("Fight");
      go->transform().setPosition({0, 0, kSpot});
      go->addComponent<eng::BoxCollider>()->isTrigger = true;
      point = go->addComponent<Fight>();
      point->venomPrefeb = creature;
      auto* spawn = eng::GameObject::create("Spawn");
      spawn->transform().setPosition({0, 0, kSpot + 8});
      // One transform serves as spawn place, fight target, larvae target and parent, so bullets
      // and larvae both head for the creature.
      point->venomInstantiatePos = &spawn->transform();
      point->target = &spawn->transform();
      point->targetLarwa = &spawn->transform();
      point->parent = &spawn->transform();
      auto* upgrades = eng::GameObject::create("Upgrades")->addComponent<game::UpgardeManager>();
      upgrades->characterController = player;
    });
    point->activeSceneName = sceneName;  // the fixture's scene is always the insect scene
    // Subscribed before the player is moved, since otherwise the FightStarted event would be
    // missed.
    LevelEvents::onEvent.subscribe([this](const LevelEvent& e) { events.push_back(e.kind); });
    game::GameController::changeGameState.invoke(game::GameState::Gameplay);
    // Placed on the fight point after play has begun. The short settle that follows gives the
    // physics pass time to report the contact, so the fight is already running when build returns.
    player->transform().setPosition({0, 0, kSpot});
    settle(0.1);
  }
  int count(LevelEventKind k) const { return static_cast<int>(std::count(events.begin(), events.end(), k)); }
  // Fires one shot and then runs the simulation for the given time, which covers the bullet's
  // flight and the pause before the next shot.
  static void tapAndWait(double seconds) {
    eng::Input::scripted().tap({500, 500});
    eng::engine().runSeconds(seconds, 1.0 / 60);
  }
  static int larvae() {
    int n = 0;
    // Matches by the start of the name and leaves out the template, so the result is the number of
    // spawned larvae.
    eng::forEachObject([&](eng::GameObject& g) { n += g.name().starts_with("Larva") && !g.isTemplate(); }, true);
    return n;
  }

  std::shared_ptr<VANTORIX::CharacterController3::FightBehaviour> fight;
  Fight* point = nullptr;
  std::string sceneName;
  std::vector<LevelEventKind> events;
};

TEST_F(EncounterTest, FightPointStopsTheRunAndHandsOverToTheFightBehaviour) {
  build("InsectScene", true);
  EXPECT_EQ(count(LevelEventKind::FightStarted), 1);
  EXPECT_TRUE(fight->CanControl());
  EXPECT_FALSE(player->behaviours[0]->CanControl());
  EXPECT_EQ(player->currentBehaviour, 1);
  EXPECT_EQ(fight->targetBoss.get(), point->target.get());
  EXPECT_FALSE(player->m_Rigidbody);  // destroyed
  ASSERT_TRUE(point->venom);
  // The started fight leaves this pref at 1, the value that makes a later scene show the remaining
  // creature.
  EXPECT_EQ(eng::Prefs::getInt(game::PrefKeys::UpdateEndPoint, 0), 1);
  // The larvae do not appear all at once, so they are counted after a second and a half.
  eng::engine().runSeconds(1.5, 1.0 / 60);
  EXPECT_EQ(player->totalLarwa, Fight::kLarvae);
  EXPECT_EQ(larvae(), Fight::kLarvae);
}

TEST_F(EncounterTest, TheRemainingCreatureShowsAfterTheFirstFight) {
  // Has to be stored before load, because the fight point picks which creature to show while the
  // scene starts.
  eng::Prefs::setInt(game::PrefKeys::UpdateEndPoint, 1);
  eng::GameObject* first = nullptr;
  eng::GameObject* remaining = nullptr;
  load(2, [&] {
    auto* go = eng::GameObject::create("Fight");
    go->transform().setPosition({0, 0, 40});
    auto* f = go->addComponent<Fight>();
    first = eng::GameObject::create("First");
    remaining = eng::GameObject::create("Remaining");
    f->endPointCharacter = first;
    f->RemainendPointCharacter = remaining;
  });
  EXPECT_FALSE(first->activeSelf());
  EXPECT_TRUE(remaining->activeSelf());
}

// Eight bullets a second apart beat a full bar: six leave it just above 0.1, the seventh
// empties it and the eighth finds it empty. Every bullet pays one coin.
TEST_F(EncounterTest, BossTakesEightBulletsAndCompletesTheInsectScene) {
  // Marks that no earlier win exists, which is what lets this win set OneTime to 1 further down.
  eng::Prefs::setInt(game::PrefKeys::boolOfEnd, 0);
  build("InsectScene", true);
  Boss* boss = eng::findObjectOfType<Boss>();
  ASSERT_NE(boss, nullptr);
  for (int shot = 1; shot <= 7; ++shot) tapAndWait(1.1);
  EXPECT_EQ(count(LevelEventKind::BossHit), 7);
  // Seven hits empty the bar without a win: the boss falls to a hit that finds the bar already
  // low, not to the one that drains it.
  EXPECT_FALSE(boss->beaten());
  settle(1.0);  // the seventh bar tween runs out
  EXPECT_FLOAT_EQ(boss->healthBar->fillAmount(), 0.0f);
  tapAndWait(1.05);
  EXPECT_TRUE(boss->beaten());
  EXPECT_EQ(count(LevelEventKind::BossBeaten), 1);
  // One coin per bullet, including the last, so eight shots give 8 in both counters.
  EXPECT_EQ(wallet->Coins(), 8);
  EXPECT_EQ(player->totallCollection, 8);
  EXPECT_FALSE(boss->healthBar->transform().parent()->gameObject().activeSelf());
  // With the collider off, later bullets cannot register a hit, which is what the ninth tap relies
  // on.
  EXPECT_FALSE(boss->getComponent<eng::BoxCollider>()->enabled());
  EXPECT_NE(state(), game::GameState::Complete);  // a second after the win
  // Carries the clock past the one-second delay between the win and the completed state.
  settle(1.2);
  EXPECT_EQ(state(), game::GameState::Complete);
  EXPECT_EQ(Boss::OneTime(), 1);
  EXPECT_EQ(Boss::boolOfEnd(), 1);
  EXPECT_EQ(game::UpgardeManager::UpgradeFactorOfCharacter(), 5);
  // A ninth tap: the collider is off, nothing more is paid.
  tapAndWait(1.1);
  EXPECT_EQ(wallet->Coins(), 8);
}

// Fires one bullet at a bar preset close to the limit. A fill of 0.05 ends in a win, while 0.11 is
// still drained to 0 and leaves the boss standing.
TEST_F(EncounterTest, BossBarThresholdAndTheSceneEnding) {
  struct Case {
    const char* name;
    const char* scene;
    float fill;
    // A win in the lizard scene raises the stored level by one, 3 to 4, but not past kLevels. The
    // insect scene leaves its stored 3 alone.
    int storedLevel;
    bool beaten;
    int storedAfter;
    int oneTimeBefore, oneTimeAfter;
  };
  const Case cases[] = {
      {"0.05 beats it", "LizardScene", 0.05f, 3, true, 4, 0, 0},
      {"0.11 moves the bar", "LizardScene", 0.11f, 3, false, 3, 0, 0},
      {"lizard at the last model stays", "LizardScene", 0.05f, kLevels, true, kLevels, 0, 0},
      {"second insect-scene win leaves OneTime", "InsectScene", 0.05f, 3, true, 3, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh engine for each row. The prefs are written after it and before build, so the scene
    // starts from the row's values and not from those of the previous row.
    eng::engine().reset();
    eng::Prefs::setInt("CashStartTime1", 1);
    eng::Prefs::setInt(game::PrefKeys::LevelOfChara(c.scene), c.storedLevel);
    // With an earlier win on record, the insect-scene row must leave OneTime at 0, unlike a first
    // win.
    eng::Prefs::setInt(game::PrefKeys::boolOfEnd, 1);  // an earlier win
    Boss::OneTime(c.oneTimeBefore);
    build(c.scene, true);
    Boss* boss = eng::findObjectOfType<Boss>();
    ASSERT_NE(boss, nullptr);
    // Set after build, so the single bullet below meets exactly this fill.
    boss->healthBar->setFillAmount(c.fill);
    tapAndWait(1.5);
    EXPECT_EQ(boss->beaten(), c.beaten);
    settle(1.2);
    if (!c.beaten) {
      EXPECT_NEAR(boss->healthBar->fillAmount(), 0.0f, 1e-6f);
    }
    // Compares two truth values, so a row without a win also checks that the level did not
    // complete.
    EXPECT_EQ(state() == game::GameState::Complete, c.beaten);
    EXPECT_EQ(eng::Prefs::getInt(game::PrefKeys::LevelOfChara(c.scene), 0), c.storedAfter);
    EXPECT_EQ(Boss::OneTime(), c.oneTimeAfter);
  }
}

// The limb catches the crawling larvae one at a time; the last catch takes the insect too and
// completes the level half a second later.
TEST_F(EncounterTest, LimbCatchesEveryLarvaThenTheInsect) {
  build("InsectScene", false);
  eng::GameObject* insect = player->currentInsect.get();
  int completes = 0;
  game::GameController::onLevelComplete.subscribe([&] { ++completes; });
  // Negative means not caught yet; the loop then stores the time of the first frame in which the
  // insect's catch is seen.
  double caughtAll = -1;
  // Stops at completion, or after 120 simulated seconds if the larvae never arrive, so a failure
  // ends in an assertion and not in a hang.
  for (int frame = 0; frame < 60 * 120 && completes == 0; ++frame) {
    eng::engine().step(1.0 / 60);
    if (caughtAll < 0 && count(LevelEventKind::InsectCaught) == 1) caughtAll = eng::Time::time();
  }
  EXPECT_EQ(count(LevelEventKind::LarvaCaught), Fight::kLarvae);
  ASSERT_EQ(completes, 1);
  EXPECT_EQ(count(LevelEventKind::LarvaCaught), Fight::kLarvae);
  EXPECT_EQ(player->eatLarwa, Fight::kLarvae);
  // The tolerance of 0.05 s is three frames at 60 steps a second, enough for the catch and the
  // completion to be noticed a frame late.
  EXPECT_NEAR(eng::Time::time() - caughtAll, 0.5, 0.05);
  settle(0.2);
  EXPECT_FALSE(insect->activeSelf());
  EXPECT_NEAR(insect->transform().localScale().x, Lawra::kCaughtScale, 1e-4f);
  // The insect hangs on the limb after the catch, shrunk to the caught scale and inactive.
  EXPECT_EQ(insect->transform().parent()->gameObject().name(), "Legs");
}

TEST_F(EncounterTest, ALarvaTouchedBeforeTheFightIsNotCaught) {
  Lawra* larva = nullptr;
  eng::Collider* limb = nullptr;
  load(1, [&] {
    auto* go = eng::GameObject::create("Larva");
    go->transform().setPosition({3, 0, 30});
    larva = go->addComponent<Lawra>();
    go->addComponent<eng::SphereCollider>()->isTrigger = true;
    go->addComponent<eng::Rigidbody>()->isKinematic = true;
    auto* legs = eng::GameObject::create("Legs");
    legs->setTag("Legs");
    // Larva and limb share one position, so they overlap from the start and a contact is certain.
    // No fight is running, so that contact must change neither of them.
    legs->transform().setPosition({3, 0, 30});
    limb = legs->addComponent<eng::SphereCollider>();
  });
  settle(0.2);
  EXPECT_EQ(player->eatLarwa, 0);
  // The larva keeps its collider and the limb's stays enabled, so a catch is still possible once a
  // fight begins.
  EXPECT_NE(larva->getComponent<eng::SphereCollider>(), nullptr);
  EXPECT_TRUE(limb->enabled());
}

}  // namespace
}  // namespace interact_test
