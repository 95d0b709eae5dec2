/*
 * Assembles the playable insect as a hierarchy: a carrier moved along the path, the player on it,
 * and under the player its models, canvas, feet and effects. player() runs the other functions and
 * fills the character's fields from the content data, shared templates and the parts earlier
 * builders left in SceneBuild. Those pointers are copied when it runs, so the cameras, UI, end
 * point, upgrades and hub must exist by then to be linked. It leaves the carrier and the character
 * in SceneBuild for the builders that follow.
 */
#include "content/builders/character_builder.h"

#include <memory>

#include "content/scene_objects.h"
#include "content/scene_parts.h"
#include "content/shape_visual.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_effect.h"
#include "engine/camera/virtual_camera.h"
#include "engine/path/path_mover.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "game/character/character_controller.h"
#include "game/character/fight_behaviour.h"
#include "game/character/jump_behaviour.h"
#include "game/character/swerve_behavior.h"
#include "game/economy/upgarde_manager.h"
#include "game/flow/reference_manager.h"
#include "game/interact/foot_step_genrator.h"
#include "game/interact/lawra.h"
#include "content/stage_props.h"
#include "engine/resources/resources.h"

namespace content::builders {

using VANTORIX::CharacterController3::CharacterController;
using parts::twoDigits;

eng::ParticleEffect* particle(const std::string& name, eng::Transform* parent, float seconds) {
  auto* p = parts::node(name, parent)->addComponent<eng::ParticleEffect>();
  p->duration = seconds;
  return p;
}

// A model per evolution level under one container (the character's first child).
void insectModels(CharacterController& cc, eng::Transform* player, const std::vector<ModelDef>& modelDefs) {
  eng::GameObject* models = parts::node("Models", player);
  // The tween sits on the container, so it turns whichever model is active.
  parts::tween(*models, "Rotate", eng::DesignedTween::Property::LocalRotation, {0, 360, 0}, 0.4, true);
  for (const ModelDef& m : modelDefs) {
    // Raised by half the scale: at size 1.4 the centre sits 0.7 up, so a unit-high shape centred
    // on its origin stands at the player's own height.
    eng::GameObject* go = parts::node("Insect_" + twoDigits(m.level), &models->transform(), {0, m.size * 0.5f, 0});
    go->transform().setLocalScale({m.size, m.size, m.size});
    auto* v = go->addComponent<ShapeVisual>();
    v->shape = m.shape;
    v->colour = m.colour;
    v->level = m.level;
    v->wings = m.wings;
    auto* anim = go->addComponent<eng::Animator>();
    anim->controller = "InsectController";
    anim->defaultState = "Idle";
    // Trigger and state share one name, so setting "Walk" leads to the state "Walk".
    anim->addTriggerTransition("Walk", "Walk");
    anim->addTriggerTransition("Eat", "Eat");
    parts::tween(*go, "Pop", eng::DesignedTween::Property::PunchScale, {0.25f, 0.25f, 0.25f}, 0.25);
    parts::tween(*go, "Hit", eng::DesignedTween::Property::ShakeRotation, {0, 30, 0}, 0.3);
    // Models start hidden; the character gets them through the list below, in the order of the
    // definitions.
    go->setActive(false);
    cc.insects.push_back(CharacterController::InsectsData{go, m.level, anim, m.canvasOffset});
  }
}

void playerCanvas(CharacterController& cc, eng::Transform* player) {
  eng::GameObject* canvas = parts::node("CanvasPlayer", player, {0, 1, 0});
  // World space makes the canvas part of the scene, so the level text travels with the insect
  // instead of staying fixed on the screen.
  canvas->addComponent<eng::Canvas>()->renderMode = eng::RenderMode::WorldSpace;
  cc.upGradeText = canvas->addComponent<eng::Text>();
  cc.canvasPlayer = canvas;
}

// Footprints on the stage's ground under the insect while it runs.
void footprints(eng::Transform* player) {
  auto* feet = parts::node("Feet", player, {0, 0.3f, 0})->addComponent<game::FootStepGenrator>();
  // A mask holds one bit per layer, so a layer number n becomes 1 << n; layer 3 would give 8.
  feet->layerMask = 1u << kGroundLayer;
  feet->rayCastLength = 0.6f;
  // The footprint template is optional: without it the field keeps its default.
  if (eng::Resources::has(kFootStepTemplate)) feet->prefebFootStep = eng::Resources::load(kFootStepTemplate);
}

void player(SceneBuild& b) {
  const Content& content = b.content;
  const UiParts& ui = b.ui;
  // The player's insect rides a carrier that the path mover moves along the stage.
  eng::GameObject* carrier = eng::GameObject::create(objects::kPlayerCarrier);
  auto* mover = carrier->addComponent<eng::PathMover>();
  mover->speed = content.start.speed;
  // The carrier turns with the path, and the player, being its child, turns with it.
  mover->orientToPath = true;
  b.carrier = mover;
  eng::GameObject* player = parts::node(objects::kPlayer, &carrier->transform());
  player->setTag("Player");
  auto* cc = player->addComponent<CharacterController>();
  b.character = cc;
  if (b.upgrades) b.upgrades->characterController = cc;
  // Comes before the canvas, feet and effects are attached, which is what makes "Models" the
  // player's first child.
  insectModels(*cc, &player->transform(), content.models);
  cc->m_Rigidbody = parts::playerBody(*player, kPlayerRadius, {0, kPlayerRadius, 0});
  cc->currentLevelCount = content.start.evolutionCount;
  auto swerve = std::make_shared<VANTORIX::CharacterController3::SwerveBehavior>();
  swerve->moveSpeed = content.start.swerveSpeed;
  auto fight = std::make_shared<VANTORIX::CharacterController3::FightBehaviour>();
  fight->prefeb = parts::sharedTemplate("Bullet", [](eng::GameObject& bullet) {
    bullet.transform().setLocalScale({0.3f, 0.3f, 0.3f});
    bullet.addComponent<ShapeVisual>()->shape = Shape::Sphere;
    // The boss counts what reaches it by this tag; the body lets the flying shot meet it.
    bullet.setTag("Bullet");
    parts::sphereTrigger(bullet, 1.0f);
    auto* shotBody = bullet.addComponent<eng::Rigidbody>();
    // Kinematic and without gravity, the shot is neither pushed nor pulled down by the physics;
    // its flight has to come from code.
    shotBody->isKinematic = true;
    shotBody->useGravity = false;
  });
  auto jump = std::make_shared<VANTORIX::CharacterController3::JumpBehaviour>();
  jump->jumpPower = 2.5f;
  jump->jumpDelay = 0.8f;
  // A parabola that starts and lands at 0 and peaks halfway: t = 0.25 gives 4 * 0.25 * 0.75 =
  // 0.75, and t = 0.5 gives 1.
  jump->animationCurve = [](float t) { return 4 * t * (1 - t); };
  cc->behaviours = {swerve, fight, jump};
  // The larva the fight encounter rings the insect with.
  cc->larwaPrefeb = parts::sharedTemplate("Larva", [](eng::GameObject& larva) {
    larva.addComponent<VANTORIX::InteractSyetem::Lawra>();
    // Radius and height are both 0.4, so the lowest point of the sphere is at the larva's origin.
    parts::sphereTrigger(larva, 0.4f, {0, 0.4f, 0});
    eng::GameObject* larvaBody = parts::node("Body", &larva.transform(), {0, 0.3f, 0});
    larvaBody->transform().setLocalScale({0.6f, 0.6f, 0.6f});
    auto* larvaLook = larvaBody->addComponent<ShapeVisual>();
    larvaLook->shape = Shape::Capsule;
    larvaLook->colour = Colour{0.9f, 0.85f, 0.6f, 1};
  });
  cc->splineMove = mover;
  cc->virtualCamera = b.followCamera;
  cc->cameraAnimator = b.cameraRigAnimator;
  cc->cameraAnimatorObject = b.cameraRig;
  cc->endPoint = b.endPoint;
  cc->reviveFiller = ui.reviveFiller;
  // The names are easy to swap: progressionbar takes the evolution bar, while levelFiller on the
  // next line takes the stage's progress bar.
  cc->progressionbar = ui.evolutionBar;
  cc->levelFiller = ui.progressBar;
  cc->barSprite = ui.barIcon;
  playerCanvas(*cc, &player->transform());
  footprints(&player->transform());
  eng::Transform* fx = &parts::node("Effects", &player->transform())->transform();
  cc->win = particle("Win", fx, 2);
  // Effects given no length here last one second, the default in the header.
  cc->lizardCollection = particle("LizardCollection", fx);
  cc->collectionParticle = particle("Collection", fx, 0.5f);
  cc->deathParticle = particle("Death", fx);
  cc->skullPickupParticle = particle("SkullPickup", fx);
  cc->hitOnHigerlevelParticle = particle("HitOnHigherLevel", fx, 0.5f);
  cc->upGradelevelParticle = particle("UpgradeLevel", fx);
  // The follow camera rides on the camera rig, which follows the insect (the camera builders).
  if (b.homeCamera) {
    b.homeCamera->follow = &player->transform();
    // The look target is a child of the player, 1.2 up and 6 ahead, so the home camera looks past
    // the insect along its heading and keeps doing so as it turns.
    b.homeCamera->lookAt = &parts::node("HomeLook", &player->transform(), {0, 1.2f, 6})->transform();
  }
  // The button's own click list, as the editor binds it.
  if (ui.reviveButton) ui.reviveButton->onClick.addListener(cc, [cc] { cc->Revive(); });
  // The hub gets the character last, after the fields above are set.
  if (b.hub) b.hub->characterController = cc;
}

}  // namespace content::builders
