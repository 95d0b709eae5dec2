/*
 * Checks tweens by stepping frames, mostly of 0.1 s, and reading the transform, text or counter
 * they drive at known points of their duration. A tween call returns a handle on which ease, delay
 * and callbacks are set before the first frame runs. Later tests cover what cuts a tween short or
 * starts it over: a destroyed target, a kill from its own callback, and restart or rewind by id.
 * Expected values are worked out from elapsed time over duration, so a change to a frame length or
 * duration must change them too.
 */
#include "engine_fixture.h"

using namespace eng;

using Tweens = EngineTest;

TEST_F(Tweens, CompletionRunsInTheUpdateThatReachesTheEndValue) {
  auto* go = GameObject::create("t");
  int completedAt = -1;
  float seenX = -1;
  // Three frames of 0.1 fill the 0.3 duration, so the move stands at a third after the first frame
  // and completes in the third. The callback reads the position to show that the end value is
  // written before it runs.
  tween::move(go->transform(), {10, 0, 0}, 0.3).setEase(Ease::Linear).onComplete([&] {
    completedAt = static_cast<int>(Time::frameCount());
    seenX = go->transform().position().x;
  });
  frames(1);
  EXPECT_NEAR(go->transform().position().x, 10.0f / 3, 1e-4);
  frames(1);
  EXPECT_EQ(completedAt, -1);
  frames(1);
  EXPECT_EQ(completedAt, 3);
  EXPECT_FLOAT_EQ(seenX, 10);
}

TEST_F(Tweens, EasesMatchTheStandardCurves) {
  struct Case {
    Ease e;
    float t, v;
  };
  // OutQuad at 0.5 gives 1 - 0.5 * 0.5 = 0.75. The Back curves leave the range 0 to 1 on purpose,
  // above it for OutBack and below it for InOutBack, so results must not be clamped; at 1 the
  // curves still have to end on 1.
  for (Case c : {Case{Ease::Linear, 0.25f, 0.25f}, Case{Ease::OutQuad, 0.5f, 0.75f}, Case{Ease::InSine, 0.5f, 0.29289f},
                 Case{Ease::OutBack, 0.5f, 1.0876975f}, Case{Ease::OutBounce, 0.5f, 0.765625f},
                 Case{Ease::InOutBack, 0.25f, -0.0996818f}, Case{Ease::OutBack, 1, 1}, Case{Ease::OutBounce, 1, 1}})
    EXPECT_NEAR(evaluateEase(c.e, c.t), c.v, 1e-4) << static_cast<int>(c.e) << " at " << c.t;
}

TEST_F(Tweens, RelativeDelayedAndTimeScaleIndependentTweens) {
  auto* a = GameObject::create("a");
  auto* b = GameObject::create("b");
  a->transform().setPosition({1, 0, 0});
  // The end is the start plus the amount, 1 + 2 = 3. Neither the delay nor the move advances while
  // the time scale is zero.
  tween::move(a->transform(), {2, 0, 0}, 0.2).setRelative().setDelay(0.2).setEase(Ease::Linear);
  tween::move(b->transform(), {5, 0, 0}, 0.2).setIgnoreTimeScale();
  Time::setTimeScale(0);
  frames(3);
  EXPECT_FLOAT_EQ(a->transform().position().x, 1);
  EXPECT_FLOAT_EQ(b->transform().position().x, 5);
  Time::setTimeScale(1);
  // Of these 0.3 s the delay takes 0.2 and the move gets 0.1, half its duration, so x is 1 + 1 =
  // 2.
  frames(3);
  EXPECT_NEAR(a->transform().position().x, 2, 1e-4);  // delay done, half way
  frames(1);
  EXPECT_FLOAT_EQ(a->transform().position().x, 3);
}

TEST_F(Tweens, DestroyedTargetEndsSilently) {
  auto* go = GameObject::create("t");
  bool called = false;
  Tween t = tween::scale(go->transform(), 3.0f, 0.5).onComplete([&] { called = true; });
  destroy(go);
  // One second is twice the duration, so a tween still running would have completed by now.
  frames(10);
  EXPECT_FALSE(called);
  EXPECT_FALSE(t.active());
}

TEST_F(Tweens, DelayedCallTextRevealJumpAndShake) {
  auto* go = GameObject::create("t");
  int fired = 0;
  tween::delayedCall(0.25, [&] { ++fired; });
  std::string shown;
  tween::toText(Ref<Object>(go), [&](const std::string& s) { shown = s; }, "ABCD", 0.4);
  tween::jump(go->transform(), {4, 0, 0}, 2, 1, 0.4);
  // At 0.2 of 0.4 s half the text is out, two of four characters, and the jump is at its full
  // height of 2.
  frames(2);
  EXPECT_EQ(shown, "AB");
  EXPECT_NEAR(go->transform().position().y, 2, 1e-3);  // top of the single arc
  // The call is due at 0.25, which the third frame is the first to reach.
  frames(1);
  EXPECT_EQ(fired, 1);
  frames(1);
  EXPECT_EQ(shown, "ABCD");
  EXPECT_EQ(go->transform().position(), (Vec3{4, 0, 0}));
  Quat before = go->transform().localRotation();
  tween::shakeRotation(go->transform(), 0.5, {20, 20, 20});
  frames(2);
  EXPECT_GT(Quat::angle(before, go->transform().localRotation()), 0.1f);
  // Together with the two frames before, this makes 0.6 s, past the 0.5 s shake, so the rotation
  // must be back where it began.
  frames(4);
  EXPECT_LT(Quat::angle(before, go->transform().localRotation()), 1e-2f);
}

TEST_F(Tweens, DesignedTweensRestartAndRewindById) {
  auto* go = GameObject::create("t");
  auto* pop = go->addComponent<DesignedTween>();
  pop->id = "Pop";
  pop->property = DesignedTween::Property::Scale;
  pop->endValue = {2, 2, 2};
  pop->duration = 0.2;
  pop->ease = Ease::Linear;
  auto* other = go->addComponent<DesignedTween>();
  other->id = "Hit";
  // The result counts the tweens the id matched; the second component has another id and is left
  // alone.
  EXPECT_EQ(tween::restartById(*go, "Pop"), 1);
  frames(1);
  EXPECT_NEAR(go->transform().localScale().x, 1.5f, 1e-4);
  EXPECT_EQ(tween::rewindById(*go, "Pop"), 1);
  // Three frames are longer than the 0.2 duration, so a rewound tween that was still playing would
  // have moved the scale.
  frames(3);
  EXPECT_FLOAT_EQ(go->transform().localScale().x, 1);  // held at its start
  tween::restartById(*go, "Pop");
  frames(3);
  EXPECT_FLOAT_EQ(go->transform().localScale().x, 2);
  EXPECT_EQ(other->timesPlayed(), 0);
}

TEST_F(Tweens, TweenKilledFromItsOwnCallbacksEndsOnceAndFreesItsSlotOnce) {
  auto* go = GameObject::create("t");
  // Kills the tween once from the update callback and once from inside the setter, while its value
  // is being written. The duration is one frame, so the kill falls in the same update that reaches
  // the end.
  for (bool fromSetter : {false, true}) {
    // Captured by reference because the handle exists only once toFloat has returned.
    Tween self;
    float v = 0;
    self = tween::toFloat(
        Ref<Object>(go), [&] { return v; },
        [&](float x) {
          v = x;
          if (fromSetter) self.kill();
        },
        1, 0.1);
    if (!fromSetter) self.onUpdate([&] { self.kill(); });
    frames(1);
    EXPECT_FALSE(self.active());
    // Two new tweens must be two tweens, not one slot handed out twice.
    auto* a = GameObject::create("a");
    auto* b = GameObject::create("b");
    Tween ta = tween::move(a->transform(), {1, 0, 0}, 0.1);
    Tween tb = tween::move(b->transform(), {2, 0, 0}, 0.1);
    // A handle is a slot index with a generation, so two handles equal in both would be the same
    // tween.
    EXPECT_FALSE(ta.index == tb.index && ta.gen == tb.gen);
    frames(1);
    EXPECT_FLOAT_EQ(a->transform().position().x, 1) << fromSetter;
    EXPECT_FLOAT_EQ(b->transform().position().x, 2) << fromSetter;
  }
}

TEST_F(Tweens, RelativeRotationTurnsByTheAmountFromWhereItStarts) {
  auto* go = GameObject::create("t");
  go->transform().setEulerAngles({0, 30, 0});
  tween::rotate(go->transform(), {0, 90, 0}, 0.2).setRelative();
  frames(2);
  Vec3 f = go->transform().forward();
  // The turn of 90 is added to the starting 30, giving 120.
  Vec3 want = Quat::euler(0, 120, 0) * Vec3::forward();
  EXPECT_NEAR(f.x, want.x, 1e-4);
  EXPECT_NEAR(f.z, want.z, 1e-4);
}

TEST_F(Tweens, ShakeWithoutFadeReturnsToTheOriginalRotationRatherThanSnappingBack) {
  auto* go = GameObject::create("t");
  Quat original = go->transform().localRotation();
  tween::shakeRotation(go->transform(), 0.5, {30, 30, 30}, 10, 90, false);
  // The 0.5 s shake lasts 30 frames of 1/60, so this stops one short of the end.
  frames(29, 1.0 / 60);
  // One frame before the end the rotation is already on its way back.
  EXPECT_LT(Quat::angle(original, go->transform().localRotation()), 10.0f);
  frames(1, 1.0 / 60);
  EXPECT_LT(Quat::angle(original, go->transform().localRotation()), 1e-2f);
}

TEST_F(Tweens, TextRevealNeverSplitsACharacter) {
  auto* go = GameObject::create("t");
  std::string shown;
  tween::toText(Ref<Object>(go), [&](const std::string& s) { shown = s; }, "h\xC3\xA9llo", 0.5);
  // Two fifths of the time shows two of the five characters. The second takes two bytes, so
  // counting bytes (0.4 of 6, about 2) would cut it in half.
  frames(2);
  EXPECT_EQ(shown, "h\xC3\xA9");
  frames(3);
  EXPECT_EQ(shown, "h\xC3\xA9llo");
}

TEST_F(Tweens, CopyOfAnObjectWithAPlayingDesignedTweenPlaysItsOwn) {
  auto* go = GameObject::create("t");
  auto* pop = go->addComponent<DesignedTween>();
  pop->id = "Pop";
  pop->endValue = {2, 2, 2};
  pop->duration = 0.4;
  pop->ease = Ease::Linear;
  tween::restartById(*go, "Pop");
  // The original is a quarter through its 0.4 s when it is copied, so the copy must not take over
  // the playing state. It then finishes one frame after the original.
  frames(1);
  auto* copy = GameObject::instantiate(*go);
  EXPECT_FALSE(copy->getComponent<DesignedTween>()->isPlaying());
  tween::restartById(*copy, "Pop");
  frames(3);
  EXPECT_FLOAT_EQ(go->transform().localScale().x, 2);  // the original's tween went on
  frames(1);
  EXPECT_FLOAT_EQ(copy->transform().localScale().x, 2);
}
