/*
 * Builds the area roamed between levels, with its ground, edges, obstacles, catchable wanderers
 * and small planets, and hands it to the character controller through that object's fields. The
 * area's root sits at the area's centre, so the helpers mostly work in coordinates local to it.
 * Placing the ground insects fills a list of catch targets, which the arrow over the player reads
 * later; the manager that gathers insects, bars and indicators must therefore come after them all.
 * The interface parts are optional and skipped when their canvas, overlay or panel is absent, so
 * the screen, overlay and level-end builders have to run first.
 */
#include "content/builders/openworld_builder.h"

#include <string>

#include "content/builders/character_builder.h"
#include "content/level_templates.h"
#include "content/scene_objects.h"
#include "content/scene_parts.h"
#include "content/shape_visual.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_effect.h"
#include "engine/camera/virtual_camera.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/joystick.h"
#include "game/character/character_controller.h"
#include "game/economy/insect_id.h"
#include "game/flow/pref_keys.h"
#include "game/flow/scene_load.h"
#include "game/flow/ui_manager.h"
#include "game/fx/line_renderer_controller.h"
#include "game/interact/collectable.h"
#include "game/interact/skull.h"
#include "game/interact/trigger_check.h"
#include "game/openworld/ai_movement.h"
#include "game/openworld/arrow_detector.h"
#include "game/openworld/boundry_detection.h"
#include "game/openworld/insect_controller.h"
#include "game/openworld/look_at_manager.h"
#include "game/openworld/move_toward_player.h"
#include "game/openworld/player_detection.h"
#include "game/openworld/sperical_gravity.h"
#include "game/openworld/target_indicator.h"

namespace content::builders {
namespace {

using VANTORIX::CharacterController3::CharacterController;
using VANTORIX::InteractSyetem::Collectable;

constexpr float kDropHeight = 0.6f;       // wanderers fall this far onto the ground
constexpr float kSphereStart = 0.9f;      // detection and awareness radius before the ring sets it
constexpr float kEdge = 2;                // thickness of the area's edges
constexpr float kFleeStop = 1.2f;         // a fleeing insect's waypoint counts as reached this close
// Goes to the nav agent alone; the speed in an insect's definition goes to its AiMovement.
constexpr float kFleeAgentSpeed = 6.5f;
constexpr float kBarHeight = 1.2f;
constexpr float kStickBase = 300;         // the stick's base, canvas units

const Colour kGround{0.45f, 0.62f, 0.32f, 1};
const Colour kEdgeColour{0.35f, 0.3f, 0.25f, 1};
const Colour kRock{0.5f, 0.48f, 0.45f, 1};
const Colour kPlanet{0.55f, 0.4f, 0.7f, 1};
const Colour kSkull{0.95f, 0.95f, 0.9f, 1};

// A body of its own keeps a sphere's contacts on its own object: without it they would reach the
// falling wanderer's root (its collectable) as well.
void ownContacts(eng::GameObject& go) {
  // Kinematic and without gravity, the sphere stays where its parent carries it instead of falling
  // or being pushed.
  auto* body = go.addComponent<eng::Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
}

// The level stays 0 for scenery; wanderers pass their own.
void look(eng::GameObject& go, Shape shape, const Colour& c, int level = 0) {
  auto* v = go.addComponent<ShapeVisual>();
  v->shape = shape;
  v->colour = c;
  v->level = level;
}

// The result is local to the area's root, which already holds the centre, so the centre is not
// added here. Code that sets a world position has to add it itself, as planets does for its
// dwellers.
eng::Vec3 inArea(const OpenWorldDef&, GroundPoint p, float y = 0) { return {p.x, y, p.z}; }

// A level without a model falls back to the first one, so the result is null only when the content
// has no models at all. The pointer refers into the content's own list and is valid only as long
// as that list is unchanged.
const ModelDef* modelOf(const Content& c, int level) {
  for (const ModelDef& m : c.models)
    if (m.level == level) return &m;
  return c.models.empty() ? nullptr : &c.models.front();
}

// The bar over a wanderer that the capture drains, turned to the camera.
void healthBar(game::PlayerDetection& d, float height, float detectionScale) {
  // The bar hangs under the detection sphere's object and would inherit its scale, so height and
  // size are both divided by it. With a scale of 4 and a height of 2.2 the local height is 0.55,
  // which comes out as 2.2 again in the world. The scale must not be zero.
  eng::GameObject* bar = parts::node("HealthBar", &d.transform(), {0, height / detectionScale, 0});
  bar->transform().setLocalScale(eng::Vec3{1, 1, 1} * (1 / detectionScale));
  bar->addComponent<eng::Canvas>()->renderMode = eng::RenderMode::WorldSpace;
  bar->addComponent<game::LookAtCamera>();
  eng::GameObject* fill = parts::node("Fill", &bar->transform());
  auto* image = fill->addComponent<eng::Image>();
  image->fillMethod = eng::FillMethod::Horizontal;
  // A full bar, matching the 100% in the text below; the two are separate values and have to be
  // changed together.
  image->setFillAmount(1);
  image->color = eng::Color{0.9f, 0.2f, 0.2f, 1};
  auto* text = parts::node("Percent", &bar->transform(), {0, 0.4f, 0})->addComponent<eng::Text>();
  text->text = "100%";
  d.characterHealthFillerBg = bar;
  d.characterHealthFiller = image;
  d.characterHealthFillerText = text;
}

// One wanderer: the collectable root with its body, the detection sphere two levels down and the
// awareness sphere beside it.
eng::GameObject* wanderer(const Content& c, const std::string& name, eng::Transform* parent, int level, float speed,
                          bool lizard) {
  const OpenWorldDef& d = c.openWorld;
  const ModelDef* m = modelOf(c, level);
  // With no model to ask, the wanderer becomes a plain capsule one unit in size, so the heights
  // below still work out.
  const float size = m ? m->size : 1;
  eng::GameObject* root = parts::node(name, parent);
  root->setTag("SquidMan");
  auto* col = root->addComponent<Collectable>();
  col->collectionType = Collectable::CollectionType::onGround;
  col->level = static_cast<game::LevelType>(level);
  col->levelCount = level;
  col->isLizardScene = false;
  (void)lizard;
  // Raised by half its size so that the root's origin lies at the feet. The box below uses the
  // same offset, which is why placing the root at ground level stands the wanderer on the ground.
  eng::GameObject* body = parts::node("Body", &root->transform(), {0, size * 0.5f, 0});
  body->transform().setLocalScale({size, size, size});
  look(*body, m ? m->shape : Shape::Capsule, m ? m->colour : Colour{}, level);
  if (m) body->getComponent<ShapeVisual>()->wings = m->wings;
  col->antData = body;
  // Solid until it has landed; then a trigger volume the player's insect walks into.
  auto* box = root->addComponent<eng::BoxCollider>();
  box->size = {size, size, size};
  box->center = {0, size * 0.5f, 0};
  auto* anim = root->addComponent<eng::Animator>();
  anim->controller = "InsectController";
  anim->defaultState = "Idle";
  anim->addTriggerTransition("Walk", "Walk");
  anim->addTriggerTransition("Run", "Run");
  auto* walker = root->addComponent<game::AiMovement>();
  walker->speed = speed;
  // The floating number over it.
  eng::GameObject* label = parts::node("LevelLabel", &root->transform(), {0, size + 0.5f, 0});
  label->addComponent<eng::Canvas>()->renderMode = eng::RenderMode::WorldSpace;
  auto* text = label->addComponent<eng::Text>();
  text->text = parts::twoDigits(level);
  text->fontSize = 4;
  label->addComponent<game::CanvasLook>();
  col->levelNumberText = text;
  col->levelText = text;

  eng::GameObject* sense = parts::node("Sense", &root->transform());
  eng::GameObject* detect = parts::node("Detection", &sense->transform());
  // The scale multiplies the collider's radius, so until the ring sets another radius the sphere
  // reaches 0.9 times this scale. The awareness sphere works the same way with its own scale,
  // which lets the two reach different distances from one starting radius.
  detect->transform().setLocalScale(eng::Vec3{1, 1, 1} * d.detectionScale);
  auto* sphere = detect->addComponent<eng::SphereCollider>();
  sphere->isTrigger = true;
  sphere->radius = kSphereStart;
  ownContacts(*detect);
  auto* detection = detect->addComponent<game::PlayerDetection>();
  detection->insectLevel = level;
  healthBar(*detection, size + kBarHeight, d.detectionScale);

  eng::GameObject* aware = parts::node("Awareness", &root->transform());
  aware->transform().setLocalScale(eng::Vec3{1, 1, 1} * d.awarenessScale);
  auto* awareSphere = aware->addComponent<eng::SphereCollider>();
  awareSphere->isTrigger = true;
  awareSphere->radius = kSphereStart;
  ownContacts(*aware);
  // The awareness object has an animator of its own with a Walk trigger, separate from the one on
  // the root that also knows Run.
  aware->addComponent<game::TriggerCheck>();
  auto* awareAnim = aware->addComponent<eng::Animator>();
  awareAnim->controller = "InsectController";
  awareAnim->addTriggerTransition("Walk", "Walk");
  return root;
}

// Appends to the scene and fills `targets` as its result: slot t holds the insect whose definition
// names target t. If two definitions name the same target, the later one takes the slot.
void groundInsects(SceneBuild& b, eng::Transform* parent, eng::Transform* indicators,
                   std::vector<eng::Transform*>& targets) {
  const OpenWorldDef& d = b.content.openWorld;
  int k = 0;
  for (const OpenWorldInsectDef& i : d.insects) {
    ++k;
    eng::GameObject* root =
        wanderer(b.content, "Wanderer_" + parts::twoDigits(k), parent, i.level, i.speed, b.flavour.lizard);
    // Starts above the ground, and the body added next makes it fall. The box from wanderer is
    // still solid at this point, so there is something to land on.
    root->transform().setLocalPosition(inArea(d, i.at, kDropHeight));
    root->addComponent<eng::Rigidbody>();
    // Every roam kind other than Wander gets an agent and a list of waypoints; a plain wanderer
    // relies on AiMovement alone.
    if (i.roam != Roam::Wander) {
      auto* agent = root->addComponent<eng::NavAgent>();
      agent->speed = kFleeAgentSpeed;
      agent->stoppingDistance = kFleeStop;
      auto* mover = root->addComponent<game::MoveTowardPlayer>();
      for (size_t w = 0; w < i.waypoints.size(); ++w) {
        // Waypoints are siblings of the insect, not its children, because as children they would
        // move along with it and never be reached. The insect's name in theirs keeps them apart.
        eng::GameObject* point = parts::node(root->name() + "_Waypoint_" + std::to_string(w + 1), parent,
                                             inArea(d, i.waypoints[w]));
        mover->aiDestination.emplace_back(&point->transform());
      }
    }
    // A negative target marks an insect that is not one of those to catch: it gets no InsectID and
    // no indicator.
    if (i.target >= 0) {
      root->addComponent<game::InsectID>()->insectID = i.target;
      // Definitions may come in any target order, so the list grows to fit. Target 2 arriving
      // first makes it three long, with slots 0 and 1 null until their insects turn up; a number
      // that is never used stays null, yet keeps its indicator so that the later numbers still
      // match.
      if (static_cast<int>(targets.size()) <= i.target) targets.resize(static_cast<size_t>(i.target) + 1);
      targets[static_cast<size_t>(i.target)] = &root->transform();
    }
  }
  // Indicator k points at the k-th insect to catch (in hierarchy order, as the manager reads them).
  for (size_t t = 0; t < targets.size(); ++t) {
    eng::GameObject* ind = parts::node("Indicator_" + parts::twoDigits(static_cast<int>(t) + 1), indicators);
    ind->addComponent<game::TargetIndicator>()->target = targets[t];
  }
}

void planets(SceneBuild& b, eng::Transform* env, eng::Transform* dwellers) {
  const OpenWorldDef& d = b.content.openWorld;
  int k = 0, n = 0;
  for (const OpenWorldPlanetDef& p : d.planets) {
    ++k;
    // Lifted by its radius, the planet rests on the ground with its lowest point at height 0.
    const eng::Vec3 centre = inArea(d, p.at, p.radius);
    eng::GameObject* planet = parts::node("Planet_" + parts::twoDigits(k), env, centre);
    planet->setTag("Planet");
    // The collider's radius of 0.5 is in local units, so scaling by the diameter yields the wanted
    // size: a radius of 3 gives a scale of 6, and 0.5 times 6 is 3 again.
    planet->transform().setLocalScale(eng::Vec3{1, 1, 1} * (p.radius * 2));
    look(*planet, Shape::Sphere, kPlanet);
    auto* solid = planet->addComponent<eng::SphereCollider>();
    solid->radius = 0.5f;
    planet->addComponent<SpericalGravity::GravityAttractor>()->gravity = p.gravity;
    for (const OpenWorldPlanetInsectDef& i : p.insects) {
      ++n;
      eng::GameObject* root =
          wanderer(b.content, "PlanetDweller_" + parts::twoDigits(n), dwellers, i.level, i.speed, b.flavour.lizard);
      // The latitude tilts the insect away from the planet's top and the longitude then turns it
      // about the vertical axis. Latitude is thus counted from the top, not from the equator: 0
      // stands on the summit and 90 on the side. Swapping the factors would change the place.
      const eng::Quat where = eng::Quat::euler(0, i.longitude, 0) * eng::Quat::euler(i.latitude, 0, 0);
      const eng::Vec3 up = where * eng::Vec3::up();
      // setPosition works in world space whereas the planet's centre is local to the area, hence
      // the added area centre. The dweller starts kDropHeight outside the surface, so on a planet
      // of radius 3 it is 3.6 from the middle.
      root->transform().setPosition(centre + up * (p.radius + kDropHeight) +
                                    eng::Vec3{b.content.openWorld.centre.x, 0, b.content.openWorld.centre.z});
      // Turns the dweller's own up direction away from the planet, so its feet face the surface.
      root->transform().setRotation(where);
      root->getComponent<game::AiMovement>()->keepBody = true;
      // Its feet stand on the planet; the box above stays the catch volume.
      root->getComponent<eng::BoxCollider>()->isTrigger = true;
      // A height of twice the radius makes this capsule a ball from 0 to 0.6 above the feet. It is
      // the solid part, needed since the box has just become a trigger and would let the dweller
      // sink through the planet.
      auto* feet = root->addComponent<eng::CapsuleCollider>();
      feet->radius = 0.3f;
      feet->height = 0.6f;
      feet->center = {0, 0.3f, 0};
      root->addComponent<eng::Rigidbody>();
      root->addComponent<SpericalGravity::GravityBody>();
    }
  }
}

// The player's side: the stick, the open-world mover, the catch ring on every model.
void playerSide(SceneBuild& b, CharacterController& cc) {
  const OpenWorldDef& d = b.content.openWorld;
  eng::Transform* player = &cc.transform();
  auto* mover = player->gameObject().addComponent<game::InsectController>();
  // The mover drives the character's existing body, so both components act on one and the same
  // Rigidbody.
  mover->insectRigidbody = cc.m_Rigidbody;
  mover->insectMoveSpeed = d.playerSpeed;
  mover->rotationSpeed = d.turnSpeed;
  mover->deadZone = 0.1f;
  // Sits on the same object as the level character, so it starts disabled to keep the stick from
  // steering during the stages.
  mover->setEnabled(false);
  cc.insectController = mover;
  for (const auto& m : cc.insects) {
    eng::GameObject* model = m.insect.get();
    if (!model) continue;
    // The ring sits on the model's second child, as the catch-radius set-up looks for it.
    parts::node("Shadow", &model->transform());
    // The order counts: Shadow has to be added before this node for DetectArea to come second.
    eng::GameObject* area = parts::node("DetectArea", &model->transform());
    eng::GameObject* ring = parts::node("Ring", &area->transform());
    ring->addComponent<eng::ParticleEffect>()->loop = true;
    ring->setActive(false);
  }
  if (b.ui.canvas) {
    // The anchors cover the full width and the lower 60% of the screen, which is the area where a
    // touch can take hold of the stick.
    eng::GameObject* area = parts::uiObject("InsectJoystick", &b.ui.canvas->transform(), {0, 0}, {1, 0.6f}, {0, 0});
    auto* stick = area->addComponent<eng::Joystick>();
    stick->joystickType = eng::JoystickType::Floating;
    eng::GameObject* base = parts::uiObject("Base", &area->transform(), {0.5f, 0.3f}, {0.5f, 0.3f},
                                            {kStickBase, kStickBase});
    auto* ring = base->addComponent<eng::Image>();
    ring->color = eng::Color{1, 1, 1, 0.3f};
    ring->sprite = "JoystickBase";
    eng::GameObject* knob = parts::uiObject("Handle", &base->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                            {kStickBase * 0.4f, kStickBase * 0.4f});
    knob->addComponent<eng::Image>()->color = eng::Color{1, 1, 1, 0.6f};
    stick->background = base->getComponent<eng::UIRect>();
    stick->handle = knob->getComponent<eng::UIRect>();
    area->setActive(false);
    // The controller and the mover share this one stick. Without a main canvas neither of them
    // gets it here.
    cc.insectJoystick = stick;
    mover->insectJoystick = stick;
    eng::Button* back = parts::button(objects::kOpenWorldBackButton, &b.ui.canvas->transform(), {0.12f, 0.94f},
                                      {220, 110}, "Leave");
    auto* leave = back->gameObject().addComponent<game::SceneLoad>();
    back->onClick.addListener(leave, [leave] { leave->BackToOpenWorldArea(); });
    leave->nextbutton = back;
    back->gameObject().setActive(false);
    cc.openWorldBackButton = back;
  }
  if (b.ui.overlay) {
    // Placed on the overlay, whose sorting order of 10 puts it above the main canvas, so the black
    // also covers the joystick and the leave button.
    eng::GameObject* fade = parts::stretched("OpenWorldFade", &b.ui.overlay->transform());
    fade->addComponent<eng::Image>()->color = eng::Color{0, 0, 0, 1};
    fade->setActive(false);
    cc.openWorldFadePanel = fade;
  }
  // The capture's line and bone burst, copied per capture.
  cc.lineRendererPrefeb = parts::sharedTemplate("CaptureLine", [](eng::GameObject& line) {
    auto* look = line.addComponent<game::LineRenderer>();
    look->width = 0.12f;
    look->colour = eng::Color{1, 0.9f, 0.3f, 1};
    line.addComponent<game::LineRendererController>()->lineRenderer = look;
  });
  // The attachment points here are children of the player and move and turn with it. The offsets
  // are local: the bone burst appears 0.6 in front, the portal 3 in front.
  cc.lineTarget = &parts::node("LineTarget", player, {0, 0.5f, 0})->transform();
  cc.squidManBoneParticle = parts::sharedTemplate(
      "BoneBurst", [](eng::GameObject& bones) { bones.addComponent<eng::ParticleEffect>()->duration = 1; });
  cc.squidManBoneParticleSpawnPoint = &parts::node("BoneBurstPoint", player, {0, 0.6f, 0.6f})->transform();
  cc.portalParticles = parts::sharedTemplate("Portal", [](eng::GameObject& portal) {
    portal.addComponent<eng::ParticleEffect>()->duration = 3;
    look(portal, Shape::Sphere, Colour{0.4f, 0.7f, 1, 0.6f});
    // Squashed along its depth, the sphere reads as an upright disc facing the player.
    portal.transform().setLocalScale({2.5f, 2.5f, 0.4f});
  });
  cc.portalParticleSpawnPoint = &parts::node("PortalPoint", player, {0, 1, 3})->transform();
}

void cameras(SceneBuild& b, CharacterController& cc, eng::Transform* castle) {
  eng::GameObject* roam = eng::GameObject::create("OpenWorldCam");
  auto* cam = roam->addComponent<eng::VirtualCamera>();
  // Lower than the castle camera's 30, so the cut-scene view outranks this one when both are on.
  cam->priority = 15;
  cam->follow = &cc.transform();
  cam->lookAt = &cc.transform();
  // 14 up and 11 back gives a view down at about 52 degrees.
  cam->followOffset = {0, 14, -11};
  // Both the component and its object start switched off, so showing this camera takes both. The
  // castle camera is set up alike.
  cam->setEnabled(false);
  roam->setActive(false);
  cc.virtualCameraOpenWorld = cam;
  eng::GameObject* view = eng::GameObject::create("CastleCam");
  auto* castleCam = view->addComponent<eng::VirtualCamera>();
  castleCam->priority = 30;
  // This is the castle's spawn point, not the castle, which does not exist until the character
  // first runs.
  castleCam->follow = castle;
  castleCam->lookAt = castle;
  castleCam->followOffset = {0, 9, -16};
  castleCam->setEnabled(false);
  view->setActive(false);
  cc.casleCamera = castleCam;
  (void)b;
}

// The end panel: the coins gathered, the double-reward button and its four flying coins.
void endPanel(SceneBuild& b, CharacterController& cc) {
  game::UIManager* ui = b.uiManager;
  // The panel is made by levelEndButtons; if that has not run, or there is no UI manager, the
  // controller's end-panel fields are left as they were.
  eng::GameObject* panel = ui ? ui->openWorldCompletePanel.get() : nullptr;
  if (!panel) return;
  eng::Transform* r = &panel->transform();
  cc.totallCollection_Text = parts::label("Collected", r, {0.5f, 0.6f}, {800, 120}, "0", 70);
  cc.eatTotalSquidMans_Text = parts::label("Caught", r, {0.5f, 0.52f}, {800, 100}, "0", 50);
  eng::Button* twice = parts::button(objects::kOpenWorldDoubleButton, r, {0.5f, 0.4f}, {600, 180}, "Double (ad)");
  twice->onClick.addListener(&cc, [c = &cc] { c->DoubleReward(); });
  eng::GameObject* start = parts::uiObject("CashStart", r, {0.5f, 0.4f}, {0.5f, 0.4f}, {10, 10});
  cc.cashInitialPos = &start->transform();
  // Without a coin counter the icons' target is their own starting point, so the field is set
  // either way.
  cc.target = b.ui.coinTarget ? &b.ui.coinTarget->transform() : &start->transform();
  for (int i = 0; i < 4; ++i) {
    eng::GameObject* icon = parts::uiObject("Cash_" + std::to_string(i + 1), r, {0.5f, 0.4f}, {0.5f, 0.4f}, {60, 60});
    icon->addComponent<eng::Image>()->color = eng::Color{1, 0.85f, 0.2f, 1};
    icon->setActive(false);
    cc.AnimateCashOnVRewardedVideo.emplace_back(icon);
  }
}

}  // namespace

void openWorld(SceneBuild& b) {
  CharacterController* cc = b.character;
  if (!cc) return;
  const OpenWorldDef& d = b.content.openWorld;
  eng::GameObject* env = eng::GameObject::create(objects::kOpenWorldArea);
  env->transform().setPosition({d.centre.x, 0, d.centre.z});
  eng::Transform* e = &env->transform();

  // The box is one unit thick, so sinking its middle by 0.5 puts the top at height 0, the level
  // inArea uses by default.
  eng::GameObject* ground = parts::node("Ground", e, {0, -0.5f, 0});
  // The same tag as the small planets, so a check for it treats landing on the ground and on a
  // planet alike.
  ground->setTag("Planet");
  ground->transform().setLocalScale({d.width, 1, d.depth});
  look(*ground, Shape::Box, kGround);
  ground->addComponent<eng::BoxCollider>();
  // The edges put wanderers back; their bodies let them meet the bodiless wanderers.
  const float hw = d.width * 0.5f, hd = d.depth * 0.5f;
  const struct {
    const char* name;
    eng::Vec3 at, size;
  } edges[] = {{"EdgeNorth", {0, 1, hd}, {d.width, 2, kEdge}},
               {"EdgeSouth", {0, 1, -hd}, {d.width, 2, kEdge}},
               {"EdgeEast", {hw, 1, 0}, {kEdge, 2, d.depth}},
               {"EdgeWest", {-hw, 1, 0}, {kEdge, 2, d.depth}}};
  for (const auto& edge : edges) {
    eng::GameObject* go = parts::node(edge.name, e, edge.at);
    go->transform().setLocalScale(edge.size);
    look(*go, Shape::Box, kEdgeColour);
    go->addComponent<eng::BoxCollider>()->isTrigger = true;
    auto* body = go->addComponent<eng::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    go->addComponent<game::BoundryDetection>();
    // A solid wall inside the edge keeps the player's insect in.
    eng::GameObject* wall = parts::node(std::string(edge.name) + "Wall", e, edge.at);
    // Shares the edge's place and size but is solid, while the edge is a trigger that things can
    // enter. One collider could not do both.
    wall->transform().setLocalScale(edge.size);
    wall->addComponent<eng::BoxCollider>();
  }
  int k = 0;
  for (const OpenWorldObstacleDef& o : d.obstacles) {
    eng::GameObject* go = parts::node("Obstacle_" + parts::twoDigits(++k), e, inArea(d, o.at, o.height * 0.5f));
    go->transform().setLocalScale({o.width, o.height, o.depth});
    look(*go, Shape::Box, kRock);
    go->addComponent<eng::BoxCollider>();
  }
  eng::GameObject* skulls = parts::node("Skulls", e);
  // Reset because the obstacles used the same counter; the skulls' names start at 01 again.
  k = 0;
  for (GroundPoint p : d.skulls) {
    eng::GameObject* skull = parts::node("Skull_" + parts::twoDigits(++k), &skulls->transform(), inArea(d, p));
    skull->addComponent<VANTORIX::InteractSyetem::Skull>();
    look(*skull, Shape::Sphere, kSkull);
    skull->transform().setLocalScale({0.5f, 0.5f, 0.5f});
    parts::sphereTrigger(*skull, 0.7f, {0, 0.7f, 0});
  }

  eng::GameObject* wanderers = parts::node("Wanderers", e);
  eng::GameObject* indicators = parts::node("Indicators", e);
  std::vector<eng::Transform*> targets;
  groundInsects(b, &wanderers->transform(), &indicators->transform(), targets);
  // A child of the wanderers, so hiding or showing that group takes the dwellers along, while the
  // controller can still switch them separately through offAllAi.
  eng::GameObject* dwellers = parts::node("PlanetDwellers", &wanderers->transform());
  planets(b, e, &dwellers->transform());
  wanderers->setActive(false);  // shown 3.5 s into the set-up, when they drop onto the ground

  // The castle of the cut-scene, copied under its spawn point when the character first runs.
  eng::GameObject* freePlay = parts::sharedTemplate("FreePlay", [](eng::GameObject& set) {
    // Six units high with its middle at 3, the castle stands on its spawn point's level.
    eng::GameObject* castle = parts::node("Castle", &set.transform(), {0, 3, 0});
    castle->transform().setLocalScale({8, 6, 8});
    look(*castle, Shape::Box, Colour{0.7f, 0.65f, 0.55f, 1});
    castle->addComponent<game::FindFreeplay>();
  });
  // Ten units in from the north border: the castle is 8 deep, so its back face stays 6 units short
  // of that border.
  eng::GameObject* castlePoint = parts::node("FreePlaySpawnPoint", e, {0, 0, hd - 10});
  cc->freePlayEnv = freePlay;
  cc->freePlaySpawnPoint = &castlePoint->transform();

  cc->openWorldEnv = env;
  cc->openWorldCharacters = wanderers;
  // The same object as openWorldCharacters, held here as a transform.
  cc->insect = &wanderers->transform();
  cc->offAllAi = dwellers;
  cc->openWorldInsectSpawnPos = &parts::node("SpawnPoint", e, inArea(d, d.spawn))->transform();

  playerSide(b, *cc);
  cameras(b, *cc, &castlePoint->transform());
  endPanel(b, *cc);

  // The arrow over the player points at the next insect to catch.
  eng::GameObject* arrow = parts::node("Arrow", &cc->transform(), {0, 2.2f, 0});
  look(*arrow, Shape::Capsule, Colour{1, 0.8f, 0.1f, 1});
  // Stretched along its forward axis, so that turning the object shows a direction.
  arrow->transform().setLocalScale({0.3f, 0.3f, 1.2f});
  auto* pointer = arrow->addComponent<game::ArrowDetector>();
  const int next = eng::Prefs::getInt(game::PrefKeys::CurrentHudIndex);
  // The saved index is checked because it can run past the list: with three targets, index 3
  // leaves the arrow without one. An index whose slot was never filled passes the check but gives
  // a null target as well.
  if (next >= 0 && next < static_cast<int>(targets.size())) pointer->target = targets[static_cast<size_t>(next)];
  arrow->setActive(false);
  cc->arrow = arrow;

  // The ground the fleeing insects' agents walk, baked when the area first shows (the obstacles,
  // walls and planets cut out of it). A cell as wide as the agent's radius keeps them as far from
  // obstacles as a finer one would and bakes a quarter of the cells.
  auto* nav = env->addComponent<eng::NavMeshSurface>();
  // The surface is on the area's root, so the area's own width and depth are enough to cover the
  // ground from border to border.
  nav->size = {d.width, 8, d.depth};
  nav->agentRadius = 0.6f;
  nav->cellSize = 0.6f;
  // The ground box's top is the floor already: a plane through it would be rasterised twice.
  nav->floor = false;
  nav->bakeOnStart = true;

  // Added last: the manager gathers the area's insects, bars and indicators on creation.
  cc->LookAtManager = env->addComponent<game::LookAtManager>();
}

}  // namespace content::builders
