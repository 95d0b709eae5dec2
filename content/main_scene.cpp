#include "content/main_scene.h"

#include <cstdio>
#include <string>

#include "content/level_templates.h"
#include "content/scene_objects.h"
#include "content/scene_parts.h"
#include "content/shape_visual.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_effect.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/path/path_mover.h"
#include "engine/physics/physics.h"
#include "engine/resources/resources.h"
#include "engine/ui/ui.h"
#include "game/ads/mediation_manager.h"
#include "game/character/character_controller.h"
#include "game/character/fight_behaviour.h"
#include "game/character/input_controller.h"
#include "game/character/jump_behaviour.h"
#include "game/character/swerve_behavior.h"
#include "game/economy/coins_manager.h"
#include "game/economy/upgarde_manager.h"
#include "game/interact/lawra.h"
#include "game/flow/game_controller.h"
#include "game/flow/fps_checker.h"
#include "game/flow/level_manager.h"
#include "game/flow/levelprogression.h"
#include "game/flow/panel_activator.h"
#include "game/flow/pref_keys.h"
#include "game/flow/progress_bar.h"
#include "game/flow/reference_manager.h"
#include "game/flow/sound_manager.h"
#include "game/flow/switch_toggle.h"
#include "game/flow/ui_manager.h"

namespace content {
namespace {

using VANTORIX::CharacterController3::CharacterController;
using SoundManager = GameAssets::GameSet::GameDevUtils::Managers::SoundManager;
using eng::Vec2;
using eng::Vec3;

std::string twoDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

eng::AudioClip clip(const char* name, float seconds) { return eng::AudioClip{name, seconds}; }

eng::ParticleEffect* particle(const std::string& name, eng::Transform* parent, float seconds = 1) {
  auto* p = parts::node(name, parent)->addComponent<eng::ParticleEffect>();
  p->duration = seconds;
  return p;
}

void buildSound() {
  eng::GameObject* go = eng::GameObject::create("SoundManager");
  auto* s = go->addComponent<SoundManager>();
  auto* music = parts::node("Music", &go->transform())->addComponent<eng::AudioSource>();
  music->loop = true;
  auto* sfx = parts::node("Effects", &go->transform())->addComponent<eng::AudioSource>();
  sfx->playOnAwake = false;
  s->bgSoundSource = music;
  s->sFXSoundSource = sfx;
  s->bgClip = clip("MeadowTheme", 96);
  s->buttonClip = clip("Click", 0.2f);
  s->eatInsect = clip("Crunch", 0.3f);
  s->bombHitClip = clip("Thud", 0.6f);
  s->shoot = clip("Whoosh", 0.4f);
  s->upGrade = clip("LevelUp", 0.8f);
  s->downGrade = clip("LevelDown", 0.8f);
  s->skullcollection = clip("Rattle", 0.5f);
  s->progression = clip("TorchFill", 1.2f);
  s->cash = clip("Coins", 0.5f);
  s->hitBiggerInsect = clip("Ouch", 0.4f);
  s->squidManDieSound = clip("Squish", 0.5f);
  s->portalOpenSound = clip("Portal", 1.5f);
  s->areaWinSound = clip("Fanfare", 2);
  s->raceCollectBooster = clip("Boost", 0.5f);
  s->raceCompleteSound = clip("Finish", 2);
}

// The screen-space UI: the input panel below everything, then the panels of the game states.
struct Ui {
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
};

// The settings button on the home panel opens a panel with the vibration and sound switches.
void buildSettings(eng::Transform* home, eng::Transform* canvas) {
  eng::GameObject* panel = parts::uiObject("SettingsPanel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {800, 600});
  eng::GameObject* content = parts::stretched("Content", &panel->transform());
  content->addComponent<eng::Image>()->sprite = "SettingsBoard";
  parts::tween(*content, "out", eng::DesignedTween::Property::Scale, {1, 1, 1}, 0.3);
  parts::tween(*content, "in", eng::DesignedTween::Property::Scale, {0, 0, 0}, 0.2);

  eng::Button* open = parts::button("SettingsButton", home, {0.1f, 0.95f}, {120, 120}, "");
  auto* activator = open->gameObject().addComponent<game::PanelActivator>();
  activator->settingsPanel = panel;
  open->onClick.addListener(activator, [activator] { activator->ActivateVibratePanel(); });
  // The switches take their saved state when the home screen first shows.
  auto* switches = open->gameObject().addComponent<game::SwitchToggle>();
  const char* names[2] = {"VibrationToggle", "SoundToggle"};
  for (size_t i = 0; i < 2; ++i) {
    eng::GameObject* row = parts::uiObject(names[i], &content->transform(), {0.5f, i == 0 ? 0.65f : 0.35f},
                                           {0.5f, i == 0 ? 0.65f : 0.35f}, {300, 100});
    row->addComponent<eng::Image>()->sprite = "SwitchTrack";
    auto& rec = switches->togleStructs[i];
    rec.toggle = row->addComponent<eng::Toggle>();
    eng::GameObject* handle = parts::uiObject("Handle", &row->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {90, 90}, {-100, 0});
    handle->addComponent<eng::Image>()->raycastTarget = false;
    rec.handleRectTransform = handle->getComponent<eng::UIRect>();
    eng::GameObject* on = parts::uiObject("On", &row->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 100});
    on->addComponent<eng::Image>()->raycastTarget = false;
    eng::GameObject* off = parts::uiObject("Off", &row->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 100});
    off->addComponent<eng::Image>()->raycastTarget = false;
    rec.OnImage = on;
    rec.OffImage = off;
  }
  panel->setActive(false);
}

Ui buildUi(const Content& content) {
  Ui ui;
  eng::GameObject* root = eng::GameObject::create(objects::kCanvas);
  ui.canvas = root->addComponent<eng::Canvas>();
  ui.canvas->scaleMode = eng::UIScaleMode::ScaleWithScreenSize;
  root->addComponent<eng::UIRect>();
  eng::Transform* r = &root->transform();

  // Drags anywhere on the screen steer; the panels above take their own presses first.
  eng::GameObject* input = parts::stretched(objects::kInputPanel, r);
  input->addComponent<eng::Image>()->color = eng::Color::clear();
  auto* ic = input->addComponent<game::InputController>();
  ic->Enable_Input = true;
  ic->IsSwerl = true;
  ic->Scenctivity = content.start.inputFollow;
  ic->DeScenctivity = content.start.inputDecay;
  ic->Horizonal_Input = "Horizontal";
  ic->Verticle_Input = "Vertical";

  // Home.
  ui.homePanel = parts::stretched(objects::kHomePanel, r);
  ui.homeCoins = parts::label("CoinText", &ui.homePanel->transform(), {0.85f, 0.95f}, {260, 80}, "0");
  parts::label("Title", &ui.homePanel->transform(), {0.5f, 0.75f}, {900, 160}, "Insect Evolution", 96);
  ui.tapToPlay = parts::button(objects::kTapToPlayButton, &ui.homePanel->transform(), {0.5f, 0.3f}, {700, 220},
                               "Tap to play");
  ui.hand = parts::uiObject("Hand", &ui.homePanel->transform(), {0.3f, 0.15f}, {0.3f, 0.15f}, {120, 120});
  ui.hand->addComponent<eng::Image>()->raycastTarget = false;
  ui.hand->setActive(false);
  buildSettings(&ui.homePanel->transform(), r);

  // Gameplay: nothing here catches the pointer, so drags reach the input panel.
  ui.gameplayPanel = parts::stretched(objects::kGameplayPanel, r);
  eng::Transform* g = &ui.gameplayPanel->transform();
  ui.levelNoText = parts::label("LevelNoText", g, {0.5f, 0.95f}, {400, 80}, "Level 01");
  ui.gameplayCoins = parts::label("CoinText", g, {0.85f, 0.95f}, {260, 80}, "0");
  ui.evolutionBar = parts::uiObject("EvolutionBar", g, {0.5f, 0.88f}, {0.5f, 0.88f}, {600, 40});
  ui.evolutionFill = parts::fillImage("Fill", &ui.evolutionBar->transform(), {0.5f, 0.5f}, {600, 40},
                                      eng::FillMethod::Horizontal, 0);
  eng::GameObject* icon = parts::uiObject("Icon", &ui.evolutionBar->transform(), {0, 0.5f}, {0, 0.5f}, {60, 60});
  icon->addComponent<eng::Image>()->raycastTarget = false;
  ui.barIcon = parts::tween(*icon, "Rotate", eng::DesignedTween::Property::LocalRotation, {0, 0, 360}, 0.3, true);
  ui.progressBar = parts::uiObject("ProgressBar", g, {0.5f, 0.82f}, {0.5f, 0.82f}, {700, 30});
  eng::Text* fps = parts::label("FpsText", g, {0.08f, 0.02f}, {160, 50}, "", 28);
  fps->gameObject().addComponent<game::FPSChecker>()->fpsText = fps;
  ui.gameplayPanel->setActive(false);

  // Complete: the planet progression, then the next button.
  ui.completePanel = parts::stretched(objects::kCompletePanel, r);
  eng::Transform* c = &ui.completePanel->transform();
  parts::label("Title", c, {0.5f, 0.8f}, {900, 160}, "Level complete", 96);
  ui.completeCoins = parts::label("CoinText", c, {0.85f, 0.95f}, {260, 80}, "0");
  ui.planetPopUp = parts::uiObject("PlanetPopUp", c, {0.5f, 0.55f}, {0.5f, 0.55f}, {800, 500});
  ui.torch = parts::fillImage("Torch", &ui.planetPopUp->transform(), {0.5f, 0.5f}, {400, 400},
                              eng::FillMethod::Vertical, 0);
  ui.torchText = parts::label("Percent", &ui.planetPopUp->transform(), {0.5f, 0.1f}, {300, 80}, "0%");
  for (int i = 0; i < 4; ++i) {
    eng::GameObject* planet =
        parts::uiObject("Planet_" + twoDigits(i + 1), &ui.planetPopUp->transform(), {0.5f, 0.9f}, {0.5f, 0.9f}, {160, 160});
    planet->addComponent<eng::Image>()->raycastTarget = false;
    parts::tween(*planet, "Pop", eng::DesignedTween::Property::PunchScale, {0.3f, 0.3f, 0.3f}, 0.4);
    ui.planets.push_back(planet);
    eng::GameObject* unlock =
        parts::uiObject("UnlockLizard_" + twoDigits(i + 1), &ui.planetPopUp->transform(), {0.8f, 0.9f}, {0.8f, 0.9f}, {120, 120});
    unlock->addComponent<eng::Image>()->raycastTarget = false;
    ui.lizardUnlocks.push_back(unlock);
  }
  ui.planetPopUp->setActive(false);
  ui.nextButton = &parts::button(objects::kNextButton, c, {0.5f, 0.2f}, {600, 200}, "Next")->gameObject();
  ui.nextButton->setActive(false);
  ui.completePanel->setActive(false);

  // Fail: revive for a rewarded video, or go on without.
  ui.failPanel = parts::stretched(objects::kFailPanel, r);
  parts::label("Title", &ui.failPanel->transform(), {0.5f, 0.75f}, {900, 160}, "Level failed", 96);
  ui.reviveButton = parts::button(objects::kReviveButton, &ui.failPanel->transform(), {0.5f, 0.4f}, {600, 200}, "Revive");
  parts::button(objects::kNoThanksButton, &ui.failPanel->transform(), {0.5f, 0.2f}, {500, 120}, "No thanks");
  ui.failPanel->setActive(false);

  // Revive countdown: the filler's parent is the panel the character shows and hides.
  ui.revivePanel = parts::uiObject("ReviveCountdown", r, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300});
  ui.reviveFiller = parts::fillImage("ReviveFiller", &ui.revivePanel->transform(), {0.5f, 0.5f}, {300, 300},
                                     eng::FillMethod::Radial360, 1);
  ui.revivePanel->setActive(false);

  // Where the reward coins fly.
  ui.coinTarget = parts::uiObject("CoinTarget", r, {0.85f, 0.95f}, {0.85f, 0.95f}, {60, 60});
  ui.cashContainer = parts::stretched("CashContainer", r);

  return ui;
}

// A model per evolution level under one container (the character's first child).
void buildModels(const Content& content, CharacterController& cc, eng::Transform* player) {
  eng::GameObject* models = parts::node("Models", player);
  parts::tween(*models, "Rotate", eng::DesignedTween::Property::LocalRotation, {0, 360, 0}, 0.4, true);
  for (const ModelDef& m : content.models) {
    eng::GameObject* go = parts::node("Insect_" + twoDigits(m.level), &models->transform(), {0, m.size * 0.5f, 0});
    go->transform().setLocalScale({m.size, m.size, m.size});
    auto* v = go->addComponent<ShapeVisual>();
    v->shape = m.shape;
    v->colour = m.colour;
    v->level = m.level;
    auto* anim = go->addComponent<eng::Animator>();
    anim->controller = "InsectController";
    anim->defaultState = "Idle";
    anim->addTriggerTransition("Walk", "Walk");
    anim->addTriggerTransition("Eat", "Eat");
    parts::tween(*go, "Pop", eng::DesignedTween::Property::PunchScale, {0.25f, 0.25f, 0.25f}, 0.25);
    parts::tween(*go, "Hit", eng::DesignedTween::Property::ShakeRotation, {0, 30, 0}, 0.3);
    go->setActive(false);
    cc.insects.push_back(CharacterController::InsectsData{go, m.level, anim, m.canvasOffset});
  }
}

}  // namespace

void buildMainScene(const std::shared_ptr<const Content>& contentPtr, bool lizard) {
  const Content& content = *contentPtr;
  SceneFlavour flavour = flavourFor(content, lizard);

  auto* controllerObject = eng::GameObject::create("GameController");
  controllerObject->addComponent<game::GameController>();
  auto* hub = eng::GameObject::create("ReferenceManager")->addComponent<game::ReferenceManager>();
  buildSound();
  eng::GameObject::create("MediationManager")->addComponent<game::MediationManager>();
  // Before the character, so a fresh install prices the upgrades from the scene's values.
  auto* upgrades = eng::GameObject::create("UpgardeManager")->addComponent<game::UpgardeManager>();
  upgrades->charcterPrice = content.start.characterPrice;
  upgrades->speed = content.start.speed;
  upgrades->speedPrice = content.start.speedPrice;

  // Cameras.
  eng::GameObject* cameraObject = eng::GameObject::create("Main Camera");
  auto* camera = cameraObject->addComponent<eng::Camera>();
  cameraObject->addComponent<eng::CameraBrain>()->defaultBlendTime = 1;
  eng::GameObject* rig = eng::GameObject::create("CameraRig");
  auto* rigAnimator = rig->addComponent<eng::Animator>();
  rigAnimator->controller = "CameraRig";
  eng::GameObject* followCam = parts::node("FollowCam", &rig->transform());
  auto* vcam = followCam->addComponent<eng::VirtualCamera>();
  vcam->followOffset = {0, 7, -9};

  // Stage containers: the level manager activates the one it plays.
  eng::GameObject* levelsRoot = eng::GameObject::create("Levels");
  std::vector<eng::GameObject*> containers;
  for (size_t i = 0; i < content.stages.size(); ++i) {
    eng::GameObject* holder = parts::node("Level_" + twoDigits(static_cast<int>(i) + 1), &levelsRoot->transform());
    holder->setActive(false);
    containers.push_back(holder);
  }
  eng::GameObject* endPoint = eng::GameObject::create("EndPoint");

  Ui ui = buildUi(content);

  // The player's insect rides a carrier that the path mover moves along the stage.
  eng::GameObject* carrier = eng::GameObject::create(objects::kPlayerCarrier);
  auto* mover = carrier->addComponent<eng::PathMover>();
  mover->speed = content.start.speed;
  mover->orientToPath = true;
  eng::GameObject* player = parts::node(objects::kPlayer, &carrier->transform());
  player->setTag("Player");
  auto* cc = player->addComponent<CharacterController>();
  upgrades->characterController = cc;
  buildModels(content, *cc, &player->transform());
  cc->m_Rigidbody = parts::playerBody(*player, kPlayerRadius, {0, kPlayerRadius, 0});
  cc->currentLevelCount = content.start.evolutionCount;
  auto swerve = std::make_shared<VANTORIX::CharacterController3::SwerveBehavior>();
  swerve->moveSpeed = content.start.swerveSpeed;
  auto fight = std::make_shared<VANTORIX::CharacterController3::FightBehaviour>();
  eng::GameObject* bullet = eng::GameObject::createTemplate("Bullet");
  bullet->transform().setLocalScale({0.3f, 0.3f, 0.3f});
  bullet->addComponent<ShapeVisual>()->shape = Shape::Sphere;
  fight->prefeb = bullet;
  auto jump = std::make_shared<VANTORIX::CharacterController3::JumpBehaviour>();
  jump->jumpPower = 2.5f;
  jump->jumpDelay = 0.8f;
  jump->animationCurve = [](float t) { return 4 * t * (1 - t); };
  cc->behaviours = {swerve, fight, jump};
  // The larva the fight encounter rings the insect with.
  eng::GameObject* larva = eng::GameObject::createTemplate("Larva");
  larva->addComponent<VANTORIX::InteractSyetem::Lawra>();
  parts::sphereTrigger(*larva, 0.4f, {0, 0.4f, 0});
  eng::GameObject* larvaBody = parts::node("Body", &larva->transform(), {0, 0.3f, 0});
  larvaBody->transform().setLocalScale({0.6f, 0.6f, 0.6f});
  auto* larvaLook = larvaBody->addComponent<ShapeVisual>();
  larvaLook->shape = Shape::Capsule;
  larvaLook->colour = Colour{0.9f, 0.85f, 0.6f, 1};
  cc->larwaPrefeb = larva;
  cc->splineMove = mover;
  cc->virtualCamera = vcam;
  cc->cameraAnimator = rigAnimator;
  cc->cameraAnimatorObject = rig;
  cc->endPoint = endPoint;
  cc->reviveFiller = ui.reviveFiller;
  cc->progressionbar = ui.evolutionBar;
  cc->levelFiller = ui.progressBar;
  cc->barSprite = ui.barIcon;
  eng::GameObject* playerCanvas = parts::node("CanvasPlayer", &player->transform(), {0, 1, 0});
  playerCanvas->addComponent<eng::Canvas>()->renderMode = eng::RenderMode::WorldSpace;
  cc->upGradeText = playerCanvas->addComponent<eng::Text>();
  cc->canvasPlayer = playerCanvas;
  eng::Transform* fx = &parts::node("Effects", &player->transform())->transform();
  cc->win = particle("Win", fx, 2);
  cc->lizardCollection = particle("LizardCollection", fx);
  cc->collectionParticle = particle("Collection", fx, 0.5f);
  cc->deathParticle = particle("Death", fx);
  cc->skullPickupParticle = particle("SkullPickup", fx);
  cc->hitOnHigerlevelParticle = particle("HitOnHigherLevel", fx, 0.5f);
  cc->upGradelevelParticle = particle("UpgradeLevel", fx);
  vcam->follow = &player->transform();
  vcam->lookAt = &player->transform();

  // Managers that read the character and the UI.
  auto* levelManager = eng::GameObject::create("LevelManager")->addComponent<game::LevelManager>();
  levelManager->resourcePath = flavour.stagePrefix;
  levelManager->endPoint = &endPoint->transform();
  for (size_t i = 0; i < content.stages.size(); ++i) {
    game::LevelInfo info;
    info.levelData = &containers[i]->transform();
    info.splineMove = mover;
    const Colour& f = content.stages[i].fogColor;
    info.fogColor = eng::Color{f.r, f.g, f.b, f.a};
    info.skybox = content.stages[i].sky;
    levelManager->levels.push_back(info);
  }

  auto* progression = eng::GameObject::create("Levelprogression")->addComponent<game::Levelprogression>();
  progression->decreaseValues = content.start.torchFill;
  progression->percentValue = content.start.torchPercent;
  progression->percentText = ui.torchText;
  progression->progressionImg = ui.torch;
  for (auto* p : ui.planets) progression->plantes.push_back(p);
  for (auto* u : ui.lizardUnlocks) progression->UnlockLizard.push_back(u);
  progression->planetPopUp = ui.planetPopUp;

  auto* bar = ui.progressBar->addComponent<game::Progress_Bar>();
  bar->uiFillImage = parts::fillImage("Fill", &ui.progressBar->transform(), {0.5f, 0.5f}, {700, 30},
                                      eng::FillMethod::Horizontal, 0);
  bar->uiStartText = parts::label("StartText", &ui.progressBar->transform(), {0, 0.5f}, {80, 60}, "1");
  bar->uiEndText = parts::label("EndText", &ui.progressBar->transform(), {1, 0.5f}, {80, 60}, "2");

  auto* coinTemplate = eng::GameObject::createTemplate("AnimatedCoin");
  coinTemplate->addComponent<eng::UIRect>()->sizeDelta = {60, 60};
  coinTemplate->addComponent<eng::Image>()->raycastTarget = false;
  auto* wallet = eng::GameObject::create("CoinsManager")->addComponent<game::CoinsManager>();
  wallet->coinUIText = ui.gameplayCoins;
  wallet->coinUITextHome = ui.homeCoins;
  wallet->coinCompleteTextHome = ui.completeCoins;
  wallet->animatedCoinPrefab = coinTemplate;
  wallet->target = &ui.coinTarget->transform();
  wallet->canvasRect = ui.canvas->getComponent<eng::UIRect>();
  wallet->cashContainer = ui.cashContainer->getComponent<eng::UIRect>();
  wallet->mainCam = camera;
  wallet->maxCoins = 20;
  wallet->spread = 30;

  auto* uiManager = eng::GameObject::create("UIManager")->addComponent<game::UIManager>();
  uiManager->isLizardScene = lizard;
  uiManager->homePanel = ui.homePanel;
  uiManager->gamplayPanel = ui.gameplayPanel;
  uiManager->competePanel = ui.completePanel;
  uiManager->levelFailPanel = ui.failPanel;
  uiManager->progressionBar = ui.evolutionFill;
  uiManager->levelNoText = ui.levelNoText;
  uiManager->Hand = ui.hand;
  // The loading screens hide themselves through their own loaders; until the scene has those,
  // they stay out, or a load would keep one up for good (the UI only times one of the two).
  cc->uIManager = uiManager;

  // The buttons' own click lists, as the editor binds them.
  ui.tapToPlay->onClick.addListener(uiManager, [uiManager] { uiManager->TapToPlay(); });
  ui.reviveButton->onClick.addListener(cc, [cc] { cc->Revive(); });

  hub->levelprogression = progression;
  hub->characterController = cc;
  hub->uIManager = uiManager;
  hub->levelManager = levelManager;
}

void registerContent(std::shared_ptr<const Content> content) {
  for (bool lizard : {false, true}) registerLevelTemplates(content, flavourFor(*content, lizard));
  eng::SceneManager::registerScene(objects::kInsectSceneIndex, std::string(game::SceneNames::InsectScene),
                                   [content] { buildMainScene(content, false); });
  eng::SceneManager::registerScene(objects::kLizardSceneIndex, std::string(game::SceneNames::LizardScene),
                                   [content] { buildMainScene(content, true); });
}

}  // namespace content
