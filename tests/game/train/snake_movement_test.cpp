/*
 * Checks the chain of cars behind the head as it grows, shrinks, stops and starts. Entry 0 of the
 * train is the head, entry 1 the engine, and each later entry follows the one before it through
 * tailTarget. Adding a pair of cars and stopping both finish after a delay, so the tests step game
 * time between calls to catch the states in between. Whatever order the calls come in, the links
 * must match the order of the list.
 */
#include "game/train/snake_movement.h"

#include <set>

#include "engine/anim/clip_animation.h"
#include "tests/game/train/train_fixture.h"

namespace {

class SnakeMovementTest : public TrainTest {};

TEST_F(SnakeMovementTest, TheTrainStartsAsHeadAndEngineStandingStill) {
  load();
  ASSERT_EQ(train().size(), 2u);
  EXPECT_EQ(train()[0].get(), &head().gameObject());
  EXPECT_EQ(train()[1]->name(), "TrainBox1");
  EXPECT_TRUE(compartment(1).Engine->activeSelf());
  EXPECT_FALSE(compartment(1).TrainBox->activeSelf());
  run(0.5);
  EXPECT_TRUE(scene.trainMover->isPaused());
  EXPECT_TRUE(scene.cameraMover->isPaused());
  const float z = train()[0]->transform().position().z;
  run(1);
  EXPECT_FLOAT_EQ(train()[0]->transform().position().z, z);
}

TEST_F(SnakeMovementTest, OnePickupAddsTwoCarsAFifthOfASecondApartEachBehindTheLast) {
  load();
  head().Addcylendar();
  // The first car joins within the call and the second 0.2 s later, so the train holds 3 entries
  // for a moment and then 4.
  EXPECT_EQ(train().size(), 3u);
  run(0.1);
  EXPECT_EQ(train().size(), 3u);
  run(0.15);
  ASSERT_EQ(train().size(), 4u);
  EXPECT_EQ(train()[2]->name(), "TrainBox2");
  EXPECT_EQ(train()[3]->name(), "TrainBox3");
  run(0.1);
  EXPECT_EQ(tailOf(2)->tailTarget, train()[1]);
  EXPECT_EQ(tailOf(3)->tailTarget, train()[2]);
  EXPECT_EQ(head().BoxInCount, 3);
}

TEST_F(SnakeMovementTest, CarsKeepOrderAndEvenSpacingWhenCarsAreAddedAndRemovedMidRun) {
  load();
  run(0.3);
  hub().StartPlayer();
  growTo(8);
  auto expectEvenChain = [&](const char* when) {
    SCOPED_TRACE(when);
    run(4);  // settle
    std::vector<float> gaps;
    for (size_t i = 1; i < train().size(); ++i) {
      const float ahead = train()[i - 1]->transform().position().z;
      const float behind = train()[i]->transform().position().z;
      EXPECT_GT(ahead, behind) << "entry " << i << " is not behind the one ahead";
      gaps.push_back(ahead - behind);
    }
    // Car to car the gaps are equal. The head moves in the frame and the cars in the physics
    // step, so the engine's gap to the head also holds up to one frame and one step of travel.
    for (size_t i = 2; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], gaps[1], 0.05f) << "gap " << i;
    // At speed 14 one frame and one physics step come to 14 * (1/60 + 1/50), about 0.51 units,
    // which is the slack allowed here.
    EXPECT_NEAR(gaps[0], gaps[1], 14.0f * (1 / 60.0f + 1 / 50.0f));
    EXPECT_GT(gaps[1], 1.6f) << "cars overlap";
  };
  expectEvenChain("after adding");
  // These references are taken before the removal, which shifts the later entries down by one: the
  // car at index 3 moves to index 2 and is linked to the engine.
  const eng::Ref<eng::GameObject> second = train()[2];
  const eng::Ref<eng::GameObject> third = train()[3];
  head().StartSubtractTrain();
  ASSERT_EQ(train().size(), 7u);
  EXPECT_FALSE(second->activeSelf());
  EXPECT_EQ(train()[2], third);
  EXPECT_EQ(third->getComponent<game::TailMovement>()->tailTarget, train()[1]);
  expectEvenChain("after removing");
  head().Addcylendar();
  expectEvenChain("after adding again");
}

TEST_F(SnakeMovementTest, RemovingFromATrainOfFewerThanFourEntriesDoesNothing) {
  load();
  head().Addcylendar();
  // Stops between the two cars of one pickup, the moment at which the train has exactly 3 entries.
  run(0.1);
  ASSERT_EQ(train().size(), 3u);
  head().StartSubtractTrain();
  EXPECT_EQ(train().size(), 3u);
  for (size_t i = 1; i < train().size(); ++i) EXPECT_TRUE(train()[i]->activeSelf());
}

TEST_F(SnakeMovementTest, TheLastCarFollowsTheEngineWhenTheCarBetweenIsRemoved) {
  load();
  growTo(4);
  const eng::Ref<eng::GameObject> last = train()[3];
  head().StartSubtractTrain();
  ASSERT_EQ(train().size(), 3u);
  EXPECT_EQ(train().back(), last);
  EXPECT_EQ(last->getComponent<game::TailMovement>()->tailTarget, train()[1]);
  head().StartSubtractTrain();  // now too short
  EXPECT_EQ(train().size(), 3u);
}

TEST_F(SnakeMovementTest, ACarRemovedWhileAnotherIsBeingAddedLeavesAConsistentChain) {
  load();
  growTo(6);
  run(3);
  // The add ripples through the train for half a second while a car goes in the same frame.
  head().Addcylendar();
  head().StartSubtractTrain();
  run(0.1);
  head().StartSubtractTrain();
  run(3);
  ASSERT_EQ(train().size(), 6u);
  std::set<std::string> names;
  for (size_t i = 1; i < train().size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(train()[i]->activeSelf());
    EXPECT_EQ(tailOf(i)->tailTarget, train()[i - 1]);
    names.insert(train()[i]->name());
  }
  EXPECT_EQ(names.size(), 5u);
  // BoxInCount grows with each car added and does not drop on removal, so names are not reused:
  // boxes 2 and 3 are gone and 1, 4, 5, 6 and 7 remain.
  EXPECT_EQ(head().BoxInCount, 7);
  EXPECT_EQ(train().back()->name(), "TrainBox7");
}

TEST_F(SnakeMovementTest, AStopFreezesTheTrainTwoSecondsLaterAndUndoesAStartInBetween) {
  load();
  run(0.3);
  growTo(4);
  hub().StartPlayer();
  run(0.5);
  // The freezes fall due 2 s and 3 s after this call, one for each stop. Neither is cancelled by
  // StartPlayer(), so the train started in between halts twice before the last start holds.
  head().StopPlayer();
  run(1);
  head().StopPlayer();  // a second stop within the two seconds
  hub().StartPlayer();  // undone by the delayed stop
  EXPECT_FALSE(scene.trainMover->isPaused());
  run(1.05);
  EXPECT_TRUE(scene.trainMover->isPaused());
  for (size_t i = 1; i < train().size(); ++i) {
    EXPECT_FALSE(tailOf(i)->Snake1);
    EXPECT_EQ(compartment(static_cast<int>(i)).Door5->getComponent<eng::ClipAnimation>()->lastPlayed(), "DoorAnim");
  }
  hub().StartPlayer();
  run(1.05);  // the second delayed stop
  EXPECT_TRUE(scene.trainMover->isPaused());
  hub().StartPlayer();
  run(0.5);
  EXPECT_FALSE(scene.trainMover->isPaused());
  EXPECT_TRUE(tailOf(1)->Snake1);
  EXPECT_EQ(compartment(1).Door5->getComponent<eng::ClipAnimation>()->lastPlayed(), "DoorAnimClose");
}

}  // namespace
