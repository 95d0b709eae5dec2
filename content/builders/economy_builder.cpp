/*
 * Creates the upgrade manager and the coin wallet and fills them from the start data and the
 * scene's UI. upgrades() leaves its manager in SceneBuild, where the player builder links it to
 * the character. wallet() copies UI and camera pointers when it runs, so both must be built before
 * it.
 */
#include "content/builders/economy_builder.h"

#include "content/scene_parts.h"
#include "engine/camera/camera.h"
#include "engine/ui/ui.h"
#include "game/economy/coins_manager.h"
#include "game/economy/upgarde_manager.h"

namespace content::builders {

void upgrades(SceneBuild& b) {
  auto* upgrades = eng::GameObject::create("UpgardeManager")->addComponent<game::UpgardeManager>();
  upgrades->charcterPrice = b.content.start.characterPrice;
  upgrades->speed = b.content.start.speed;
  upgrades->speedPrice = b.content.start.speedPrice;
  b.upgrades = upgrades;
}

void wallet(SceneBuild& b) {
  const UiParts& ui = b.ui;
  eng::GameObject* coinTemplate = parts::sharedTemplate("AnimatedCoin", [](eng::GameObject& coin) {
    coin.addComponent<eng::UIRect>()->sizeDelta = {60, 60};
    // The flying coins ignore the pointer, so they do not take presses meant for the buttons
    // beneath them.
    coin.addComponent<eng::Image>()->raycastTarget = false;
  });
  auto* wallet = eng::GameObject::create("CoinsManager")->addComponent<game::CoinsManager>();
  wallet->coinUIText = ui.gameplayCoins;
  wallet->coinUITextHome = ui.homeCoins;
  wallet->coinCompleteTextHome = ui.completeCoins;
  wallet->animatedCoinPrefab = coinTemplate;
  // These three UI parts are dereferenced here, so each is checked first; a missing one leaves its
  // wallet field at the default.
  if (ui.coinTarget) wallet->target = &ui.coinTarget->transform();
  if (ui.canvas) wallet->canvasRect = ui.canvas->getComponent<eng::UIRect>();
  if (ui.cashContainer) wallet->cashContainer = ui.cashContainer->getComponent<eng::UIRect>();
  wallet->mainCam = b.camera;
  wallet->maxCoins = 20;
  wallet->spread = 30;
  b.wallet = wallet;
}

}  // namespace content::builders
