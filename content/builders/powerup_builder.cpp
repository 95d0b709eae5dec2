#include "content/builders/powerup_builder.h"

#include <string>

#include "content/level_templates.h"
#include "content/scene_parts.h"
#include "content/shape_visual.h"
#include "engine/anim/particle_effect.h"
#include "engine/path/waypoint_path.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/character/lane.h"
#include "game/character/character_controller.h"
#include "game/character/player_speed_booster.h"
#include "game/character/upgrade_character_on_gate.h"

namespace content::builders {

void boostEffect(SceneBuild& b) {
  VANTORIX::CharacterController3::CharacterController* cc = b.character;
  if (!cc) return;
  eng::GameObject* fx = parts::sharedTemplate("BoostParticle", [](eng::GameObject& t) {
    t.addComponent<eng::ParticleEffect>()->duration = 2;
  });
  cc->playerBoostpar = fx->getComponent<eng::ParticleEffect>();
  cc->playerBoostpar_SpawnPoint = &parts::node("BoostSpot", &cc->transform(), {0, 0.3f, -0.6f})->transform();
}

}  // namespace content::builders

namespace content {
namespace {

using game::twoDigits;
using VANTORIX::CharacterController3::kLaneMax;
using VANTORIX::CharacterController3::kLaneMin;

constexpr float kLaneWidth = kLaneMax - kLaneMin + 2 * kPlayerRadius;
constexpr float kLaneCentre = (kLaneMin + kLaneMax) * 0.5f;

void place(eng::GameObject& go, const eng::WaypointPath& path, float at) {
  PathPose pose = poseOnPath(path, at, kLaneCentre);
  go.transform().setLocalPosition(pose.position);
  go.transform().setLocalRotation(pose.rotation);
}

void look(eng::GameObject& owner, const std::string& name, Shape shape, eng::Vec3 size, Colour c, eng::Vec3 at) {
  eng::GameObject* b = parts::node(name, &owner.transform(), at);
  b->transform().setLocalScale(size);
  auto* v = b->addComponent<ShapeVisual>();
  v->shape = shape;
  v->colour = c;
}

// The sign over a power-up: what it gives, and that a video pays it.
eng::GameObject* sign(eng::GameObject& owner, const std::string& text, float height) {
  eng::GameObject* go = parts::node("Sign", &owner.transform(), {0, height, 0});
  go->addComponent<eng::Canvas>()->renderMode = eng::RenderMode::WorldSpace;
  auto* t = go->addComponent<eng::Text>();
  t->text = text;
  t->fontSize = 3;
  return go;
}

}  // namespace

void buildStagePowerUps(const StageDef& s, eng::Transform* root, const eng::WaypointPath& path) {
  if (s.boosters.empty() && s.upgradeGates.empty()) return;
  eng::GameObject* group = parts::node("PowerUps", root);
  // The stage's hurdles, as the booster lets the insect through them.
  std::vector<eng::GameObject*> hurdles;
  if (eng::Transform* hazards = root->find("Hazards"))
    for (eng::Transform* h : hazards->children())
      if (h->gameObject().compareTag("Hurdles")) hurdles.push_back(&h->gameObject());

  for (size_t i = 0; i < s.boosters.size(); ++i) {
    eng::GameObject* go = parts::node("SpeedBooster_" + twoDigits(static_cast<int>(i) + 1), &group->transform());
    place(*go, path, s.boosters[i].at);
    auto* booster = go->addComponent<VANTORIX::CharacterController3::PlayerSpeedBooster>();
    for (eng::GameObject* h : hurdles) booster->hurdleObjects.levelhurdelObjects.emplace_back(h);
    look(*go, "Pad", Shape::Box, {kLaneWidth, 0.05f, 1.2f}, Colour{0.2f, 0.8f, 0.95f, 1}, {0, 0.03f, 0});
    sign(*go, ">> AD", 1.2f);
    parts::boxTrigger(*go, {kLaneWidth * 0.5f, 0.5f, 0.6f}, {0, 0.5f, 0});
  }
  for (size_t i = 0; i < s.upgradeGates.size(); ++i) {
    eng::GameObject* go = parts::node("UpgradeGate_" + twoDigits(static_cast<int>(i) + 1), &group->transform());
    place(*go, path, s.upgradeGates[i].at);
    auto* gate = go->addComponent<VANTORIX::CharacterController3::UpgradeCharacterOnGate>();
    const Colour gold{0.95f, 0.75f, 0.2f, 0.7f};
    look(*go, "Left", Shape::Box, {0.2f, 2.4f, 0.2f}, gold, {-kLaneWidth * 0.5f, 1.2f, 0});
    look(*go, "Right", Shape::Box, {0.2f, 2.4f, 0.2f}, gold, {kLaneWidth * 0.5f, 1.2f, 0});
    look(*go, "Top", Shape::Box, {kLaneWidth, 0.2f, 0.2f}, gold, {0, 2.4f, 0});
    gate->gate_Panel = sign(*go, "+1 AD", 2.9f);
    parts::boxTrigger(*go, {kLaneWidth * 0.5f, 1.0f, 0.25f}, {0, 1.0f, 0});
  }
}

}  // namespace content
