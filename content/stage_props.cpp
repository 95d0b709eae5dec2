/*
 * Turns a stage's prop data into scene objects set along its path, and wires them to trigger zones
 * that start, show or stop them as the insect runs by. buildStageProps gives one holder node to a
 * builder per kind of prop; these share place for the pose, shape for what is seen, zone for the
 * triggers and costsAQuarter for what hurts. Whatever appears later is built up front and left
 * inactive until a zone shows it. buildGround lays the strips under the path on its own.
 * registerPropTemplates supplies the bullet that turrets load by name, so it has to run before
 * they are built.
 */
#include "content/stage_props.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/level_templates.h"
#include "content/scene_event_zone.h"
#include "content/scene_parts.h"
#include "content/shape_visual.h"
#include "engine/anim/animator.h"
#include "engine/physics/physics.h"
#include "engine/resources/resources.h"
#include "game/character/lane.h"
#include "game/fx/billboards.h"
#include "game/fx/convert_to_single_mesh.h"
#include "game/fx/ik_object.h"
#include "game/fx/line_renderer_controller.h"
#include "game/fx/slowmo_toggler.h"
#include "game/fx/spinning.h"
#include "game/fx/timed_hiding.h"
#include "game/interact/bullet_spawner.h"
#include "game/interact/hurdle.h"
#include "game/interact/hurdle_wave.h"
#include "game/interact/shoot_projectile.h"
#include "game/interact/stage_enemy.h"

namespace content {
namespace {

using game::twoDigits;
using VANTORIX::CharacterController3::kLaneMax;
using VANTORIX::CharacterController3::kLaneMin;

constexpr float kLaneCentre = (kLaneMin + kLaneMax) * 0.5f;
// Half the lane range plus 0.35 on each side, so a volume of this half width reaches past an
// insect at the very edge. Limits of -2 and 2 would give 2.35.
constexpr float kLaneHalf = (kLaneMax - kLaneMin) * 0.5f + 0.35f;

// Indices count from 0 but names from 1, so index 0 becomes number 1.
std::string numbered(const char* name, size_t i) { return std::string(name) + "_" + twoDigits(static_cast<int>(i) + 1); }

// Writes the pose as a local one, so it is relative to the parent the object already has. With
// facingBack the object is turned half round about the vertical, and its own +z then points back
// along the path, toward the insect as it comes.
void place(eng::GameObject& go, const eng::WaypointPath& path, float at, float side, bool facingBack = false) {
  PathPose pose = poseOnPath(path, at, side);
  go.transform().setLocalPosition(pose.position);
  go.transform().setLocalRotation(facingBack ? pose.rotation * eng::Quat::euler({0, 180, 0}) : pose.rotation);
}

// A shape you can see, as a child so the object's colliders keep their own size.
eng::GameObject* shape(eng::GameObject& owner, const char* name, Shape s, eng::Vec3 size, const Colour& c,
                       eng::Vec3 at) {
  eng::GameObject* b = parts::node(name, &owner.transform(), at);
  // The scale goes on this child alone; on the owner it would stretch the sibling shapes as well.
  b->transform().setLocalScale(size);
  auto* v = b->addComponent<ShapeVisual>();
  v->shape = s;
  v->colour = c;
  return b;
}

// A lane-wide volume that runs scene events when the insect reaches `at`.
SceneEventZone* zone(const std::string& name, eng::Transform* parent, const eng::WaypointPath& path, float at,
                     float depth = 0.3f) {
  eng::GameObject* go = parts::node(name, parent);
  // The clamp keeps a zone on the path when its lead or trail runs over an end. A zone wanted at
  // -4 sits at 0 and is met right at the start.
  place(*go, path, std::clamp(at, 0.0f, path.length()), kLaneCentre);
  // The box is raised by its own half height, so it spans 0 to 2 above the path; depth is also a
  // half extent and reaches both ways along it.
  parts::boxTrigger(*go, {kLaneHalf, 1.0f, depth}, {0, 1.0f, 0});
  return go->addComponent<SceneEventZone>();
}

// The costing kind of hurdle (a quarter of the bar) on a prop's own trigger box.
void costsAQuarter(eng::GameObject& go, eng::Vec3 halfExtents, eng::Vec3 centre) {
  go.addComponent<VANTORIX::InteractSyetem::Hurdle>();
  parts::boxTrigger(go, halfExtents, centre);
}

// Builds each wave as an inactive group of sunken hurdles with a warning, plus a zone that shows
// the group. The zone hangs from root and not from the group, because inside the inactive group it
// could not be triggered.
void buildWaves(const StageProps& props, eng::Transform* root, const eng::WaypointPath& path) {
  for (size_t w = 0; w < props.waves.size(); ++w) {
    const WaveDef& def = props.waves[w];
    eng::GameObject* waveGo = parts::node(numbered("HurdleWave", w), root);
    auto* wave = waveGo->addComponent<game::HurdleWave>();
    wave->speed = def.speed;
    for (size_t i = 0; i < def.sides.size(); ++i) {
      eng::GameObject* h = parts::node(numbered("WaveHurdle", i), &waveGo->transform());
      // Hurdles follow one another down the path, one per entry in sides: with at 40 and spacing 3
      // the third stands at 46.
      const float at = def.at + def.spacing * static_cast<float>(i);
      place(*h, path, at, def.sides[i]);
      // The raised position is read before the hurdle is sunk, since it is the target of the tween
      // below. Swapping the two steps would make the hurdle rise to where it already waits.
      const eng::Vec3 up = h->transform().localPosition();
      // The trigger box reaches 1.2 above the hurdle's origin, so a sink of 1.5 puts its top 0.3
      // under the path. A taller hurdle needs a larger kWaveSink.
      h->transform().setLocalPosition(up - eng::Vec3{0, kWaveSink, 0});
      h->setTag("Hurdles");
      costsAQuarter(*h, {0.6f, 0.6f, 0.2f}, {0, 0.6f, 0});
      shape(*h, "Body", Shape::Box, {1.2f, 0.6f, 0.3f}, Colour{0.8f, 0.4f, 0.15f, 1}, {0, 0.3f, 0});
      eng::DesignedTween* pop = parts::tween(*h, "Pop", eng::DesignedTween::Property::LocalPosition, up, 0.25);
      // OutBack shoots a little past the target and settles back, which gives the hurdle its pop.
      pop->ease = eng::Ease::OutBack;
      wave->animatedHurdles.emplace_back(pop);
    }
    // Stripes on the ground say where the wave comes up, while it does.
    eng::GameObject* warning = parts::node("Warning", &waveGo->transform());
    place(*warning, path, def.at, kLaneCentre);
    shape(*warning, "Stripes", Shape::Box, {kLaneHalf * 2, 0.02f, 0.6f}, Colour{1.0f, 0.75f, 0.1f, 0.8f}, {0, 0.02f, 0});
    // The stripes last for one speed step per hurdle and 1 more: speed 0.5 with four hurdles gives
    // 3.
    warning->addComponent<game::Deactivate>()->Time = def.speed * static_cast<float>(def.sides.size()) + 1.0f;
    // Switched off only after the hurdles, tweens and warning are in place, so showing the group
    // brings up a complete wave.
    waveGo->setActive(false);
    zone(numbered("WaveZone", w), root, path, def.at - kWaveLead)->show.emplace_back(waveGo);
  }
}

// Each turret faces the oncoming insect and is ruled by two zones: one at def.range before it
// starts the firing, one 2 past it stops it. A range longer than the distance from the start puts
// the first zone at the start of the path.
void buildTurrets(const StageProps& props, eng::Transform* root, const eng::WaypointPath& path) {
  for (size_t t = 0; t < props.turrets.size(); ++t) {
    const TurretDef& def = props.turrets[t];
    eng::GameObject* turret = parts::node(numbered("Turret", t), root);
    place(*turret, path, def.at, def.side, true);
    costsAQuarter(*turret, {0.5f, 0.5f, 0.5f}, {0, 0.5f, 0});
    shape(*turret, "Body", Shape::Box, {0.9f, 0.8f, 0.9f}, Colour{0.25f, 0.35f, 0.2f, 1}, {0, 0.4f, 0});
    shape(*turret, "Barrel", Shape::Capsule, {0.25f, 0.25f, 0.7f}, Colour{0.15f, 0.15f, 0.15f, 1}, {0, 0.45f, 0.45f});
    eng::GameObject* rotor = shape(*turret, "Rotor", Shape::Box, {1.2f, 0.06f, 0.15f}, Colour{0.8f, 0.8f, 0.75f, 1},
                                   {0, 0.95f, 0});
    rotor->addComponent<game::Spinner>()->Speed = 1.5f;
    // The muzzle lies in front of the body on +z, which place has turned toward the insect.
    eng::GameObject* muzzle = parts::node("Muzzle", &turret->transform(), {0, 0.4f, 0.8f});
    auto* spawner = turret->addComponent<game::BulletSpawner>();
    spawner->bulletPrefab = eng::Resources::load(kEnemyBulletTemplate);
    spawner->spawnBulletPos = &muzzle->transform();
    spawner->spawnBulletInterval = def.interval;
    spawner->bulletSpeed = def.bulletSpeed;
    // Long enough for a bullet to cover the whole range, with 1 to spare: range 20 at speed 10
    // gives 3. A shorter life would end bullets before they reach an insect at the edge of the
    // range.
    spawner->bulletDestroyTime = def.range / def.bulletSpeed + 1.0f;
    // The listeners outlive this function, so they hold a copy of the Ref and test it before each
    // call; an empty one makes them do nothing. The other builders follow the same pattern.
    eng::Ref<game::BulletSpawner> fire(spawner);
    zone(numbered("TurretStart", t), root, path, def.at - def.range)->onPlayerEnter.addListener([fire] {
      if (fire) fire->CallStartFunction();
    });
    zone(numbered("TurretStop", t), root, path, def.at + 2)->onPlayerEnter.addListener([fire] {
      if (fire) fire->StopBulletSpawning();
    });
  }
}

// Sets up a thrower, a landing mark and a stone for each entry. The stone hangs from root beside
// the thrower, not under it, and is flung when the insect draws level with the thrower.
void buildThrower(const StageProps& props, eng::Transform* root, const eng::WaypointPath& path) {
  for (size_t t = 0; t < props.throwers.size(); ++t) {
    const ThrowDef& def = props.throwers[t];
    eng::GameObject* thrower = parts::node(numbered("Thrower", t), root);
    place(*thrower, path, def.at, def.side);
    shape(*thrower, "Body", Shape::Capsule, {0.9f, 1.6f, 0.9f}, Colour{0.45f, 0.3f, 0.2f, 1}, {0, 0.8f, 0});
    eng::GameObject* head = shape(*thrower, "Head", Shape::Sphere, {0.6f, 0.6f, 0.6f}, Colour{0.5f, 0.35f, 0.25f, 1},
                                  {0, 1.8f, 0});
    head->addComponent<game::LookToTarget>();
    eng::GameObject* landing = parts::node(game::ShootProjectile::kDestinationName, root);
    place(*landing, path, def.landAt, def.landSide);
    eng::GameObject* stone = parts::node(numbered("Stone", t), root);
    place(*stone, path, def.at, def.side);
    stone->transform().setLocalPosition(stone->transform().localPosition() + eng::Vec3{0, 1.2f, 0});
    shape(*stone, "Body", Shape::Sphere, {0.55f, 0.55f, 0.55f}, Colour{0.55f, 0.55f, 0.58f, 1}, {0, 0.28f, 0});
    // Goes on before the Hurdle that costsAQuarter adds, the same order as in the bullet template,
    // so that the hit is told before its cost.
    stone->addComponent<game::BulletTrigger>()->thrown = true;
    costsAQuarter(*stone, {0.3f, 0.3f, 0.3f}, {0, 0.3f, 0});
    auto* shot = stone->addComponent<game::ShootProjectile>();
    shot->Speed = def.speed;
    shot->HeightModifier = def.height;
    // A parabola that is 0 at both ends and peaks at 1 halfway: x of 0.25 gives 0.75, x of 0.5
    // gives 1. The stone thus starts and lands without an added height.
    shot->ProjectileCurve = [](float x) { return 4 * x * (1 - x); };
    eng::Ref<game::ShootProjectile> fling(shot);
    zone(numbered("ThrowZone", t), root, path, def.at)->onPlayerEnter.addListener([fling] {
      if (fling) fling->ShootThis();
    });
  }
}

// Builds the enemy with its rest and attack poses, then a sight volume before it that sets off the
// attack, and a zone behind it that turns it into a cube. Jumpers differ in mesh, colour, thread
// and attack component; the rest is shared.
void buildEnemies(const StageProps& props, eng::Transform* root, const eng::WaypointPath& path) {
  for (size_t e = 0; e < props.enemies.size(); ++e) {
    const EnemyDef& def = props.enemies[e];
    const bool jumper = def.kind == EnemyKind::Jumper;
    eng::GameObject* enemy = parts::node(numbered("StageEnemy", e), root);
    place(*enemy, path, def.at, def.side, true);
    costsAQuarter(*enemy, {0.5f, 0.5f, 0.5f}, {0, 0.5f, 0});
    auto* anim = enemy->addComponent<eng::Animator>();
    anim->controller = "StageEnemyController";
    // The enemy idles until something fires the Walk or Jump trigger.
    anim->defaultState = "Idle";
    anim->addTriggerTransition("Walk", "Walk");
    anim->addTriggerTransition("Jump", "Jump");
    const Colour skin = jumper ? Colour{0.2f, 0.15f, 0.25f, 1} : Colour{0.6f, 0.2f, 0.15f, 1};
    eng::GameObject* body = shape(*enemy, "Body", Shape::Capsule, {0.9f, 0.8f, 1.3f}, skin, {0, 0.45f, 0});
    body->addComponent<game::MeshFilter>()->mesh = jumper ? "Spider" : "Beetle";
    auto* skinRenderer = body->addComponent<game::MeshRenderer>();
    skinRenderer->skinned = true;
    skinRenderer->material = {"EnemySkin", {skin.r, skin.g, skin.b, skin.a}};
    eng::GameObject* head = shape(*enemy, "Head", Shape::Sphere, {0.5f, 0.5f, 0.5f}, skin, {0, 0.7f, 0.6f});
    head->addComponent<game::MeshFilter>()->mesh = "Head";
    head->addComponent<game::MeshRenderer>()->material = {"EnemySkin", {skin.r, skin.g, skin.b, skin.a}};
    head->addComponent<game::LookToTarget>();
    enemy->addComponent<game::ConvertToSingleMesh>();
    // The claws rest low and rise toward the insect when it attacks (the attack pose).
    eng::GameObject* claws = shape(*enemy, "Claws", Shape::Box, {0.9f, 0.1f, 0.4f}, Colour{0.15f, 0.1f, 0.1f, 1},
                                   {0, 0.4f, 0.8f});
    auto* ik = enemy->addComponent<game::IKControl>();
    ik->animator = anim;
    // The claws stand in for the spine bone, so the look target moves them. The rest target lies
    // level with the enemy's feet and the attack target 3 above, hence the rise.
    ik->SpineBone = &claws->transform();
    ik->ik_Data.LookAtTraget = &parts::node("RestLook", &enemy->transform(), {0, 0, 3})->transform();
    eng::GameObject* pose = parts::node("AttackPose", &enemy->transform());
    auto* attackPose = pose->addComponent<game::IK_Object>();
    attackPose->iKControl = ik;
    attackPose->ik_Data.LookAtTraget = &parts::node("AttackLook", &enemy->transform(), {0, 3, 2})->transform();
    // Off until the sight zone shows it; the enemy keeps its rest look until then.
    pose->setActive(false);
    eng::GameObject* alert = shape(*enemy, "Alert", Shape::Sphere, {0.3f, 0.3f, 0.3f}, Colour{1.0f, 0.15f, 0.1f, 1},
                                   {0, 1.5f, 0});
    // Once shown, the red ball hides itself again after 1.2.
    alert->addComponent<game::DisableAfterTime>()->waitTime = 1.2f;
    alert->setActive(false);
    if (jumper) {
      // It hangs on a thread from above until it drops on the insect.
      eng::GameObject* anchor = parts::node(numbered("ThreadAnchor", e), root);
      place(*anchor, path, def.at, def.side);
      // The thread's upper end is 6 above the enemy's place on the path. Its lower end is the
      // enemy's own transform, so the line follows the drop.
      anchor->transform().setLocalPosition(anchor->transform().localPosition() + eng::Vec3{0, 6, 0});
      eng::GameObject* thread = parts::node(numbered("Thread", e), root);
      auto* line = thread->addComponent<game::LineRenderer>();
      line->width = 0.04f;
      line->colour = {0.9f, 0.9f, 0.9f, 0.8f};
      auto* leash = thread->addComponent<game::LineRendererController>();
      leash->startPos = &anchor->transform();
      leash->endPos = &enemy->transform();
      leash->lineRenderer = line;
      leash->canDraw = true;
    }

    // The volume it notices the insect in: `reach` along the path before it, lane-wide.
    eng::GameObject* sight = parts::node(numbered("EnemySight", e), root);
    // Centred half a reach before the enemy with half a reach either way: at 50 and reach 10, it
    // covers 40 to 50. Near the start the centre stops at 0, so at 4 and reach 10 it extends to 5,
    // just past the enemy.
    place(*sight, path, std::max(0.0f, def.at - def.reach * 0.5f), kLaneCentre);
    parts::boxTrigger(*sight, {kLaneHalf, 1.0f, def.reach * 0.5f}, {0, 1.0f, 0});
    game::StageEnemyAttack* attack = jumper ? sight->addComponent<game::StageEnemyJumpAttack>()
                                            : sight->addComponent<game::StageEnemyAttack>();
    attack->stageEnemy = enemy;
    attack->enemyAnimator = anim;
    attack->movingSpeed = def.run;
    // Sits on the same object as the attack component, so one trigger box serves both.
    auto* events = sight->addComponent<SceneEventZone>();
    events->show = {eng::Ref<eng::GameObject>(alert), eng::Ref<eng::GameObject>(pose)};
    if (jumper) {
      // The downcast holds because a jumper's attack was created as StageEnemyJumpAttack above;
      // keep both tests on the same flag.
      eng::Ref<game::StageEnemyJumpAttack> leap(static_cast<game::StageEnemyJumpAttack*>(attack));
      events->onPlayerEnter.addListener([leap] {
        if (leap) leap->OnJump();
      });
    }
    eng::Ref<game::ConvertToSingleMesh> cube(enemy->getComponent<game::ConvertToSingleMesh>());
    zone(numbered("EnemyPassed", e), root, path, def.at + kEnemyPassed)->onPlayerEnter.addListener([cube] {
      if (!cube) return;
      // SetData has to come before FallCube, which works on the cube it prepares.
      cube->SetData();
      cube->FallCube();
    });
  }
}

// One toggler serves both ends of a stretch: the zone at from turns slow motion on and the zone at
// to turns it off. An end beyond the path is clamped onto it, so the insect still meets it.
void buildSlowMotion(const StageProps& props, eng::Transform* root, const eng::WaypointPath& path) {
  for (size_t i = 0; i < props.slowMotion.size(); ++i) {
    const SlowMotionDef& def = props.slowMotion[i];
    eng::GameObject* go = parts::node(numbered("Slowmo", i), root);
    place(*go, path, def.from, kLaneCentre);
    eng::Ref<game::SlowmoToggler> slow(go->addComponent<game::SlowmoToggler>());
    zone(numbered("SlowmoOn", i), root, path, def.from)->onPlayerEnter.addListener([slow] {
      if (slow) slow->Slowmo(true);
    });
    zone(numbered("SlowmoOff", i), root, path, def.to)->onPlayerEnter.addListener([slow] {
      if (slow) slow->Slowmo(false);
    });
  }
}

}  // namespace

void buildGround(eng::Transform* root, const eng::WaypointPath& path) {
  eng::GameObject* ground = parts::node("Ground", root);
  const auto& pts = path.waypoints();
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    const eng::Vec3 a = pts[i], b = pts[i + 1];
    const eng::Vec3 d = b - a;
    const float length = std::sqrt(d.x * d.x + d.z * d.z);
    // Two waypoints at the same ground position give no direction to turn the strip to. The
    // skipped index leaves a gap in the strip numbers.
    if (length <= 0) continue;
    eng::GameObject* strip = parts::node(numbered("Strip", i), &ground->transform(), (a + b) * 0.5f);
    // Height is left out of the direction, so strips stay level even between waypoints of
    // different height.
    strip->transform().setLocalRotation(eng::Quat::lookRotation({d.x, 0, d.z}));
    strip->setTag("Ground");
    strip->setLayer(kGroundLayer);
    // Just under the surface, so nothing standing on the path touches it; a trigger, so nothing
    // falls on it either. Long enough to meet the next strip round a bend.
    parts::boxTrigger(*strip, {kLaneHalf + 2, 0.05f, length * 0.5f + 2}, {0, -0.07f, 0});
  }
}

void buildStageProps(const StageDef& stage, eng::Transform* root, const eng::WaypointPath& path) {
  const StageProps& props = stage.props;
  // A stage without props gets no empty holder node. A new kind of prop must be added to this test
  // too, or a stage with only that kind would build nothing.
  if (props.waves.empty() && props.turrets.empty() && props.throwers.empty() && props.enemies.empty() &&
      props.slowMotion.empty())
    return;
  eng::GameObject* holder = parts::node("Props", root);
  eng::Transform* p = &holder->transform();
  buildWaves(props, p, path);
  buildTurrets(props, p, path);
  buildThrower(props, p, path);
  buildEnemies(props, p, path);
  buildSlowMotion(props, p, path);
}

void registerPropTemplates() {
  eng::Resources::registerBuilder(kEnemyBulletTemplate, [] {
    eng::GameObject* bullet = eng::GameObject::createTemplate(kEnemyBulletTemplate);
    bullet->transform().setLocalScale({0.35f, 0.35f, 0.35f});
    auto* v = bullet->addComponent<ShapeVisual>();
    v->shape = Shape::Sphere;
    v->colour = Colour{0.15f, 0.12f, 0.1f, 1};
    // The hit is told before the quarter it costs.
    bullet->addComponent<game::BulletTrigger>();
    bullet->addComponent<VANTORIX::InteractSyetem::Hurdle>();
    parts::sphereTrigger(*bullet, 0.7f);
    auto* body = bullet->addComponent<eng::Rigidbody>();
    // Without gravity a bullet keeps its height on the way to the insect.
    body->useGravity = false;
    return bullet;
  });
  eng::Resources::registerBuilder(kFootStepTemplate, [] {
    eng::GameObject* print = eng::GameObject::createTemplate(kFootStepTemplate);
    auto* v = print->addComponent<ShapeVisual>();
    v->shape = Shape::Sphere;
    v->colour = Colour{0.25f, 0.2f, 0.15f, 0.55f};
    // The sphere is pressed nearly flat and left longer along z than across, which gives the
    // outline of a foot.
    print->transform().setLocalScale({0.18f, 0.01f, 0.26f});
    return print;
  });
}

}  // namespace content
