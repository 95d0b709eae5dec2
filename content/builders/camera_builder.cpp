#include "content/builders/camera_builder.h"

#include "content/scene_parts.h"
#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"

namespace content::builders {

void cameras(SceneBuild& b) {
  eng::GameObject* cameraObject = eng::GameObject::create("Main Camera");
  b.camera = cameraObject->addComponent<eng::Camera>();
  cameraObject->addComponent<eng::CameraBrain>()->defaultBlendTime = 1;
  eng::GameObject* rig = eng::GameObject::create("CameraRig");
  b.cameraRig = rig;
  b.cameraRigAnimator = rig->addComponent<eng::Animator>();
  b.cameraRigAnimator->controller = "CameraRig";
  eng::GameObject* followCam = parts::node("FollowCam", &rig->transform());
  b.followCamera = followCam->addComponent<eng::VirtualCamera>();
  b.followCamera->followOffset = {0, 7, -9};
}

}  // namespace content::builders
