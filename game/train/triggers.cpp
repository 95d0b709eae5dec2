/*
 * Turns the contacts of the player's collider into game events: losing or adding cars, stopping at
 * stations, collecting coins and passengers, and ending the run. Contacts are told apart by object
 * name or tag, and the work is passed on to the train, the race player and the camera's animator.
 * Delayed steps go through invoke, while IsPlayerLerp hands a continuous sideways slide to
 * fixedUpdate. IsDestroyCylendars is shared with the cars, which read it when they touch the
 * skeleton, and ending_ records how the run ended.
 */
#include "game/train/triggers.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/clip_animation.h"
#include "engine/anim/particle_effect.h"
#include "engine/input/input.h"
#include "engine/path/path_mover.h"
#include "engine/ui/text.h"
#include "game/race/race_player_controler.h"
#include "game/race/third_person_user_control.h"
#include "game/train/passegers_in_sidetrain.h"
#include "game/train/simple_camera_shake.h"
#include "game/train/snake_movement.h"

namespace game {

namespace {
constexpr double kCoinEffectLife = 1.5;  // seconds before a coin effect is removed

void show(const eng::Ref<eng::GameObject>& go, bool on) {
  if (auto* g = go.get()) g->setActive(on);
}
}  // namespace

void Triggers::awake() {
  CamStstes = eng::GameObject::findWithTag("Camera");
  // Registered in awake because other components ask for the hub from their start, as
  // ToatalPassengersControler does.
  instance = eng::Ref<Triggers>(this);
}

// Writes one flag and leaves the others alone, so a caller changing views must also clear the flag
// of the view it leaves.
void Triggers::setCamera(const char* state, bool on) {
  if (auto* cam = CamStstes.get())
    if (auto* anim = cam->getComponent<eng::Animator>()) anim->setBool(state, on);
}

void Triggers::StartPlayer() {
  if (auto* snake = MainSnake1.get()) snake->StartPlayer();
  SecondControl = false;
}

void Triggers::PickUp() {
  setCamera("PassengersBool", true);
  setCamera("IdleBool", false);
}

// Undoes PickUp flag for flag; TrainStop calls it when the train moves on.
void Triggers::Pickrelease() {
  setCamera("PassengersBool", false);
  setCamera("IdleBool", true);
}

void Triggers::Last() {
  setCamera("PassengersBool", false);
  setCamera("IdleBool", false);
  setCamera("FinalCam", true);
}

void Triggers::LastCam() { setCamera("LastCam", true); }

void Triggers::AddCoin(eng::Vec3 CoinPos) {
  auto* effect = CoinPickParticles.get();
  if (!effect) return;
  // A fresh copy per coin lets effects overlap, and the shared template is never destroyed.
  eng::GameObject* copy = eng::GameObject::instantiate(*effect, CoinPos, eng::Quat::identity());
  if (auto* particles = copy->getComponent<eng::ParticleEffect>()) particles->play();
  eng::destroy(copy, kCoinEffectLife);
}

static void stopMovers(SnakeMovement* snake) {
  if (!snake) return;
  if (auto* m = snake->SP1.get()) m->stop();
  if (auto* m = snake->SP2.get()) m->stop();
}

void Triggers::FailControler() {
  if (auto* control = getComponent<ThirdPersonUserControl>()) control->IsControlerActive = false;
  if (auto* p = RacePlayerControler::Instance()) p->ChildFSpeed = 0;
  stopMovers(MainSnake1.get());
}

// Ends a jump: gravity goes off again three seconds after jump turned it on.
void Triggers::UseGravity() {
  if (auto* body = getComponent<eng::Rigidbody>()) body->useGravity = false;
}

void Triggers::WaitToOffPlayerEnd() { show(Confetty, true); }

// Needs both the template and Target; if either is missing, DollerIns is not shown either.
void Triggers::spawnFigure(const eng::Ref<eng::GameObject>& figure) {
  auto* templ = figure.get();
  auto* at = Target.get();
  if (!templ || !at) return;
  eng::GameObject::instantiate(*templ, at->transform().position(), at->transform().rotation());
  show(DollerIns, true);
}

void Triggers::jump(int power) {
  if (auto* body = getComponent<eng::Rigidbody>()) body->useGravity = true;
  if (auto* p = RacePlayerControler::Instance()) p->Jump(power);
  invoke("UseGravity", 3, [this] { UseGravity(); });
}

// A hurdle met with the head and fewer than three cars wrecks the engine and ends the run;
// the train is also blown apart (the head's destruction sequence).
void Triggers::crash() {
  auto* snake = MainSnake1.get();
  if (!snake) return;
  if (auto* first = snake->compartmentOf(1)) first->Enginedes();
  // Entry 2 exists only from size 3 up, that is, with the head and two cars.
  if (snake->tailObjects.size() > 2)
    if (auto* second = snake->tailObjects[2].get()) second->setActive(false);
  snake->StopPlayerWait2();
  // The timer holds a Ref and looks it up again when it fires, since the train may be gone two
  // seconds later.
  snake->invoke("StopPlayer", 2, [s = eng::Ref<SnakeMovement>(snake)] {
    if (auto* p = s.get()) p->StopPlayer();
  });
  // From here on player::Wait returns early, so a crowd told to drop through it stays standing.
  FinalDes = true;
  if (ending_ == Ending::None) ending_ = Ending::Crash;
  snake->DestroyFromFail();
}

// The checks are independent rather than an else chain, so one object can set off several
// reactions through its tag and its name. Branches that use the train test snake first, because
// MainSnake1 may be empty.
void Triggers::onTriggerEnter(eng::Collider& other) {
  eng::GameObject& go = other.gameObject();
  const std::string& name = go.name();
  SnakeMovement* snake = MainSnake1.get();

  if (go.compareTag("Hurdles") && snake) {
    // The size includes the head: 4 entries are the head and three cars, enough to give one up,
    // while 3 entries lead to the crash.
    if (snake->tailObjects.size() < 4) {
      crash();
    } else {
      if (auto* shake = SimpleCameraShake::Get()) shake->ShakeElapsedTime = shake->ShakeDuration;
      snake->startCoroutine(snake->SubtractTailFast());
      // While this is set, each car that touches the skeleton costs the train further cars,
      // through TailMovement::onTriggerEnter.
      IsDestroyCylendars = true;
    }
  }
  if (name == "SpeedUp") eng::Time::setTimeScale(1.6f);
  if (name == "SpeedDown") eng::Time::setTimeScale(1.2f);
  if (name == "PickUpPoint" && snake) {
    snake->StopPlayer();
    PickUp();
  }
  if (name == "LastPoint" && snake) {
    invoke("wait", 2.5, [this] { wait(); });
    Last();
    FinalDes = true;
    show(CanvasText, false);
    SecondControl = true;
    snake->StopPlayerLast();
    // The first ending recorded is kept; the one replacement allowed is LastPoint by Finish, so a
    // crash stays a crash.
    if (ending_ == Ending::None) ending_ = Ending::LastPoint;
  }
  if (go.compareTag("Coins")) {
    AddCoin(go.transform().position());
    go.setActive(false);
  }
  // Nothing in this class clears the flag, so the slide in fixedUpdate goes on once started.
  if (name == "LerpPlayer") IsPlayerLerp = true;
  if (go.compareTag("Passengers")) {
    TotalPassengersIn += 1;
    // Taken out of play once counted, so the same passenger is not counted again.
    go.setActive(false);
  }
  if (name == "FinishPlayer") {
    IsPlayerLerp = true;
    if (auto* control = getComponent<ThirdPersonUserControl>()) control->IsControlerActive = false;
    if (auto* p = RacePlayerControler::Instance()) p->ChildFSpeed = 0;
    stopMovers(snake);
    setCamera("FinishCam", true);
    show(Lastrow, true);
    // The finish unfolds in steps: WaitToOffPlayer after 2 seconds, the last camera after 2.5 and
    // the confetti after 8.
    invoke("LastCam", 2.5, [this] { LastCam(); });
    invoke("WaitToOffPlayer", 2, [this] { WaitToOffPlayer(); });
    invoke("WaitToOffPlayerEnd", 8, [this] { WaitToOffPlayerEnd(); });
    // A finish reached in the last point's roll-out still counts as the finish.
    if (ending_ == Ending::None || ending_ == Ending::LastPoint) ending_ = Ending::Finish;
  }
  if (go.compareTag("Cylendar") && snake) {
    snake->Addcylendar();
    if (auto* p = RacePlayerControler::Instance())
      if (auto* label = p->PlayerPointText.get()) label->gameObject().setActive(true);
    if (auto* clip = go.getComponent<eng::ClipAnimation>()) clip->play("DownThis");
    if (auto* box = go.getComponent<eng::BoxCollider>()) box->setEnabled(false);
    go.setActive(false);
  }
  if (name == "Jump") jump(4);
  if ((name == "oxigenBlue" || name == "oxigenGreen" || name == "oxigenOrange") && snake) {
    // Stored before the add, so whatever reads ColorName from then on gets this pickup's colour
    // and not the previous one.
    snake->ColorName = name;
    snake->Addcylendar();
  }
}

void Triggers::onTriggerStay(eng::Collider& other) {
  if (other.gameObject().compareTag("Hurdles")) IsDestroyCylendars = true;
}

void Triggers::onTriggerExit(eng::Collider& other) {
  eng::GameObject& go = other.gameObject();
  SnakeMovement* snake = MainSnake1.get();
  // With only the head and one car left the flag stays up, until leaving the skeleton clears it
  // below.
  if (go.compareTag("Hurdles") && snake && snake->tailObjects.size() > 2) IsDestroyCylendars = false;
  if (go.name() == "Skeleton") {
    eng::Debug::log("Ex");
    if (snake) snake->StartPlayer();
    if (auto* p = RacePlayerControler::Instance()) {
      p->IsTriggerOnSkeleton = false;
      p->ChildFSpeed = 0;
    }
    setCamera("IdleBool", true);
    setCamera("SkeletonBool", false);
    IsDestroyCylendars = false;
  }
}

// Keyboard shortcuts for events that otherwise come from contacts: T starts the same slide as
// LerpPlayer, and J jumps with power 5 where the Jump volume uses 4.
void Triggers::update() {
  using eng::Input;
  using eng::Key;
  auto* snake = MainSnake1.get();
  if (Input::keyDown(Key::J)) jump(5);
  if (Input::keyDown(Key::G) && snake) snake->StopPlayer();
  if (Input::keyDown(Key::H)) StartPlayer();
  if (Input::keyDown(Key::T)) IsPlayerLerp = true;
}

void Triggers::fixedUpdate() {
  if (!IsPlayerLerp) return;
  auto* snake = MainSnake1.get();
  auto* lane = TargetLast.get();
  if (!snake || !lane) return;
  eng::Transform& head = snake->transform();
  eng::Vec3 p = head.localPosition();
  // Closes a fraction of the remaining gap per step: at a step of 0.02 the factor is 0.16, so a
  // gap of 1 becomes 0.84, then about 0.71. The clamp prevents overshoot on long steps. Only x is
  // written, leaving the other axes to whatever drives the head. Both x values are local, so the
  // two parents' frames have to agree.
  p.x = eng::mathf::lerp(p.x, lane->localPosition().x, std::clamp(eng::Time::deltaTime() * 8, 0.0f, 1.0f));
  head.setLocalPosition(p);
}

}  // namespace game
