/*
 * Drives the train over the markers of a test track and checks what the hub does at each: the last
 * point, the finish line, hurdles, coins and speed zones. A test places its markers in the track
 * data before load(), then driveTo() runs the train just past one. The endings play out in delayed
 * steps, so the checks alternate with run(). One test instead sets FinalDes by hand to compare how
 * the waiting crowd and the passengers of the train react to it.
 */
#include "game/train/triggers.h"

#include "engine/anim/animator.h"
#include "engine/anim/particle_effect.h"
#include "engine/camera/virtual_camera.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "game/race/third_person_user_control.h"
#include "game/train/simple_camera_shake.h"
#include "game/train/toatal_passengers_controler.h"
#include "game/train/train_stop.h"
#include "tests/game/train/train_fixture.h"

namespace {

class TriggersTest : public TrainTest {
 protected:
  eng::Animator& camera() { return *eng::GameObject::findWithTag("Camera")->getComponent<eng::Animator>(); }
  // Starts the train and runs until the head has gone `distance` along the track.
  void driveTo(float distance) {
    run(0.3);
    hub().StartPlayer();
    // The distance counts from the start of the track, so a second driveTo() carries on from the
    // first. A train that is paused or has stopped also ends the loop, which would otherwise never
    // finish.
    while (scene.trainMover->distance() < distance && !scene.trainMover->isPaused() &&
           scene.trainMover->isMoving())
      frames(1, 1.0 / 60);
  }
};

TEST_F(TriggersTest, TheLastPointFreezesTheTrainTwoSecondsLaterOnTheFinalCamera) {
  auto data = straightTrack();
  data.tracks[0].lastPoint = 200;
  load(data);
  driveTo(201);
  EXPECT_EQ(hub().ending(), game::Triggers::Ending::LastPoint);
  EXPECT_TRUE(hub().FinalDes);
  EXPECT_TRUE(camera().getBool("FinalCam"));
  EXPECT_FALSE(hub().CanvasText->activeSelf());
  // The camera and the ending change at the marker, but the train rolls on until the freeze 2 s
  // later.
  EXPECT_FALSE(scene.trainMover->isPaused());
  run(2.05);
  EXPECT_TRUE(scene.trainMover->isPaused());
  EXPECT_FALSE(camera().getBool("PassengersBool")) << "the last stop is not a station";
}

TEST_F(TriggersTest, TheFinishLineStopsTheTrainAndCelebratesEightSecondsLater) {
  auto data = straightTrack();
  data.tracks[0].finish = 150;
  load(data);
  driveTo(151);
  EXPECT_EQ(hub().ending(), game::Triggers::Ending::Finish);
  EXPECT_FALSE(scene.trainMover->isMoving());
  EXPECT_FALSE(hub().getComponent<game::ThirdPersonUserControl>()->IsControlerActive);
  EXPECT_TRUE(camera().getBool("FinishCam"));
  EXPECT_TRUE(hub().Lastrow->activeSelf());
  // The celebration comes in steps after the finish: LastCam is set within 2.6 s, and Confetty
  // appears between 2.6 and 8.1 s.
  run(2.6);
  EXPECT_TRUE(camera().getBool("LastCam"));
  EXPECT_FALSE(hub().Confetty->activeSelf());
  run(5.5);
  EXPECT_TRUE(hub().Confetty->activeSelf());
}

TEST_F(TriggersTest, AHurdleCostsACarUntilTheTrainIsTooShortThenWrecksAndBlowsItApart) {
  auto data = straightTrack();
  data.tracks[0].hurdles = {{150, 0}, {250, 0}};
  load(data);
  // Four entries are the fewest that can lose a car. The hurdle at 150 leaves three, so the one at
  // 250 finds nothing to take and wrecks the train.
  growTo(4);
  driveTo(152);
  EXPECT_EQ(train().size(), 3u) << "four entries: one car lost";
  EXPECT_GT(game::SimpleCameraShake::Get()->ShakeElapsedTime, 0);
  EXPECT_EQ(hub().ending(), game::Triggers::Ending::None);
  run(0.2);
  EXPECT_GT(eng::GameObject::findWithTag("Camera")->getComponent<eng::VirtualCamera>()->noise.amplitudeGain, 0);
  driveTo(252);
  EXPECT_EQ(hub().ending(), game::Triggers::Ending::Crash);
  EXPECT_TRUE(hub().FinalDes);
  EXPECT_TRUE(scene.trainMover->isPaused());
  EXPECT_FALSE(compartment(1).Engine->activeSelf());
  EXPECT_TRUE(compartment(1).TrainBodyDestroy->activeSelf());
  EXPECT_FALSE(train()[2]->activeSelf());
  // The wreck takes time: the engine is swapped for its destroyed body at once, and later its
  // parts get gravity and solid colliders.
  run(1.5);
  EXPECT_FALSE(compartment(1).TrainBodyOrg->activeSelf());
  EXPECT_TRUE(compartment(1).Child1->getComponent<eng::Rigidbody>()->useGravity);
  EXPECT_FALSE(compartment(1).Child1->getComponent<eng::CapsuleCollider>()->isTrigger);
}

TEST_F(TriggersTest, ACoinShowsItsEffectAndLeavesTheWalletAlone) {
  auto data = straightTrack();
  data.tracks[0].coins = {{120, 0}};
  load(data);
  eng::Prefs::setInt("Coin", 40);
  driveTo(121);
  run(0.1);
  eng::GameObject* coin = eng::GameObject::find("Coin");
  EXPECT_EQ(coin, nullptr) << "the coin is hidden";
  bool effect = false;
  // The effect is found by the start of its name, and one that has played is enough.
  for (auto* fx : eng::findObjectsOfType<eng::ParticleEffect>())
    if (fx->gameObject().name().starts_with("CoinPickParticles")) effect = effect || fx->playCount() > 0;
  EXPECT_TRUE(effect);
  EXPECT_EQ(eng::Prefs::getInt("Coin"), 40);
}

TEST_F(TriggersTest, PassengersToldToFallAfterTheEndStandThroughTheCrowdButFallThroughTheTrain) {
  auto data = straightTrack();
  data.tracks[0].stops = {{100, 3, false}};
  load(data);
  hub().FinalDes = true;
  auto* crowd = scene.stops[0]->crowd.get();
  crowd->Destroy();
  eng::GameObject* person = crowd->PassengersList[0].get();
  EXPECT_EQ(person->getComponent<eng::Rigidbody>(), nullptr);
  EXPECT_TRUE(person->getComponent<eng::NavAgent>()->enabled());
  // The same person goes into both lists, so the two Destroy() calls can be compared on one
  // figure: with FinalDes set, the crowd's leaves it standing and the train's gives it a falling
  // body.
  scene.gettingOff->PassengersList.push_back(crowd->PassengersList[0]);
  scene.gettingOff->Destroy();
  auto* body = person->getComponent<eng::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->useGravity);
  EXPECT_FALSE(body->isKinematic);
  EXPECT_FALSE(person->getComponent<eng::CapsuleCollider>()->isTrigger);
  EXPECT_TRUE(person->getComponent<eng::NavAgent>()->enabled()) << "the train's fall keeps the agent";
  scene.gettingOff->Destroy();
  std::vector<eng::Rigidbody*> bodies;
  person->getComponents(bodies);
  EXPECT_EQ(bodies.size(), 1u) << "at most one body";
  // With the flag cleared the crowd's Destroy() takes effect and switches off the agent, which the
  // train's had left on.
  hub().FinalDes = false;
  crowd->Destroy();
  EXPECT_FALSE(person->getComponent<eng::NavAgent>()->enabled());
}

TEST_F(TriggersTest, SpeedZonesSetTheTimeScaleAndANewRunPutsItBack) {
  auto data = straightTrack();
  data.tracks[0].speedZones = {{120, true}, {200, false}};
  load(data);
  driveTo(125);
  run(0.1);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.6f);
  driveTo(205);
  run(0.1);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.2f);
  // Loading alone restores the scale, before the train is started; otherwise the 1.2 of the last
  // zone would carry into the new run.
  load(data);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
}

}  // namespace
