// What the racers meet on a track: boost and power pads, hurdles, skulls, the standings, the
// podium, the player's insect and its sideways slide.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/input.h"
#include "game/race/end_point_race_particle.h"
#include "game/race/player_power_race.h"
#include "game/race/race_booster.h"
#include "game/race/race_hurdle.h"
#include "game/race/race_skull.h"
#include "race_scene.h"

namespace race_test {
namespace {

using GameAssets::GameSet::GameDevUtils::Managers::RaceBooster;
using game::PlayerPowerRace;
using game::RaceGameController;
using game::RaceHurdle;

class RaceTrackTest : public RaceScene {};

// Each pad adds 20 to the player's speed of 10 and takes its own 20 back when its time is up, so
// the speed goes 10, 30, 50, 30, 10. The pads sit at 500 and 520, far beyond what the player
// covers here, so the direct onTriggerEnter calls are what sets them off.
TEST_F(RaceTrackTest, BoostPadsStackForThePlayerAndOnlyBuzzForComputerRacers) {
  RaceBooster* first = nullptr;
  RaceBooster* second = nullptr;
  load({.extras = [&](int i, eng::Transform& t) {
    if (i != 0) return;
    first = place<RaceBooster>(t, "Boost1", 500);
    second = place<RaceBooster>(t, "Boost2", 520);
  }});
  tapToStart();
  auto* f = playerFollower();
  first->onTriggerEnter(*aiCollider(0));
  EXPECT_FLOAT_EQ(ai(0)->getComponent<game::PathFollower1>()->currentSpeed, 5);
  first->onTriggerEnter(*playerCollider());
  EXPECT_FLOAT_EQ(f->currentSpeed, 30);
  EXPECT_TRUE(game::GameManager::Instance()->racePlayerBoostPar->isPlaying());
  EXPECT_EQ(heard("raceCollectBooster"), 1);
  seconds(1.0);
  second->onTriggerEnter(*playerCollider());
  EXPECT_FLOAT_EQ(f->currentSpeed, 50);
  seconds(0.7);  // the first pad's time is up
  EXPECT_FLOAT_EQ(f->currentSpeed, 30);
  // The second pad was taken a second after the first, so it has now run for 1.7 s as well.
  seconds(1.0);
  EXPECT_FLOAT_EQ(f->currentSpeed, 10);
  EXPECT_FALSE(game::GameManager::Instance()->racePlayerBoostPar->gameObject().activeSelf());
}

TEST_F(RaceTrackTest, RunningThroughAPadOnTheLaneBoostsThroughTheContactPass) {
  load({.extras = [&](int i, eng::Transform& t) {
    if (i == 0) place<RaceBooster>(t, "Boost", 20);
  }});
  tapToStart();
  seconds(2.2);  // reaches the pad at z = 19 after about 1.9 s
  EXPECT_FLOAT_EQ(playerFollower()->currentSpeed, 30);
  seconds(1.7);
  EXPECT_FLOAT_EQ(playerFollower()->currentSpeed, 10);
}

TEST_F(RaceTrackTest, AHurdleCrashesThePlayerAndFailsTheRace) {
  RaceHurdle* hurdle = nullptr;
  load({.extras = [&](int i, eng::Transform& t) {
    if (i == 0) hurdle = place<RaceHurdle>(t, "Hurdle", 30);
  }});
  tapToStart();
  hurdle->onTriggerEnter(*aiCollider(1));
  EXPECT_TRUE(ai(1)->getComponent<game::PathFollower1>()->enabled());
  hurdle->onTriggerEnter(*playerCollider());
  EXPECT_FALSE(playerCollider()->enabled());
  EXPECT_FALSE(playerFollower()->enabled());
  // The crash switches off the collider and the follower at once, but the state changes later,
  // between 0.8 and 1.1 s after the hit.
  seconds(0.8);
  EXPECT_EQ(state(), GameStateRace::GameplayRace);
  seconds(0.3);
  EXPECT_EQ(state(), GameStateRace::FailRace);
  EXPECT_FALSE(insect()->activeSelf());
  EXPECT_EQ(heard("bombHitClip"), 1);
  EXPECT_NE(eng::GameObject::find("Splash"), nullptr);
  seconds(2.1);
  EXPECT_TRUE(shown(ui->raceFailPanel));
}

TEST_F(RaceTrackTest, ThePowerRewardSpeedsUpAndDisarmsOnlyTheListedHurdles) {
  PlayerPowerRace* pad = nullptr;
  RaceHurdle* listed = nullptr;
  RaceHurdle* other = nullptr;
  load({.mediation = true, .extras = [&](int i, eng::Transform& t) {
          if (i != 0) return;
          pad = place<PlayerPowerRace>(t, "Power", 10);
          pad->playerPowerTool = eng::GameObject::create("Tool", &pad->transform());
          listed = place<RaceHurdle>(t, "Listed", 40);
          other = place<RaceHurdle>(t, "Other", 60);
          pad->racePlayerHurdle.push_back({&listed->gameObject()});
        }});
  tapToStart();
  // The 0.3 s wait matches the one the player's reward gets below, so an unchanged time scale
  // shows that a computer racer earns no reward.
  pad->onTriggerEnter(*aiCollider(0));
  seconds(0.3);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
  pad->onTriggerEnter(*playerCollider());
  seconds(0.3);  // the host pays the reward
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.45f);
  EXPECT_FLOAT_EQ(playerFollower()->currentSpeed, 33);
  EXPECT_FALSE(listed->getComponent<eng::Collider>()->enabled());
  EXPECT_TRUE(other->getComponent<eng::Collider>()->enabled());
  EXPECT_FALSE(pad->playerPowerTool->activeSelf());
  // The hurdle left out of the list keeps its collider and still crashes the player after the
  // reward.
  other->onTriggerEnter(*playerCollider());
  seconds(1.5);
  EXPECT_EQ(state(), GameStateRace::FailRace);
}

TEST_F(RaceTrackTest, ARewardThatArrivesAfterTheRaceIsLeftChangesNothing) {
  PlayerPowerRace* pad = nullptr;
  load({.mediation = true, .extras = [&](int i, eng::Transform& t) {
          if (i == 0) pad = place<PlayerPowerRace>(t, "Power", 10);
        }});
  // Half a second of delay keeps the reward pending while CompleteRestart() leaves the race; the
  // one-second wait afterwards lets it arrive before the checks.
  eng::HostBridge::simulated().rewardAfter(0.5);
  tapToStart();
  pad->onTriggerEnter(*playerCollider());
  game::GameManager::Instance()->CompleteRestart();
  seconds(1);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
  EXPECT_EQ(eng::SceneManager::activeScene().buildIndex, 1);
}

TEST_F(RaceTrackTest, ASkullPaysOneCoinOnce) {
  game::RaceSkull* skull = nullptr;
  load({.extras = [&](int i, eng::Transform& t) {
    if (i == 0) skull = place<game::RaceSkull>(t, "Skull", 30);
  }});
  tapToStart();
  skull->onTriggerEnter(*aiCollider(0));
  EXPECT_EQ(game::CoinsManager::Instance()->Coins(), 0);
  seconds(4);  // the player runs through it
  EXPECT_EQ(game::CoinsManager::Instance()->Coins(), 1);
  EXPECT_FALSE(skull->gameObject().activeSelf());
  EXPECT_EQ(heard("skullcollection"), 1);
  // The first contact deactivated the skull, so the second run adds no coin.
  playerFollower()->distanceTravelled = 0;  // runs through the same place again
  seconds(4);
  EXPECT_EQ(game::CoinsManager::Instance()->Coins(), 1);
}

// One line-up for the standings: player and a0 to a2 are distances short of the finish, rPlayer
// and r0 to r2 the ranks expected for them. A rank is one more than the number of racers strictly
// nearer, so 10, 10, 30, 40 gives 1, 1, 3, 4 and 30, 30, 30, 5 gives 2, 2, 2, 1. With
// unassignFirst the first computer racer is destroyed and counts as 0 away, which makes it first
// whatever a0 says.
struct RankCase {
  const char* name;
  float player;
  float a0, a1, a2;
  bool unassignFirst;
  int rPlayer, r0, r1, r2;
};

TEST_F(RaceTrackTest, StandingsRankByStraightDistanceWithSharedRanks) {
  const RankCase cases[] = {
      {"player ahead", 10, 20, 30, 40, false, 1, 2, 3, 4},
      {"tie for first skips second", 10, 10, 30, 40, false, 1, 1, 3, 4},
      {"three-way tie", 30, 30, 30, 5, false, 2, 2, 2, 1},
      {"unassigned racer stands on the finish", 10, 20, 30, 40, true, 2, 1, 3, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh engine and scene for each case keep a destroyed racer from carrying over into the
    // next.
    eng::engine().reset();
    load();
    const eng::Vec3 end = standings()->endPoint->transform().position();
    playerRoot()->setPosition(end - eng::Vec3{0, 0, c.player});
    const float d[3] = {c.a0, c.a1, c.a2};
    for (int i = 0; i < 3; ++i) ai(i)->transform().setPosition(end - eng::Vec3{0, 0, d[i]});
    if (c.unassignFirst) eng::destroy(ai(0));
    frames(2);
    EXPECT_EQ(standings()->playerText->text, std::to_string(c.rPlayer));
    const int expected[3] = {c.r0, c.r1, c.r2};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(standings()->aiText[i]->text, std::to_string(expected[i])) << i;
  }
}

TEST_F(RaceTrackTest, RacersPastTheFinishAreRankedByTheirStraightDistanceToo) {
  load();
  const eng::Vec3 end = standings()->endPoint->transform().position();
  // The distance has no sign: 15 past the finish counts like 15 short of it. That puts the player
  // behind the racer 5 away and ahead of those at 20 and 30, hence rank 2.
  playerRoot()->setPosition(end + eng::Vec3{0, 0, 15});  // ran 15 past it
  ai(0)->transform().setPosition(end - eng::Vec3{0, 0, 5});
  ai(1)->transform().setPosition(end - eng::Vec3{0, 0, 20});
  ai(2)->transform().setPosition(end - eng::Vec3{0, 0, 30});
  frames(1);
  EXPECT_EQ(standings()->playerText->text, "2");
  EXPECT_EQ(standings()->aiText[0]->text, "1");
}

TEST_F(RaceTrackTest, TheFirstThreeAcrossTheFinishLandOnThePodiumAndCompleteTheRace) {
  // The player is fastest, the third computer racer far too slow to place.
  load({.length = 60, .playerSpeed = 20, .aiSpeeds = {10, 8, 2}});
  // With the finish at z = 40, speeds of 20, 10, 8 and 2 give crossings at 2, 4, 5 and 20 s, and a
  // racer lands about a second after crossing. The checks below stand at 2.1, 2.6, 4.6, 6.6 and
  // 8.2 s.
  tapToStart();
  auto* p = podium();
  auto* flag1 = p->endingFlag[0].get();
  seconds(2.1);  // the player crosses z = 40 at 2 s
  ASSERT_EQ(p->triggeredObjects.size(), 1u);
  EXPECT_EQ(p->triggeredObjects[0].get(), insect());
  EXPECT_FALSE(shown(eng::Ref<eng::GameObject>(&standings()->playerCamera->gameObject())));
  EXPECT_TRUE(shown(eng::Ref<eng::GameObject>(&standings()->stageCamera->gameObject())));
  EXPECT_FALSE(p->raceCompleteParticle->isPlaying());
  seconds(0.5);
  EXPECT_NEAR(flag1->localPosition().y, 0, 1e-4);
  EXPECT_TRUE(p->raceCompleteParticle->isPlaying());
  seconds(2);
  EXPECT_EQ(p->updateCompleteCount, 1);
  EXPECT_NEAR(eng::Vec3::distance(insect()->transform().position(), p->targetPositions[0]->position()), 0, 1e-3);
  // A placed racer loses its follower and its steering, which would otherwise go on moving it.
  EXPECT_EQ(playerRoot()->gameObject().getComponent<game::PathFollower1>(), nullptr);
  EXPECT_EQ(playerRoot()->gameObject().getComponent<game::RacePlayerControler>(), nullptr);
  seconds(2);  // the first two computer racers land at 5 and 6 s
  EXPECT_EQ(p->updateCompleteCount, 3);
  // The third landing does not complete the race at once: the state changes between 6.6 and 8.2 s,
  // while the slowest racer is still on its way.
  EXPECT_EQ(state(), GameStateRace::GameplayRace);
  EXPECT_EQ(ai(2)->getComponent<game::PathFollower1>()->enabled(), true);
  seconds(1.6);
  EXPECT_EQ(state(), GameStateRace::CompleteRace);
  EXPECT_EQ(heard("raceCompleteSound"), 1);
  // A racer crossing twice gets one place.
  p->onTriggerEnter(*aiCollider(0));
  EXPECT_EQ(p->updateSetCount, 3);
}

// At speed 20 the computer racers cross z = 40 after 2 s and take the three places; the player at
// speed 5 gets there after 8 s. That crossing is still recorded in triggeredObjects, which grows
// to 4, but updateSetCount stays at 3 and the follower is kept.
TEST_F(RaceTrackTest, APlayerArrivingFourthGetsNoPlaceAndKeepsRunning) {
  load({.length = 60, .playerSpeed = 5, .aiSpeeds = {20, 20, 20}});
  tapToStart();
  seconds(4);
  auto* p = podium();
  EXPECT_EQ(p->updateCompleteCount, 3);
  EXPECT_NE(playerFollower(), nullptr);
  seconds(6);
  EXPECT_EQ(p->triggeredObjects.size(), 4u);
  EXPECT_NE(playerFollower(), nullptr);
  EXPECT_EQ(p->updateSetCount, 3);
  EXPECT_EQ(state(), GameStateRace::CompleteRace);
}

TEST_F(RaceTrackTest, ACrashedRaceStaysFailedWhenTheComputerRacersFinishLater) {
  RaceHurdle* hurdle = nullptr;
  load({.length = 60, .playerSpeed = 20, .aiSpeeds = {20, 20, 20}, .extras = [&](int i, eng::Transform& t) {
          if (i == 0) hurdle = place<RaceHurdle>(t, "Hurdle", 5);
        }});
  // The player meets the hurdle at 5 after about 0.25 s, so the race has failed before the
  // computer racers cross at 2 s. Their three landings must then neither replace FailRace nor
  // raise the saved level.
  tapToStart();
  seconds(8);
  EXPECT_EQ(podium()->updateCompleteCount, 3);
  EXPECT_EQ(state(), GameStateRace::FailRace);
  EXPECT_TRUE(shown(ui->raceFailPanel));
  EXPECT_FALSE(shown(ui->raceCompletePanel));
  EXPECT_EQ(eng::Prefs::getInt("_CurrentRaceLevel"), 0);
}

TEST_F(RaceTrackTest, TheRaceInsectIsTheOneGrownInTheMainScene) {
  // The insect worn is the saved number minus one, held between 0 and kInsects - 1: 3 gives index
  // 2, 0 gives 0 and 40 gives the last. The label is not held to that range and puts a 0 before
  // the saved number, so 40 reads 040.
  const struct {
    int saved;
    int worn;
    const char* label;
  } cases[] = {{3, 2, "03"}, {0, 0, "00"}, {40, kInsects - 1, "040"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    eng::engine().reset();
    // Written before load(), because the insect has already been chosen when load() returns.
    eng::Prefs::setInt("LevelOfCharaInsectScene", c.saved);
    load();
    for (int k = 0; k < kInsects; ++k) EXPECT_EQ(insects[k]->activeSelf(), k == c.worn) << k;
    EXPECT_EQ(insect(), insects[c.worn]);
    EXPECT_EQ(insect()->transform().parent(), playerRoot());
    EXPECT_EQ(game::RacePlayerControler::Instance()->Child.get(), &insect()->transform());
    EXPECT_EQ(game::RaceInsect::Instance()->canvasRacePlayerText->text, c.label);
    EXPECT_EQ(standings()->raceinsectCanvas->transform().parent(), &insect()->transform());
    EXPECT_FALSE(standings()->raceinsectMesh->activeSelf());
    EXPECT_EQ(insect()->getComponent<eng::Animator>()->triggerCount("Walk"), 1);
  }
}

TEST_F(RaceTrackTest, TheSlideStaysWithinSixUnitsAndTheTiltLevelsOut) {
  load();
  tapToStart();
  auto* steering = game::RacePlayerControler::Instance();
  eng::Transform& model = insect()->transform();
  model.setLocalEulerAngles({0, 0, 30});
  eng::Input::setAxis("Horizontal", 1);
  seconds(1);
  EXPECT_FLOAT_EQ(model.localPosition().x, 6);
  eng::Input::setAxis("Horizontal", -1);
  seconds(1);
  EXPECT_FLOAT_EQ(model.localPosition().x, -6);
  EXPECT_LT(eng::Quat::angle(model.localRotation(), eng::Quat::identity()), 0.5f);

  eng::Input::setAxis("Horizontal", 0);
  model.setLocalEulerAngles({0, 0, 30});
  frames(1);  // one tenth of ChildHSpeed per second: 1/60 of the way
  // 30 * 59 / 60 leaves 29.5 degrees after the one frame.
  EXPECT_NEAR(eng::Quat::angle(model.localRotation(), eng::Quat::identity()), 30 * (1 - 1.0f / 60), 0.2f);

  // WalkOnRode blocks the slide: the axis points right, yet the model stays at -6.
  steering->WalkOnRode = true;
  eng::Input::setAxis("Horizontal", 1);
  seconds(0.5);
  EXPECT_FLOAT_EQ(model.localPosition().x, -6);
}

}  // namespace
}  // namespace race_test
