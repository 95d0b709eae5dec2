#pragma once
// A scene under construction: its data and what the builders before have added. A scene is a
// list of builders run in order; each adds its own objects and wires them to the parts already
// here, so a builder only needs the parts of the builders listed before it.
#include <functional>
#include <memory>
#include <vector>

#include "content/content_data.h"
#include "content/level_templates.h"
#include "engine/engine.h"
#include "engine/ui/ui.h"

namespace eng {
class Animator;
class Camera;
class PathMover;
class VirtualCamera;
}  // namespace eng
namespace game {
class RaceInsect;
class RaceUIManager;
class CoinsManager;
class LevelManager;
class Levelprogression;
class ReferenceManager;
class UIManager;
class UpgardeManager;
class TutorialManager;
}  // namespace game
namespace VANTORIX::CharacterController3 {
class CharacterController;
}
namespace GalarySystem {
class GalaryManager;
}

namespace content {

namespace train {
struct TrainScene;
}

// The screen-space UI: the input panel below everything, then the panels of the game states.
struct UiParts {
  eng::Canvas* canvas = nullptr;
  eng::GameObject* homePanel = nullptr;
  eng::Button* tapToPlay = nullptr;
  eng::GameObject* hand = nullptr;
  eng::Text* homeCoins = nullptr;
  eng::GameObject* gameplayPanel = nullptr;
  eng::Text* levelNoText = nullptr;
  eng::Text* gameplayCoins = nullptr;
  eng::GameObject* evolutionBar = nullptr;
  eng::Image* evolutionFill = nullptr;
  eng::DesignedTween* barIcon = nullptr;
  eng::GameObject* progressBar = nullptr;
  eng::GameObject* completePanel = nullptr;
  eng::Text* completeCoins = nullptr;
  eng::GameObject* nextButton = nullptr;
  eng::GameObject* planetPopUp = nullptr;
  eng::Image* torch = nullptr;
  eng::Text* torchText = nullptr;
  std::vector<eng::GameObject*> planets, lizardUnlocks;
  eng::GameObject* failPanel = nullptr;
  eng::Button* reviveButton = nullptr;
  eng::GameObject* revivePanel = nullptr;
  eng::Image* reviveFiller = nullptr;
  eng::GameObject* coinTarget = nullptr;
  eng::GameObject* cashContainer = nullptr;
  eng::GameObject* overlay = nullptr;         // the canvas of splashes, offers and loading screens
  eng::Button* specialOfferEquip = nullptr;  // the special-item offer's wear button
  eng::GameObject* characterUpgrade = nullptr;  // the home screen's upgrade panels
  eng::GameObject* speedUpgrade = nullptr;
  // The hold-to-move lessons' panels with their highlight circles, by level number: 1, 2, others.
  eng::GameObject* lessonPanels[3] = {};
  eng::UIRect* lessonCircles[3] = {};
};

// The race scene's screen and the insects its racer can wear.
struct RaceParts {
  game::RaceUIManager* ui = nullptr;
  eng::GameObject* loading = nullptr;
  game::RaceInsect* dress = nullptr;
};

struct SceneBuild {
  SceneBuild(const Content& c, SceneFlavour f) : content(c), flavour(std::move(f)) {}

  const Content& content;
  SceneFlavour flavour;

  // Parts added so far (null until their builder has run).
  game::ReferenceManager* hub = nullptr;
  game::UpgardeManager* upgrades = nullptr;
  game::TutorialManager* tutorial = nullptr;
  eng::Camera* camera = nullptr;
  eng::GameObject* cameraRig = nullptr;
  eng::Animator* cameraRigAnimator = nullptr;
  eng::VirtualCamera* followCamera = nullptr;
  eng::VirtualCamera* homeCamera = nullptr;  // faces the insect while the home screen shows
  std::vector<eng::GameObject*> stageContainers;
  eng::GameObject* endPoint = nullptr;
  UiParts ui;
  eng::PathMover* carrier = nullptr;
  VANTORIX::CharacterController3::CharacterController* character = nullptr;
  game::LevelManager* levelManager = nullptr;
  game::Levelprogression* progression = nullptr;
  game::CoinsManager* wallet = nullptr;
  game::UIManager* uiManager = nullptr;
  GalarySystem::GalaryManager* galary = nullptr;
  RaceParts race;
  std::shared_ptr<train::TrainScene> train;  // the train scene's parts
};

using SceneBuilder = std::function<void(SceneBuild&)>;

// Runs the builders in order into the scene being loaded.
void buildScene(SceneBuild& build, const std::vector<SceneBuilder>& builders);

}  // namespace content
