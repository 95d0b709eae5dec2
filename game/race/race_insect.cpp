/*
 * Chooses the model the player wears and wires it into the race. awake reads the saved count and
 * shows the model; start, which looks up the standings and the steering, hangs it under the racer,
 * hands it to the steering and moves the canvas onto it. PlayerInsect is the shared lookup, so
 * both steps and the hurdle's crash work on the same model.
 */
#include "game/race/race_insect.h"

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/prefs/prefs.h"
#include "game/flow/pref_keys.h"
#include "game/race/ai_update_text.h"
#include "game/race/race_player_controler.h"

namespace game {

int RaceInsect::PlayerInsectIndex() const {
  // An empty list must leave here, because clamp is undefined when its upper bound, -1, lies below
  // its lower bound, 0.
  if (raceInsects.empty()) return -1;
  // With 5 models a count of 3 gives index 2, 0 gives 0 and 9 gives 4.
  return std::clamp(raceInsectCount - 1, 0, static_cast<int>(raceInsects.size()) - 1);
}

eng::GameObject* RaceInsect::PlayerInsect() const {
  const int i = PlayerInsectIndex();
  return i < 0 ? nullptr : raceInsects[i].get();
}

void RaceInsect::awake() {
  instance = eng::Ref<RaceInsect>(this);
  if (eng::GameObject* canvas = canvasRacePlayer.get()) canvas->setActive(false);
  // Must come before PlayerInsect, which picks the model from this field.
  raceInsectCount = eng::Prefs::getInt(PrefKeys::LevelOfCharaInsectScene);
  if (eng::Text* label = canvasRacePlayerText.get()) label->text = "0" + std::to_string(raceInsectCount);
  eng::GameObject* insect = PlayerInsect();
  if (!insect) {
    eng::Debug::logError("RaceInsect: `raceInsects` is empty; list one model per evolution count.");
    return;
  }
  insect->setActive(true);
  const int next = PlayerInsectIndex() + 1;
  if (next < static_cast<int>(raceInsects.size()))
    if (eng::GameObject* after = raceInsects[next].get()) insectSpawnPoint = eng::Ref<eng::Transform>(&after->transform());
  if (eng::Animator* anim = insect->getComponentInChildren<eng::Animator>(true)) anim->setTrigger("Walk");
}

void RaceInsect::start() {
  eng::GameObject* insect = PlayerInsect();
  AIUpdateText* standings = AIUpdateText::Instance();
  if (!insect || !standings) return;
  eng::Transform* racer = standings->racePlayer.get();
  if (racer) insect->transform().setParent(racer, true);
  if (RacePlayerControler* steering = RacePlayerControler::Instance())
    steering->Child = eng::Ref<eng::Transform>(&insect->transform());
  if (eng::GameObject* canvas = standings->raceinsectCanvas.get()) {
    canvas->transform().setParent(&insect->transform(), true);
    canvas->transform().setLocalRotation(eng::Quat::identity());
    // Set after the reparenting, so the offset is measured from the insect.
    canvas->transform().setLocalPosition({0.5f, 1.25f, 0});
  }
  if (eng::GameObject* mesh = standings->raceinsectMesh.get()) mesh->setActive(false);
}

void RaceInsect::PlayerAnimationState() {
  eng::Debug::log("Walk");
  eng::Debug::log("Walk_1");
}

}  // namespace game
