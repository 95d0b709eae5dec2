// The open world's wandering insects: the detection sphere's capture (the draining bar, the leap,
// one capture per Gameplay), the stronger insect's leap that ends the play, chase and flight,
// the forward cone of a bump, walking on a round planet, and the character's catch ring and
// doubled coins.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/nav/nav_agent.h"
#include "engine/tween/tween.h"
#include "game/flow/player_pref_manager.h"
#include "game/interact/interact_scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/joystick.h"
#include "game/openworld/ai_movement.h"
#include "game/openworld/insect_controller.h"
#include "game/openworld/look_at_manager.h"
#include "game/openworld/move_toward_player.h"
#include "game/openworld/player_detection.h"
#include "game/openworld/sperical_gravity.h"
#include "game/openworld/target_indicator.h"

namespace interact_test {
namespace {

// Radius given to the detection sphere in build(). stepIn() uses it too: 3 - 0.8 puts the player
// 2.2 units from the wanderer.
constexpr float kSphere = 3;
// stepIn() and stepOut() measure from this fixed point and not from the insect's current place, so
// they are exact while it has not moved away.
const eng::Vec3 kWanderer{0, 0, 20};

// Plain pointers into the scene, filled by the callback in build(). They go stale once the engine
// is reset or the scene is loaded again, until that callback has run anew.
struct Wanderer {
  Collectable* collectable = nullptr;
  game::AiMovement* walker = nullptr;
  game::PlayerDetection* detection = nullptr;
  game::MoveTowardPlayer* chase = nullptr;
  eng::Image* fill = nullptr;
  eng::Text* text = nullptr;
};

// Each test calls build() first, then moves the player with stepIn() or stepOut() and lets frames
// pass, since contacts and timers advance in frames. Tests that drive a component directly call
// stepOut() first to keep the player out of the sphere.
class OpenWorldTest : public InteractScene {
 protected:
  // A wanderer of `level` at kWanderer: root (collectable, walker), Sense, Detection with its bar.
  void build(int playerCount, int level) {
    // The level is captured by value because a scene reload runs this callback again, by which
    // time the parameter of build() is gone.
    load(playerCount, [&, level] {
      w.collectable = food("Wanderer", level, kWanderer);
      eng::GameObject& root = w.collectable->gameObject();
      w.walker = root.addComponent<game::AiMovement>();
      w.chase = root.addComponent<game::MoveTowardPlayer>();
      auto* sense = eng::GameObject::create("Sense", &root.transform());
      auto* detect = eng::GameObject::create("Detection", &sense->transform());
      auto* sphere = detect->addComponent<eng::SphereCollider>();
      sphere->isTrigger = true;
      sphere->radius = kSphere;
      auto* body = detect->addComponent<eng::Rigidbody>();
      // A kinematic body is not pushed by forces, so the sphere stays where its parent carries it.
      body->isKinematic = true;
      w.detection = detect->addComponent<game::PlayerDetection>();
      auto* bg = eng::GameObject::create("Bar", &detect->transform());
      w.fill = bg->addComponent<eng::Image>();
      // The bar starts full, so the first drain step leaves 90 %.
      w.fill->setFillAmount(1);
      w.text = eng::GameObject::create("Text", &bg->transform())->addComponent<eng::Text>();
      w.detection->characterHealthFillerBg = bg;
      w.detection->characterHealthFiller = w.fill;
      w.detection->characterHealthFillerText = w.text;
    });
    // Set after the load, once the player exists. The end of the open-world play clears this flag
    // again, which the stronger insect's test checks.
    player->openWorldCheck = true;
    player->m_Rigidbody = player->getComponent<eng::Rigidbody>();
    // Announced last, with the scene complete. Entering Gameplay also clears an earlier capture,
    // so each build starts with none.
    game::GameController::changeGameState.invoke(game::GameState::Gameplay);
  }
  // Into the sphere but clear of the insect's own box.
  void stepIn() { player->transform().setPosition(kWanderer + eng::Vec3{0, 0, -(kSphere - 0.8f)}); }
  // Thirty units is ten times the sphere's radius, so the player is well out of reach.
  void stepOut() { player->transform().setPosition(kWanderer + eng::Vec3{0, 0, -30}); }
  static void frames(int n) { eng::engine().runFrames(n); }

  Wanderer w;
};

// The wait falls by 0.0025 s a level from 0.1 s: level 10 gives 0.1 - 0.025 = 0.075. The floor of
// 0.05 is met at level 20; level 25 would otherwise give 0.0375.
TEST_F(OpenWorldTest, DrainWaitShortensWithTheLevelDownToTheFloor) {
  struct Case {
    int level;
    double wait;
  } cases[] = {{0, 0.1}, {1, 0.0975}, {10, 0.075}, {20, 0.05}, {25, 0.05}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(game::PlayerDetection::DrainWait(c.level), c.wait) << c.level;
}

// A capture at level 25 drains in ten steps of 0.05 s, writing 90 % down to 0 %, then the insect
// leaps into the player and disappears; the bar is hidden again.
TEST_F(OpenWorldTest, CaptureDrainsTheBarInTenStepsThenTheInsectLeapsAndVanishes) {
  // Evolution count 3 against an insect of level 3: an equal insect is caught, so this contact
  // starts a capture.
  build(3, 3);
  // The drain's pace comes from currentLevel, which is separate from the evolution count. Level 25
  // is past the floor and gives the shortest wait.
  player->currentLevel = 25;
  EXPECT_FALSE(w.detection->characterHealthFillerBg->activeSelf()) << "hidden until a capture";
  stepIn();
  frames(2);
  ASSERT_TRUE(w.detection->isLineGenrated);
  EXPECT_TRUE(w.detection->characterHealthFillerBg->activeSelf());
  EXPECT_FALSE(w.chase->enabled()) << "the pursuit stops";
  EXPECT_TRUE(w.walker->canMove);
  EXPECT_FLOAT_EQ(w.walker->speed, game::PlayerDetection::kDrainedWalkSpeed);
  // Holds each new text once, in order, so a skipped or repeated step shows up as a difference
  // from the expected list.
  std::vector<std::string> seen;
  const double start = eng::Time::time();
  double emptyAt = -1;
  // The frame limit ends the loop if the bar never empties. emptyAt then stays -1 and the time
  // check below fails.
  for (int f = 0; f < 120 && emptyAt < 0; ++f) {
    frames(1);
    if (!w.text->text.empty() && (seen.empty() || seen.back() != w.text->text)) seen.push_back(w.text->text);
    if (w.fill->fillAmount() <= 0) emptyAt = eng::Time::time() - start;
  }
  const std::vector<std::string> expected = {"90%", "80%", "70%", "60%", "50%", "40%", "30%", "20%", "10%", "0%"};
  EXPECT_EQ(seen, expected);
  // Ten waits of 0.05 s make 0.5 s. The clock was read two frames after the player stepped in, so
  // the tolerance of two and a half frames covers that head start.
  EXPECT_NEAR(emptyAt, 10 * 0.05, 2.5 / 60);
  frames(30);  // the 0.25 s leap
  EXPECT_FALSE(w.collectable->gameObject().activeSelf()) << "the caught insect disappears";
  EXPECT_FALSE(w.detection->characterHealthFillerBg->activeSelf());
  EXPECT_EQ(state(), game::GameState::Gameplay) << "a catch does not end the play";
}

// Leaving the sphere does not stop a drain, and coming back starts no second capture.
TEST_F(OpenWorldTest, LeavingAndComingBackDuringACaptureStartsNoSecondOne) {
  // Level 2 is below the player's count of 3, so the insect is caught.
  build(3, 2);
  player->currentLevel = 1;  // ten steps of 0.0975 s
  stepIn();
  frames(2);
  ASSERT_TRUE(w.detection->isLineGenrated);
  const double started = eng::Time::time();
  // Fifteen frames are about a quarter of a second, enough for two of the ten steps; the bar is
  // partly drained when the player leaves.
  frames(15);
  const float before = w.fill->fillAmount();
  stepOut();
  frames(15);
  EXPECT_LT(w.fill->fillAmount(), before) << "the drain goes on";
  // Leaving changes the insect's state although the drain runs on: the two are independent.
  EXPECT_EQ(w.detection->state, game::StateOfAI::BackToInitial);
  stepIn();
  frames(2);
  // One drain only: ten steps of 0.0975 s from the first entry, not faster.
  double emptyAt = -1;
  for (int f = 0; f < 120 && emptyAt < 0; ++f) {
    frames(1);
    if (w.fill->fillAmount() <= 0) emptyAt = eng::Time::time() - started;
  }
  // Measured from the first entry. A second drain running beside the first would empty the bar
  // early, and a restarted one would empty it late; both miss 0.975 s by more than three frames.
  EXPECT_NEAR(emptyAt, 10 * 0.0975, 3.0 / 60);
}

// Only a strictly stronger insect leaps at the player, and its touch ends the open-world play;
// an equal one is caught; at evolution count 0 nothing of level 0 is caught.
TEST_F(OpenWorldTest, StrongerInsectLeapsAndEndsThePlayEqualIsCaught) {
  // One row for each outcome of the level comparison. The third is neither a capture nor an end:
  // level 0 is not stronger than count 0, and a count of 0 catches nothing.
  struct Case {
    const char* name;
    int level;
    int count;  // the player's evolution count at the contact
    bool capture;
    bool ends;
  } cases[] = {{"stronger", 6, 3, false, true}, {"equal", 3, 3, true, false}, {"nothing at zero", 0, 0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // gtest runs SetUp() once per test, so each case after the first needs its own reset and
    // SetUp() to start from a fresh scene.
    eng::engine().reset();
    SetUp();
    // The zero case loads with a count of 1, and the next line then lowers it to 0 before the
    // contact.
    build(c.count == 0 ? 1 : c.count, c.level);
    player->currentLevelCount = c.count;
    stepIn();
    frames(2);
    EXPECT_EQ(w.detection->isLineGenrated, c.capture);
    // Waits longer than the leap takes, so a case that must not end the play has had the time to
    // do so wrongly.
    frames(60);  // the 0.5 s leap at the player and its touch
    // Comparing two booleans checks both directions: the play ends for the stronger insect and
    // goes on for the others.
    EXPECT_EQ(state() == game::GameState::CompleteOpenWorld, c.ends);
    if (c.ends) {
      EXPECT_EQ(player->currentLevelCount, 0);
      EXPECT_FALSE(player->openWorldCheck);
      EXPECT_FALSE(w.chase->enabled());
    }
  }
}

TEST_F(OpenWorldTest, NewGameplayAllowsANewCapture) {
  build(3, 2);
  stepIn();
  frames(2);
  ASSERT_TRUE(w.detection->isLineGenrated);
  game::GameController::changeGameState.invoke(game::GameState::Gameplay);
  // No frame runs after the invoke, so the flag is cleared inside the event itself and not by a
  // later update.
  EXPECT_FALSE(w.detection->isLineGenrated);
}

// A chaser runs straight at the player at its speed, at the player's height, facing it; paused
// while isReached.
TEST_F(OpenWorldTest, ChaserRunsStraightAtThePlayerAndPausesWhenReached) {
  build(3, 8);
  // The player is moved away so that the sphere does not interfere; the chase gets its own target
  // below.
  stepOut();
  eng::GameObject* root = &w.collectable->gameObject();
  auto* target = eng::GameObject::create("Target");
  // Ten units along +x and one unit up from the insect, so distance covered, height and facing can
  // each be read off separately.
  target->transform().setPosition({10, 1, 20});
  root->transform().setPosition({0, 0, 20});
  w.chase->target = &target->transform();
  w.chase->isTriggerCheck = true;
  eng::engine().runSeconds(1);
  const eng::Vec3 p = root->transform().position();
  // Half of the ten units after one second, which is a speed of 5 units a second.
  EXPECT_NEAR(p.x, 5, 0.2f);
  EXPECT_FLOAT_EQ(p.y, 1) << "at the target's height";
  EXPECT_NEAR(p.z, 20, 1e-3f);
  // A dot product above 0.99 means facing within about 8 degrees of +x.
  EXPECT_GT(eng::Vec3::dot(root->transform().forward(), eng::Vec3{1, 0, 0}), 0.99f);
  w.chase->isReached = true;
  eng::engine().runSeconds(0.5);
  EXPECT_NEAR(root->transform().position().x, p.x, 1e-4f);
  // The target is switched off before isReached is cleared, so no frame runs in which the chase
  // could resume with an active target.
  target->setActive(false);
  w.chase->isReached = false;
  eng::engine().runSeconds(0.5);
  EXPECT_NEAR(root->transform().position().x, p.x, 1e-4f) << "an inactive target is not chased";
}

// A fleeing insect goes round waypoints 0..4 and back to 0, whatever lies beyond the fifth.
TEST_F(OpenWorldTest, FleeingInsectLoopsOverTheFirstFiveWaypoints) {
  build(3, 1);
  stepOut();
  eng::GameObject* root = &w.collectable->gameObject();
  // The centre of the ring of waypoints made below, 8 units from each of them.
  root->transform().setPosition({0, 0, 0});
  auto* agent = root->addComponent<eng::NavAgent>();
  // Quick enough for the frame limit: the way out, four sides of about 6.9 units and the return of
  // about 15.6 come to some 51 units, under two seconds at full speed.
  agent->speed = 30;
  agent->acceleration = 0;
  agent->stoppingDistance = 0.3f;
  w.chase->agent = agent;
  // Seven points are made so that indices 5 and 6 exist and could be visited; a list of just five
  // would not show that the loop stops there.
  for (int i = 0; i < 7; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 7;
    auto* point = eng::GameObject::create("Waypoint" + std::to_string(i));
    point->transform().setPosition({8 * std::cos(a), 0, 8 * std::sin(a)});
    w.chase->aiDestination.emplace_back(&point->transform());
  }
  w.chase->isOppositeDirection = true;
  std::vector<int> visited;
  for (int f = 0; f < 600 && visited.size() < 7; ++f) {
    eng::engine().runFrames(1);
    // Notes the index when it changes. Seven entries cover one full round, the wrap from 4 to 0
    // and the step after it.
    if (visited.empty() || visited.back() != w.chase->aiIndex) visited.push_back(w.chase->aiIndex);
  }
  EXPECT_TRUE(w.chase->isDestination);
  // The request to flee is used up when the flight starts, while isDestination stays set during
  // it.
  EXPECT_FALSE(w.chase->isOppositeDirection);
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 4, 0, 1}));
}

// The forward cone of a bump: straight ahead, and anything on the negative side (to the right,
// even behind), counts; 30 degrees or more to the left does not.
TEST_F(OpenWorldTest, BumpCountsOnlyInsideTheSignedForwardCone) {
  build(3, 5);
  game::AiMovement& walker = *w.walker;
  // At the origin and unrotated the walker faces +z, so the angle follows directly from each
  // case's x and z.
  walker.transform().setPosition({0, 0, 0});
  walker.transform().setRotation(eng::Quat::identity());
  auto* other = eng::GameObject::create("Other");
  // Signed angles, left positive: {-1, 0, 5} is about 11 degrees and counts, {-5, 0, 5} is 45 and
  // does not. {5, 0, 5} is -45 and counts. The two points behind are near -174 and +174, so they
  // differ just by sign.
  struct Case {
    eng::Vec3 at;
    bool holds;
  } cases[] = {{{0, 0, 5}, true}, {{0.5f, 0, -5}, true}, {{-0.5f, 0, -5}, false}, {{-5, 0, 5}, false},
               {{5, 0, 5}, true}, {{-1, 0, 5}, true}};
  for (const Case& c : cases) {
    other->transform().setPosition(c.at);
    EXPECT_EQ(walker.CheckAngle(other->transform()), c.holds) << c.at.x << "," << c.at.z << " " << walker.CurrentAngle;
  }
}

TEST_F(OpenWorldTest, BumpedWeakerInsectIsEatenAnEqualOneIsNot) {
  build(3, 5);
  // The wanderer is of level 5, so these are the highest level it eats and the first it does not.
  for (int level : {4, 5}) {
    SCOPED_TRACE(level);
    Collectable* prey = food("Prey" + std::to_string(level), level, {0, 0, 2});
    auto* body = eng::GameObject::create("Body", &prey->transform());
    prey->antData = body;
    prey->gameObject().addComponent<eng::Rigidbody>();
    // Set before each bump, so that the false expected after the equal insect has to come from the
    // bump.
    w.walker->canRoate = true;
    // Called directly, so the result does not depend on the two insects colliding in the scene.
    w.walker->OnAiCollection(prey->gameObject());
    eng::engine().runSeconds(0.5);
    const bool eaten = level < 5;
    // Being eaten shows as the antData body shrinking to nothing and the prey's box collider being
    // switched off.
    EXPECT_EQ(body->transform().localScale().x < 0.01f, eaten);
    EXPECT_EQ(prey->getComponent<eng::BoxCollider>()->enabled(), !eaten);
    EXPECT_EQ(w.walker->canRoate, eaten) << "an insect it cannot eat lets it turn again";
  }
}

// A body walking forward on a round planet stays on the surface and upright.
TEST_F(OpenWorldTest, WalkerOnARoundPlanetStaysOnTheSurfaceUpright) {
  build(3, 5);
  stepOut();
  auto* planet = eng::GameObject::create("Planet");
  planet->setTag("Planet");
  planet->transform().setPosition({100, 0, 0});
  planet->transform().setLocalScale({10, 10, 10});
  // Scaled by 10, the radius of 0.5 gives a planet of radius 5. The walker starts 6 from its
  // centre, one unit above the ground.
  planet->addComponent<eng::SphereCollider>()->radius = 0.5f;
  // A negative value pulls towards the centre.
  planet->addComponent<SpericalGravity::GravityAttractor>()->gravity = -20;
  auto* walker = eng::GameObject::create("Walker");
  walker->transform().setPosition({100, 6, 0});
  walker->transform().setRotation(eng::Quat::euler(30, 0, 20));  // tipped over
  auto* feet = walker->addComponent<eng::CapsuleCollider>();
  feet->radius = 0.3f;
  feet->height = 0.6f;
  // With a height of 0.6 and the centre 0.3 up, the capsule's lowest point is the object's own
  // origin. Standing on the ground therefore puts the origin 5 units from the planet's centre, the
  // distance checked at the end.
  feet->center = {0, 0.3f, 0};
  walker->addComponent<eng::Rigidbody>();
  auto* gravity = walker->addComponent<SpericalGravity::GravityBody>();
  // The body has found its planet after one frame; without it the walk below would prove nothing.
  eng::engine().runFrames(1);
  ASSERT_NE(gravity->planet.get(), nullptr);
  const eng::Vec3 centre{100, 0, 0};
  const eng::Vec3 start = walker->transform().position();
  for (int f = 0; f < 600; ++f) {
    // Three units a second along the walker's current forward. It is read anew each frame because
    // it turns as the body is kept upright on the curve.
    walker->transform().translate(walker->transform().forward() * (3.0f / 60), true);
    eng::engine().runFrames(1);
  }
  const eng::Vec3 p = walker->transform().position();
  const eng::Vec3 out = (p - centre).normalized();
  EXPECT_NEAR((p - centre).magnitude(), 5, 0.3f) << "on the surface";
  EXPECT_GT(eng::Vec3::dot(walker->transform().up(), out), 0.99f) << "upright";
  EXPECT_GT((p - start).magnitude(), 3) << "it walked round";
}

// With both positions equal the direction of the pull has no length. Dividing by that would give
// NaN, which fails the comparison with 0.
TEST_F(OpenWorldTest, BodyAtTheAttractorsCentreGetsNoPull) {
  build(3, 5);
  auto* planet = eng::GameObject::create("Planet");
  planet->transform().setPosition({50, 0, 0});
  auto* attractor = planet->addComponent<SpericalGravity::GravityAttractor>();
  auto* go = eng::GameObject::create("Body");
  go->transform().setPosition({50, 0, 0});
  auto* body = go->addComponent<eng::Rigidbody>();
  // Ordinary gravity is off, so any velocity could come from the attractor alone.
  body->useGravity = false;
  attractor->Attract(*body);
  eng::engine().runFrames(3);
  EXPECT_FLOAT_EQ(body->velocity.magnitude(), 0);
}

// Under the stick the insect runs along its own forward axis and turns towards the stick; input
// of exactly the dead zone's size stands.
TEST_F(OpenWorldTest, StickRunsTheInsectForwardAndTurnsItDeadZoneStands) {
  build(3, 5);
  stepOut();
  auto* canvasGo = eng::GameObject::create("Canvas");
  canvasGo->addComponent<eng::Canvas>();
  canvasGo->addComponent<eng::UIRect>()->sizeDelta = {1080, 1920};
  auto* stickGo = eng::GameObject::create("Stick", &canvasGo->transform());
  stickGo->addComponent<eng::UIRect>()->sizeDelta = {200, 200};
  auto* stick = stickGo->addComponent<eng::Joystick>();
  auto* mover = player->gameObject().addComponent<game::InsectController>();
  auto* body = player->m_Rigidbody.get();
  // The controller drives the insect through its body's velocity, so the body must not be
  // kinematic; gravity is off to keep it from adding to that velocity.
  body->isKinematic = false;
  body->useGravity = false;
  mover->insectRigidbody = body;
  mover->insectJoystick = stick;
  mover->insectMoveSpeed = 6;
  mover->rotationSpeed = 4;
  mover->deadZone = 0.25f;
  player->transform().setRotation(eng::Quat::identity());
  const eng::UIRect* area = stickGo->getComponent<eng::UIRect>();
  const eng::Vec2 centre = area->screenRect().center();
  // Taken from the rectangle on screen, so an input of 1 means the stick's edge whatever the
  // canvas scale.
  const float radius = area->screenRect().size().x * 0.5f;
  // Turns a stick input into the screen point that produces it, then presses there. A later press
  // moves the stick without a release in between.
  auto pushTo = [&](eng::Vec2 input) {
    eng::PointerEventData e;
    e.position = centre + input * radius;
    stick->onPointerDown(e);
  };
  pushTo({0.25f, 0});
  eng::engine().runFrames(5);
  EXPECT_FALSE(mover->isMoving) << "exactly the dead zone stands";
  EXPECT_FLOAT_EQ(body->velocity.magnitude(), 0);
  pushTo({0, 0.8f});
  eng::engine().runFrames(3);
  EXPECT_TRUE(mover->isMoving);
  // The full insectMoveSpeed of 6 although the stick is pushed to 0.8: beyond the dead zone the
  // push does not scale the speed.
  EXPECT_NEAR(body->velocity.z, 6, 1e-3f);
  EXPECT_NEAR(body->velocity.x, 0, 1e-3f);
  pushTo({0.8f, 0});
  eng::engine().runFrames(3);
  // Above 5 of 6 means it has turned by less than about 34 degrees in three frames.
  EXPECT_GT(body->velocity.z, 5) << "it turns gradually: still mostly forward";
  eng::engine().runSeconds(2);
  EXPECT_GT(player->transform().forward().x, 0.95f) << "facing the stick";
  stick->onPointerUp({});
  eng::engine().runFrames(3);
  EXPECT_FALSE(mover->isMoving);
  EXPECT_FLOAT_EQ(body->velocity.magnitude(), 0);
}

// The scale is 0.7 plus 0.016 a level: level 10 gives 0.86 and level 25 gives 1.1. Level 40 would
// give 1.34 but is held at 1.1.
TEST_F(OpenWorldTest, CatchRingGrowsWithTheLevelUpToTwentyFive) {
  struct Case {
    int level;
    float scale;
  } cases[] = {{1, 0.716f}, {10, 0.86f}, {25, 1.1f}, {40, 1.1f}};
  for (const Case& c : cases) EXPECT_NEAR(CharacterController::DetectionScale(c.level), c.scale, 1e-5f) << c.level;
}

// The ring's scale reaches every detection sphere under the area.
TEST_F(OpenWorldTest, RingScaleSetsEveryDetectionRadius) {
  build(3, 5);
  auto* area = w.collectable->gameObject().addComponent<game::LookAtManager>();
  player->openWorldCharacters = &w.collectable->gameObject();
  area->GetColliders({0.86f, 0.86f, 0.86f});
  // The wanderer carries one detection sphere, so a second entry would mean that some other
  // collider was gathered too.
  ASSERT_EQ(area->sphereColliders.size(), 1u);
  // Replaces the radius of 3 set in build().
  EXPECT_FLOAT_EQ(w.detection->getComponent<eng::SphereCollider>()->radius, 0.86f);
}

// The area's manager turns the shown bars and labels to the main camera each frame; hidden ones
// keep their turn until they show again.
TEST_F(OpenWorldTest, ShownBarsAndLabelsFaceTheCameraHiddenOnesWait) {
  build(3, 5);
  eng::GameObject& root = w.collectable->gameObject();
  auto* label = eng::GameObject::create("LevelLabel", &root.transform());
  label->transform().setLocalPosition({0, 2, 0});
  label->addComponent<game::CanvasLook>();
  eng::GameObject* bar = w.detection->characterHealthFillerBg.get();
  ASSERT_FALSE(bar->activeSelf()) << "the bar waits hidden for a capture";
  bar->addComponent<game::LookAtCamera>();
  // Added after the label and the bar have their components: the lists are checked straight after
  // this call, with no frame between. The bar is found although it is hidden.
  auto* area = root.addComponent<game::LookAtManager>();
  ASSERT_EQ(area->canvas.size(), 1u);
  ASSERT_EQ(area->filler.size(), 1u);
  // The cosine between an object's forward axis and its direction to the camera; 1 means it faces
  // the camera exactly.
  auto facing = [&](const eng::GameObject& g) {
    const eng::Vec3 to = (camera->transform().position() - g.transform().position()).normalized();
    return eng::Vec3::dot(g.transform().forward(), to);
  };
  const eng::Quat barTurn = bar->transform().rotation();
  frames(1);
  EXPECT_NEAR(facing(*label), 1, 1e-4) << "a shown label";
  EXPECT_TRUE(bar->transform().rotation() == barTurn) << "a hidden bar is not turned";
  bar->setActive(true);
  // The camera moves so that the turn from the previous frame is no longer right, and the hidden
  // label would visibly differ if it were updated.
  camera->transform().setPosition({30, 8, 0});
  label->setActive(false);
  const eng::Quat labelTurn = label->transform().rotation();
  frames(1);
  EXPECT_NEAR(facing(*bar), 1, 1e-4) << "a bar once shown";
  EXPECT_TRUE(label->transform().rotation() == labelTurn) << "a hidden label keeps its turn";
  label->setActive(true);
  frames(1);
  EXPECT_NEAR(facing(*label), 1, 1e-4) << "shown again";
}

TEST_F(OpenWorldTest, DoubledRewardPaysTwiceTheGatheredCoinsAndReloads) {
  int builds = 0;
  // Counts how often the scene is built: once here, and again when the reward reloads it.
  load(3, [&] { ++builds; });
  for (int i = 0; i < 4; ++i) {
    auto* icon = eng::GameObject::create("Cash" + std::to_string(i));
    // Hidden at first, so that finding one active later shows the reward switched it on.
    icon->setActive(false);
    player->AnimateCashOnVRewardedVideo.emplace_back(icon);
  }
  player->target = &eng::GameObject::create("Target")->transform();
  player->cashInitialPos = &eng::GameObject::create("Start")->transform();
  const int before = game::PlayerPrefManager::Coins();
  player->totallCollection = 35;
  player->OpenWorldDoubleReward();
  // Compared with the balance before the reward, so coins already in the wallet do not matter: 2 *
  // 35 = 70.
  EXPECT_EQ(game::PlayerPrefManager::Coins() - before, 70);
  // Checked before any time passes, because the reload replaces the player and its icons.
  EXPECT_TRUE(player->AnimateCashOnVRewardedVideo[3]->activeSelf()) << "the coins fly in";
  eng::engine().runSeconds(0.9);
  EXPECT_EQ(builds, 1);
  eng::engine().runSeconds(0.3);
  EXPECT_EQ(builds, 2) << "scene 1 loads a second after the reward";
}

}  // namespace
}  // namespace interact_test
