/*
 * Assembles the race scene in passes that share one SceneBuild: the camera, the screen panels, the
 * insects the player can wear and an inactive object tree for each track. A track turns its centre
 * line into parallel lanes, puts a path follower on each racer, sets pads, hurdles and skulls by
 * distance along the centre, and ends in a finish trigger, a podium and two virtual cameras. Its
 * standings object collects references as the pieces appear, so the player's racer must come
 * before the finish, whose camera follows it. The screen pass must run before the tracks, which
 * take the loading overlay from it.
 */
#include "content/builders/race_builder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/race_objects.h"
#include "content/scene_parts.h"
#include "content/shape_visual.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_effect.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/path/bezier_path.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "game/ads/mediation_manager.h"
#include "game/character/input_controller.h"
#include "game/economy/coins_manager.h"
#include "game/flow/sound_manager.h"
#include "game/fx/check_text.h"
#include "game/race/ai_update_text.h"
#include "game/race/end_point_race_particle.h"
#include "game/race/game_manager.h"
#include "game/race/path_follower.h"
#include "game/race/player_power_race.h"
#include "game/race/player_update_text.h"
#include "game/race/race_booster.h"
#include "game/race/race_game_controller.h"
#include "game/race/race_hurdle.h"
#include "game/race/race_insect.h"
#include "game/race/race_levels_manager.h"
#include "game/race/race_player.h"
#include "game/race/race_player_controler.h"
#include "game/race/race_skull.h"
#include "game/race/race_ui_manager.h"
#include "game/race/third_person_user_control.h"

namespace content::builders {
namespace {

using SoundManager = GameAssets::GameSet::GameDevUtils::Managers::SoundManager;
using GameAssets::GameSet::GameDevUtils::Managers::RaceBooster;
using eng::Vec3;
namespace ro = race_objects;

// The body the pads and hurdles meet, whatever the size of the insect drawn around it.
constexpr float kBodyRadius = 0.8f;
// Highest centre of the player's body over the track: its sphere still dips into a 0.2-high pad.
constexpr float kBodyTopHeight = 0.95f;
constexpr float kHurdleWidth = 3;
constexpr float kPadWidth = 3;
// Measured along the centre path, not in a straight line, so on a curved end the podium stays on
// the track.
constexpr float kPodiumBehindFinish = 12;

ShapeVisual* visual(eng::GameObject& go, Shape shape, Colour colour) {
  auto* v = go.addComponent<ShapeVisual>();
  v->shape = shape;
  v->colour = colour;
  return v;
}

eng::ParticleEffect* particle(const std::string& name, eng::Transform* parent, float seconds, bool loop = false) {
  auto* p = parts::node(name, parent)->addComponent<eng::ParticleEffect>();
  p->duration = seconds;
  p->loop = loop;
  return p;
}

// The triggers bear the names of the states they lead to. Rival models and the player's insects
// are both set up here, so the same triggers work on either.
eng::Animator* insectAnimator(eng::GameObject& go) {
  auto* anim = go.addComponent<eng::Animator>();
  anim->controller = "InsectController";
  anim->defaultState = "Idle";
  anim->addTriggerTransition("Walk", "Walk");
  anim->addTriggerTransition("Idle", "Idle");
  return anim;
}

// A world-space label riding above a racer.
eng::Text* rankLabel(eng::Transform* parent, float height) {
  eng::GameObject* go = parts::node("RankLabel", parent, {0, height, 0});
  go->addComponent<eng::Canvas>()->renderMode = eng::RenderMode::WorldSpace;
  go->addComponent<game::CheckText>();
  auto* text = go->addComponent<eng::Text>();
  text->text = "1";
  return text;
}

// The anchors of a lane `offset` to the right of the centre line.
std::vector<Vec3> laneAnchors(const std::vector<GroundPoint>& centre, float offset) {
  std::vector<Vec3> out;
  out.reserve(centre.size());
  for (size_t i = 0; i < centre.size(); ++i) {
    // The direction at a point runs from its previous to its next neighbour, which evens out a
    // corner. At the ends the missing neighbour is replaced by the point itself: the first uses
    // points 0 and 1, the last uses the final two.
    const GroundPoint& a = centre[i > 0 ? i - 1 : i];
    const GroundPoint& b = centre[i + 1 < centre.size() ? i + 1 : i];
    Vec3 dir{b.x - a.x, 0, b.z - a.z};
    dir = dir.normalized();
    // A quarter turn of the direction on the ground: heading (0, 0, 1) gives right (1, 0, 0). A
    // centre point at x 0, z 10 with offset 3 then lands at (3, 0, 10), and a negative offset goes
    // to the left.
    const Vec3 right{dir.z, 0, -dir.x};
    out.push_back(Vec3{centre[i].x, 0, centre[i].z} + right * offset);
  }
  return out;
}

// Each lane is a path with its own length, so the same distance on two lanes need not be the same
// place on the track: on a bend the outer lane is longer.
eng::BezierPath* lanePath(const std::string& name, eng::Transform* parent, const std::vector<GroundPoint>& centre,
                          float offset) {
  auto* path = parts::node(name, parent)->addComponent<eng::BezierPath>();
  path->setAnchors(laneAnchors(centre, offset));
  return path;
}

// A point on the player's lane: `at` along the centre path, `side` to its right.
Vec3 onLane(const eng::BezierPath& centre, float at, float side) {
  // The path's rotation at that distance turns the local right into the track's right, so `side`
  // stays across the track on bends.
  return centre.pointAtDistance(at, eng::EndMode::Stop) +
         centre.rotationAtDistance(at, eng::EndMode::Stop) * Vec3::right() * side;
}

// Distances are always measured on the centre path, also for things set to its side. The added
// component is returned so that the caller can go on wiring it, as the power pad and the hurdle
// list need.
template <class T>
T* trackObject(const std::string& name, eng::Transform* parent, const eng::BezierPath& centre, float at, float side,
               Vec3 size, Shape shape, Colour colour) {
  eng::GameObject* go = parts::node(name, parent);
  // The position is the middle of the object, so it is lifted by half its height to rest on the
  // track: a 0.2-high pad has its centre at 0.1, a 1.2-high skull at 0.6.
  go->transform().setPosition(onLane(centre, at, side) + Vec3{0, size.y * 0.5f, 0});
  go->transform().setRotation(centre.rotationAtDistance(at, eng::EndMode::Stop));
  visual(*go, shape, colour);
  if (shape == Shape::Sphere) {
    // `size` is the full size and triggers take halves. A sphere reads x alone, so give it the
    // same value on all three axes.
    parts::sphereTrigger(*go, size.x * 0.5f);
  } else {
    parts::boxTrigger(*go, size * 0.5f);
  }
  return go->addComponent<T>();
}

game::PathFollower1* follower(eng::GameObject& racer, eng::BezierPath* lane, float speed) {
  auto* f = racer.addComponent<game::PathFollower1>();
  f->pathCreator = lane;
  f->endOfPathInstruction = eng::EndMode::Stop;
  f->currentSpeed = speed;
  // The racer is put at distance 0 at once, so it stands on its lane and faces along it before the
  // follower has moved it.
  racer.transform().setPosition(lane->pointAtDistance(0));
  racer.transform().setRotation(lane->rotationAtDistance(0));
  // Kinematic, because the path sets the racer's place; forces and gravity would otherwise pull it
  // off the lane.
  racer.addComponent<eng::Rigidbody>()->isKinematic = true;
  return f;
}

// The player's racer of a track: it carries the steering, and the chosen insect hangs under it.
eng::GameObject* buildPlayerRacer(const RaceDef& race, eng::Transform* track, eng::BezierPath* centre,
                                  game::AIUpdateText& standings, game::GameManager& manager) {
  // The racer itself gets no race tag and no collider. Both are on the insects made by
  // `raceInsects`, unlike the rivals, which carry theirs on the racer.
  eng::GameObject* racer = parts::node(ro::kPlayerRacer, track);
  racer->addComponent<game::RacePlayer>();
  follower(*racer, centre, race.playerSpeed);
  auto* steering = racer->addComponent<game::RacePlayerControler>();
  steering->ChildHSpeed = race.tiltEase;
  steering->ChildFSpeed = 0;  // the path carries the racer; the controller only slides it
  racer->addComponent<game::ThirdPersonUserControl>();
  eng::GameObject* mesh = parts::node("Placeholder", &racer->transform(), {0, 0.5f, 0});
  visual(*mesh, Shape::Capsule, Colour{0.6f, 0.6f, 0.6f, 1});
  // `buildFinish` reads this reference for its camera, so it has to be set before that call.
  standings.racePlayer = &racer->transform();
  standings.raceinsectMesh = mesh;
  // The effect loops but starts switched off, so it stays unseen until its object is activated
  // through the manager's reference.
  manager.racePlayerBoostPar = particle("BoostEffect", &racer->transform(), 1.65f, true);
  manager.racePlayerBoostPar->gameObject().setActive(false);
  // The label that will ride above the player's insect (RaceInsect hangs it there).
  eng::GameObject* label = parts::node("PlayerLabel", track);
  label->addComponent<eng::Canvas>()->renderMode = eng::RenderMode::WorldSpace;
  label->addComponent<game::CheckText>();
  standings.playerText = label->addComponent<eng::Text>();
  standings.playerText->text = "1";
  standings.raceinsectCanvas = label;
  return racer;
}

void buildFinish(const RaceTrackDef& def, eng::Transform* track, const eng::BezierPath& centre, float halfWidth,
                 game::AIUpdateText& standings) {
  const Vec3 finishPoint = centre.pointAtDistance(def.finishAt, eng::EndMode::Stop);
  const eng::Quat facing = centre.rotationAtDistance(def.finishAt, eng::EndMode::Stop);
  eng::GameObject* end = parts::node("EndPoint", track);
  // The end point marks the bare spot on the track, while the finish box below is raised by 1.
  end->transform().setPosition(finishPoint);
  standings.endPoint = end;

  eng::GameObject* finish = parts::node("Finish", track);
  finish->transform().setPosition(finishPoint + Vec3{0, 1, 0});
  finish->transform().setRotation(facing);
  // These are half sizes: the gate is 4 high and 1.5 long, reaching from 1 below the track to 3
  // above it. `halfWidth` comes from the outermost lane, so every racer passes through.
  parts::boxTrigger(*finish, {halfWidth, 2, 0.75f});
  visual(*finish, Shape::Box, Colour{1, 1, 1, 1});
  // Both components sit on the trigger's object, so one crossing can reach the placing on the
  // podium and the sparks alike.
  auto* podium = finish->addComponent<game::PlayerUpdateText>();
  auto* confetti = finish->addComponent<game::EndPointRaceParticle>();
  confetti->raceEndPointParticel_1 = particle("FinishSparkLeft", &finish->transform(), 1.5f);
  confetti->raceEndPointParticel_2 = particle("FinishSparkRight", &finish->transform(), 1.5f);
  podium->raceCompleteParticle = particle("Confetti", &finish->transform(), 2.5f);

  // Places 1, 2 and 3 behind the finish: the winner in the middle and highest.
  eng::GameObject* stand = parts::node("Podium", track);
  stand->transform().setPosition(centre.pointAtDistance(def.finishAt + kPodiumBehindFinish, eng::EndMode::Stop));
  stand->transform().setRotation(facing);
  // Indexed by place minus one: the winner at 0 stands at height 2.4, the second at -3.5 and 1.6,
  // the third at 3.5 and 1.0. `targetPositions` and `endingFlag` are filled in the same order, so
  // keep these arrays and both lists in step.
  const float sides[3] = {0, -3.5f, 3.5f};
  const float heights[3] = {2.4f, 1.6f, 1.0f};
  for (int k = 0; k < 3; ++k) {
    eng::GameObject* place =
        parts::node("Place" + std::to_string(k + 1), &stand->transform(), {sides[k], heights[k], 0});
    visual(*place, Shape::Box, Colour{0.85f, 0.75f, 0.3f, 1});
    podium->targetPositions.push_back(&place->transform());
    eng::GameObject* flag =
        parts::node("Flag" + std::to_string(k + 1), &stand->transform(), {sides[k], 6, 1.5f});
    visual(*flag, Shape::Box, Colour{0.9f, 0.2f, 0.2f, 1});
    podium->endingFlag.push_back(&flag->transform());
  }

  // The cameras: one behind the player's racer, one on the podium.
  eng::GameObject* playerCam = parts::node("PlayerCamera", track);
  auto* follow = playerCam->addComponent<eng::VirtualCamera>();
  follow->follow = standings.racePlayer;
  follow->lookAt = standings.racePlayer;
  follow->followOffset = {0, 9, -14};
  follow->priority = 10;
  // The racer's pace shows as a light sway; the podium's view stands still.
  follow->noise = {0.3f, 0.8f};
  standings.playerCamera = follow;
  eng::GameObject* stageCam = parts::node("StageCamera", track);
  auto* onStage = stageCam->addComponent<eng::VirtualCamera>();
  onStage->follow = &stand->transform();
  onStage->lookAt = &stand->transform();
  // Turned by the track's heading, the offset puts the camera 16 beyond the podium and 6 up,
  // looking back at its front. For a track that ends towards +x it becomes (16, 6, 0); unturned,
  // it would point along z for every track.
  onStage->followOffset = facing * Vec3{0, 6, 16};
  // Higher than the player camera's 10, so activating this camera's object is enough to take over
  // the view. That is also why it must start inactive.
  onStage->priority = 20;
  standings.stageCamera = onStage;
  stageCam->setActive(false);
}

eng::GameObject* buildTrack(const RaceDef& race, const RaceTrackDef& def, int index, eng::Transform* root,
                            eng::GameObject* loading) {
  eng::GameObject* trackGo = parts::node("Track_" + std::to_string(index + 1), root);
  // Switched off before anything is added, so the whole track is built inactive and waits for its
  // turn.
  trackGo->setActive(false);
  eng::Transform* track = &trackGo->transform();

  // Every track starts at the origin, where the insects the player can wear wait.
  std::vector<GroundPoint> centreLine = def.path;
  // This has to be a copy: the loop overwrites the first point, and a reference to it would become
  // zero after one step and leave the others unshifted. Points (5, 20) and (5, 60) become (0, 0)
  // and (0, 40). The path needs at least one point.
  const GroundPoint origin = centreLine.front();
  for (GroundPoint& p : centreLine) p = GroundPoint{p.x - origin.x, p.z - origin.z};
  eng::BezierPath* centre = lanePath(ro::kCentrePath, track, centreLine, 0);

  auto* manager = parts::node("GameManager", track)->addComponent<game::GameManager>();
  manager->loading = loading;
  auto* standings = parts::node("Standings", track)->addComponent<game::AIUpdateText>();
  buildPlayerRacer(race, track, centre, *standings, *manager);

  // Starts at 9 and grows with the lanes: a racer on lane -7 needs 7 + 4 = 11, while one on lane 4
  // leaves it at 9. It must be final before the finish is built.
  float halfWidth = kPadWidth + 6;
  for (size_t i = 0; i < def.racers.size(); ++i) {
    const RaceRacerDef& r = def.racers[i];
    eng::BezierPath* lane = lanePath("Lane_" + r.name, track, centreLine, r.lane);
    eng::GameObject* racer = parts::node("Racer_" + r.name, track);
    racer->setTag(game::kRacePlayerTag);
    follower(*racer, lane, r.speed);
    racer->addComponent<eng::SphereCollider>()->radius = kBodyRadius;
    eng::GameObject* model = parts::node("Model", &racer->transform(), {0, r.size * 0.5f, 0});
    // The scale is on the model alone. On the racer it would also multiply the collider's radius
    // and the height of the label.
    model->transform().setLocalScale({r.size, r.size, r.size});
    visual(*model, r.shape, r.colour);
    insectAnimator(*model);
    // `ai` and `aiText` grow together, so the same index means the same racer in both lists.
    standings->ai.push_back(racer);
    standings->aiText.push_back(rankLabel(&racer->transform(), r.size + 1));
    halfWidth = std::max(halfWidth, std::fabs(r.lane) + 4);
  }

  for (size_t i = 0; i < def.boosts.size(); ++i)
    trackObject<RaceBooster>("BoostPad_" + std::to_string(i + 1), track, *centre, def.boosts[i].at,
                             def.boosts[i].side, {kPadWidth, 0.2f, 3}, Shape::Box, Colour{0.2f, 0.7f, 1, 1});
  // Kept in the order of the definition, because the power pad below picks its hurdles by index.
  std::vector<game::RaceHurdle*> hurdles;
  for (size_t i = 0; i < def.hurdles.size(); ++i)
    hurdles.push_back(trackObject<game::RaceHurdle>("Hurdle_" + std::to_string(i + 1), track, *centre,
                                                    def.hurdles[i].at, def.hurdles[i].side, {kHurdleWidth, 1.5f, 0.6f},
                                                    Shape::Box, Colour{0.55f, 0.35f, 0.2f, 1}));
  for (size_t i = 0; i < def.skulls.size(); ++i)
    trackObject<game::RaceSkull>("Skull_" + std::to_string(i + 1), track, *centre, def.skulls[i].at,
                                 def.skulls[i].side, {1.2f, 1.2f, 1.2f}, Shape::Sphere, Colour{0.95f, 0.95f, 0.9f, 1});
  auto* power = trackObject<game::PlayerPowerRace>("PowerPad", track, *centre, def.power.at, def.power.side,
                                                   {kPadWidth, 0.2f, 3}, Shape::Box, Colour{0.8f, 0.3f, 1, 1});
  eng::GameObject* tool = parts::node("PowerTool", &power->transform(), {0, 1.2f, 0});
  visual(*tool, Shape::Sphere, Colour{1, 0.85f, 0.2f, 1});
  power->playerPowerTool = tool;
  // The indices count from 0 while the names count from 1, so a disarm value of 0 is Hurdle_1.
  // They are not checked against the list, so the content must name hurdles that exist.
  for (int k : def.power.disarms) power->racePlayerHurdle.push_back({&hurdles[static_cast<size_t>(k)]->gameObject()});

  buildFinish(def, track, *centre, halfWidth, *standings);

  auto* positioning = parts::node("RacePositioning", track)->addComponent<game::RacePositioning>();
  // The start point is left at the track's origin, which is where the shifted centre line begins.
  // The end point exists only after `buildFinish`.
  positioning->startPoint = parts::node("StartPoint", track);
  positioning->endPoint = standings->endPoint;
  return trackGo;
}

}  // namespace

void raceController(SceneBuild&) {
  eng::GameObject::create("RaceGameController")->addComponent<game::RaceGameController>();
}

void raceCamera(SceneBuild& b) {
  eng::GameObject* cameraObject = eng::GameObject::create("Main Camera");
  cameraObject->setTag(eng::Camera::kMainCameraTag);
  b.camera = cameraObject->addComponent<eng::Camera>();
  auto* brain = cameraObject->addComponent<eng::CameraBrain>();
  // Camera changes take one second unless a pair is listed below. The pair is matched by the
  // object names given in `buildFinish`, so renaming a camera there would lose the cut and bring
  // back the slow blend.
  brain->defaultBlendTime = 1;
  // The player's racer crossing the line cuts to the podium.
  brain->customBlends = {{"PlayerCamera", "StageCamera", 0}};
}

void raceUi(SceneBuild& b) {
  eng::GameObject* root = eng::GameObject::create(ro::kCanvas);
  b.ui.canvas = root->addComponent<eng::Canvas>();
  b.ui.canvas->scaleMode = eng::UIScaleMode::ScaleWithScreenSize;
  root->addComponent<eng::UIRect>();
  eng::Transform* r = &root->transform();
  auto* ui = eng::GameObject::create("RaceUIManager")->addComponent<game::RaceUIManager>();
  b.race.ui = ui;

  // Drags anywhere on the screen slide the insect; the panels above take their own presses.
  eng::GameObject* input = parts::stretched(ro::kInputPanel, r);
  // Nothing is drawn, but the image gives the full-screen panel a surface for presses and drags to
  // land on.
  input->addComponent<eng::Image>()->color = eng::Color::clear();
  auto* ic = input->addComponent<game::InputController>();
  ic->IsSwerl = true;
  ic->Scenctivity = b.content.start.inputFollow;
  ic->DeScenctivity = b.content.start.inputDecay;
  ic->Horizonal_Input = "Horizontal";
  ic->Verticle_Input = "Vertical";

  // The buttons reach the race's manager at the press: each track brings its own.
  auto manager = [] { return game::GameManager::Instance(); };
  // The home panel is the one left active; the complete and fail panels are switched off after
  // they are built, so the scene opens on this one.
  eng::GameObject* home = parts::stretched(ro::kHomePanel, r);
  parts::label("Title", &home->transform(), {0.5f, 0.75f}, {900, 160}, "Race", 96);
  parts::button(ro::kTapToStartButton, &home->transform(), {0.5f, 0.3f}, {700, 220}, "Tap to start")
      ->onClick.addListener([manager] {
        // The manager is looked up at each press and not stored, so the button follows a change of
        // track. A press while there is no manager does nothing.
        if (game::GameManager* m = manager()) m->TapToStart();
      });
  ui->homeRacePanel = home;

  eng::GameObject* complete = parts::stretched(ro::kCompletePanel, r);
  parts::label("Title", &complete->transform(), {0.5f, 0.75f}, {900, 160}, "Race complete", 96);
  parts::button(ro::kNextRaceButton, &complete->transform(), {0.5f, 0.35f}, {600, 200}, "Next race")
      ->onClick.addListener([] {
        // Moving on to another track is asked of the levels manager, which holds the whole list; a
        // track's own manager handles the start, the retry and the way home.
        if (game::RaceLevelsManager* l = game::RaceLevelsManager::Instance()) l->LoadNext();
      });
  parts::button(ro::kCompleteHomeButton, &complete->transform(), {0.5f, 0.18f}, {500, 140}, "Home")
      ->onClick.addListener([manager] {
        if (game::GameManager* m = manager()) m->CompleteRestart();
      });
  complete->setActive(false);
  ui->raceCompletePanel = complete;

  eng::GameObject* fail = parts::stretched(ro::kFailPanel, r);
  parts::label("Title", &fail->transform(), {0.5f, 0.75f}, {900, 160}, "Race lost", 96);
  parts::button(ro::kRetryButton, &fail->transform(), {0.5f, 0.35f}, {600, 200}, "Retry")
      ->onClick.addListener([manager] {
        if (game::GameManager* m = manager()) m->Restart();
      });
  parts::button(ro::kFailHomeButton, &fail->transform(), {0.5f, 0.18f}, {500, 140}, "Home")
      ->onClick.addListener([manager] {
        // The same call as the home button of the complete panel, whereas Retry uses `Restart`.
        if (game::GameManager* m = manager()) m->CompleteRestart();
      });
  fail->setActive(false);
  ui->raceFailPanel = fail;

  // The coin counter, where the skulls' coins fly (the wallet builder wires it), and the
  // loading overlay above everything.
  eng::GameObject* counter = parts::uiObject("CoinCounter", r, {0.85f, 0.95f}, {0.85f, 0.95f}, {260, 80});
  // The race has one counter, so both coin fields point to the same text and code written for
  // either of them shows here.
  b.ui.gameplayCoins = b.ui.homeCoins = counter->addComponent<eng::Text>();
  b.ui.coinTarget = counter;
  b.ui.cashContainer = parts::stretched("CashContainer", r);
  // Kept in the build because `raceTracks` hands it to the manager of each track. It is created
  // last so that it lies over the other panels.
  b.race.loading = parts::stretched(ro::kLoading, r);
  parts::label("Text", &b.race.loading->transform(), {0.5f, 0.5f}, {600, 120}, "Loading...", 64);
}

// One insect is made for each model, in the models' order, and all start hidden. Rank text and
// splash are shared by them through the one RaceInsect component.
void raceInsects(SceneBuild& b) {
  eng::GameObject* dressGo = eng::GameObject::create("RaceInsect");
  auto* dress = dressGo->addComponent<game::RaceInsect>();
  b.race.dress = dress;
  for (const ModelDef& m : b.content.models) {
    // Lifted by half its size so that the insect's underside rests at height 0.
    eng::GameObject* go =
        parts::node("RaceInsect_" + std::to_string(m.level), &dressGo->transform(), {0, m.size * 0.5f, 0});
    go->setTag(game::kRacePlayerTag);
    go->transform().setLocalScale({m.size, m.size, m.size});
    visual(*go, m.shape, m.colour)->level = m.level;
    insectAnimator(*go);
    auto* body = go->addComponent<eng::SphereCollider>();
    // The collider is scaled along with its object, so the radius is divided by the size first:
    // for size 4 it is 0.2, which scales back to 0.8. A model's size must therefore not be zero.
    body->radius = kBodyRadius / m.size;
    // The body rides at the model's middle, but never so high that it passes over the flat pads
    // (the boosts, the power pad): a big insect's would, and it could not win a race.
    const float middle = m.size * 0.5f;
    // The world offset is divided by the size for the same reason. At size 1 the middle is 0.5 and
    // the offset 0. At size 4 the middle is 2 and the offset (0.95 - 2) / 4 = -0.2625, which puts
    // the centre at 0.95 and the sphere's lowest point at 0.15, below the 0.2-high top of a pad.
    body->center = {0, (std::min(middle, kBodyTopHeight) - middle) / m.size, 0};
    go->setActive(false);
    dress->raceInsects.push_back(go);
  }
  // Built once: templates outlive the scene, and a new one for every race would pile up.
  dress->raceSplashPrefeb = parts::sharedTemplate("RaceSplash", [](eng::GameObject& splash) {
    auto* burst = splash.addComponent<eng::ParticleEffect>();
    burst->playOnAwake = true;
    burst->duration = 1;
  });
  dress->canvasRacePlayer = parts::node("CanvasRacePlayer", &dressGo->transform(), {0, 2, 0});
  dress->canvasRacePlayer->addComponent<eng::Canvas>()->renderMode = eng::RenderMode::WorldSpace;
  dress->canvasRacePlayerText = dress->canvasRacePlayer->addComponent<eng::Text>();
}

void raceTracks(SceneBuild& b) {
  eng::GameObject* tracksRoot = eng::GameObject::create("RaceTracks");
  auto* levels = tracksRoot->addComponent<game::RaceLevelsManager>();
  // The list follows the order of the content, so `levels[0]` is Track_1. With no tracks defined
  // the manager is still created, with an empty list.
  const RaceDef& race = b.content.race;
  for (size_t i = 0; i < race.tracks.size(); ++i)
    levels->levels.push_back(
        buildTrack(race, race.tracks[i], static_cast<int>(i), &tracksRoot->transform(), b.race.loading));
}

}  // namespace content::builders
