/*
 * Each frame the object is turned toward a position looked up afresh, so a switched camera or
 * insect is followed at once; with no subject it keeps its last rotation.
 */
#include "game/fx/billboards.h"

#include "engine/camera/camera.h"
#include "game/character/character_controller.h"
#include "game/flow/reference_manager.h"

namespace game {

void CanvasLookAtCamera::update() {
  if (eng::Camera* cam = eng::Camera::main()) transform().lookAt(cam->transform().position());
}

void LookToTarget::update() {
  ReferenceManager* hub = ReferenceManager::Instance();
  auto* c = hub ? hub->characterController.get() : nullptr;
  if (c == nullptr) return;
  if (eng::GameObject* insect = c->currentInsect.get()) transform().lookAt(insect->transform().position());
}

}  // namespace game
