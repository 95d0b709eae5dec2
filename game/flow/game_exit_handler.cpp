/*
 * Escape swaps the main canvas for the exit panel and stops the time scale; without a panel the
 * key is ignored, since no button could resume the game.
 */
#include "game/flow/game_exit_handler.h"

#include "engine/input/input.h"

namespace game {

void GameExitHandler::update() {
  if (!eng::Input::keyDown(eng::Key::Escape) || !exitPanel) return;
  exitPanel->setActive(true);
  if (mainCanvas) mainCanvas->setActive(false);
  eng::Time::setTimeScale(0);
}

void GameExitHandler::onUserClickYesNo(int choice) {
  if (choice == 1) {
    eng::Application::quit();
    return;
  }
  eng::Time::setTimeScale(1);
  if (exitPanel) exitPanel->setActive(false);
  if (mainCanvas) mainCanvas->setActive(true);
}

}  // namespace game
