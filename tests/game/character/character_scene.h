/*
 * Builds a small runner level inside the live engine and hands tests the handles to its parts. The
 * fixture wipes the engine and the preferences, stores the run speed, then registers Build as the
 * scene's loader; load() runs it and steps one frame, so the start hooks are done before a test
 * acts. Build goes from the hub and UI through path and carrier to the player, whose controller
 * comes last because its fields point at objects made earlier. Tests and loader share one Scene,
 * whose handles belong to the scene now loaded.
 */
#pragma once
// A main scene around the player's insect, from the shipped scene's builders where they fit: the
// game controller and the reference hub, the UI
// with the evolution bar and the revive countdown, a straight level path with the carrier
// that runs along it, and the character (tagged "Player") with one model per evolution level,
// a floating canvas with its level text and the three behaviours (swerve, fight, jump).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/builders/character_builder.h"
#include "content/builders/flow_builder.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_effect.h"
#include "engine/camera/virtual_camera.h"
#include "engine/engine.h"
#include "engine/path/path_mover.h"
#include "engine/path/waypoint_path.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/character/character_controller.h"
#include "game/character/fight_behaviour.h"
#include "game/character/input_controller.h"
#include "game/character/jump_behaviour.h"
#include "game/character/swerve_behavior.h"
#include "game/flow/game_controller.h"
#include "game/flow/pref_keys.h"
#include "game/flow/reference_manager.h"
#include "game/flow/ui_manager.h"

namespace chara_test {

using VANTORIX::CharacterController3::CharacterController;
using VANTORIX::CharacterController3::FightBehaviour;
using VANTORIX::CharacterController3::JumpBehaviour;
using VANTORIX::CharacterController3::SwerveBehavior;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kModels = 6;  // evolution levels 1..6 have a model
constexpr float kRunSpeed = 4;

struct Options {
  int startCount = 3;          // the editor's starting evolution count
  bool withInputPanel = false;
};

// Everything a test reaches, by handle.
struct Scene {
  eng::Ref<game::ReferenceManager> hub;
  eng::Ref<CharacterController> chara;
  eng::Ref<eng::PathMover> mover;
  eng::Ref<eng::Image> bar;
  eng::Ref<eng::Image> reviveFiller;
  eng::Ref<eng::GameObject> countdownPanel;
  eng::Ref<eng::Text> levelText;
  eng::Ref<eng::GameObject> canvasPlayer;
  eng::Ref<eng::ParticleEffect> deathParticle;
  eng::Ref<eng::ParticleEffect> hitParticle;
  eng::Ref<eng::VirtualCamera> vcam;
  eng::Ref<game::InputController> input;
  std::vector<eng::Ref<eng::GameObject>> models;  // index = level - 1
  std::vector<eng::Ref<eng::Animator>> animators;
  // The character's behaviour list receives these same pointers, so a test can tune or read a
  // behaviour here and meet the instance the character runs.
  std::shared_ptr<SwerveBehavior> swerve = std::make_shared<SwerveBehavior>();
  std::shared_ptr<FightBehaviour> fight = std::make_shared<FightBehaviour>();
  std::shared_ptr<JumpBehaviour> jump = std::make_shared<JumpBehaviour>();
};

inline void Build(Scene& s, const Options& o) {
  static const content::Content kNoData;
  content::SceneBuild b(kNoData, {});
  content::builders::gameController(b);
  content::builders::referenceHub(b);
  // Read back from the build after the hub builder has run. The UI and the character are hooked
  // onto this pointer further down, so the builder call must stay above.
  game::ReferenceManager* hub = b.hub;
  s.hub = hub;

  auto* canvasGo = eng::GameObject::create("Canvas");
  canvasGo->addComponent<eng::Canvas>();
  canvasGo->addComponent<eng::UIRect>();
  auto* ui = canvasGo->addComponent<game::UIManager>();
  auto* barGo = eng::GameObject::create("ProgressionBar", &canvasGo->transform());
  barGo->addComponent<eng::UIRect>();
  s.bar = barGo->addComponent<eng::Image>();
  s.bar->setFillAmount(0);
  ui->progressionBar = s.bar;
  hub->uIManager = ui;
  auto* panel = eng::GameObject::create("ReviveCountdown", &canvasGo->transform());
  panel->addComponent<eng::UIRect>();
  s.countdownPanel = panel;
  auto* fillerGo = eng::GameObject::create("ReviveFiller", &panel->transform());
  fillerGo->addComponent<eng::UIRect>();
  s.reviveFiller = fillerGo->addComponent<eng::Image>();
  // Hidden once its child is complete; the filler stays reachable through its own handle while the
  // panel is inactive.
  panel->setActive(false);
  if (o.withInputPanel) {
    auto* inputGo = eng::GameObject::create("InputPanel", &canvasGo->transform());
    auto* rect = inputGo->addComponent<eng::UIRect>();
    // Anchors at opposite corners with a zero size delta stretch the panel over its whole parent,
    // so a press anywhere on the canvas lands on it.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    rect->setAnchoredPosition({0, 0});
    s.input = inputGo->addComponent<game::InputController>();
    s.input->IsSwerl = true;
    s.input->Scenctivity = 10;
    s.input->DeScenctivity = 5;
  }

  auto* pathGo = eng::GameObject::create("LevelPath");
  auto* path = pathGo->addComponent<eng::WaypointPath>();
  // Three points in line along z make a straight path of 100 units, so following it changes
  // neither x nor y.
  path->setWaypoints({{0, 0, 0}, {0, 0, 50}, {0, 0, 100}});

  auto* vcamGo = eng::GameObject::create("FollowCamera");
  s.vcam = vcamGo->addComponent<eng::VirtualCamera>();

  auto* carrier = eng::GameObject::create("Carrier");
  s.mover = carrier->addComponent<eng::PathMover>();
  s.mover->path = path;
  s.mover->orientToPath = true;

  // The player hangs under the carrier and has no mover of its own: the carrier follows the path
  // and takes the player along.
  auto* player = eng::GameObject::create("Player", &carrier->transform());
  player->setTag("Player");
  // Level n is stored at index n - 1, Insect1 at 0 and Insect6 at 5. The loop that fills insects
  // below depends on this order.
  for (int level = 1; level <= kModels; ++level) {
    auto* model = eng::GameObject::create("Insect" + std::to_string(level), &player->transform());
    s.models.emplace_back(model);
    s.animators.emplace_back(model->addComponent<eng::Animator>());
  }
  auto* effects = eng::GameObject::create("Effects", &player->transform());
  s.deathParticle = content::builders::particle("Death", &effects->transform());
  s.hitParticle = content::builders::particle("Hit", &effects->transform());

  s.swerve->moveSpeed = 3;
  s.jump->jumpDelay = 0.5f;
  s.jump->jumpPower = 2;

  // Adding the component before its fields are filled works because load() runs the first frame
  // after Build has returned, and the start hooks run in that frame.
  auto* c = player->addComponent<CharacterController>();
  // Fills canvasPlayer and upGradeText on the controller, so it has to run before the two handles
  // are copied from it.
  content::builders::playerCanvas(*c, &player->transform());
  s.canvasPlayer = c->canvasPlayer;
  s.levelText = c->upGradeText;
  c->currentLevelCount = o.startCount;
  // The last value of an entry grows with the level, from 0.5 at level 1 to 3.0 at level 6, so no
  // two levels share it.
  for (int level = 1; level <= kModels; ++level)
    c->insects.push_back({s.models[static_cast<size_t>(level - 1)], level, s.animators[static_cast<size_t>(level - 1)],
                          0.5f * static_cast<float>(level)});
  c->behaviours = {s.swerve, s.fight, s.jump};
  c->splineMove = s.mover;
  c->uIManager = ui;
  c->reviveFiller = s.reviveFiller;
  c->deathParticle = s.deathParticle;
  c->hitOnHigerlevelParticle = s.hitParticle;
  c->virtualCamera = s.vcam;
  s.chara = c;
  hub->characterController = c;
}

// A fixture that loads the scene as "InsectScene" (build index 1).
class CharacterSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::engine().reset();
    // Build appends to the model and animator vectors, so index = level - 1 holds for one load per
    // fresh Scene.
    s = Scene{};
    eng::Prefs::deleteAll();
    // Has to follow deleteAll, which would erase it, and precede the load, so that the speed is
    // there when the scene starts.
    eng::Prefs::setFloat(game::PrefKeys::Speed("InsectScene"), kRunSpeed);
  }
  void TearDown() override {
    eng::engine().reset();
    eng::Prefs::deleteAll();
  }
  void load(Options o = {}) {
    // The options are copied because the registration outlives this call; the captured fixture
    // must still be alive when the loader runs.
    eng::SceneManager::registerScene(1, "InsectScene", [this, o] { Build(s, o); });
    eng::SceneManager::loadSceneNow(1);
    frames(1);  // start hooks: first enable, Home
  }
  static void frames(int n) { eng::engine().runFrames(n, kFrame); }
  static void seconds(double t) { eng::engine().runSeconds(t, kFrame); }
  // Goes through the controller's static event, so whatever subscribed to it reacts, not just the
  // character.
  static void request(game::GameState state) { game::GameController::changeGameState.invoke(state); }
  CharacterController& c() { return *s.chara; }
  // The level must be from 1 to kModels; nothing here checks the index.
  [[nodiscard]] eng::GameObject* model(int level) { return s.models[static_cast<size_t>(level - 1)].get(); }
  // One bar step, then the 0.1 s bar tween and its check.
  void step(float value) {
    c().CurrentPorgression(0, value);
    // Nine frames at 60 per second: six for the tween and three more for what follows its end.
    seconds(0.15);
  }

  Scene s;
};

}  // namespace chara_test
