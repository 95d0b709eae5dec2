/*
 * Reduces a press and a release to at most one swipe event. The constructor hooks the inherited
 * pointer events, so Calculate drives everything: Down sets both points, Update moves the end
 * point, and Up moves it a last time and evaluates.
 */
#include "game/character/swipe_input.h"

#include <cmath>

#include "engine/input/input.h"

namespace game {

SwipeInput::SwipeInput(float distance) : distance(distance) {
  halfScreenHeight = static_cast<float>(eng::Input::screenHeight()) / 2.0f;
  halfScreenWidth = static_cast<float>(eng::Input::screenWidth()) / 2.0f;
  OnPointerDown.addListener([this](eng::Vec3 p) { Down(p); });
  OnPointerUpdate.addListener([this](eng::Vec3 p) { Update(p); });
  OnPointerUp.addListener([this](eng::Vec3 p) { Up(p); });
}

void SwipeInput::Down(eng::Vec3 p) {
  // currentPosition stays at the press point for the whole gesture; previousPosition is the one
  // that follows the pointer.
  currentPosition = p;
  previousPosition = p;
}

void SwipeInput::Update(eng::Vec3 p) { previousPosition = p; }

void SwipeInput::Up(eng::Vec3 p) {
  previousPosition = p;
  Evaluate();
}

void SwipeInput::Evaluate() {
  // A point of exactly zero counts as not set, so no swipe comes from it.
  if (currentPosition == eng::Vec3{} || previousPosition == eng::Vec3{}) return;
  // On a screen 1000 pixels wide, a drag of 250 to the right gives 250 / 500 = 0.5.
  deltaChange = {(previousPosition.x - currentPosition.x) / halfScreenWidth,
                 (previousPosition.y - currentPosition.y) / halfScreenHeight,
                 previousPosition.z - currentPosition.z};
  if (deltaChange.magnitude() <= distance) return;
  eng::UIEvent<>* e = nullptr;
  if (std::fabs(deltaChange.y) > std::fabs(deltaChange.x))
    e = deltaChange.y > 0 ? &OnSwipeUp : &OnSwipeDown;
  else
    e = deltaChange.x > 0 ? &OnSwipeRight : &OnSwipeLeft;
  if (e->listenerCount() > 0) e->invoke();
}

}  // namespace game
