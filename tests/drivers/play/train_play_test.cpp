/*
 * Drives the train loop with key presses on the shipped content and checks the result in the
 * status line, the built scene and the rendered picture. The loop must start before the scene is
 * read, and the steps build on each other: the train sets off before it is steered.
 */
#include "drivers/play/train_play.h"

#include <gtest/gtest.h>

#include <memory>

#include "content/train_scene.h"
#include "engine/engine.h"
#include "game/train/snake_movement.h"
#include "game/train/triggers.h"
#include "support/shipped_content.h"

namespace {

using drivers::play::PlayKey;

class TrainPlayTest : public ::testing::Test {
 protected:
  void TearDown() override { eng::engine().reset(); }
  // Keys go into the first frame only, a tap rather than a hold, and each frame must report that
  // the loop goes on.
  void frames(drivers::play::TrainPlayLoop& loop, int n, std::vector<PlayKey> keys = {}) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(loop.frame(i == 0 ? keys : std::vector<PlayKey>{}, 1.0 / 40));
  }
};

TEST_F(TrainPlayTest, SpaceSetsTheTrainOffArrowsSteerItAndQQuits) {
  drivers::play::TrainPlayLoop loop(std::make_shared<content::Content>(shipped()));
  std::string error;
  ASSERT_TRUE(loop.start({}, error)) << error;
  frames(loop, 20);
  EXPECT_NE(loop.status().find("standing: space sets off"), std::string::npos) << loop.status();
  const auto& scene = content::builtTrainScene();
  const float start = scene.trainMover->distance();
  // Forty frames make one second of travel after a single tap.
  frames(loop, 40, {PlayKey::Action});
  EXPECT_GT(scene.trainMover->distance(), start + 5);
  EXPECT_NE(loop.status().find("Meadow Line | cars 1"), std::string::npos) << loop.status();
  // Ten separate taps, each followed by a frame without keys.
  for (int i = 0; i < 10; ++i) frames(loop, 2, {PlayKey::Right});
  EXPECT_GT(scene.head->transform().localPosition().x, 0.5f);
  const std::string& picture = loop.render(20, false);
  EXPECT_NE(picture.find('H'), std::string::npos);
  EXPECT_NE(picture.find("space: Go"), std::string::npos);
  // Called directly because quitting returns false, which the frames helper would treat as a
  // failure.
  EXPECT_FALSE(loop.frame({PlayKey::Quit}, 1.0 / 40));
}

}  // namespace
