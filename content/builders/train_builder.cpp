/*
 * Builds the train scene in steps that share one TrainScene, kept in SceneBuild and created by
 * whichever step runs first. The order matters: trainTrack lays the path, train needs that path
 * and makes the head and its triggers, and the camera, track objects and controls need those. A
 * step whose input is absent returns without building. At run time a mover carries the rig along
 * the path, the player's body rides on it and the head slides across. The volumes placed along the
 * same path are what the head meets on its way.
 */
#include "content/builders/train_builder.h"

#include <string>

#include "content/scene_parts.h"
#include "content/train_scene.h"
#include "content/shape_visual.h"
#include "engine/anim/animator.h"
#include "engine/anim/clip_animation.h"
#include "engine/anim/particle_effect.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "game/character/input_controller.h"
#include "game/race/race_player_controler.h"
#include "game/race/third_person_user_control.h"
#include "game/train/follow_player_speed.h"
#include "game/train/move_forwared_skeleton.h"
#include "game/train/next_stop.h"
#include "game/train/passegers_in_sidetrain.h"
#include "game/train/passengers_controler.h"
#include "game/train/simple_camera_shake.h"
#include "game/train/snake_movement.h"
#include "game/train/tail_movement.h"
#include "game/train/toatal_passengers_controler.h"
#include "game/train/train_stop.h"
#include "game/train/triggers.h"

namespace content::builders {

using train::TrainScene;

namespace {

constexpr float kLaneHalfWidth = 8;      // volumes that span the track
constexpr float kDoorSide = -9;          // the boarding door, left of the lane
constexpr float kStopArming = 30;        // the next stop is armed this far ahead of it
// Used both along the track, between neighbours in a row, and across it, between one row and the
// next.
constexpr float kCrowdSpacing = 1.2f;

// Creates a visible object without a collider or body; callers add those as needed. A null parent
// puts it at the top of the scene, as for "Lastrow". The scale sits on the object's own transform,
// so children added later inherit it.
eng::GameObject* shaped(const std::string& name, eng::Transform* parent, Shape shape, Colour colour,
                        eng::Vec3 scale = {1, 1, 1}) {
  eng::GameObject* go = eng::GameObject::create(name, parent);
  auto* v = go->addComponent<ShapeVisual>();
  v->shape = shape;
  v->colour = colour;
  go->transform().setLocalScale(scale);
  return go;
}

eng::ClipAnimation* clips(eng::GameObject& go, std::vector<std::string> names, std::string defaultClip = {}) {
  auto* anim = go.addComponent<eng::ClipAnimation>();
  for (auto& n : names) anim->clips.push_back({n, 0.5f, false});
  // With no default given, the first name becomes the default clip, so the door starts with
  // "DoorAnim". An empty list leaves the default empty. Reordering a caller's names therefore
  // changes which clip is the default.
  anim->clip = defaultClip.empty() && !names.empty() ? names.front() : defaultClip;
  return anim;
}

// For objects carried by their parent or placed by code: the body takes part in physics, but
// neither forces nor gravity move it.
void kinematicBody(eng::GameObject& go) {
  auto* body = go.addComponent<eng::Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
}

// Even numbers sit on the left and odd ones on the right, two to a row. For i = 5, x is 0.3 and z
// is -0.6 + 0.2 * 2 = -0.2, and the object is called "Seat6". With 12 seats z runs from -0.6 to
// 0.4. The figure starts hidden, so a new car looks empty.
eng::GameObject* seatFigure(eng::Transform* parent, int i) {
  const float x = (i % 2 == 0) ? -0.3f : 0.3f;
  const float z = -0.6f + 0.2f * static_cast<float>(i / 2);
  eng::GameObject* figure = shaped("Seat" + std::to_string(i + 1), parent, Shape::Capsule, Colour{0.95f, 0.8f, 0.6f, 1},
                                   {0.25f, 0.5f, 0.25f});
  figure->transform().setLocalPosition({x, 0.6f, z});
  auto* body = figure->addComponent<eng::Rigidbody>();
  body->useGravity = false;
  auto* capsule = figure->addComponent<eng::CapsuleCollider>();
  capsule->isTrigger = true;
  capsule->radius = 0.3f;
  capsule->height = 1;
  figure->setActive(false);
  return figure;
}

// A volume across the track at `at`, facing along it.
eng::GameObject* gateVolume(const std::string& name, eng::Transform* parent, const eng::WaypointPath& path, float at,
                            float side, eng::Vec3 halfExtents) {
  // Taking the path's rotation makes the x extent reach across the track and the z extent run
  // along it, on bends too. Lane-wide callers can therefore pass the lane's half width as x
  // without knowing the track's direction.
  eng::GameObject* go = eng::GameObject::create(name, parent);
  go->transform().setPosition(trackPoint(path, at, side));
  go->transform().setRotation(path.rotationAt(at));
  parts::boxTrigger(*go, halfExtents);
  return go;
}

// The car copied for every car, with the child layout SnakeMovement addresses.
eng::GameObject* carTemplate() {
  // Children are addressed by index, and the index is the order of creation, noted at the end of
  // the lines below. Add new children after "Compartment"; inserting or reordering one earlier
  // would shift the indices that follow.
  eng::GameObject* car = eng::GameObject::createTemplate("TrainBox");
  car->addComponent<ShapeVisual>()->shape = Shape::Box;
  car->getComponent<ShapeVisual>()->colour = Colour{0.2f, 0.45f, 0.85f, 1};
  kinematicBody(*car);
  auto* box = car->addComponent<eng::BoxCollider>();
  box->isTrigger = true;
  box->size = {1.4f, 1.4f, 1.6f};
  box->center = {0, 0.7f, 0};
  auto* tail = car->addComponent<game::TailMovement>();
  tail->Snake1 = true;
  tail->PlayerTag = "Player";
  eng::Transform* t = &car->transform();
  // These are clip names, and the head's ColorName is set to one of them in train(). A renamed
  // colour has to change in both places.
  const std::vector<std::string> colours = {"oxigenBlue", "oxigenGreen", "oxigenOrange"};
  clips(*parts::node("ColourRoof", t), colours);                                   // 0
  clips(*parts::node("ColourSide", t), colours);                                   // 1
  eng::GameObject* party = parts::node("Party", t, {0, 1.5f, 0});                  // 2
  clips(*party, colours);
  tail->animation = party;
  tail->YellowPArty = parts::node("YellowParty", &party->transform());
  tail->GreenParty = parts::node("GreenParty", &party->transform());
  tail->OrnagePAty = parts::node("OrangeParty", &party->transform());
  // Each effect plays when its object wakes and starts inactive, so switching the object on is
  // enough to start it.
  for (auto* fx : {tail->YellowPArty.get(), tail->GreenParty.get(), tail->OrnagePAty.get()}) {
    fx->addComponent<eng::ParticleEffect>()->playOnAwake = true;
    fx->setActive(false);
  }
  parts::node("Badge", t, {0, 1.6f, 0})->setActive(false);                          // 3
  clips(*parts::node("Ripple", t), {"Ripple"});                                    // 4
  eng::GameObject* compartment = parts::node("Compartment", t);                    // 5
  auto* c = compartment->addComponent<game::PassegersInSidetrain>();
  eng::Transform* ct = &compartment->transform();
  // The compartment has twelve separate fields rather than a list, so this table of their
  // addresses lets one loop fill them. Its order ties Child1 to "Seat1" and so on, which keeps the
  // seats filling in rows.
  eng::Ref<eng::GameObject>* seats[12] = {&c->Child1, &c->Child2, &c->Child3, &c->Child4,  &c->Child5,  &c->Child6,
                                          &c->Child7, &c->Child8, &c->Child9, &c->Child10, &c->Child11, &c->Child12};
  for (int i = 0; i < 12; ++i) *seats[i] = seatFigure(ct, i);
  eng::GameObject* door = parts::node("Door5", ct, {-0.7f, 0.7f, 0});
  clips(*door, {"DoorAnim", "DoorAnimClose"});
  c->Door5 = door;
  c->Engine = shaped("Engine", ct, Shape::Box, Colour{0.85f, 0.2f, 0.2f, 1}, {1.4f, 1.6f, 1.8f});
  // The engine shape and the destroyed body start hidden, while "TrainBox" and "TrainBodyOrg" stay
  // active, so a fresh copy begins as an ordinary intact car.
  c->Engine->setActive(false);
  c->TrainBox = parts::node("TrainBox", ct);
  c->TrainBodyOrg = parts::node("TrainBodyOrg", ct);
  c->TrainBodyDestroy = shaped("TrainBodyDestroy", ct, Shape::Box, Colour{0.25f, 0.25f, 0.25f, 1}, {1.6f, 0.5f, 1.8f});
  c->TrainBodyDestroy->setActive(false);
  const char* blends[6] = {"Roof", "Side", "Front", "Back", "Floor", "Hull"};
  for (const char* b : blends) {
    eng::GameObject* part = parts::node(std::string("Blend") + b, ct);
    part->addComponent<eng::ClipAnimation>();  // any clip name: expand and blast clips
    c->Blend.emplace_back(part);
  }
  return car;
}

// The parts built so far; null (with an error) when the scene has no train data.
TrainScene* trainParts(SceneBuild& b, const char* builder) {
  // The track is chosen once, when the shared parts are first created; later builders reuse it
  // even if the selection has changed since. With no tracks nothing is stored, so each builder
  // called logs its own error and stops.
  if (!b.train) {
    const auto& tracks = b.content.train.tracks;
    if (tracks.empty()) {
      eng::Debug::logError(std::string("train scene: ") + builder + ": the content has no train tracks (train.json)");
      return nullptr;
    }
    b.train = std::make_shared<TrainScene>();
    const int i = selectedTrainTrack();
    // A selection outside the list falls back to the first track: with three tracks, both -1 and 3
    // give track 0. The pointer leads into the content's own list, so that list must stay alive
    // and unchanged while the scene uses it.
    b.train->track = &tracks[static_cast<size_t>(i >= 0 && i < static_cast<int>(tracks.size()) ? i : 0)];
  }
  return b.train.get();
}

}  // namespace

void trainTrack(SceneBuild& b) {
  TrainScene* s = trainParts(b, "trainTrack");
  if (!s) return;
  // The speed zones of an earlier run leave the time scale changed.
  eng::Time::setTimeScale(1);
  eng::GameObject* ground = eng::GameObject::create("Ground");
  auto* groundBox = ground->addComponent<eng::BoxCollider>();
  groundBox->size = {4000, 1, 4000};
  // A box 1 high centred at -0.5 has its top at exactly 0, the height given to the waypoints
  // below, so the track lies on the ground's surface.
  groundBox->center = {0, -0.5f, 0};
  eng::GameObject* trackObject = eng::GameObject::create(s->track->name);
  auto* path = trackObject->addComponent<eng::WaypointPath>();
  std::vector<eng::Vec3> points;
  for (const GroundPoint& p : s->track->path) points.push_back({p.x, 0, p.z});
  path->setWaypoints(points);
  // Storing the path is what lets train() go ahead; it returns early while this is null.
  s->path = path;
}

// Builds the moving hierarchy: the rig follows the path, the player object hangs under it, and the
// head hangs under that. Door, platform target and leaving passengers are children of the player
// object, so they travel with the train but do not follow the head's sideways slide.
void train(SceneBuild& b) {
  TrainScene* s = trainParts(b, "train");
  if (!s || !s->path) return;
  const TrainDef& data = b.content.train;
  // The carrier on the track, the player's body on it, the head sliding across.
  eng::GameObject* rig = eng::GameObject::create("TrainRig");
  s->rig = rig;
  auto* sp1 = rig->addComponent<eng::PathMover>();
  sp1->path = s->path;
  sp1->speed = data.pathSpeed;
  sp1->moveOnStart = true;
  sp1->setEnabled(false);  // FollowPlayerSpeed starts it
  s->trainMover = sp1;
  eng::GameObject* playerObject = parts::node("TrainPlayer", &rig->transform());
  s->playerObject = playerObject;
  auto* body = playerObject->addComponent<eng::Rigidbody>();
  body->useGravity = false;
  body->freezeRotation = true;
  auto* controler = playerObject->addComponent<game::RacePlayerControler>();
  controler->ChildHSpeed = data.slideEase;
  controler->ChildFSpeed = 0;
  controler->LM = 0;  // never "grounded": the movers carry the train, not the run step
  playerObject->addComponent<game::ThirdPersonUserControl>();
  auto* triggers = playerObject->addComponent<game::Triggers>();
  s->triggers = triggers;

  eng::GameObject* headObject =
      shaped("TrainHead", &playerObject->transform(), Shape::Box, Colour{0.9f, 0.75f, 0.1f, 1}, {1, 1, 1});
  headObject->setTag("Player");
  s->headObject = headObject;
  // The head's solid body: it meets the track's volumes and lands on the ground after a jump.
  auto* capsule = parts::node("capsulCollider", &headObject->transform())->addComponent<eng::CapsuleCollider>();
  // Height 2 around a centre at 1 puts the capsule's foot at the head's origin, level with the
  // ground when the head is at height 0.
  capsule->radius = 0.8f;
  capsule->height = 2;
  capsule->center = {0, 1, 0};
  controler->Child = eng::Ref<eng::Transform>(headObject->transform());
  triggers->TargetLast = eng::Ref<eng::Transform>(parts::node("TargetLast", &playerObject->transform())->transform());
  eng::GameObject* lengthMarker = parts::node("TrainLength", &rig->transform());

  // The cars' parent stands outside the rig, so the rig's motion is not added to whatever
  // SnakeMovement does with the cars under it.
  eng::GameObject* cars = eng::GameObject::create("Cars");
  auto* snake = headObject->addComponent<game::SnakeMovement>();
  snake->speed = data.headDrift;
  snake->ColorName = "oxigenBlue";
  snake->tailPrefab = carTemplate();
  snake->CylendarsParent = eng::Ref<eng::Transform>(cars->transform());
  snake->MainSnake1 = true;
  snake->SP1 = sp1;
  snake->Mover2 = eng::Ref<eng::Transform>(lengthMarker->transform());
  // The same head component goes to the scene parts, the triggers and the player's controller, so
  // all three work on one train. The camera and track builders also take a set head as the sign
  // that this step has run.
  s->head = snake;
  triggers->MainSnake1 = snake;
  controler->MainSnake1 = snake;

  // Boarding at the door; getting off towards the platform, where "DesLast" takes them.
  eng::GameObject* door = parts::node("BoardingDoor", &playerObject->transform(), {kDoorSide, 0, 0});
  kinematicBody(*door);
  parts::boxTrigger(*door, {1.5f, 1.5f, 3});
  auto* boarding = door->addComponent<game::PassengersControler>();
  boarding->Parent = eng::Ref<eng::Transform>(door->transform());
  s->boarding = boarding;
  // The door is kept because the crowds at the stops, built later, use it as their walking target.
  // It moves with the train, so they need the live transform and not a position.
  s->door = eng::Ref<eng::Transform>(door->transform());
  // Placed 4 units beyond the platform's side, towards the left, where negative offsets lie. It
  // has a body and a trigger of its own so that arriving passengers can be noticed.
  eng::GameObject* desLast = parts::node("DesLast", &playerObject->transform(), {data.platformSide - 4, 0, 0});
  kinematicBody(*desLast);
  parts::boxTrigger(*desLast, {1, 1.5f, 4});
  eng::GameObject* off = parts::node("GettingOff", &playerObject->transform());
  auto* gettingOff = off->addComponent<game::ToatalPassengersControler1>();
  // The figures form a line along the train, 1.5 outside the door. With 13 of them 0.25 apart, z
  // runs evenly from -1.5 to 1.5. They start hidden with zero agent speed and acceleration, so
  // they neither show nor walk until something changes that.
  for (int i = 0; i < 13; ++i) {
    eng::GameObject* figure = shaped("Leaving" + std::to_string(i + 1), &off->transform(), Shape::Capsule,
                                     Colour{0.6f, 0.9f, 0.6f, 1}, {0.5f, 1, 0.5f});
    figure->transform().setLocalPosition({kDoorSide - 1.5f, 0, -1.5f + 0.25f * static_cast<float>(i)});
    auto* agent = figure->addComponent<eng::NavAgent>();
    agent->speed = 0;
    agent->acceleration = 0;
    auto* c = figure->addComponent<eng::CapsuleCollider>();
    c->isTrigger = true;
    c->radius = 0.3f;
    figure->addComponent<game::player>()->Target = eng::Ref<eng::Transform>(desLast->transform());
    figure->setActive(false);
    gettingOff->PassengersList.emplace_back(figure);
  }
  s->gettingOff = gettingOff;

  // Effects and the end's dressing.
  const TrainTrackDef& track = *s->track;
  eng::GameObject* coinFx = eng::GameObject::createTemplate("CoinPickParticles");
  coinFx->addComponent<eng::ParticleEffect>()->duration = 0.6f;
  triggers->CoinPickParticles = coinFx;
  eng::GameObject* lastRow = shaped("Lastrow", nullptr, Shape::Box, Colour{0.9f, 0.9f, 0.9f, 1}, {12, 0.2f, 1});
  // The row lies 6 units past the finish, so a finish at 300 puts it at 306. Like the confetti, it
  // stays hidden until it is switched on.
  lastRow->transform().setPosition(trackPoint(*s->path, track.finish + 6, 0));
  lastRow->setActive(false);
  triggers->Lastrow = lastRow;
  eng::GameObject* confetti = eng::GameObject::create("Confetty");
  confetti->transform().setPosition(trackPoint(*s->path, track.finish, 0));
  confetti->addComponent<eng::ParticleEffect>()->playOnAwake = true;
  confetti->setActive(false);
  triggers->Confetty = confetti;
}

// The camera rides a dolly with its own mover on the train's path, at the same base speed. Being
// separate from the rig, it can be slowed or stopped without holding up the train.
void trainCamera(SceneBuild& b) {
  TrainScene* s = trainParts(b, "trainCamera");
  if (!s || !s->head) return;
  eng::GameObject* mainCamera = eng::GameObject::create("Main Camera");
  mainCamera->setTag("MainCamera");
  b.camera = mainCamera->addComponent<eng::Camera>();
  mainCamera->addComponent<eng::CameraBrain>()->defaultBlendTime = 1;
  eng::GameObject* dolly = eng::GameObject::create("CameraDolly");
  auto* sp2 = dolly->addComponent<eng::PathMover>();
  sp2->path = s->path;
  sp2->speed = b.content.train.pathSpeed;
  sp2->moveOnStart = true;
  sp2->setEnabled(false);
  // The head gets the camera's mover as SP2 beside its own SP1, so SnakeMovement can reach both.
  // This is why the head must exist before the camera is built.
  s->head->SP2 = sp2;
  s->cameraMover = sp2;
  dolly->addComponent<game::FollowPlayerSpeed>()->player = s->rig;
  eng::GameObject* camStates = parts::node("CameraStates", &dolly->transform());
  // This tag differs from the "MainCamera" tag above: one finds the object with the state
  // animator, the other the real camera.
  camStates->setTag("Camera");
  auto* camAnimator = camStates->addComponent<eng::Animator>();
  camAnimator->controller = "TrainCamera";
  // All flags are cleared before one is set, so the animator starts in a single, known state. A
  // new state flag belongs in this list too.
  for (const char* flag : {"IdleBool", "PassengersBool", "SkeletonBool", "FinalCam", "FinishCam", "LastCam"})
    camAnimator->setBool(flag, false);
  camAnimator->setBool("IdleBool", true);
  auto* vcam = camStates->addComponent<eng::VirtualCamera>();
  vcam->follow = eng::Ref<eng::Transform>(s->headObject->transform());
  vcam->lookAt = eng::Ref<eng::Transform>(s->headObject->transform());
  // The camera sits 14 above and 16 behind the head. It both follows and looks at the head rather
  // than the rig, so sideways slides are tracked as well.
  vcam->followOffset = {0, 14, -16};
  b.followCamera = vcam;
  auto* shake = eng::GameObject::create("CameraShake")->addComponent<game::SimpleCameraShake>();
  shake->VirtualCamera = vcam;
}

// Places everything the track data lists, by distance along the path and offset to the side. The
// stops come first and are the most involved, since they need the train's mover and the boarding
// door from train().
void trainTrackObjects(SceneBuild& b) {
  TrainScene* s = trainParts(b, "trainTrackObjects");
  if (!s || !s->head) return;
  const TrainDef& data = b.content.train;
  const TrainTrackDef& track = *s->track;
  const eng::WaypointPath& path = *s->path;
  eng::GameObject* objects = eng::GameObject::create("TrackObjects");
  eng::Transform* ot = &objects->transform();
  for (size_t i = 0; i < track.stops.size(); ++i) {
    const TrainStopDef& stop = track.stops[i];
    eng::GameObject* point = gateVolume("PickUpPoint", ot, path, stop.at, 0, {kLaneHalfWidth, 2, 1});
    auto* station = point->addComponent<game::TrainStop>();
    station->trainMover = s->trainMover;
    // Stops are numbered from 1, so the first entry of the list is stop 1.
    station->number = static_cast<int>(i) + 1;
    // The crowd waits on the platform where the train comes to a halt, two seconds on.
    eng::GameObject* crowdObject = eng::GameObject::create("BusCounter", ot);
    auto* crowd = crowdObject->addComponent<game::ToatalPassengersControler>();
    // Two seconds at path speed: with speed 10, a stop at 100 halts the train at 120. Passengers
    // then stand six to a row from 3 before that point to 3 after it. Passenger 8 has p % 6 = 2
    // and p / 6 = 1, so stands at 119.4 in the second row, 1.2 further out.
    const float halt = stop.at + 2 * data.pathSpeed;
    for (int p = 0; p < stop.waiting; ++p) {
      const float along = halt - 3 + kCrowdSpacing * static_cast<float>(p % 6);
      const float across = data.platformSide - kCrowdSpacing * static_cast<float>(p / 6);
      eng::GameObject* person = shaped("Passenger", &crowdObject->transform(), Shape::Capsule,
                                       Colour{0.95f, 0.55f, 0.3f, 1}, {0.5f, 1, 0.5f});
      person->setTag("Passengers");
      // A stop near the end of the track could put people beyond the path, so the distance is
      // capped at its length.
      person->transform().setPosition(trackPoint(path, std::min(along, path.length()), across));
      auto* agent = person->addComponent<eng::NavAgent>();
      agent->speed = 0;
      agent->acceleration = 0;
      auto* c = person->addComponent<eng::CapsuleCollider>();
      c->isTrigger = true;
      c->radius = 0.3f;
      person->addComponent<game::player>()->Target = s->door;
      crowd->PassengersList.emplace_back(person);
    }
    station->crowd = crowd;
    s->stops.emplace_back(station);
    // Armed as the train passes a marker ahead of it.
    point->setActive(false);
    eng::GameObject* marker =
        gateVolume("NextStop", ot, path, std::max(0.0f, stop.at - kStopArming), 0, {kLaneHalfWidth, 2, 0.5f});
    marker->addComponent<game::NextStop>()->NextObj = point;
  }
  for (const TrainItemDef& c : track.cylinders) {
    eng::GameObject* go = shaped("Cylinder", ot, Shape::Capsule, Colour{0.3f, 0.8f, 0.95f, 1});
    go->setTag("Cylendar");
    go->transform().setPosition(trackPoint(path, c.at, c.side));
    parts::boxTrigger(*go, {0.8f, 1, 0.8f});
    clips(*go, {"DownThis"});
  }
  for (const TrainOxygenDef& o : track.oxygen) {
    // The object's name carries the oxygen's colour from the data; no tag or component here holds
    // it.
    eng::GameObject* go = shaped(o.colour, ot, Shape::Sphere, Colour{0.4f, 0.9f, 0.4f, 1});
    go->transform().setPosition(trackPoint(path, o.at, o.side));
    parts::boxTrigger(*go, {0.8f, 1, 0.8f});
  }
  for (const TrainItemDef& h : track.hurdles) {
    eng::GameObject* go = shaped("Hurdle", ot, Shape::Box, Colour{0.8f, 0.1f, 0.1f, 1}, {3, 1.5f, 0.6f});
    go->setTag("Hurdles");
    go->transform().setPosition(trackPoint(path, h.at, h.side));
    go->transform().setRotation(path.rotationAt(h.at));
    parts::boxTrigger(*go, {0.5f, 1, 0.5f});
    s->hurdles.emplace_back(go);
  }
  for (const TrainItemDef& c : track.coins) {
    eng::GameObject* go = shaped("Coin", ot, Shape::Sphere, Colour{1, 0.85f, 0.1f, 1}, {0.6f, 0.6f, 0.6f});
    go->setTag("Coins");
    // The coin is lifted by 1 so that it floats at the middle of the head's capsule instead of
    // lying half in the ground.
    go->transform().setPosition(trackPoint(path, c.at, c.side) + eng::Vec3{0, 1, 0});
    parts::sphereTrigger(*go, 0.8f);
    s->coins.emplace_back(go);
  }
  // Riders share the "Passengers" tag with the waiting crowd but have no agent and no walking
  // target, so they stay where they are placed. Their trigger radius is 0.6 instead of 0.3, which
  // makes them easier to catch while driving past.
  for (const TrainItemDef& r : track.riders) {
    eng::GameObject* go = shaped("Rider", ot, Shape::Capsule, Colour{0.95f, 0.55f, 0.3f, 1}, {0.5f, 1, 0.5f});
    go->setTag("Passengers");
    go->transform().setPosition(trackPoint(path, r.at, r.side));
    auto* c = go->addComponent<eng::CapsuleCollider>();
    c->isTrigger = true;
    c->radius = 0.6f;
  }
  for (const TrainSpeedZoneDef& z : track.speedZones)
    gateVolume(z.up ? "SpeedUp" : "SpeedDown", ot, path, z.at, 0, {kLaneHalfWidth, 2, 1});
  for (float j : track.jumps) gateVolume("Jump", ot, path, j, 0, {kLaneHalfWidth, 1, 0.5f});
  for (const TrainItemDef& k : track.skeletons) {
    eng::GameObject* go = shaped("Skeleton", ot, Shape::Capsule, Colour{0.9f, 0.9f, 0.85f, 1}, {1, 2, 1});
    go->transform().setPosition(trackPoint(path, k.at, k.side));
    go->transform().setRotation(path.rotationAt(k.at));
    parts::boxTrigger(*go, {1.5f, 2, 1.5f});
    go->addComponent<game::MoveForwaredSkeleton>();
  }
  gateVolume("LerpPlayer", ot, path, track.lerpPoint, 0, {kLaneHalfWidth, 2, 1});
  // The last point and the finish are also kept in the scene parts, so other code can reach them
  // without searching by name.
  s->lastPoint = gateVolume("LastPoint", ot, path, track.lastPoint, 0, {kLaneHalfWidth, 2, 1});
  s->finish = gateVolume("FinishPlayer", ot, path, track.finish, 0, {kLaneHalfWidth, 2, 1});
}

// Needs only the triggers from train(), not the camera or the track objects. Children are added
// from back to front: the full-screen drag panel comes first so that the button lies above it.
void trainControls(SceneBuild& b) {
  TrainScene* s = trainParts(b, "trainControls");
  if (!s || !s->triggers) return;
  eng::GameObject* canvasObject = eng::GameObject::create("TrainCanvas");
  auto* canvas = canvasObject->addComponent<eng::Canvas>();
  canvas->scaleMode = eng::UIScaleMode::ScaleWithScreenSize;
  canvasObject->addComponent<eng::UIRect>();
  b.ui.canvas = canvas;
  eng::Transform* ct = &canvasObject->transform();
  // Drags anywhere steer the head, as in the runner; the button above takes its own presses.
  eng::GameObject* steer = parts::stretched("InputPanel", ct);
  // The image is fully transparent but still needed: it gives the panel a surface for pointer
  // input.
  steer->addComponent<eng::Image>()->color = eng::Color::clear();
  auto* ic = steer->addComponent<game::InputController>();
  ic->Enable_Input = true;
  ic->IsSwerl = true;
  ic->Scenctivity = b.content.start.inputFollow;
  ic->DeScenctivity = b.content.start.inputDecay;
  ic->Horizonal_Input = "Horizontal";
  ic->Verticle_Input = "Vertical";
  eng::Button* go = parts::button("GoButton", ct, {0.5f, 0.12f}, {420, 150}, "Go");
  // The handler captures the reference and checks it at click time, so a press after the triggers
  // are gone does nothing.
  go->onClick.addListener(s->triggers.get(), [t = s->triggers] {
    if (auto* hub = t.get()) hub->StartPlayer();
  });
  s->goButton = go;
  eng::Text* count = parts::label("CanvasText", ct, {0.5f, 0.93f}, {700, 100}, "Passengers 0");
  // The triggers receive the label's object, while the scene parts keep the text component itself.
  s->triggers->CanvasText = count->gameObject();
  s->passengersText = count;
  eng::Text* pointText = parts::label("PlayerPointText", ct, {0.5f, 0.85f}, {600, 90}, "+2 cars");
  // Hidden until there is something to announce; the text given here is just a starting value. The
  // player's controller receives the label below, if it is present.
  pointText->gameObject().setActive(false);
  if (auto* p = s->playerObject->getComponent<game::RacePlayerControler>()) p->PlayerPointText = pointText;
}

}  // namespace content::builders
