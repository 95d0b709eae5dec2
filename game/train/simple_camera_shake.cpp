/*
 * ShakeIt loads a timer that update counts down, writing the noise gains while it is positive and
 * holding the amplitude at 0 afterwards.
 */
#include "game/train/simple_camera_shake.h"

#include "engine/input/input.h"

namespace game {

void SimpleCameraShake::start() {
  instance = eng::Ref<SimpleCameraShake>(this);
  virtualCameraNoise = VirtualCamera;
}

void SimpleCameraShake::update() {
  if (eng::Input::keyDown(eng::Key::S)) ShakeIt();
  auto* cam = VirtualCamera.get();
  auto* noise = virtualCameraNoise.get();
  if (!cam || !noise) return;
  if (ShakeElapsedTime > 0) {
    noise->noise.amplitudeGain = ShakeAmplitude;
    noise->noise.frequencyGain = ShakeFrequency;
    // A new ShakeIt restarts the time rather than adding to it: with 0.2 s left it goes back to
    // 0.6.
    ShakeElapsedTime -= eng::Time::deltaTime();
  } else {
    noise->noise.amplitudeGain = 0;
    ShakeElapsedTime = 0;
  }
}

}  // namespace game
