#include "content/builders/camera_builder.h"

#include "content/scene_parts.h"
#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"

namespace content::builders {

void cameras(SceneBuild& b) {
  eng::GameObject* cameraObject = eng::GameObject::create("Main Camera");
  cameraObject->setTag(eng::Camera::kMainCameraTag);
  b.camera = cameraObject->addComponent<eng::Camera>();
  cameraObject->addComponent<eng::CameraBrain>()->defaultBlendTime = 1;
  eng::GameObject* rig = eng::GameObject::create("CameraRig");
  b.cameraRig = rig;
  b.cameraRigAnimator = rig->addComponent<eng::Animator>();
  b.cameraRigAnimator->controller = "CameraRig";
  eng::GameObject* followCam = parts::node("FollowCam", &rig->transform());
  b.followCamera = followCam->addComponent<eng::VirtualCamera>();
  // Behind and above the insect, looking at a point ahead of it (see the character builder), so
  // the run fills the lower screen and the stage's sky shows at the top.
  b.followCamera->followOffset = {0, 4.5f, -7.5f};
  // The home screen shows the insect close up, the stage ahead; the rig's follow camera outranks it once
  // the run starts, and the brain blends from one to the other.
  eng::GameObject* homeCam = eng::GameObject::create("HomeCam");
  b.homeCamera = homeCam->addComponent<eng::VirtualCamera>();
  b.homeCamera->priority = 5;
  b.homeCamera->followOffset = {0, 2.4f, -4.2f};
}

}  // namespace content::builders
