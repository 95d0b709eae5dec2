#include "game/character/input_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"

namespace game {

namespace {
// Fraction of the remaining distance covered this frame at `rate` per second.
float Step(float dt, float rate) { return std::min(1.0f, std::max(0.0f, dt * rate)); }
// Zero counts as positive.
float SignOf(float v) { return v < 0 ? -1.0f : 1.0f; }
}  // namespace

void InputController::awake() { eng::UIEventSystem::ensureRegistered(); }

void InputController::onEnable() {
  Dir = {};
  H_Res = static_cast<float>(eng::Input::screenWidth());
  TouchnHold = false;
  TouchUp = false;
  IsInside = false;
}

void InputController::onDisable() {
  Dir = {};
  eng::Input::setAxis(Horizonal_Input, 0);
  eng::Input::setAxis(Verticle_Input, 0);
}

void InputController::On_PointerDown() {
  const eng::Vec2 p = eng::Input::pointerPosition();
  Ini_Pos = {p.x, p.y, 0};
}

void InputController::update() {
  if (!Enable_Input) return;
  const float dt = eng::Time::deltaTime();
  const eng::Vec2 p = eng::Input::pointerPosition();

  if (IsInside && eng::Input::pointerDown()) {
    TouchnHold = true;
    TouchUp = false;
    Ini_Pos = {p.x, p.y, 0};
  } else if (IsInside && eng::Input::pointerHeld()) {
    Drag(p, dt);
  } else if (IsInside && eng::Input::pointerUp()) {
    Release(dt);
  } else {
    TouchnHold = false;
    TouchUp = true;
    Release(dt);
  }

  // Dir already carries the inversion (applied where a drag sets it), so a fading output keeps
  // its sign instead of flipping every frame.
  Dir.x = std::clamp(Dir.x, -1.0f, 1.0f);
  Dir.y = std::clamp(Dir.y, -1.0f, 1.0f);
  if (std::fabs(Dir.x) < 0.01f) Dir.x = 0;
  if (std::fabs(Dir.y) < 0.01f) Dir.y = 0;
  m_Dir = Dir;

  eng::Input::setAxis(Horizonal_Input, Dir.x);
  eng::Input::setAxis(Verticle_Input, Dir.y);
}

void InputController::Drag(eng::Vec2 p, float dt) {
  DeltaPos = {p.x - Ini_Pos.x, p.y - Ini_Pos.y};
  // A zero screen width is a configuration error; it reads as no drag rather than NaN.
  const float res = H_Res > 0 ? H_Res : 1.0f;
  Delta_X = std::fabs(DeltaPos.x) / res;
  Delta_Y = std::fabs(DeltaPos.y) / res;
  if (IsSwerl) {
    const float t = Step(dt, Scenctivity);
    Ini_Pos = {Ini_Pos.x + (p.x - Ini_Pos.x) * t, Ini_Pos.y + (p.y - Ini_Pos.y) * t, 0};
  }
  if (DeltaPos.magnitude() > Min_Input_Treshhold) {
    Dir = {Delta_X * SignOf(DeltaPos.x) * (InvertX ? -1.0f : 1.0f),
           Delta_Y * SignOf(DeltaPos.y) * (InvertY ? -1.0f : 1.0f)};
  } else if (IsSwerl) {
    Release(dt);
  }
}

void InputController::Release(float dt) { Dir = Dir + (eng::Vec2{} - Dir) * Step(dt, DeScenctivity); }

}  // namespace game
