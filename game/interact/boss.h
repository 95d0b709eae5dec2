#pragma once
// The end creature of a boss fight. Every bullet (a collider tagged "Bullet") that reaches its
// trigger volume pays a coin and takes 0.15 off its health bar; a bullet that finds the bar at
// 0.1 or below beats it: the bar goes, the boss jumps away and the level completes (in the
// lizard scene at once, with one evolution level saved on top; in the insect scene a second
// later, the first win there also unlocking the new-insect panel).
#include "engine/engine.h"

namespace eng {
class Image;
class ParticleEffect;
}  // namespace eng
namespace VANTORIX::CharacterController3 {
class CharacterController;
}

namespace VANTORIX::InteractSyetem {

class Boss final : public eng::Behaviour {
 public:
  ENG_COMPONENT(Boss)
  static constexpr float kHit = -0.15f;
  static constexpr double kBeatenAt = 0.1;
  static constexpr double kBarSeconds = 1;
  static constexpr float kJumpPower = 4;
  static constexpr double kJumpSeconds = 2;
  static constexpr int kWinUpgradeFactor = 5;

  eng::Ref<eng::Image> healthBar;  // its parent object is the visible bar
  bool canUpdate = true;
  eng::Ref<eng::ParticleEffect> particleSystem;  // played when beaten
  eng::Ref<eng::ParticleEffect> hitParticle;
  eng::Ref<eng::Transform> jump;  // local position the beaten boss jumps to
  eng::Ref<VANTORIX::CharacterController3::CharacterController> character;

  // "boolOfEnd" and "OneTime", straight through the store.
  [[nodiscard]] static int boolOfEnd();
  static void boolOfEnd(int value);
  [[nodiscard]] static int OneTime();
  static void OneTime(int value);

  [[nodiscard]] bool beaten() const { return !canUpdate; }

  void UpdateBar(float value);

  void awake() override;
  void onTriggerEnter(eng::Collider& other) override;

 private:
  void Beaten();
  eng::Routine Delay();
};

}  // namespace VANTORIX::InteractSyetem
