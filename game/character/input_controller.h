#pragma once
// Turns a one-finger drag on a full-screen panel into two named virtual axes (the runner's
// swerve reads "Horizontal"). In swerve mode the drag anchor chases the finger, so a still
// finger lets the output fade and sideways speed follows how fast the finger moves. The output
// decays towards zero after release. Distances are normalised by the screen width.
#include <string>

#include "engine/engine.h"
#include "engine/ui/pointer_events.h"
#include "game/character/input_axes.h"

namespace game {

class InputController : public eng::Behaviour, public eng::PointerHandler {
 public:
  ENG_COMPONENT(InputController)

  bool Enable_Input = true;
  float Scenctivity = 10;    // anchor follow rate, per second
  float DeScenctivity = 5;   // output decay rate after release, per second
  bool IsSwerl = true;
  bool TouchnHold = false;
  bool TouchUp = false;
  std::string Horizonal_Input = kHorizontalAxis;
  std::string Verticle_Input = kVerticalAxis;
  bool InvertX = false;
  bool InvertY = false;
  eng::Vec2 Dir{};
  float H_Res = 0;
  float Min_Input_Treshhold = 0.1f;  // pixels
  eng::Vec3 Ini_Pos{};
  float Delta_X = 0;
  float Delta_Y = 0;
  eng::Vec2 m_Dir{};
  eng::Vec2 DeltaPos{};
  bool IsInside = false;

  // The panel's pointer-down and pointer-up.
  void OnPointerDown() { IsInside = true; }
  void OnPointerUp() { IsInside = false; }
  // Puts the drag anchor at the pointer.
  void On_PointerDown();

  void onPointerDown(const eng::PointerEventData&) override { OnPointerDown(); }
  void onPointerUp(const eng::PointerEventData&) override { OnPointerUp(); }

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  void Drag(eng::Vec2 p, float dt);
  void Release(float dt);
};

}  // namespace game
