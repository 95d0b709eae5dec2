#include "game/flow/levelprogression.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/prefs/prefs.h"
#include "game/flow/pref_keys.h"
#include "game/flow/sound_manager.h"

namespace game {

namespace {

using GameAssets::GameSet::GameDevUtils::Managers::SoundManager;

std::string percentLabel(int percent) { return std::to_string(percent) + "%"; }

void logStepOutOfBounds(int t) {
  eng::Debug::logWarning("torchProgress index " + std::to_string(t) +
                         " is out of bounds. Using default values to avoid crash.");
}

}  // namespace

int Levelprogression::Planet() { return eng::Prefs::getInt(PrefKeys::Planet1); }
void Levelprogression::Planet(int value) { eng::Prefs::setInt(PrefKeys::Planet1, value); }
int Levelprogression::torchProgress() { return eng::Prefs::getInt(PrefKeys::torchProgress); }
void Levelprogression::torchProgress(int value) { eng::Prefs::setInt(PrefKeys::torchProgress, value); }

void Levelprogression::awake() {
  CurrentPlanet(Planet());
  UpdateTorchProgress();
}

void Levelprogression::onDestroy() { OnCompleteProgression.clear(); }

void Levelprogression::CurrentPlanet(int id) {
  for (auto& p : plantes)
    if (p) p->setActive(false);
  for (auto& u : UnlockLizard)
    if (u) u->setActive(false);
  // Past the last planet the display stays on the last one. A saved index below 0 can only come
  // from a damaged store; the first planet is shown then.
  auto showAt = [id](std::vector<eng::Ref<eng::GameObject>>& list) {
    if (list.empty()) return;
    const int last = static_cast<int>(list.size()) - 1;
    if (auto& go = list[std::clamp(id, 0, last)]) go->setActive(true);
  };
  showAt(plantes);
  showAt(UnlockLizard);
}

void Levelprogression::show(float fill, int percent) {
  if (progressionImg) progressionImg->setFillAmount(fill);
  if (percentText) percentText->text = percentLabel(percent);
}

bool Levelprogression::stepInRange(int t) const {
  const auto next = static_cast<size_t>(t) + 1;
  return t >= 0 && next < decreaseValues.size() && next < percentValue.size();
}

void Levelprogression::UpdateTorchProgress() {
  const int t = torchProgress();
  if (t >= 0 && static_cast<size_t>(t) < decreaseValues.size() && static_cast<size_t>(t) < percentValue.size()) {
    show(decreaseValues[t], percentValue[t]);
    return;
  }
  logStepOutOfBounds(t);
  show(0, 0);
}

void Levelprogression::UpdateProgressionBar() {
  if (planetPopUp) planetPopUp->setActive(true);
  const int t = torchProgress();
  // The step animates towards entry t + 1; without it (damaged save, short arrays) the panel
  // shows the defaults and the saved step is left alone.
  if (!stepInRange(t)) {
    logStepOutOfBounds(t);
    show(0, 0);
    return;
  }
  show(decreaseValues[t], percentValue[t]);
  // One step at a time: a second call while a step runs would animate and save the same step.
  if (stepRoutine_.running()) return;
  stepRoutine_ = startCoroutine(changeValues(t));
}

eng::Routine Levelprogression::changeValues(int t) {
  co_await eng::WaitForSeconds{0.1};
  if (auto* sound = SoundManager::Get()) sound->PlayOneShot(sound->shoot, 0.1f);

  const float d0 = decreaseValues[t], d1 = decreaseValues[t + 1];
  const int p0 = percentValue[t], p1 = percentValue[t + 1];
  float elapsed = 0;
  while (elapsed <= 1) {
    elapsed += eng::Time::deltaTime();
    const float c = eng::mathf::clamp01(elapsed);
    if (progressionImg) progressionImg->setFillAmount(d0 + c * (d1 - d0));
    if (percentText) percentText->text = percentLabel(static_cast<int>(std::floor(p0 + c * (p1 - p0))));
    co_await eng::nextFrame();
  }

  const int step = t + 1;
  torchProgress(step);
  if (static_cast<size_t>(step) != percentValue.size() - 1) co_return;

  // The planet is complete.
  if (percentText) percentText->gameObject().setActive(false);
  OnCompleteProgression.invoke();
  if (!plantes.empty()) {
    const int planet = std::clamp(Planet(), 0, static_cast<int>(plantes.size()) - 1);
    if (auto& p = plantes[planet]) eng::tween::restartById(*p, "Pop");
  }
  SceneShifting();
}

void Levelprogression::SaveData() { torchProgress(torchProgress() + 1); }

void Levelprogression::ResetData() { torchProgress(0); }

void Levelprogression::SceneShifting() {
  Planet(Planet() + 1);
  torchProgress(0);
}

}  // namespace game
