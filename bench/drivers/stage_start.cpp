/*
 * Takes the engine from whatever state it was in to a pressed start button, stepping it by hand in
 * fixed frames. Engine, saved values and scripted input are global, so they are emptied before the
 * scene loads. Nothing is reset on the way out, even on failure; that is left to the caller.
 */
#include "stage_start.h"

#include <memory>

#include "content/scene_objects.h"
#include "content/scene_table.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "game/flow/game_controller.h"

namespace bench {
namespace {
constexpr double kFrame = 1.0 / 60.0;
// Each of the two waits has its own budget: 1200 frames at 1/60 s are 20 game seconds.
constexpr int kPatienceFrames = 1200;

bool shown(const char* name) {
  eng::GameObject* go = eng::GameObject::find(name);
  return go && go->activeInHierarchy();
}
}  // namespace

const content::Content* shippedContent() {
  // A failed load is kept as null too, so later calls do not retry.
  static const std::unique_ptr<content::Content> c = [] {
    auto r = content::loadContentDir(INSECTS_DATA_DIR);
    return r.ok() ? std::make_unique<content::Content>(std::move(*r.content)) : nullptr;
  }();
  return c.get();
}

bool startShippedStage(const content::Content& c, drivers::sim::Autopilot& pilot, const std::function<void()>& prefs) {
  eng::engine().reset();
  eng::Prefs::store().clear();
  // Runs after the clearing, which would wipe its values, and before the scene loads.
  if (prefs) prefs();
  eng::Input::scripted().clear();
  content::registerScenes(std::make_shared<content::Content>(c));
  eng::SceneManager::loadSceneNow("InsectScene");
  bool home = false;
  const eng::EventToken homeToken = game::GameController::onHome.subscribe([&] { home = true; });
  for (int i = 0; i < kPatienceFrames && !home; ++i) eng::engine().step(kFrame);
  // The handler refers to the local `home`, so it must not outlive this call.
  game::GameController::onHome.unsubscribe(homeToken);
  for (int i = 0; i < kPatienceFrames && (!shown(content::objects::kTapToPlayButton) ||
                                          shown(content::objects::kSplashLoadingScreen) ||
                                          shown(content::objects::kGameplayLoadingScreen));
       ++i)
    eng::engine().step(kFrame);
  eng::GameObject* tap = eng::GameObject::find(content::objects::kTapToPlayButton);
  eng::Button* button = tap ? tap->getComponent<eng::Button>() : nullptr;
  // The pilot must be ready before the click; if it refuses, the button stays unpressed.
  return pilot.beginStage() && button && button->click();
}

}  // namespace bench
