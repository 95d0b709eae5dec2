#include "content/builders/camera_builder.h"

#include <memory>

#include "content/scene_parts.h"
#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "game/character/camera_controller.h"
#include "game/character/camera_state_trigger.h"
#include "game/character/camera_states.h"
#include "game/character/character_controller.h"

namespace content::builders {
namespace {

namespace cc = GameDevUtils::CameraController;
using eng::Vec3;

// The pivot offset, in the rig's turned frame, that puts the view at `worldOffset` from the rig's
// body once the body has turned to `lookAngles`.
Vec3 pivotFor(Vec3 worldOffset, Vec3 lookAngles) { return eng::Quat::euler(lookAngles).inverse() * worldOffset; }

// Behind and above the insect, looking down the lane, so the run fills the lower screen and the
// stage's sky shows at the top; the height holds over ramps (the rig follows on the ground).
std::shared_ptr<cc::FollowAxis> runState() {
  auto s = std::make_shared<cc::FollowAxis>();
  s->m_StateName = kRigRunState;
  s->lookOffset = {14.5f, 0, 0};
  s->posOffset = pivotFor({0, 4.5f, -7.5f}, s->lookOffset);
  s->axis = GameDevUtils::AxisMask::X | GameDevUtils::AxisMask::Z;
  // Held tight on the lane: the insect keeps its place in the view whatever it does.
  s->followSpeed = 60;
  s->transitions = {std::make_shared<cc::CameraTransition>(kRigEndState, 0.3f)};
  return s;
}

// The level's end: further back and higher, turning with the insect, so the staircase of ever
// bigger insects or the creature of the fight fits in.
std::shared_ptr<cc::SimpleFollow> endState() {
  auto s = std::make_shared<cc::SimpleFollow>();
  s->m_StateName = kRigEndState;
  s->lookOffset = {20, 0, 0};
  s->posOffset = pivotFor({0, 7, -11}, s->lookOffset);
  s->followSpeed = 3;
  s->lookSpeed = 2;
  return s;
}

}  // namespace

void cameras(SceneBuild& b) {
  eng::GameObject* cameraObject = eng::GameObject::create("Main Camera");
  cameraObject->setTag(eng::Camera::kMainCameraTag);
  b.camera = cameraObject->addComponent<eng::Camera>();
  auto* brain = cameraObject->addComponent<eng::CameraBrain>();
  brain->defaultBlendTime = 1;
  // Death hands the view to the home camera quickly; the open world's cameras glide in.
  brain->customBlends = {{"FollowCam", "HomeCam", 0.6f}, {"*", "OpenWorldCam", 1.5f}, {"*", "CastleCam", 1.2f}};
  eng::GameObject* rig = eng::GameObject::create("CameraRig");
  b.cameraRig = rig;
  b.cameraRigAnimator = rig->addComponent<eng::Animator>();
  b.cameraRigAnimator->controller = "CameraRig";
  // The rig moves its body and pivot; the follow camera rides on the pivot.
  eng::GameObject* body = parts::node("RigBody", &rig->transform());
  eng::GameObject* pivot = parts::node("RigPivot", &body->transform());
  eng::GameObject* followCam = parts::node("FollowCam", &pivot->transform());
  b.followCamera = followCam->addComponent<eng::VirtualCamera>();
  // A faint sway while running.
  b.followCamera->noise = {0.15f, 0.6f};
  // The home screen shows the insect close up, the stage ahead; the rig's follow camera outranks it once
  // the run starts, and the brain blends from one to the other.
  eng::GameObject* homeCam = eng::GameObject::create("HomeCam");
  b.homeCamera = homeCam->addComponent<eng::VirtualCamera>();
  b.homeCamera->priority = 5;
  b.homeCamera->followOffset = {0, 2.4f, -4.2f};
}

void cameraRig(SceneBuild& b) {
  if (!b.cameraRig || !b.character) return;
  eng::Transform* body = b.cameraRig->transform().find("RigBody");
  eng::Transform* pivot = body ? body->find("RigPivot") : nullptr;
  if (!body || !pivot) return;
  // Added once the insect is there: the rig remembers its target when it is created.
  auto* rig = b.cameraRig->addComponent<cc::CameraController>();
  rig->details.camera = body;
  rig->details.pivot = pivot;
  rig->details.target = &b.character->transform();
  // Before the brain reads the follow camera after the frame.
  rig->updateType = cc::CameraController::UpdateType::EveryFrame;
  rig->cameraStates = {runState(), endState()};
  auto* link = b.cameraRig->addComponent<cc::CameraStateTrigger>();
  link->animator = b.cameraRigAnimator;
  link->rig = rig;
  link->triggers = {kRigEndState};
}

}  // namespace content::builders
