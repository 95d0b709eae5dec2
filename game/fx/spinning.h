#pragma once
// Constant spinning. RotateThis turns its object about its own up axis by kDegreesPerSecond
// each physics step; Spinner turns it about the vertical at `Speed` turns per second from a
// random starting angle, drawn each time it is enabled.
#include "engine/engine.h"

namespace game {

class RotateThis : public eng::Behaviour {
 public:
  ENG_COMPONENT(RotateThis)
  static constexpr float kDegreesPerSecond = 150;

  void fixedUpdate() override;
};

class Spinner : public eng::Behaviour {
 public:
  ENG_COMPONENT(Spinner)
  float Speed = 0.5f;  // turns per second
  float m_angle = 0;   // degrees

  void onEnable() override;
  void update() override;
};

}  // namespace game
