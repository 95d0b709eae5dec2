/*
 * Checks the character's behaviours on a scene built by the shared fixture, along with the clamp
 * and animator id helpers they rely on. Behaviours act only after the character has been told to
 * run them, so the tests try input both with and without that step. Shots and hops are observed
 * from outside, by counting live objects and sampling the model's height frame by frame.
 */
#include <gtest/gtest.h>

#include <memory>

#include "character_scene.h"
#include "engine/haptics/vibration.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "game/character/animator_ids.h"
#include "game/character/range_by.h"
#include "game/flow/sound_manager.h"

namespace chara_test {
namespace {

using SoundManager = GameAssets::GameSet::GameDevUtils::Managers::SoundManager;

// --- RangeBy ---------------------------------------------------------------------------------

TEST(RangeByTest, ClampsToTheReachesAroundFrom) {
  // The limits are distances from the starting value, not absolute positions: 1 - 2 = -1 below and
  // 1 + 0.5 = 1.5 above.
  VANTORIX::RangeBy r;
  r.from = 1;
  r.min = 2;
  r.max = 0.5f;
  struct Case {
    float in, out;
  };
  for (const Case k : {Case{-5, -1}, Case{-1, -1}, Case{0, 0}, Case{1.5f, 1.5f}, Case{9, 1.5f}})
    EXPECT_FLOAT_EQ(r.Clamp(k.in), k.out) << k.in;
}

TEST(AnimatorIDsTest, IdsComeFromTheNamesAndDiffer) {
  using VANTORIX::CharacterController3::AnimatorIDs;
  EXPECT_EQ(AnimatorIDs::value(), AnimatorIDs::StringToHash("Value"));
  EXPECT_NE(AnimatorIDs::value(), AnimatorIDs::type());
  EXPECT_NE(AnimatorIDs::doAction(), AnimatorIDs::actionIndex());
}

// --- behaviours on the scene's character -----------------------------------------------------

TEST_F(CharacterSceneTest, ABehaviourNotHeldBySharedOwnershipIsRefusedAtBinding) {
  load();
  // Lives on the stack, so no shared pointer owns it; Init() refuses and leaves its behaviour
  // unset.
  VANTORIX::CharacterController3::SwerveBehavior loose;
  EXPECT_FALSE(loose.Init(c()));
  EXPECT_FALSE(loose.behaviour);
}

TEST_F(CharacterSceneTest, TheFightFiresOneProjectilePerPressAtTheBoss) {
  eng::Ref<eng::GameObject> bullet;
  eng::SceneManager::registerScene(1, "InsectScene", [&] {
    Build(s, {});
    auto* t = eng::GameObject::createTemplate("Bullet");
    t->transform().setRotation(eng::Quat::euler(0, 90, 0));
    bullet = t;
    s.fight->prefeb = t;
    auto* soundGo = eng::GameObject::create("Sound");
    auto* sfx = soundGo->addComponent<eng::AudioSource>();
    auto* sound = soundGo->addComponent<SoundManager>();
    sound->sFXSoundSource = sfx;
    sound->shoot = eng::AudioClip{"shoot", 0.2f};
  });
  // Turned on so that the shot's vibration can be counted below.
  eng::Prefs::setInt(game::PrefKeys::Vibrate, 1);
  eng::SceneManager::loadSceneNow(1);
  frames(1);
  auto* boss = eng::GameObject::create("Boss");
  boss->transform().setPosition({0, 0, 20});
  s.fight->targetBoss = &boss->transform();
  auto countShots = [] {
    int n = 0;
    // The template's name also starts with "Bullet", so it is left out of the count.
    eng::forEachObject([&](eng::GameObject& g) { n += g.name().starts_with("Bullet") && !g.isTemplate(); }, true);
    return n;
  };

  auto& finger = eng::Input::scripted();
  finger.tap({10, 10});
  frames(2);
  EXPECT_EQ(countShots(), 0);  // no control, no shot

  c().RunBehaviour(1);
  c().RunAdditiveBehaviour(1);
  eng::Vibration::clearRecord();
  // The finger stays down for ten frames, so firing on every held frame would give many shots,
  // pulses and sounds instead of one of each.
  finger.press({10, 10}).idle(10).release();
  frames(12);
  EXPECT_EQ(countShots(), 1);
  EXPECT_EQ(eng::Vibration::pulseCount(), 1);
  EXPECT_EQ(SoundManager::Get()->sFXSoundSource->oneShotCount(), 1);
  finger.tap({10, 10});
  frames(2);
  // The second shot comes well within a second of the first, so both are in flight.
  EXPECT_EQ(countShots(), 2);
  // Each one lands on the boss and is gone after its one-second flight.
  frames(70);
  EXPECT_EQ(countShots(), 0);
}

TEST_F(CharacterSceneTest, AHopFollowsTheCurveForItsLengthAndARequestDuringItWaits) {
  load({.startCount = 1});  // the first model carries the animation controller the hop moves
  // The curve is 0 at both ends, so a finished hop leaves the model on the ground.
  s.jump->animationCurve = [](float t) { return 4 * t * (1 - t); };  // peak 1 at half time
  c().RunAdditiveBehaviour(2);
  eng::GameObject* hopper = model(1);
  ASSERT_EQ(c().Animator(), s.animators[0].get());

  // Hops start where the time into the hop falls back; the peak is jumpPower x 1.
  std::vector<double> starts;
  float peak = 0;
  double now = 0;
  float lastIntercept = 0;
  s.jump->jumpInput->DoIJum();
  for (int f = 0; f < 90; ++f) {
    if (f == 15) s.jump->jumpInput->DoIJum();  // 0.25 s into the first hop: it waits
    frames(1);
    now += kFrame;
    // The first hop is recognised by the empty list, a later one by its time dropping below the
    // last sample. Between hops that sample is set to 1e9, so a hop that starts after a gap is
    // counted too.
    const bool started = s.jump->isPerformingJump && (starts.empty() || s.jump->intercept < lastIntercept);
    if (started) starts.push_back(now);
    lastIntercept = s.jump->isPerformingJump ? s.jump->intercept : 1e9f;
    if (starts.size() == 1) peak = std::max(peak, hopper->transform().position().y);
  }
  // The request made at 0.25 s is neither lost nor allowed to cut the first hop short: the second
  // start comes about 0.5 s after the first, one full hop length.
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_NEAR(peak, 2.0f, 0.05f);
  EXPECT_NEAR(starts[1] - starts[0], 0.5, 3 * kFrame);
  EXPECT_FALSE(s.jump->isPerformingJump);
  EXPECT_NEAR(hopper->transform().position().y, 0.0f, 1e-4f);  // each hop lands at the curve's end
}

TEST_F(CharacterSceneTest, WithoutControlTheJumpNeverHops) {
  load({.startCount = 1});
  // A constant height of 1 would lift the model from the first frame of any hop, so a height of 0
  // shows that none began.
  s.jump->animationCurve = [](float) { return 1.0f; };
  s.jump->jumpInput->DoIJum();
  seconds(0.3);
  EXPECT_FALSE(s.jump->isPerformingJump);
  EXPECT_FLOAT_EQ(model(1)->transform().position().y, 0.0f);
}

}  // namespace
}  // namespace chara_test
