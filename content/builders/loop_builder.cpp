#include "content/builders/loop_builder.h"

#include <string>

#include "content/scene_objects.h"
#include "content/scene_parts.h"
#include "engine/anim/particle_effect.h"
#include "engine/ui/slider.h"
#include "game/economy/galary_manager.h"
#include "game/flow/game_exit_handler.h"
#include "game/flow/loading_screen.h"
#include "game/flow/scene_load.h"
#include "game/flow/splash_screen.h"
#include "game/flow/ui_manager.h"

namespace content::builders {
namespace {

// A full-screen panel with a title, hidden at the start.
eng::GameObject* panel(const char* name, eng::Transform* parent, const std::string& title) {
  eng::GameObject* go = parts::stretched(name, parent);
  go->addComponent<eng::Image>()->color = eng::Color{0.05f, 0.08f, 0.05f, 0.95f};
  parts::label("Title", &go->transform(), {0.5f, 0.75f}, {1000, 160}, title, 80);
  go->setActive(false);
  return go;
}

// A splash with its loading image; `T` is the loader that fills it.
template <class T>
T* splash(const char* name, eng::Transform* parent, const std::string& title) {
  eng::GameObject* go = panel(name, parent, title);
  auto* loader = go->addComponent<T>();
  loader->Loading = parts::fillImage("Loading", &go->transform(), {0.5f, 0.3f}, {700, 60}, eng::FillMethod::Horizontal, 0);
  return loader;
}

eng::GameObject* loadingScreen(const char* name, eng::Transform* parent) {
  eng::GameObject* go = panel(name, parent, "Loading");
  auto* screen = go->addComponent<Loading::LoadingScreen>();
  eng::GameObject* bar = parts::uiObject("Slider", &go->transform(), {0.5f, 0.3f}, {0.5f, 0.3f}, {700, 60});
  screen->slider = bar->addComponent<eng::Slider>();
  screen->slider->interactable = false;
  return go;
}

}  // namespace

void overlays(SceneBuild& b) {
  game::UIManager* ui = b.uiManager;
  if (!ui || !b.ui.canvas) return;
  eng::GameObject* root = eng::GameObject::create(objects::kOverlayCanvas);
  auto* canvas = root->addComponent<eng::Canvas>();
  canvas->scaleMode = eng::UIScaleMode::ScaleWithScreenSize;
  canvas->sortingOrder = 10;
  root->addComponent<eng::UIRect>();
  eng::Transform* r = &root->transform();
  b.ui.overlay = root;

  ui->canvas = b.ui.canvas;
  ui->MainCanvus = &b.ui.canvas->gameObject();

  // The splashes: the race after every third level, the open world's way out and in, the
  // lizard scene once it is claimed.
  auto* race = splash<game::SplashScreen>(objects::kRaceSplash, r, "Off to the race!");
  race->sceneToLoad = game::UIManager::kRaceSceneIndex;
  ui->RaceSplashScreen = &race->gameObject();
  ui->OpenWorldSplashScreen = panel(objects::kOpenWorldSplash, r, "Loading");
  auto* lizard = splash<game::InsectSplashScreen>(objects::kLizardSplash, r, "Welcome to the lizard world");
  lizard->sceneToLoad = objects::kLizardSceneIndex;
  ui->splashScreen = &lizard->gameObject();

  // The new insect after the first boss victory.
  ui->newInsectPanel = panel(objects::kNewInsectPanel, r, "A new insect joins you!");

  // The lizard scene's offer when a planet's torch is full.
  eng::GameObject* offer = panel(objects::kLizardOfferPanel, r, "The lizard world is open!");
  ui->popUpForLizardScene = offer;
  eng::Button* claim = parts::button(objects::kLizardClaimButton, &offer->transform(), {0.5f, 0.4f}, {600, 180},
                                     "Claim (ad)");
  claim->onClick.addListener(ui, [ui] { ui->RewardedAdsOfLizard(); });
  ui->letsclaimButton = &claim->gameObject();
  eng::Button* letsPlay = parts::button(objects::kLizardLetsPlayButton, &offer->transform(), {0.5f, 0.4f},
                                        {600, 180}, "Let's play");
  letsPlay->onClick.addListener(ui, [ui] { ui->ShowSplash(); });
  letsPlay->gameObject().setActive(false);
  ui->letsPlayLizard = &letsPlay->gameObject();
  eng::Button* skip = parts::button(objects::kLizardNoThanksButton, &offer->transform(), {0.5f, 0.2f}, {500, 120},
                                    "No thanks");
  skip->onClick.addListener(ui, [ui] {
    if (ui->popUpForLizardScene) ui->popUpForLizardScene->setActive(false);
    if (ui->MainCanvus) ui->MainCanvus->setActive(true);
    ui->ChangeButton();
  });
  skip->gameObject().setActive(false);
  ui->noThanksLizard = &skip->gameObject();
  auto* celebration = parts::node("Celebration", &offer->transform())->addComponent<eng::ParticleEffect>();
  ui->particle = celebration;

  // The loading screens: the long one on the first load of the app, the short one later; each
  // hides itself when its slider is full, or the UI hides it first.
  ui->splashLoadingScreen = loadingScreen(objects::kSplashLoadingScreen, r);
  ui->gameplayLoadingScreen = loadingScreen(objects::kGameplayLoadingScreen, r);
  ui->isLoadingCheck = false;
}

void levelEndButtons(SceneBuild& b) {
  game::UIManager* ui = b.uiManager;
  UiParts& u = b.ui;
  if (!ui || !u.completePanel || !u.failPanel) return;

  // Complete: next leads to the open world or, after every third level, to the race. Once the
  // lizard offer has opened and been declined, its next button leads on the same way.
  auto* complete = u.completePanel->addComponent<game::SceneLoad>();
  eng::Button* next = u.nextButton ? u.nextButton->getComponent<eng::Button>() : nullptr;
  if (next) next->onClick.addListener(complete, [complete] { complete->OpenWorldScenarioStart(); });
  complete->nextbutton = next;
  ui->nextButton = u.nextButton;
  eng::Button* nextLizard = parts::button(objects::kNextLizardButton, &u.completePanel->transform(), {0.5f, 0.2f},
                                          {600, 200}, "Next");
  nextLizard->onClick.addListener(complete, [complete] { complete->OpenWorldScenarioStart(); });
  nextLizard->gameObject().setActive(false);
  ui->nextButtonlizad = &nextLizard->gameObject();
  complete->claimbutton = nextLizard;

  // Fail: no thanks retries the level; the revive button is the character's.
  auto* fail = u.failPanel->addComponent<game::SceneLoad>();
  if (eng::Transform* t = u.failPanel->transform().find(objects::kNoThanksButton))
    if (auto* skip = t->gameObject().getComponent<eng::Button>()) {
      skip->onClick.addListener(fail, [fail] { fail->ReloadScene(); });
      fail->noThanksbutton = skip;
      ui->revivNoThanks = &t->gameObject();
    }
  fail->claimbutton = u.reviveButton;

  // The new insect's panel stands in for the next button once, so it leads on the same way: to the
  // race after every third level, to the open world otherwise.
  if (eng::GameObject* insect = ui->newInsectPanel.get()) {
    auto* load = insect->addComponent<game::SceneLoad>();
    eng::Button* go = parts::button(objects::kNewInsectContinue, &insect->transform(), {0.5f, 0.25f}, {600, 180},
                                    "Continue");
    go->onClick.addListener(load, [load] { load->OpenWorldScenarioStart(); });
    load->nextbutton = go;
  }

  // The open world's end panel and the special item's equip button lead to the next level.
  eng::GameObject* worldEnd = parts::stretched(objects::kOpenWorldCompletePanel, &u.canvas->transform());
  parts::label("Title", &worldEnd->transform(), {0.5f, 0.75f}, {900, 160}, "Well roamed!", 80);
  auto* back = worldEnd->addComponent<game::SceneLoad>();
  eng::Button* onward = parts::button(objects::kOpenWorldNextButton, &worldEnd->transform(), {0.5f, 0.25f},
                                      {600, 180}, "Next");
  onward->onClick.addListener(back, [back] { back->BackToOpenWorldArea(); });
  back->nextbutton = onward;
  worldEnd->setActive(false);
  ui->openWorldCompletePanel = worldEnd;
  if (eng::Button* equip = u.specialOfferEquip) {
    auto* load = equip->gameObject().addComponent<game::SceneLoad>();
    equip->onClick.addListener(load, [load] { load->ReloadScene(); });
    load->nextbutton = equip;
  }
  eng::GameObject* hint = parts::uiObject("OpenWorldHint", &u.canvas->transform(), {0.5f, 0.85f}, {0.5f, 0.85f},
                                          {800, 120});
  hint->setActive(false);
  ui->homeOpenWorldPanel = hint;
}

void exitPanel(SceneBuild& b) {
  if (!b.ui.overlay || !b.ui.canvas) return;
  eng::GameObject* go = panel(objects::kExitPanel, &b.ui.overlay->transform(), "Leave the game?");
  auto* handler = eng::GameObject::create("GameExitHandler")->addComponent<game::GameExitHandler>();
  handler->exitPanel = go;
  handler->mainCanvas = &b.ui.canvas->gameObject();
  eng::Button* yes = parts::button("Yes", &go->transform(), {0.3f, 0.35f}, {400, 160}, "Yes");
  eng::Button* no = parts::button("No", &go->transform(), {0.7f, 0.35f}, {400, 160}, "No");
  yes->onClick.addListener(handler, [handler] { handler->onUserClickYesNo(1); });
  no->onClick.addListener(handler, [handler] { handler->onUserClickYesNo(0); });
}

}  // namespace content::builders
