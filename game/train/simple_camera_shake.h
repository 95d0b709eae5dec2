#pragma once
// Shakes the train's virtual camera for ShakeDuration seconds after ShakeIt (or a hurdle) by
// raising its noise gains; at rest the amplitude gain is 0.
#include "engine/camera/virtual_camera.h"
#include "engine/engine.h"

namespace game {

class SimpleCameraShake : public eng::Behaviour {
 public:
  ENG_COMPONENT(SimpleCameraShake)

  static inline eng::ClassWide<eng::Ref<SimpleCameraShake>> instance;
  [[nodiscard]] static SimpleCameraShake* Get() { return instance.get().get(); }

  float ShakeDuration = 0.6f;
  float ShakeAmplitude = 6;
  float ShakeFrequency = 2;
  float ShakeElapsedTime = 0;
  eng::Ref<eng::VirtualCamera> VirtualCamera;
  // The camera's noise settings, taken when first enabled (the virtual camera holds them).
  eng::Ref<eng::VirtualCamera> virtualCameraNoise;

  void ShakeIt() { ShakeElapsedTime = ShakeDuration; }

  void start() override;
  void update() override;
};

}  // namespace game
