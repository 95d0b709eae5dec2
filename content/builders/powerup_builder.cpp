/*
 * Turns booster, gate and power-up point definitions into game objects in separate passes: the
 * character's boost effect, the points on the open world's ground and the pieces across a stage's
 * lane. Each piece is a node with drawn shapes, a sign, a trigger and a game component, and the
 * component is handed here the panel, range or hurdles it works on. The open-world pass hangs its
 * points under the character's `openWorldEnv`, so that has to be set first, and its offers need
 * the UI canvas. The stage pass depends on hurdles that already stand under the root it is given.
 */
#include "content/builders/powerup_builder.h"

#include <string>

#include "content/level_templates.h"
#include "content/scene_objects.h"
#include "content/scene_parts.h"
#include "content/shape_visual.h"
#include "engine/anim/particle_effect.h"
#include "engine/path/waypoint_path.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/character/lane.h"
#include "game/character/character_controller.h"
#include "game/character/player_invisible.h"
#include "game/character/player_speed_booster.h"
#include "game/character/upgrade_char_detect_area.h"
#include "game/character/upgrade_char_open_world.h"
#include "game/character/upgrade_character_on_gate.h"

namespace content::builders {

// The character gets the effect of the shared template itself, not a copy of its own. The
// character has to be built before this runs: without one nothing is made.
void boostEffect(SceneBuild& b) {
  VANTORIX::CharacterController3::CharacterController* cc = b.character;
  if (!cc) return;
  eng::GameObject* fx = parts::sharedTemplate("BoostParticle", [](eng::GameObject& t) {
    t.addComponent<eng::ParticleEffect>()->duration = 2;
  });
  cc->playerBoostpar = fx->getComponent<eng::ParticleEffect>();
  cc->playerBoostpar_SpawnPoint = &parts::node("BoostSpot", &cc->transform(), {0, 0.3f, -0.6f})->transform();
}

namespace {

using VANTORIX::CharacterController3::PlayerInvisible;
using VANTORIX::CharacterController3::UpgradeCharDetectArea;
using VANTORIX::CharacterController3::UpgradeCharOpenWorld;

// The level-up point's range drawing is sized from this same value, so the drawing follows when
// the trigger changes.
constexpr float kPointRadius = 1.2f;

// A power-up point on the open world's ground: a floating ball, its sign and its trigger.
eng::GameObject* groundPoint(const std::string& name, eng::Transform* parent, GroundPoint at, Colour colour,
                             const std::string& text) {
  // The trigger sits on this node, not on the ball, so the component a caller adds to the returned
  // object shares the object with its trigger. The ball's scale touches neither the trigger nor
  // the sign.
  eng::GameObject* go = parts::node(name, parent, {at.x, 0, at.z});
  eng::GameObject* ball = parts::node("Ball", &go->transform(), {0, 0.8f, 0});
  ball->transform().setLocalScale({0.8f, 0.8f, 0.8f});
  auto* v = ball->addComponent<ShapeVisual>();
  v->shape = Shape::Sphere;
  v->colour = colour;
  eng::GameObject* sign = parts::node("Sign", &go->transform(), {0, 2.0f, 0});
  sign->addComponent<eng::Canvas>()->renderMode = eng::RenderMode::WorldSpace;
  auto* t = sign->addComponent<eng::Text>();
  t->text = text;
  t->fontSize = 3;
  // Centred 0.6 up, the sphere spans heights from -0.6 to 1.8. Its full 1.2 reach is at height
  // 0.6; at the ground it is about 1.04.
  parts::sphereTrigger(*go, kPointRadius, {0, 0.6f, 0});
  return go;
}

// An offer on the screen, hidden until its point is touched; `at` is its height on the screen.
eng::GameObject* offerPanel(const char* name, eng::Transform* canvas, const std::string& title, float at,
                            float height) {
  eng::GameObject* panel = parts::uiObject(name, canvas, {0.5f, at}, {0.5f, at}, {900, height});
  panel->addComponent<eng::Image>()->color = eng::Color{0.08f, 0.1f, 0.08f, 0.85f};
  parts::label("Title", &panel->transform(), {0.5f, 0.8f}, {860, 140}, title, 60);
  panel->setActive(false);
  return panel;
}

}  // namespace

// A missing canvas drops the offers but not the points: they still get their ball, sign, trigger
// and component.
void openWorldPowerUps(SceneBuild& b) {
  VANTORIX::CharacterController3::CharacterController* cc = b.character;
  // No character and no area both end as null here, so the single test below covers both, and `cc`
  // can be used unchecked after it.
  eng::GameObject* area = cc ? cc->openWorldEnv.get() : nullptr;
  if (!area) return;
  const OpenWorldDef& d = b.content.openWorld;
  eng::Transform* points = &parts::node(objects::kOpenWorldPowerUps, &area->transform())->transform();
  eng::Transform* canvas = b.ui.canvas ? &b.ui.canvas->transform() : nullptr;
  for (size_t i = 0; i < d.invisibility.size(); ++i) {
    eng::GameObject* go = groundPoint("Invisibility_" + parts::twoDigits(static_cast<int>(i) + 1), points, d.invisibility[i],
                                      Colour{0.55f, 0.35f, 0.85f, 0.7f}, "Hide 10 s (AD)");
    go->addComponent<PlayerInvisible>();
  }
  for (size_t i = 0; i < d.catchArea.size(); ++i) {
    eng::GameObject* go = groundPoint("CatchAreaUpgrade_" + parts::twoDigits(static_cast<int>(i) + 1), points,
                                      d.catchArea[i], Colour{0.3f, 0.8f, 0.9f, 0.7f}, "Catch area +");
    auto* up = go->addComponent<UpgradeCharDetectArea>();
    // Without a canvas the point keeps its component but its panel field stays unset.
    if (!canvas) continue;
    // Each catch-area point gets an offer of its own, and all of them carry the same object name.
    // With two points a search by name cannot tell the panels apart; the field set at the end of
    // the loop can.
    eng::GameObject* offer = offerPanel(objects::kCatchAreaOfferPanel, canvas, "A bigger catch area?", 0.55f, 620);
    eng::Button* yes =
        parts::button(objects::kCatchAreaYesButton, &offer->transform(), {0.5f, 0.5f}, {600, 160}, "Yes (ad)");
    yes->onClick.addListener(up, [up] { up->OnClickYesUpgradeCharacterAreaButton(); });
    eng::Button* no =
        parts::button(objects::kCatchAreaNoButton, &offer->transform(), {0.5f, 0.2f}, {500, 130}, "No thanks");
    no->onClick.addListener(up, [up] { up->OnClickNoUpgradeCharacterAreaButton(); });
    up->upgradeCharDetectAreaPanel = offer;
  }
  for (size_t i = 0; i < d.levelUp.size(); ++i) {
    eng::GameObject* go = groundPoint("LevelUp_" + parts::twoDigits(static_cast<int>(i) + 1), points, d.levelUp[i],
                                      Colour{0.95f, 0.75f, 0.2f, 0.7f}, "Level +1 (AD)");
    auto* up = go->addComponent<UpgradeCharOpenWorld>();
    // The gold ring on the ground shows how near the insect must come.
    eng::GameObject* range = parts::node("RewardRange", &go->transform(), {0, 0.02f, 0});
    // A sphere flattened to 0.02 makes the disc. The scale is a diameter, so the radius of 1.2
    // becomes 2.4 across.
    range->transform().setLocalScale({kPointRadius * 2, 0.02f, kPointRadius * 2});
    auto* v = range->addComponent<ShapeVisual>();
    v->shape = Shape::Sphere;
    v->colour = Colour{0.95f, 0.75f, 0.2f, 0.35f};
    up->rewardRange = range;
    // This is a condition around the offer and not a `continue` as in the loop above, because the
    // line after it has to run without a canvas too.
    if (canvas) {
      // Its only button is the refusal: the video is asked for on the touch, and the insect walks
      // on meanwhile, so the offer keeps to the top of the screen.
      eng::GameObject* offer = offerPanel(objects::kLevelUpOfferPanel, canvas, "One level up for a video", 0.8f, 420);
      eng::Button* no =
          parts::button(objects::kLevelUpNoThanksButton, &offer->transform(), {0.5f, 0.25f}, {500, 130}, "No thanks");
      // The refusal goes to the character, while the catch-area buttons call their own point's
      // component.
      no->onClick.addListener(cc, [cc] { cc->RewardedNoClick(); });
      up->upgradeCharPanel = offer;
    }
    // The character holds one such reference, so the first level-up point takes it and later ones
    // leave it alone: with three points it stays on LevelUp_01.
    if (!cc->panelsToDeactivate) cc->panelsToDeactivate = up;
  }
}

}  // namespace content::builders

namespace content {
namespace {

using game::twoDigits;
using VANTORIX::CharacterController3::kLaneMax;
using VANTORIX::CharacterController3::kLaneMin;

// The lane limits are widened by the player's radius on both sides, so a body standing at a limit
// is still wholly over the pad. With limits of -2 and 2 and a radius of 0.5, for example, the
// width would be 4 + 1 = 5.
constexpr float kLaneWidth = kLaneMax - kLaneMin + 2 * kPlayerRadius;
// The limits need not be symmetric about the path, so pieces are centred between them and not on
// the path itself.
constexpr float kLaneCentre = (kLaneMin + kLaneMax) * 0.5f;

// The pose is written as a local one, so the path is read in the space of the stage root's group,
// wherever the root itself stands.
void place(eng::GameObject& go, const eng::WaypointPath& path, float at) {
  PathPose pose = poseOnPath(path, at, kLaneCentre);
  go.transform().setLocalPosition(pose.position);
  go.transform().setLocalRotation(pose.rotation);
}

// The shape goes on a child so that `size` scales the drawing alone; the trigger on the owner
// keeps its own measures.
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

// The early return keeps stages without power-ups free of an empty group. Hazards have to be built
// before this call, or the boosters get an empty hurdle list.
void buildStagePowerUps(const StageDef& s, eng::Transform* root, const eng::WaypointPath& path) {
  if (s.boosters.empty() && s.upgradeGates.empty()) return;
  eng::GameObject* group = parts::node("PowerUps", root);
  // The stage's hurdles, as the booster lets the insect through them.
  std::vector<eng::GameObject*> hurdles;
  // Other hazards under the same node are passed over: the tag decides what a booster may let the
  // insect through.
  if (eng::Transform* hazards = root->find("Hazards"))
    for (eng::Transform* h : hazards->children())
      if (h->gameObject().compareTag("Hurdles")) hurdles.push_back(&h->gameObject());

  for (size_t i = 0; i < s.boosters.size(); ++i) {
    eng::GameObject* go = parts::node("SpeedBooster_" + twoDigits(static_cast<int>(i) + 1), &group->transform());
    place(*go, path, s.boosters[i].at);
    auto* booster = go->addComponent<VANTORIX::CharacterController3::PlayerSpeedBooster>();
    // Each booster receives the stage's whole hurdle list, not just the hurdles that come after it
    // on the path.
    for (eng::GameObject* h : hurdles) booster->hurdleObjects.levelhurdelObjects.emplace_back(h);
    look(*go, "Pad", Shape::Box, {kLaneWidth, 0.05f, 1.2f}, Colour{0.2f, 0.8f, 0.95f, 1}, {0, 0.03f, 0});
    sign(*go, ">> AD", 1.2f);
    // The trigger takes half sizes: 0.6 matches the pad's length of 1.2. It rises from the ground
    // to 1.0, far above the 0.05-high pad, and spans the lane's full width so the pad cannot be
    // passed at the side.
    parts::boxTrigger(*go, {kLaneWidth * 0.5f, 0.5f, 0.6f}, {0, 0.5f, 0});
  }
  for (size_t i = 0; i < s.upgradeGates.size(); ++i) {
    eng::GameObject* go = parts::node("UpgradeGate_" + twoDigits(static_cast<int>(i) + 1), &group->transform());
    place(*go, path, s.upgradeGates[i].at);
    auto* gate = go->addComponent<VANTORIX::CharacterController3::UpgradeCharacterOnGate>();
    const Colour gold{0.95f, 0.75f, 0.2f, 0.7f};
    // The posts are 2.4 high and centred at 1.2, so they stand on the ground, and the top bar lies
    // at their upper end.
    look(*go, "Left", Shape::Box, {0.2f, 2.4f, 0.2f}, gold, {-kLaneWidth * 0.5f, 1.2f, 0});
    look(*go, "Right", Shape::Box, {0.2f, 2.4f, 0.2f}, gold, {kLaneWidth * 0.5f, 1.2f, 0});
    look(*go, "Top", Shape::Box, {kLaneWidth, 0.2f, 0.2f}, gold, {0, 2.4f, 0});
    // The sign doubles as the gate's panel, so whatever the gate does to its panel happens to this
    // text.
    gate->gate_Panel = sign(*go, "+1 AD", 2.9f);
    parts::boxTrigger(*go, {kLaneWidth * 0.5f, 1.0f, 0.25f}, {0, 1.0f, 0});
  }
}

}  // namespace content
