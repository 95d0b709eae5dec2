// The whole run in one scene: a tap to play starts the insect along the path, a finger
// dragging on the input panel swerves it through the "Horizontal" axis, and quarter steps on
// the bar grow it into the next model.
#include <gtest/gtest.h>

#include "character_scene.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"

namespace chara_test {
namespace {

TEST_F(CharacterSceneTest, AFingerOnThePanelSwervesTheRunningInsectAndEatingGrowsIt) {
  load({.startCount = 2, .withInputPanel = true});
  ASSERT_TRUE(s.input);
  EXPECT_FALSE(s.mover->isMoving());

  request(game::GameState::Gameplay);
  frames(30);
  EXPECT_TRUE(s.mover->isMoving());
  const float along = s.mover->distance();
  EXPECT_GT(along, 1.5f);
  EXPECT_FLOAT_EQ(c().transform().localPosition().x, 0.0f);

  // Drag right across a fifth of the screen over ten frames, then hold.
  auto& finger = eng::Input::scripted();
  finger.press({540, 700}).dragTo({540 + 216, 700}, 10).idle(20);
  float peak = 0;
  for (int i = 0; i < 31; ++i) {
    frames(1);
    peak = std::max(peak, eng::Input::getAxis("Horizontal"));
  }
  EXPECT_GT(peak, 0.01f);
  const float swerved = c().transform().localPosition().x;
  EXPECT_GT(swerved, 0.0f);
  EXPECT_LE(swerved, 1.8f);
  EXPECT_GT(s.mover->distance(), along);  // still running forward

  // And back to the left across the whole screen.
  finger.dragTo({0, 700}, 5).idle(30).release();
  frames(40);
  EXPECT_LT(c().transform().localPosition().x, swerved);
  EXPECT_GE(c().transform().localPosition().x, -2.5f);

  // Four insects eaten: one level up, with the next model walking.
  for (int i = 0; i < 4; ++i) step(0.25f);
  EXPECT_EQ(c().currentLevelCount, 3);
  EXPECT_EQ(c().currentInsect, model(3));
  EXPECT_TRUE(model(3)->activeSelf());
  EXPECT_FALSE(model(2)->activeSelf());
  EXPECT_EQ(s.animators[2]->triggerCount("Walk"), 1);
  EXPECT_EQ(s.levelText->text, "03");

  // A bump into a bigger one with an empty bar: back to level 2 at 0.99.
  step(-0.25f);
  EXPECT_EQ(c().currentLevelCount, 2);
  EXPECT_EQ(c().currentInsect, model(2));
  EXPECT_FLOAT_EQ(s.bar->fillAmount(), 0.99f);
}

}  // namespace
}  // namespace chara_test
