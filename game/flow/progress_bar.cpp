/*
 * Measures the distance from character to end point once in start, then turns the remaining
 * distance into a fill share every update. The character is looked up through the reference hub
 * each time, so a missing hub or character just skips that frame.
 */
#include "game/flow/progress_bar.h"

#include <string>

#include "game/character/character_controller.h"
#include "game/flow/level_manager.h"
#include "game/flow/reference_manager.h"

namespace game {

eng::Transform* Progress_Bar::character() {
  ReferenceManager* hub = ReferenceManager::Instance();
  if (hub == nullptr) return nullptr;
  auto* controller = hub->characterController.get();
  return controller ? &controller->transform() : nullptr;
}

void Progress_Bar::awake() { Instance = eng::Ref<Progress_Bar>(this); }

void Progress_Bar::start() {
  endPoint = eng::GameObject::findWithTag(kEndPointTag);
  if (!endPoint) eng::Debug::logWarning(std::string("Progress_Bar: no object tagged ") + kEndPointTag);

  ReferenceManager* hub = ReferenceManager::Instance();
  LevelManager* levels = hub ? hub->levelManager.get() : nullptr;
  if (levels != nullptr) {
    // Whole stage numbers, so "3" and not "3.0".
    if (uiStartText) uiStartText->text = std::to_string(levels->levelNo + 1);
    if (uiEndText) uiEndText->text = std::to_string(levels->levelNo + 2);
  } else {
    eng::Debug::logWarning("Progress_Bar: no LevelManager on the reference hub");
  }

  eng::Transform* ch = character();
  // Stays 0 when either end is missing, which keeps update from filling the bar.
  if (ch != nullptr && endPoint) totalDistance = eng::Vec3::distance(ch->position(), endPoint->transform().position());
}

void Progress_Bar::update() {
  eng::Transform* ch = character();
  // A bar that started on the end point has no distance to cover; it would divide by zero.
  if (ch == nullptr || !endPoint || !uiFillImage || totalDistance <= 0) return;
  const float left = eng::Vec3::distance(ch->position(), endPoint->transform().position());
  // With a total of 200 and 50 left, the fill is 0.75.
  uiFillImage->setFillAmount((totalDistance - left) / totalDistance);
}

}  // namespace game
