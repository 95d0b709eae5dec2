/*
 * Checks how boarding passengers fill the seats of the train, how they get off again, and how a
 * stop ties both to the train's halt and doors. A passenger touching the boarding door raises
 * TotalPassengersIn, and that running number decides which car gains a seat. Cars are numbered
 * from the tail, while compartment() takes an entry counted from the head, so car 1 is the last
 * entry. The stop test runs the whole chain: arrival, halt, open doors, boarding, and departure on
 * the go button.
 */
#include "game/train/passengers_controler.h"

#include "engine/anim/clip_animation.h"
#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/ui.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/physics.h"
#include "game/train/toatal_passengers_controler.h"
#include "game/train/train_stop.h"
#include "tests/game/train/train_fixture.h"

namespace {

class PassengersTest : public TrainTest {
 protected:
  // A passenger that walks straight into the boarding door.
  void walkIn() {
    eng::GameObject* p = eng::GameObject::create("Passenger");
    p->setTag("Passengers");
    p->transform().setPosition(scene.boarding->transform().position());
    p->addComponent<eng::CapsuleCollider>()->isTrigger = true;
    // Three frames let the contact with the door be noticed before the next passenger is created
    // in the same place.
    run(0.05);
  }
  int seated(int entry) { return compartment(entry).seatedCount(); }
  int expandPlays(int entry) {
    return compartment(entry).Blend[0]->getComponent<eng::ClipAnimation>()->playCount();
  }
};

// Neighbouring ranges overlap, and a number in an overlap takes a seat in both cars: 12 is the end
// of car 1 and the start of car 2, and 22 and 23 belong to cars 2 and 3. Beyond 143 no car is
// left.
TEST(PassengerSeatRanges, EachPassengerNumberFillsTheCarsWhoseRangeHoldsIt) {
  struct Case {
    int T;
    std::vector<int> cars;
  } cases[] = {{1, {1}}, {11, {1}}, {12, {1, 2}}, {13, {2}}, {21, {2}}, {22, {2, 3}}, {23, {2, 3}},
               {24, {3}}, {132, {13, 14}}, {143, {14}}, {144, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.T);
    std::array<int, 2> out{};
    const int n = game::PassengersControler::carsForPassenger(c.T, out);
    // Only the first n slots of out were filled, so the rest are left out of the comparison.
    EXPECT_EQ(std::vector<int>(out.begin(), out.begin() + n), c.cars);
  }
}

TEST_F(PassengersTest, TheTwelfthPassengerSitsInTheLastTwoCarsAndTheThirteenthInTheOneBefore) {
  load();
  growTo(4);  // head, engine, car 2 (entry 2), last car (entry 3)
  for (int i = 0; i < 11; ++i) walkIn();
  EXPECT_EQ(hub().TotalPassengersIn, 11);
  EXPECT_EQ(seated(3), 11);
  EXPECT_EQ(seated(2), 0);
  // Number 12 lies in both ranges, so this one passenger adds a seat to entry 3 and another to
  // entry 2.
  walkIn();
  EXPECT_EQ(seated(3), 12);
  EXPECT_EQ(seated(2), 1);
  walkIn();
  EXPECT_EQ(seated(3), 12);
  EXPECT_EQ(seated(2), 2);
  EXPECT_EQ(seated(1), 0);
}

TEST_F(PassengersTest, TheSeventhSeatOfACarWidensItOnce) {
  load();
  growTo(4);
  for (int i = 0; i < 6; ++i) walkIn();
  EXPECT_EQ(expandPlays(3), 0);
  walkIn();
  EXPECT_EQ(expandPlays(3), 1);
  EXPECT_EQ(compartment(3).Blend[0]->getComponent<eng::ClipAnimation>()->lastPlayed(), "TrainBlend");
  EXPECT_EQ(compartment(3).Blend[5]->getComponent<eng::ClipAnimation>()->lastPlayed(), "TrianExpand");
  EXPECT_TRUE(compartment(3).IsThis);
  // Five more bring the car to its twelfth seat, and the widening clip must not start again.
  for (int i = 0; i < 5; ++i) walkIn();
  EXPECT_EQ(expandPlays(3), 1);
}

TEST_F(PassengersTest, BoardingBeyondTheTrainsLengthCountsButSeatsNoOne) {
  load();  // head and engine: car 1 is the engine, car 2 would be the head
  for (int i = 0; i < 14; ++i) walkIn();
  EXPECT_EQ(hub().TotalPassengersIn, 14);
  EXPECT_EQ(seated(1), 12);
}

TEST_F(PassengersTest, HoldingTheGettingOffButtonEmptiesSeatsAndSendsFiguresWalking) {
  load();
  growTo(4);
  // Getting off empties the first car (entry 1) first.
  for (int s = 0; s < 12; ++s) compartment(1).setSeat(s, true);
  auto& off = *scene.gettingOff;
  eng::Input::scripted().keyPress(game::ToatalPassengersControler1::kSecondaryButton);
  // The button is held for just two frames, enough to send the first figure off but not to empty
  // the train, so passengers are left after the release.
  frames(2, 1.0 / 60);
  eng::GameObject* first = off.PassengersList[0].get();
  EXPECT_TRUE(first->activeSelf());
  EXPECT_EQ(first->getComponent<eng::NavAgent>()->speed, 20);
  eng::Input::scripted().keyRelease(game::ToatalPassengersControler1::kSecondaryButton);
  run(0.5);
  EXPECT_GT(off.passengersLeft(), 0);
  EXPECT_LT(seated(1), 12);
  EXPECT_EQ(first->getComponent<eng::NavAgent>()->speed, 0) << "released: the figures stand";
  run(5);
  EXPECT_FALSE(compartment(1).gameObject().activeSelf()) << "the compartments are hidden 5 seconds later";
}

TEST_F(PassengersTest, AtAStopTheTrainHaltsWithOpenDoorsAndTheCrowdBoardsUntilGo) {
  auto data = straightTrack();
  // Replaces the fixture's stop at 1500 with one at 100 that has a crowd of 6. At the track speed
  // of 14 the train is there after about 7.1 s.
  data.tracks[0].stops = {{100, 6, false}};
  load(data);
  growTo(4);
  hub().StartPlayer();
  game::TrainStop& stop = *scene.stops[0];
  EXPECT_FALSE(stop.gameObject().activeSelf()) << "armed only as the train passes the marker";
  run(100 / 14.0 + 0.5);
  EXPECT_TRUE(stop.gameObject().activeSelf());
  EXPECT_EQ(stop.phase(), game::TrainStop::Phase::Arriving);
  run(2);
  EXPECT_TRUE(scene.trainMover->isPaused());
  EXPECT_EQ(compartment(1).Door5->getComponent<eng::ClipAnimation>()->lastPlayed(), "DoorAnim");
  auto* cam = eng::GameObject::findWithTag("Camera")->getComponent<eng::Animator>();
  EXPECT_TRUE(cam->getBool("PassengersBool"));
  run(2);
  EXPECT_EQ(stop.waitingCount(), 0);
  EXPECT_EQ(hub().TotalPassengersIn, 6);
  // Passengers 1 to 6 all fall in car 1, the last entry.
  EXPECT_EQ(seated(3), 6);
  const float z = scene.trainMover->transform().position().z;
  scene.goButton->click();
  run(0.5);
  EXPECT_GT(scene.trainMover->transform().position().z, z);
  EXPECT_EQ(stop.phase(), game::TrainStop::Phase::Left);
  EXPECT_TRUE(cam->getBool("IdleBool"));
  EXPECT_EQ(compartment(1).Door5->getComponent<eng::ClipAnimation>()->lastPlayed(), "DoorAnimClose");
}

}  // namespace
