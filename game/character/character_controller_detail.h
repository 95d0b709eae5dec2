#pragma once
// Helpers and tuning shared by the files of the character controller (not for use elsewhere).
#include <cstdio>
#include <string>

#include "engine/anim/particle_effect.h"
#include "engine/engine.h"
#include "game/flow/game_controller.h"
#include "game/flow/sound_manager.h"

namespace VANTORIX::CharacterController3::detail {

using game::GameController;
using game::GameState;
using SoundManager = GameAssets::GameSet::GameDevUtils::Managers::SoundManager;


inline constexpr double kBarTweenSeconds = 0.1;
inline constexpr float kLevelDownFill = 0.99f;  // the next +0.25 brings the level straight back
inline constexpr double kReviveCountdownSeconds = 2;
inline constexpr double kPhysicsBackSeconds = 0.2;
inline constexpr float kReviveX = -0.6f;
inline constexpr float kReviveAdvance = 5;

inline void SetActive(const eng::Ref<eng::GameObject>& go, bool on) {
  if (go) go->setActive(on);
}
template <class C>
inline void SetObjectActive(const eng::Ref<C>& c, bool on) {
  if (c) c->gameObject().setActive(on);
}
inline void Play(const eng::Ref<eng::ParticleEffect>& p) {
  if (p) p->play();
}
// A component handle whose class is only declared here, as a component (null when empty).
template <class C>
eng::Component* AsComponent(const eng::Ref<C>& r) {
  return dynamic_cast<eng::Component*>(eng::Ref<eng::Object>::fromId(r.id()).get());
}


}  // namespace VANTORIX::CharacterController3::detail
