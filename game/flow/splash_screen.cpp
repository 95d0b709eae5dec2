/*
 * Runs the splash as a two-part handshake between a coroutine and the per-frame update. Each start
 * empties its image and launches Load with pointers to the component's own fields; Load raises the
 * done flag when the target is ready, and Finish, polled from update, consumes the flag and lets
 * the scene in. The operation handle is shared between the two, so it has to be stored before the
 * flag goes up.
 */
#include "game/flow/splash_screen.h"

#include "engine/prefs/prefs.h"
#include "game/flow/pref_keys.h"

namespace game {

int SplashLoader::CutSceneCount() { return eng::Prefs::getInt(PrefKeys::CutScene, 0); }
void SplashLoader::CutSceneCount(int value) { eng::Prefs::setInt(PrefKeys::CutScene, value); }

eng::Routine SplashLoader::Load(int* target, eng::Ref<eng::Image>* image, const float* minTime, bool* done,
                                std::shared_ptr<eng::AsyncOperation>* operation) {
  // The pointers refer to members of the component that started the routine and are read again
  // after each suspension, so that component must outlive it.
  float t = 0;
  while (t < *minTime) {
    t += eng::Time::deltaTime();
    // The test looks at the fill before this frame's write, so the last write may pass 0.85. With
    // a minimum of 2.5 and frames of 0.1 seconds, 2.1 gives 0.84 and 2.2 still writes 0.88; after
    // that the image holds while the timer runs out.
    if (eng::Image* fill = image->get(); fill && fill->fillAmount() < kFillHold)
      fill->setFillAmount(*minTime > 0 ? t / *minTime : 1.0f);
    co_await eng::nextFrame();
  }
  *operation = eng::SceneManager::loadSceneAsync(*target);
  (*operation)->allowSceneActivation = false;
  // A target that is not in the build never gets ready; the splash stays, as a device's would.
  while ((*operation)->progress() < kReady && !(*operation)->isDone()) co_await eng::nextFrame();
  if (eng::Image* fill = image->get()) fill->setFillAmount(1);
  co_await eng::WaitForSeconds{kShowFull};
  *done = true;
}

void SplashLoader::Finish(bool* done, int unload, std::shared_ptr<eng::AsyncOperation>* operation) {
  // Clearing the flag at the end makes this act once per finished load, though it is polled each
  // frame. Activation is allowed before the old scene's unload is requested, and a negative index
  // such as the default -1 unloads nothing.
  if (!*done) return;
  if (*operation) (*operation)->allowSceneActivation = true;
  if (unload >= 0) eng::SceneManager::unloadSceneAsync(unload);
  *done = false;
}

void SplashScreen::awake() {
  // The first live instance keeps the slot; a later one still runs its own loading but is not
  // published.
  if (!Instance.get()) Instance = eng::Ref<SplashScreen>(this);
}
void SplashScreen::start() {
  if (eng::Image* fill = Loading.get()) fill->setFillAmount(0);
  startCoroutine(Load(&sceneToLoad, &Loading, &minTimeToComplete, &DoneLoading, &operation));
}
void SplashScreen::update() { Finish(&DoneLoading, sceneTounLoad, &operation); }

void HomeSplashScreen::awake() {
  if (!Instance.get()) Instance = eng::Ref<HomeSplashScreen>(this);
}
void HomeSplashScreen::start() {
  if (eng::Image* fill = Loading1.get()) fill->setFillAmount(0);
  startCoroutine(Load(&sceneToLoad1, &Loading1, &minTimeToComplete, &DoneLoading1, &operation));
}
void HomeSplashScreen::update() { Finish(&DoneLoading1, sceneTounLoad1, &operation); }

void InsectSplashScreen::start() {
  if (eng::Image* fill = Loading.get()) fill->setFillAmount(0);
  startCoroutine(Load(&sceneToLoad, &Loading, &minTimeToComplete, &DoneLoading, &operation));
}
void InsectSplashScreen::update() { Finish(&DoneLoading, sceneTounLoad, &operation); }

}  // namespace game
