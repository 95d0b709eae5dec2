/*
 * Turns loaded content into game object templates and registers a builder for each under a
 * resource name. buildStage lays the waypoint path first, then places spawn points, gates,
 * hazards, props and an ending along it, each given as a distance along the path and an offset to
 * the side. Food is not built into the stage: the placer gets spawn points and catalogues whose
 * templates are loaded by name. Those names come from the same SceneFlavour prefixes the builders
 * are registered under, so registerLevelTemplates must run before a stage or catalogue is built.
 */
#include "content/level_templates.h"

#include <algorithm>
#include <cstdio>

#include "content/builders/powerup_builder.h"
#include "content/content_loader.h"
#include "content/scene_parts.h"
#include "content/shape_visual.h"
#include "content/stage_props.h"
#include "content/tutorial_objects.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_effect.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/flow/level_type.h"
#include "engine/physics/physics.h"
#include "engine/ui/image.h"
#include "game/interact/boss.h"
#include "game/interact/collectable.h"
#include "game/interact/fight.h"
#include "game/interact/hurdle.h"
#include "game/interact/jump_trigger.h"
#include "game/interact/level_end_triggers.h"
#include "game/interact/riged_body_destroy.h"
#include "game/interact/skull.h"
#include "game/interact/end_point_collectable.h"
#include "game/fx/billboards.h"
#include "game/fx/spinning.h"
#include "game/interact/gate.h"
#include "game/interact/insect_data_holder.h"
#include "game/interact/level_objects_placer.h"

namespace content {
namespace {

using VANTORIX::InteractSyetem::Collectable;

using game::twoDigits;

// The visible body: a shape of the given size, as a child so the trigger keeps its own size.
eng::GameObject* body(eng::GameObject& owner, Shape shape, float size, const Colour& c, int level) {
  // Raised by half its size so that a shape centred on its own origin rests on the owner's base:
  // size 0.8 puts the centre at 0.4.
  eng::GameObject* b = parts::node("Body", &owner.transform(), {0, size * 0.5f, 0});
  b->transform().setLocalScale({size, size, size});
  auto* v = b->addComponent<ShapeVisual>();
  v->shape = shape;
  v->colour = c;
  v->level = level;
  return b;
}

// The floating level number over a collectable.
eng::Text* levelLabel(eng::GameObject& owner, int level, float height) {
  eng::GameObject* go = parts::node("LevelLabel", &owner.transform(), {0, height, 0});
  auto* canvas = go->addComponent<eng::Canvas>();
  canvas->renderMode = eng::RenderMode::WorldSpace;
  auto* t = go->addComponent<eng::Text>();
  t->text = twoDigits(level);
  t->fontSize = 4;
  return t;
}

// One insect or fruit of the catalogue, lying on the path.
eng::GameObject* buildFood(const std::string& name, const CatalogueEntry& e, bool lizard) {
  eng::GameObject* root = eng::GameObject::createTemplate(name);
  int level = static_cast<int>(e.levelType);
  auto* c = root->addComponent<Collectable>();
  c->collectionType = Collectable::CollectionType::onGround;
  c->level = e.levelType;
  c->levelCount = level;
  c->isLizardScene = lizard;
  c->antData = body(*root, e.shape, e.size, e.colour, level);
  // Sits 0.6 above the top of the body, so a body of size 0.8 carries its number at 1.4. levelText
  // shares this label, so a change through either field shows in both.
  c->levelNumberText = levelLabel(*root, level, e.size + 0.6f);
  c->levelText = c->levelNumberText;
  // The radius is the same for every catalogue entry, whatever size is drawn. Raising the centre
  // by that radius makes the sphere just touch the path's height.
  parts::sphereTrigger(*root, kFoodRadius, {0, kFoodRadius, 0});
  return root;
}

// A step of the finishing staircase: as wide as the lane, so the insect meets every step.
eng::GameObject* buildStep(eng::Transform* parent, const ModelDef& model, bool lizard, int index) {
  eng::GameObject* step = parts::node("Step_" + twoDigits(index + 1), parent);
  auto* c = step->addComponent<Collectable>();
  step->addComponent<game::EndPointCollectable>();
  c->collectionType = Collectable::CollectionType::onEndPoint;
  c->level = static_cast<game::LevelType>(model.level);
  c->levelCount = model.level;
  c->isLizardScene = lizard;
  c->antData = body(*step, model.shape, model.size, model.colour, model.level);
  c->antData->getComponent<ShapeVisual>()->wings = model.wings;
  c->levelNumberText = levelLabel(*step, model.level, model.size + 0.8f);
  c->levelText = c->levelNumberText;
  // The "x" markers either side of the step pop when the insect arrives.
  for (int side = 0; side < 2; ++side) {
    eng::GameObject* marker = parts::node(side == 0 ? "X1" : "X2", &step->transform(), {side == 0 ? -2.8f : 2.1f, 0, 0});
    parts::tween(*marker, "Pop", eng::DesignedTween::Property::PunchScale, {0.3f, 0.3f, 0.3f}, 0.3);
    (side == 0 ? c->x1Point : c->x2Point) = marker;
  }
  eng::GameObject* confetti = parts::node("Confetti", &step->transform(), {0, 2, 0});
  c->Conff = confetti->addComponent<eng::ParticleEffect>();
  // The step stands on the path's line, while the lane's limits may lie unevenly around it, so the
  // trigger carries the offset itself. The player radius widens it on both sides: limits of -2 and
  // 2 with a radius of 0.5 would give a half width of 2.5.
  float centre = (kLaneMin + kLaneMax) * 0.5f;
  float half = (kLaneMax - kLaneMin) * 0.5f + kPlayerRadius;
  parts::boxTrigger(*step, {half, 1.0f, 0.4f}, {centre, 1.0f, 0});
  return step;
}

eng::GameObject* buildGate(eng::Transform* parent, const GateDef& g, int index) {
  bool up = g.kind == GateKind::Up;
  eng::GameObject* gate = parts::node((up ? "UpGate_" : "DownGate_") + twoDigits(index + 1), parent);
  auto* comp = gate->addComponent<game::Gate>();
  comp->gateType = up ? game::Gates::upGradeGate : game::Gates::DownGradeGate;
  eng::GameObject* frame = parts::node("Frame", &gate->transform(), {0, 1, 0});
  frame->transform().setLocalScale({1.3f, 2.0f, 0.2f});
  auto* v = frame->addComponent<ShapeVisual>();
  v->shape = Shape::Box;
  v->colour = up ? Colour{0.2f, 0.75f, 0.3f, 0.6f} : Colour{0.85f, 0.2f, 0.2f, 0.6f};
  // boxTrigger takes half sizes: 0.65 and 1.0 match the 1.3 by 2.0 frame, while 0.25 makes the
  // trigger 0.5 deep against the frame's 0.2.
  parts::boxTrigger(*gate, {0.65f, 1.0f, 0.25f}, {0, 1.0f, 0});
  return gate;
}

// A box you can see, as a child so the collider keeps its own size.
void look(eng::GameObject& owner, Shape shape, eng::Vec3 size, const Colour& c, float lift) {
  // The child must keep the name Body, because buildHazards finds a skull's shape by it. Callers
  // pass a lift of about half the height to rest a shape on the ground; a skull's 0.35 for a
  // height of 0.5 leaves it hovering 0.1 above.
  eng::GameObject* b = parts::node("Body", &owner.transform(), {0, lift, 0});
  b->transform().setLocalScale(size);
  auto* v = b->addComponent<ShapeVisual>();
  v->shape = shape;
  v->colour = c;
}

const char* hurdleName(HurdleKind k) {
  switch (k) {
    case HurdleKind::Hurdle: return "Hurdle";
    case HurdleKind::Spike: return "Spikes";
    case HurdleKind::Deadly: return "DeadlyHurdle";
  }
  return "Hurdle";
}

// A hurdle of `width` across the lane; returns its trigger box.
eng::BoxCollider* buildHurdle(eng::Transform* parent, HurdleKind kind, float width, int index) {
  eng::GameObject* go = parts::node(std::string(hurdleName(kind)) + "_" + twoDigits(index + 1), parent);
  switch (kind) {
    case HurdleKind::Hurdle:
      go->addComponent<VANTORIX::InteractSyetem::Hurdle>();
      look(*go, Shape::Box, {width, 0.6f, 0.3f}, Colour{0.65f, 0.45f, 0.25f, 1}, 0.3f);
      break;
    case HurdleKind::Spike:
      go->addComponent<VANTORIX::InteractSyetem::SpikeHurdle>();
      look(*go, Shape::Box, {width, 0.25f, 0.6f}, Colour{0.6f, 0.6f, 0.65f, 1}, 0.12f);
      break;
    case HurdleKind::Deadly:
      go->addComponent<Chitterfall::Hurdle>();
      look(*go, Shape::Box, {width, 1.2f, 0.3f}, Colour{0.15f, 0.1f, 0.1f, 1}, 0.6f);
      break;
  }
  go->setTag("Hurdles");
  // The trigger is 1.2 tall and 0.4 deep for each kind, though the shapes are 0.6, 0.25 and 1.2
  // tall. Just the width follows the argument.
  parts::boxTrigger(*go, {width * 0.5f, 0.6f, 0.2f}, {0, 0.6f, 0});
  // Callers get the collider because a ramp's JumpTrigger needs it; its gameObject() leads back to
  // the hurdle for placing.
  return go->getComponent<eng::BoxCollider>();
}

// Hurdles and spikes are this wide; a ramp's obstacle spans the whole lane.
constexpr float kHurdleWidth = 1.2f;
// An insect whose centre is at a lane limit reaches one radius beyond it, so a radius is added on
// each side.
constexpr float kLaneWidth = kLaneMax - kLaneMin + 2 * kPlayerRadius;
constexpr float kLaneCentre = (kLaneMin + kLaneMax) * 0.5f;
// The fight's creature stands this far past the fight point.
constexpr float kCreatureAhead = 8;

// Writes the path's pose as a local one, which is right as long as the parents up to the stage
// root carry no offset or turn. Hazards, Ending and Staircase are created without one.
void placeOnPath(eng::GameObject& go, const eng::WaypointPath& path, float at, float side) {
  PathPose pose = poseOnPath(path, at, side);
  go.transform().setLocalPosition(pose.position);
  go.transform().setLocalRotation(pose.rotation);
}

// A lane-wide volume of one of the end-of-run triggers.
template <class T>
T* laneVolume(const std::string& name, eng::Transform* parent, const eng::WaypointPath& path, float at) {
  // The object itself is shifted to the lane centre, so its box needs no sideways offset, unlike a
  // staircase step, which stays on the path's line.
  eng::GameObject* go = parts::node(name, parent);
  placeOnPath(*go, path, at, kLaneCentre);
  parts::boxTrigger(*go, {kLaneWidth * 0.5f, 1.0f, 0.3f}, {0, 1.0f, 0});
  return go->addComponent<T>();
}

void buildHazards(const StageDef& s, eng::Transform* root, const eng::WaypointPath& path) {
  eng::GameObject* hazards = parts::node("Hazards", root);
  // Counts plain hurdles and ramp obstacles together, so their numbers do not collide: after three
  // hurdles, the first ramp's obstacle gets number 4.
  int n = 0;
  for (const HurdleDef& h : s.hurdles) {
    eng::BoxCollider* box = buildHurdle(&hazards->transform(), h.kind, kHurdleWidth, n++);
    placeOnPath(box->gameObject(), path, h.at, h.side);
  }
  for (size_t i = 0; i < s.skulls.size(); ++i) {
    eng::GameObject* skull = parts::node("Skull_" + twoDigits(static_cast<int>(i) + 1), &hazards->transform());
    skull->addComponent<VANTORIX::InteractSyetem::Skull>();
    look(*skull, Shape::Sphere, {0.5f, 0.5f, 0.5f}, Colour{0.95f, 0.95f, 0.9f, 1}, 0.35f);
    // The body spins on the spot, so a skull catches the eye from afar.
    skull->transform().find("Body")->gameObject().addComponent<game::RotateThis>();
    parts::sphereTrigger(*skull, 0.35f, {0, 0.35f, 0});
    placeOnPath(*skull, path, s.skulls[i].at, s.skulls[i].side);
  }
  for (size_t i = 0; i < s.ramps.size(); ++i) {
    const RampDef& r = s.ramps[i];
    eng::GameObject* ramp = parts::node("Ramp_" + twoDigits(static_cast<int>(i) + 1), &hazards->transform());
    placeOnPath(*ramp, path, r.at, kLaneCentre);
    look(*ramp, Shape::Box, {kLaneWidth, 0.2f, 1.0f}, Colour{0.95f, 0.75f, 0.2f, 1}, 0.1f);
    // Solid, not a trigger: the ramp is met by collision.
    auto* box = ramp->addComponent<eng::BoxCollider>();
    // BoxCollider::size is the full size, unlike the half sizes given to boxTrigger, hence
    // kLaneWidth without the 0.5.
    box->size = {kLaneWidth, 1.0f, 0.6f};
    box->center = {0, 0.5f, 0};
    auto* jump = ramp->addComponent<VANTORIX::InteractSyetem::JumpTrigger>();
    // The obstacle hangs beside the ramp under Hazards, not below it, because it gets its own pose
    // kRampGap further along, where the path may have turned.
    eng::BoxCollider* obstacle = buildHurdle(&hazards->transform(), r.over, kLaneWidth, n++);
    placeOnPath(obstacle->gameObject(), path, r.at + kRampGap, kLaneCentre);
    jump->hurdlCollider = obstacle;
  }
}

// The creatures the fight spawns (templates by name).
constexpr const char* kBossTemplate = "Creatures/Boss";
constexpr const char* kCatcherTemplate = "Creatures/LarvaCatcher";

eng::GameObject* buildBoss() {
  eng::GameObject* root = eng::GameObject::createTemplate(kBossTemplate);
  look(*root, Shape::Capsule, {2.2f, 2.2f, 2.2f}, Colour{0.45f, 0.1f, 0.5f, 1}, 1.1f);
  auto* anim = root->addComponent<eng::Animator>();
  anim->defaultState = "Idle";
  anim->addTriggerTransition("Walk", "Walk");
  auto* boss = root->addComponent<VANTORIX::InteractSyetem::Boss>();
  parts::boxTrigger(*root, {1.5f, 1.5f, 1.5f}, {0, 1.5f, 0});
  eng::GameObject* bar = parts::node("HealthBar", &root->transform(), {0, 3.2f, 0});
  bar->addComponent<eng::Canvas>()->renderMode = eng::RenderMode::WorldSpace;
  bar->addComponent<game::CanvasLookAtCamera>();
  eng::GameObject* fill = parts::node("Fill", &bar->transform());
  boss->healthBar = fill->addComponent<eng::Image>();
  boss->healthBar->setFillAmount(1);
  boss->hitParticle = parts::node("Hit", &root->transform())->addComponent<eng::ParticleEffect>();
  boss->particleSystem = parts::node("Beaten", &root->transform())->addComponent<eng::ParticleEffect>();
  // A child of the boss, so the target follows where the boss stands and how it is turned: 4 along
  // its own x axis and 10 along its z axis.
  boss->jump = &parts::node("JumpTo", &root->transform(), {4, 0, 10})->transform();
  return root;
}

eng::GameObject* buildCatcher() {
  eng::GameObject* root = eng::GameObject::createTemplate(kCatcherTemplate);
  look(*root, Shape::Box, {2.5f, 1.2f, 1.5f}, Colour{0.2f, 0.45f, 0.2f, 1}, 0.6f);
  auto* anim = root->addComponent<eng::Animator>();
  anim->defaultState = "Idle";
  anim->addTriggerTransition("Walk", "Walk");
  eng::GameObject* legs = parts::node("Legs", &root->transform(), {0, 0.3f, 0});
  legs->setTag("Legs");
  // Here the collider sits on the tagged Legs child and the root gets none, while buildBoss puts
  // its trigger on the root.
  legs->addComponent<eng::SphereCollider>()->radius = 1.6f;
  return root;
}

// The fight point and the staged run-in to it.
void buildFight(const StageDef& s, const SceneFlavour& flavour, eng::Transform* root, const eng::WaypointPath& path) {
  eng::GameObject* ending = parts::node("Ending", root);
  eng::Transform* e = &ending->transform();
  // The run-in volumes are counted back from the fight point and clamped to the path's start. With
  // fightAt 10, EndPoint wants -4 and lands at 0, HideLabel at 3 and ConvertState at 8; the
  // creature's spot is at 18.
  const float at = s.fightAt;
  if (flavour.lizard) {
    laneVolume<game::LizardEndPoint>("LizardEndPoint", e, path, std::max(0.0f, at - 14));
    laneVolume<game::LizardAttackOnEnemy>("LizardAttackOnEnemy", e, path, std::max(0.0f, at - 7));
  } else {
    laneVolume<VANTORIX::InteractSyetem::EndPoint>("EndPoint", e, path, std::max(0.0f, at - 14));
    laneVolume<game::RigedBodyDestroy>("HideLabel", e, path, std::max(0.0f, at - 7));
    laneVolume<game::ConvertState>("ConvertState", e, path, std::max(0.0f, at - 2));
  }
  auto* fight = laneVolume<VANTORIX::InteractSyetem::Fight>("Fight", e, path, at);
  eng::GameObject* spot = parts::node("CreatureSpot", e);
  placeOnPath(*spot, path, at + kCreatureAhead, 0);
  // Face the insect.
  spot->transform().setLocalRotation(poseOnPath(path, at, 0).rotation * eng::Quat::euler({0, 180, 0}));
  fight->venomInstantiatePos = &spot->transform();
  fight->parent = &spot->transform();
  fight->target = &parts::node("Aim", &spot->transform(), {0, 1.5f, 0})->transform();
  fight->targetLarwa = &spot->transform();
  // Any ending but Boss gets the catcher; buildStage does not come here for a Staircase. Both
  // names are registered in registerLevelTemplates.
  fight->venomPrefeb = eng::Resources::load(s.ending == EndingKind::Boss ? kBossTemplate : kCatcherTemplate);
  // The creature standing at the fight point before the fight: the first one until the scene's
  // first fight, the remaining one after it.
  auto stand = [&](const char* name, const Colour& c) {
    eng::GameObject* go = parts::node(name, e);
    placeOnPath(*go, path, at + kCreatureAhead + 4, 1.2f);
    look(*go, Shape::Capsule, {1.2f, 1.2f, 1.2f}, c, 0.6f);
    return go;
  };
  fight->endPointCharacter = stand("EndPointCharacter", Colour{0.5f, 0.3f, 0.6f, 1});
  fight->RemainendPointCharacter = stand("RemainingEndPointCharacter", Colour{0.3f, 0.3f, 0.6f, 1});
  PathPose fill = poseOnPath(path, at, 0);
  eng::GameObject* filler = parts::node("FillerEndPoint", root, fill.position);
  filler->setTag("FillerEndPoint");
}

// index is zero-based and must be a valid stage of the chosen flavour. The object's name counts
// from 1, while the resource name registered for it counts from 0.
eng::GameObject* buildStage(const Content& content, const SceneFlavour& flavour, int index) {
  const StageDef& s = stagesOf(content, flavour.lizard)[static_cast<size_t>(index)];
  eng::GameObject* root = eng::GameObject::createTemplate("Stage_" + twoDigits(index + 1));

  eng::GameObject* pathObject = parts::node("Path", &root->transform());
  auto* path = pathObject->addComponent<eng::WaypointPath>();
  // Must come before the placing below, since each pose is computed from these waypoints.
  path->setWaypoints(worldPath(s));

  auto* placer = root->addComponent<game::LevelObjectsPlacer>();
  placer->dataHolder = insectCatalogue(content, flavour);
  placer->fruitDataHolder = fruitCatalogue(content, flavour);
  placer->Insectcontainer = &parts::node("Objects", &root->transform())->transform();
  eng::GameObject* spawnPoints = parts::node("SpawnPoints", &root->transform());
  // Makes an empty point at the placement's pose and pairs it with the level; no food is built
  // here. Insects and fruit go into separate lists because each has its own catalogue.
  auto spawn = [&](const Placement& p, const char* kind, size_t i) {
    PathPose pose = poseOnPath(*path, p.at, p.side);
    eng::GameObject* point = parts::node(std::string(kind) + "_" + twoDigits(static_cast<int>(i) + 1),
                                         &spawnPoints->transform(), pose.position);
    point->transform().setLocalRotation(pose.rotation);
    return game::LevelObjectsPlacer::SpawnData{p.level, &point->transform()};
  };
  for (size_t i = 0; i < s.insects.size(); ++i) placer->insectData.push_back(spawn(s.insects[i], "Insect", i));
  for (size_t i = 0; i < s.fruit.size(); ++i) placer->fruitData.push_back(spawn(s.fruit[i], "Fruit", i));

  eng::GameObject* gates = parts::node("Gates", &root->transform());
  for (size_t i = 0; i < s.gates.size(); ++i) {
    eng::GameObject* g = buildGate(&gates->transform(), s.gates[i], static_cast<int>(i));
    PathPose pose = poseOnPath(*path, s.gates[i].at, s.gates[i].side);
    g->transform().setLocalPosition(pose.position);
    g->transform().setLocalRotation(pose.rotation);
  }

  buildHazards(s, &root->transform(), *path);
  buildGround(&root->transform(), *path);
  buildStageProps(s, &root->transform(), *path);
  buildStagePowerUps(s, &root->transform(), *path);
  buildTutorialObjects(content, flavour, index, &root->transform(), *path);
  // The end point shows from the start of the run, where the placer wants it.
  laneVolume<game::ManageEndingPoint>("ManageEndingPoint", &root->transform(), *path, std::min(2.0f, path->length()));
  // A fight stage is complete here; the stairs, the CompleteTrigger and the placer's
  // endPointAttachedTarget belong to the staircase ending.
  if (s.ending != EndingKind::Staircase) {
    buildFight(s, flavour, &root->transform(), *path);
    return root;
  }

  eng::GameObject* stairs = parts::node("Staircase", &root->transform());
  // The run-in: the insect speeds up down the middle of the lane to the staircase.
  laneVolume<game::SwitchController>("SwitchController", &stairs->transform(), *path, std::max(0.0f, s.endPoint.at - 10));
  for (size_t i = 0; i < s.endPoint.steps.size(); ++i) {
    // Steps hold one-based model numbers: 7 picks models[6]. A value must lie between 1 and the
    // number of models.
    const ModelDef& model = content.models[static_cast<size_t>(s.endPoint.steps[i] - 1)];
    eng::GameObject* step = buildStep(&stairs->transform(), model, flavour.lizard, static_cast<int>(i));
    // With at 100 and spacing 3, the first three steps stand at 100, 103 and 106. Side 0 is right
    // because buildStep has already offset the trigger to the lane centre.
    PathPose pose = poseOnPath(*path, s.endPoint.at + s.endPoint.spacing * static_cast<float>(i), 0);
    step->transform().setLocalPosition(pose.position);
    step->transform().setLocalRotation(pose.rotation);
  }
  // The stopping line at the end of the path, for an insect that ate every step.
  laneVolume<game::CompleteTrigger>("CompleteTrigger", &stairs->transform(), *path, path->length() - 0.5f);
  // The first step's pose, shared by the filler and the placer's target. Just its position is
  // used, so neither turns with the path.
  PathPose endPose = poseOnPath(*path, s.endPoint.at, 0);
  eng::GameObject* filler = parts::node("FillerEndPoint", &root->transform(), endPose.position);
  filler->setTag("FillerEndPoint");
  eng::GameObject* target = parts::node("EndPointTarget", &root->transform(), endPose.position);
  placer->endPointAttachedTarget = &target->transform();
  return root;
}

}  // namespace

// For a lizard scene the prefixes start with "Lizard/", as in "Lizard/Catalogue/Insect/", so the
// names of the two scene kinds stay apart when both are registered.
SceneFlavour flavourFor(const Content& content, bool lizard) {
  SceneFlavour f;
  f.lizard = lizard;
  std::string pre = lizard ? "Lizard/" : "";
  f.stagePrefix = pre + content.resourcePath;
  f.insectPrefix = pre + "Catalogue/Insect/";
  f.fruitPrefix = pre + "Catalogue/Fruit/";
  return f;
}

std::vector<eng::Vec3> worldPath(const StageDef& stage) {
  std::vector<eng::Vec3> pts;
  pts.reserve(stage.path.size());
  for (const auto& p : stage.path) pts.push_back({p.x, 0, p.z});
  return pts;
}

// The right vector is turned with the path before it is scaled, so side follows the bends and a
// negative value goes left. On an unrotated stretch, side 1.5 adds 1.5 to x.
PathPose poseOnPath(const eng::WaypointPath& path, float at, float side) {
  eng::Quat rot = path.rotationAt(at);
  return PathPose{path.pointAt(at) + rot * eng::Vec3::right() * side, rot};
}

// Food builders copy their entry, so they do not depend on the content object; stage builders hold
// the shared_ptr, which keeps the content alive as long as they exist. The captures must be by
// value, since e, name and i are gone once the loops end.
void registerLevelTemplates(const std::shared_ptr<const Content>& content, const SceneFlavour& flavour) {
  for (const auto& e : content->catalogues.insects) {
    std::string name = flavour.insectPrefix + levelTypeName(e.levelType);
    eng::Resources::registerBuilder(name, [e, name, lizard = flavour.lizard] { return buildFood(name, e, lizard); });
  }
  for (const auto& e : content->catalogues.fruit) {
    std::string name = flavour.fruitPrefix + levelTypeName(e.levelType);
    eng::Resources::registerBuilder(name, [e, name, lizard = flavour.lizard] { return buildFood(name, e, lizard); });
  }
  const auto& stages = stagesOf(*content, flavour.lizard);
  for (size_t i = 0; i < stages.size(); ++i)
    eng::Resources::registerBuilder(flavour.stagePrefix + std::to_string(i),
                                    [content, flavour, i] { return buildStage(*content, flavour, static_cast<int>(i)); });
  // These two names carry no flavour prefix, so registering both flavours uses them twice, with
  // builders that do the same work.
  eng::Resources::registerBuilder(kBossTemplate, [] { return buildBoss(); });
  eng::Resources::registerBuilder(kCatcherTemplate, [] { return buildCatcher(); });
  registerPropTemplates();
}

namespace {

// Keeps the order of the entries and makes a new holder on each call; no entries give an empty
// holder, not null. The name must be put together exactly as in registerLevelTemplates, prefix
// plus levelTypeName, so change both together.
std::shared_ptr<game::InsectDataHolder> catalogue(const std::vector<CatalogueEntry>& entries, const std::string& prefix) {
  auto holder = std::make_shared<game::InsectDataHolder>();
  for (const auto& e : entries) {
    game::InsectDataHolder::Data d;
    d.insectPrefeb = eng::Resources::load(prefix + levelTypeName(e.levelType));
    d.levelType = e.levelType;
    holder->insectData.push_back(d);
  }
  return holder;
}

}  // namespace

// The flavour must match one passed to registerLevelTemplates, because its prefix is part of the
// names looked up.
std::shared_ptr<game::InsectDataHolder> insectCatalogue(const Content& content, const SceneFlavour& flavour) {
  return catalogue(content.catalogues.insects, flavour.insectPrefix);
}

std::shared_ptr<game::InsectDataHolder> fruitCatalogue(const Content& content, const SceneFlavour& flavour) {
  return catalogue(content.catalogues.fruit, flavour.fruitPrefix);
}

}  // namespace content
