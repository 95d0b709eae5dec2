#include "content/level_templates.h"

#include <cstdio>

#include "content/content_loader.h"
#include "content/scene_parts.h"
#include "content/shape_visual.h"
#include "engine/anim/particle_effect.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/flow/level_type.h"
#include "game/interact/collectable.h"
#include "game/interact/end_point_collectable.h"
#include "game/interact/gate.h"
#include "game/interact/insect_data_holder.h"
#include "game/interact/level_objects_placer.h"

namespace content {
namespace {

using VANTORIX::InteractSyetem::Collectable;

using game::twoDigits;

// The visible body: a shape of the given size, as a child so the trigger keeps its own size.
eng::GameObject* body(eng::GameObject& owner, Shape shape, float size, const Colour& c, int level) {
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
  c->levelNumberText = levelLabel(*root, level, e.size + 0.6f);
  c->levelText = c->levelNumberText;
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
  parts::boxTrigger(*gate, {0.65f, 1.0f, 0.25f}, {0, 1.0f, 0});
  return gate;
}

eng::GameObject* buildStage(const Content& content, const SceneFlavour& flavour, int index) {
  const StageDef& s = content.stages[static_cast<size_t>(index)];
  eng::GameObject* root = eng::GameObject::createTemplate("Stage_" + twoDigits(index + 1));

  eng::GameObject* pathObject = parts::node("Path", &root->transform());
  auto* path = pathObject->addComponent<eng::WaypointPath>();
  path->setWaypoints(worldPath(s));

  auto* placer = root->addComponent<game::LevelObjectsPlacer>();
  placer->dataHolder = insectCatalogue(content, flavour);
  placer->fruitDataHolder = fruitCatalogue(content, flavour);
  placer->Insectcontainer = &parts::node("Objects", &root->transform())->transform();
  eng::GameObject* spawnPoints = parts::node("SpawnPoints", &root->transform());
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

  eng::GameObject* stairs = parts::node("Staircase", &root->transform());
  for (size_t i = 0; i < s.endPoint.steps.size(); ++i) {
    const ModelDef& model = content.models[static_cast<size_t>(s.endPoint.steps[i] - 1)];
    eng::GameObject* step = buildStep(&stairs->transform(), model, flavour.lizard, static_cast<int>(i));
    PathPose pose = poseOnPath(*path, s.endPoint.at + s.endPoint.spacing * static_cast<float>(i), 0);
    step->transform().setLocalPosition(pose.position);
    step->transform().setLocalRotation(pose.rotation);
  }
  PathPose endPose = poseOnPath(*path, s.endPoint.at, 0);
  eng::GameObject* filler = parts::node("FillerEndPoint", &root->transform(), endPose.position);
  filler->setTag("FillerEndPoint");
  eng::GameObject* target = parts::node("EndPointTarget", &root->transform(), endPose.position);
  placer->endPointAttachedTarget = &target->transform();
  return root;
}

}  // namespace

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

PathPose poseOnPath(const eng::WaypointPath& path, float at, float side) {
  eng::Quat rot = path.rotationAt(at);
  return PathPose{path.pointAt(at) + rot * eng::Vec3::right() * side, rot};
}

void registerLevelTemplates(const std::shared_ptr<const Content>& content, const SceneFlavour& flavour) {
  for (const auto& e : content->catalogues.insects) {
    std::string name = flavour.insectPrefix + levelTypeName(e.levelType);
    eng::Resources::registerBuilder(name, [e, name, lizard = flavour.lizard] { return buildFood(name, e, lizard); });
  }
  for (const auto& e : content->catalogues.fruit) {
    std::string name = flavour.fruitPrefix + levelTypeName(e.levelType);
    eng::Resources::registerBuilder(name, [e, name, lizard = flavour.lizard] { return buildFood(name, e, lizard); });
  }
  for (size_t i = 0; i < content->stages.size(); ++i)
    eng::Resources::registerBuilder(flavour.stagePrefix + std::to_string(i),
                                    [content, flavour, i] { return buildStage(*content, flavour, static_cast<int>(i)); });
}

namespace {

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

std::shared_ptr<game::InsectDataHolder> insectCatalogue(const Content& content, const SceneFlavour& flavour) {
  return catalogue(content.catalogues.insects, flavour.insectPrefix);
}

std::shared_ptr<game::InsectDataHolder> fruitCatalogue(const Content& content, const SceneFlavour& flavour) {
  return catalogue(content.catalogues.fruit, flavour.fruitPrefix);
}

}  // namespace content
