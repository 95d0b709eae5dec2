/*
 * Provides the fixture that the level-object tests build on. load() registers a scene builder,
 * loads it at once and steps one frame; the builder creates the managers and the player, wires
 * them into the hub and runs the test's callback last. The pointers to the player, collider,
 * camera and wallet are filled during that build and belong to the scene, so they hold only until
 * the next engine reset. Tests then move objects, step the engine and read the results through the
 * small helpers.
 */
#pragma once
// A small main scene for the level-object tests, from the shipped scene's builders where they
// fit: the state controller, the hub, sound, the
// evolution bar, a wallet and a player character with one model per level 1..kLevels. Level
// objects are added by each test's `extras` while the scene is built.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/builders/character_builder.h"
#include "content/builders/flow_builder.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_effect.h"
#include "engine/audio/audio_log.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/character/character_controller.h"
#include "game/economy/coins_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/reference_manager.h"
#include "game/flow/sound_manager.h"
#include "game/flow/ui_manager.h"
#include "game/interact/collectable.h"

namespace interact_test {

using VANTORIX::CharacterController3::CharacterController;
using VANTORIX::InteractSyetem::Collectable;
using Sound = GameAssets::GameSet::GameDevUtils::Managers::SoundManager;

// Levels above this have no model, so a test that goes past it must not expect one to be shown.
inline constexpr int kLevels = 8;

class InteractScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before the pref, so that the pref is written into the fresh state. Tests
    // that reset again for each row have to repeat both lines.
    eng::engine().reset();
    eng::Prefs::setInt("CashStartTime1", 1);  // no start grant: balances read from 0
  }
  void TearDown() override { eng::engine().reset(); }

  // Builds and loads the scene. `startCount` is the character's evolution count.
  void load(int startCount, const std::function<void()>& extras = {}) {
    // The builder is stored, so it keeps its own copies of startCount and extras. Locals that
    // extras captures by reference are still alive, because the scene is loaded before load()
    // returns.
    eng::SceneManager::registerScene(1, "InsectScene", [this, startCount, extras] {
      // Static, so that the empty content outlives the builder that is handed it.
      static const content::Content kNoData;
      content::SceneBuild b(kNoData, {});
      content::builders::gameController(b);
      auto* sound = eng::GameObject::create("Sound");
      auto* sm = sound->addComponent<Sound>();
      auto* sfx = eng::GameObject::create("SFX", &sound->transform())->addComponent<eng::AudioSource>();
      sfx->playOnAwake = false;
      sm->sFXSoundSource = sfx;
      sm->eatInsect = {"eatInsect"};
      sm->hitBiggerInsect = {"hitBiggerInsect"};
      sm->upGrade = {"upGrade"};

      auto* ui = eng::GameObject::create("UI");
      auto* uiManager = ui->addComponent<game::UIManager>();
      auto* bar = eng::GameObject::create("Bar", &ui->transform())->addComponent<eng::Image>();
      bar->setFillAmount(0);
      uiManager->progressionBar = bar;

      auto* camGo = eng::GameObject::create("Main Camera");
      camGo->setTag("MainCamera");
      camGo->transform().setPosition({0, 5, -10});
      camera = camGo->addComponent<eng::Camera>();

      auto* walletGo = eng::GameObject::create("Wallet");
      wallet = walletGo->addComponent<game::CoinsManager>();
      wallet->mainCam = camera;
      auto* overlay = walletGo->addComponent<eng::UIRect>();
      overlay->sizeDelta = {1080, 1920};
      wallet->canvasRect = overlay;
      wallet->cashContainer = eng::GameObject::create("Cash", &walletGo->transform())->addComponent<eng::UIRect>();
      auto* counter = eng::GameObject::create("Counter", &walletGo->transform());
      counter->transform().setPosition({400, 900, 0});
      wallet->target = &counter->transform();
      auto* icon = eng::GameObject::createTemplate("CoinIcon");
      wallet->animatedCoinPrefab = icon;
      wallet->maxCoins = 6;
      // Equal limits give every coin animation the same length, so a fixed settling time is
      // enough.
      wallet->minAnimDuration = wallet->maxAnimDuration = 0.3f;

      // The player must exist before the hub is wired below, or the hub would receive a null
      // character.
      buildPlayer(startCount, *uiManager);

      content::builders::referenceHub(b);
      game::ReferenceManager* hub = b.hub;
      hub->characterController = player;
      hub->uIManager = uiManager;

      // Runs last, so a test's callback can use player, wallet and camera, and can still change
      // their fields before the first frame.
      if (extras) extras();
    });
    eng::SceneManager::loadSceneNow(1);
    eng::engine().step(1.0 / 60);  // start hooks: Home, models
  }

  void buildPlayer(int startCount, game::UIManager& ui) {
    auto* go = eng::GameObject::create("Player");
    go->setTag("Player");
    player = go->addComponent<CharacterController>();
    // The starting count comes from testLevelCount while this flag is on, so each test picks its
    // level through load().
    player->isTesting = true;
    player->testLevelCount = startCount;
    player->uIManager = &ui;
    auto particle = [&](const char* name) { return content::builders::particle(name, &go->transform()); };
    player->collectionParticle = particle("Collection");
    player->lizardCollection = particle("LizardCollection");
    player->upGradelevelParticle = particle("UpGrade");
    player->hitOnHigerlevelParticle = particle("HitHigher");
    for (int level = 1; level <= kLevels; ++level) {
      auto* model = eng::GameObject::create("Insect" + std::to_string(level), &go->transform());
      auto* animator = model->addComponent<eng::Animator>();
      for (const char* id : {"Pop", "Hit"}) {
        // Each model has one tween for each id, which lets tweenPlays() tell a level change from a
        // hit.
        auto* t = model->addComponent<eng::DesignedTween>();
        t->id = id;
        t->property = eng::DesignedTween::Property::PunchScale;
        t->endValue = {0.1f, 0.1f, 0.1f};
        t->duration = 0.2;
      }
      player->insects.push_back({model, level, animator, 1.0f});
    }
    playerCollider = go->addComponent<eng::CapsuleCollider>();
    // A kinematic body is not moved by forces, so the player stays where a test puts it.
    go->addComponent<eng::Rigidbody>()->isKinematic = true;
  }

  // A ground or end-point collectable at `at` with a trigger box.
  static Collectable* food(const std::string& name, int levelCount, eng::Vec3 at,
                           Collectable::CollectionType type = Collectable::CollectionType::onGround,
                           eng::Transform* parent = nullptr) {
    auto* go = eng::GameObject::create(name, parent);
    go->transform().setPosition(at);
    auto* c = go->addComponent<Collectable>();
    c->levelCount = levelCount;
    // Both level fields come from the same number, so they cannot disagree.
    c->level = static_cast<game::LevelType>(levelCount);
    c->collectionType = type;
    auto* box = go->addComponent<eng::BoxCollider>();
    box->isTrigger = true;
    return c;
  }

  // Lets the bar tween and its level check finish.
  static void settle(double seconds = 0.25) { eng::engine().runSeconds(seconds, 1.0 / 60); }

  [[nodiscard]] float bar() const { return player->uIManager->progressionBar->fillAmount(); }
  // Adds up the plays of every tween with this id on the object. A null object gives 0, so a
  // character without a model can be passed in.
  static int tweenPlays(const eng::GameObject* go, const char* id) {
    std::vector<eng::DesignedTween*> tweens;
    if (go) go->getComponents(tweens);
    int n = 0;
    for (auto* t : tweens)
      if (t->id == id) n += t->timesPlayed();
    return n;
  }
  static int heard(const char* clip) { return eng::AudioLog::count(clip); }
  [[nodiscard]] static game::GameState state() { return game::GameController::gameState.get(); }

  // Set by load() and null before it. Rebuilding replaces them, so do not keep copies across a
  // reset.
  CharacterController* player = nullptr;
  eng::Collider* playerCollider = nullptr;
  eng::Camera* camera = nullptr;
  game::CoinsManager* wallet = nullptr;
};

}  // namespace interact_test
