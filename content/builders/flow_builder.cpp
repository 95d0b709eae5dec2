/*
 * Builds the objects that run the game's flow: controller, hub, sound, screen UI, stage containers
 * and the managers over them. The functions pass their results on through SceneBuild, so order
 * matters: screenUi() must come before the builders that read b.ui, and the hub before the
 * managers that register with it. stageContainers() comes before the player, which copies the end
 * point, and the player before levelManager(), which needs its carrier. A part that is not there
 * yet is skipped or copied as null, not filled in later.
 */
#include "content/builders/flow_builder.h"

#include <string>

#include "content/scene_objects.h"
#include "content/scene_parts.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/ui.h"
#include "game/character/character_controller.h"
#include "game/character/input_controller.h"
#include "game/flow/fps_checker.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_manager.h"
#include "game/flow/levelprogression.h"
#include "game/flow/panel_activator.h"
#include "game/flow/progress_bar.h"
#include "game/flow/reference_manager.h"
#include "game/flow/sound_manager.h"
#include "game/flow/switch_toggle.h"
#include "game/flow/ui_manager.h"

namespace content::builders {
namespace {

using SoundManager = GameAssets::GameSet::GameDevUtils::Managers::SoundManager;
using parts::twoDigits;

// A clip here is just a name and a length in seconds.
eng::AudioClip clip(const char* name, float seconds) { return eng::AudioClip{name, seconds}; }

// The settings button on the home panel opens a panel with the vibration and sound switches.
void buildSettings(eng::Transform* home, eng::Transform* canvas) {
  // The board is a child of the canvas while its button sits on the home panel, so hiding the home
  // panel does not by itself hide an open board.
  eng::GameObject* panel = parts::uiObject("SettingsPanel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {800, 600});
  // The tweens act on this inner object, which leaves the outer panel free to be switched on and
  // off as a whole.
  eng::GameObject* content = parts::stretched("Content", &panel->transform());
  content->addComponent<eng::Image>()->sprite = "SettingsBoard";
  // Mind the names: "out" carries full scale and "in" carries zero.
  parts::tween(*content, "out", eng::DesignedTween::Property::Scale, {1, 1, 1}, 0.3);
  parts::tween(*content, "in", eng::DesignedTween::Property::Scale, {0, 0, 0}, 0.2);

  eng::Button* open = parts::button("SettingsButton", home, {0.1f, 0.95f}, {120, 120}, "");
  auto* activator = open->gameObject().addComponent<game::PanelActivator>();
  activator->settingsPanel = panel;
  open->onClick.addListener(activator, [activator] { activator->ActivateVibratePanel(); });
  // The switches take their saved state when the home screen first shows.
  auto* switches = open->gameObject().addComponent<game::SwitchToggle>();
  const char* names[2] = {"VibrationToggle", "SoundToggle"};
  // The index ties each row to its entry in togleStructs: 0 is vibration, at 0.65 of the height,
  // and 1 is sound, at 0.35.
  for (size_t i = 0; i < 2; ++i) {
    eng::GameObject* row = parts::uiObject(names[i], &content->transform(), {0.5f, i == 0 ? 0.65f : 0.35f},
                                           {0.5f, i == 0 ? 0.65f : 0.35f}, {300, 100});
    row->addComponent<eng::Image>()->sprite = "SwitchTrack";
    // Taken by reference, so the assignments below fill the entry in the component and not a copy.
    auto& rec = switches->togleStructs[i];
    rec.toggle = row->addComponent<eng::Toggle>();
    // The handle starts left of centre: 90 wide at -100 it covers -145 to -55, just inside the
    // track's left edge at -150.
    eng::GameObject* handle = parts::uiObject("Handle", &row->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {90, 90}, {-100, 0});
    // The handle and the two state images let presses through to the track, whose object holds the
    // toggle.
    handle->addComponent<eng::Image>()->raycastTarget = false;
    rec.handleRectTransform = handle->getComponent<eng::UIRect>();
    eng::GameObject* on = parts::uiObject("On", &row->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 100});
    on->addComponent<eng::Image>()->raycastTarget = false;
    eng::GameObject* off = parts::uiObject("Off", &row->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 100});
    off->addComponent<eng::Image>()->raycastTarget = false;
    rec.OnImage = on;
    rec.OffImage = off;
  }
  // The panel starts closed and is opened through the activator that was given it above.
  panel->setActive(false);
}

}  // namespace

void gameController(SceneBuild&) {
  auto* controllerObject = eng::GameObject::create("GameController");
  controllerObject->addComponent<game::GameController>();
}

void referenceHub(SceneBuild& b) {
  // Stored in SceneBuild so that later builders can register their managers; they skip that step
  // when there is no hub.
  b.hub = eng::GameObject::create("ReferenceManager")->addComponent<game::ReferenceManager>();
}

void sound(SceneBuild&) {
  eng::GameObject* go = eng::GameObject::create("SoundManager");
  auto* s = go->addComponent<SoundManager>();
  // Music and effects have separate sources, so the looping theme and the short sounds do not
  // share playback settings.
  auto* music = parts::node("Music", &go->transform())->addComponent<eng::AudioSource>();
  music->loop = true;
  auto* sfx = parts::node("Effects", &go->transform())->addComponent<eng::AudioSource>();
  // Nothing should sound from the effects source when the scene starts.
  sfx->playOnAwake = false;
  s->bgSoundSource = music;
  s->sFXSoundSource = sfx;
  // The second value is the length in seconds: the theme runs for 96, the button click for 0.2.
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

// Creates the canvas and its panels and records in b.ui the parts other builders wire up. Siblings
// made later are drawn over earlier ones, so the order of the blocks is also the order in which
// panels cover each other. Only the home panel starts visible; the gameplay, complete, fail and
// revive panels are switched off once they are filled.
void screenUi(SceneBuild& b) {
  const Content& content = b.content;
  UiParts& ui = b.ui;
  eng::GameObject* root = eng::GameObject::create(objects::kCanvas);
  ui.canvas = root->addComponent<eng::Canvas>();
  ui.canvas->scaleMode = eng::UIScaleMode::ScaleWithScreenSize;
  root->addComponent<eng::UIRect>();
  eng::Transform* r = &root->transform();

  // Drags anywhere on the screen steer; the panels above take their own presses first.
  eng::GameObject* input = parts::stretched(objects::kInputPanel, r);
  // The image is fully transparent but needed: it gives the pointer something to hit across the
  // whole screen.
  input->addComponent<eng::Image>()->color = eng::Color::clear();
  auto* ic = input->addComponent<game::InputController>();
  ic->Enable_Input = true;
  ic->IsSwerl = true;
  ic->Scenctivity = content.start.inputFollow;
  ic->DeScenctivity = content.start.inputDecay;
  // The axis names come from shared constants, so the writer of the input and its readers use the
  // same keys.
  ic->Horizonal_Input = game::kHorizontalAxis;
  ic->Verticle_Input = game::kVerticalAxis;

  // Home.
  ui.homePanel = parts::stretched(objects::kHomePanel, r);
  // Three panels have a child called "CoinText", so a search by that name alone is ambiguous; the
  // pointers in b.ui tell them apart.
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
  // The last argument is the starting fill: 0 leaves this bar empty, while the revive countdown
  // further down starts full at 1.
  ui.evolutionFill = parts::fillImage("Fill", &ui.evolutionBar->transform(), {0.5f, 0.5f}, {600, 40},
                                      eng::FillMethod::Horizontal, 0);
  // Anchored at the left end of the bar, at x = 0, halfway up.
  eng::GameObject* icon = parts::uiObject("Icon", &ui.evolutionBar->transform(), {0, 0.5f}, {0, 0.5f}, {60, 60});
  icon->addComponent<eng::Image>()->raycastTarget = false;
  ui.barIcon = parts::tween(*icon, "Rotate", eng::DesignedTween::Property::LocalRotation, {0, 0, 360}, 0.3, true);
  ui.progressBar = parts::uiObject("ProgressBar", g, {0.5f, 0.82f}, {0.5f, 0.82f}, {700, 30});
  eng::Text* fps = parts::label("FpsText", g, {0.08f, 0.02f}, {160, 50}, "", 28);
  // The counter component sits on the same object as the text it writes to.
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
  // Each pass adds one planet and one unlock picture, so the same index in both lists belongs to
  // the same step. The four planets share one anchor and therefore lie on top of each other.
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
  // The pop-up and the next button are hidden on their own as well, so showing the complete panel
  // does not reveal them; each has to be switched on separately.
  ui.planetPopUp->setActive(false);
  ui.nextButton = &parts::button(objects::kNextButton, c, {0.5f, 0.2f}, {600, 200}, "Next")->gameObject();
  ui.nextButton->setActive(false);
  ui.completePanel->setActive(false);

  // Fail: revive for a rewarded video, or go on without.
  ui.failPanel = parts::stretched(objects::kFailPanel, r);
  parts::label("Title", &ui.failPanel->transform(), {0.5f, 0.75f}, {900, 160}, "Level failed", 96);
  ui.reviveButton = parts::button(objects::kReviveButton, &ui.failPanel->transform(), {0.5f, 0.4f}, {600, 200}, "Revive");
  // This button is not kept in b.ui; code that needs it has to find it by its name constant.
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
}


void stageContainers(SceneBuild& b) {
  // The level manager activates the one it plays.
  eng::GameObject* levelsRoot = eng::GameObject::create("Levels");
  // Dropping the old pointers keeps the list in step with the stages if the builder runs again on
  // the same SceneBuild.
  b.stageContainers.clear();
  // One holder per stage of the chosen flavour; levelManager() walks the same stage list, so index
  // i means the same stage in both.
  for (size_t i = 0; i < stagesOf(b.content, b.flavour.lizard).size(); ++i) {
    eng::GameObject* holder = parts::node("Level_" + twoDigits(static_cast<int>(i) + 1), &levelsRoot->transform());
    holder->setActive(false);
    b.stageContainers.push_back(holder);
  }
  // Made here because the player copies this pointer and is built before the level manager.
  b.endPoint = eng::GameObject::create("EndPoint");
}

void levelManager(SceneBuild& b) {
  auto* levelManager = eng::GameObject::create("LevelManager")->addComponent<game::LevelManager>();
  levelManager->resourcePath = b.flavour.stagePrefix;
  if (b.endPoint) levelManager->endPoint = &b.endPoint->transform();
  const auto& stages = stagesOf(b.content, b.flavour.lizard);
  // Stops at the shorter list: five stages with three containers give three levels, and with no
  // containers the manager gets none.
  for (size_t i = 0; i < stages.size() && i < b.stageContainers.size(); ++i) {
    game::LevelInfo info;
    info.levelData = &b.stageContainers[i]->transform();
    // Every level shares the one carrier, so the same mover serves whichever stage is played.
    info.splineMove = b.carrier;
    // Content and engine have separate colour types, so the channels are copied one by one.
    const Colour& f = stages[i].fogColor;
    info.fogColor = eng::Color{f.r, f.g, f.b, f.a};
    info.skybox = stages[i].sky;
    levelManager->levels.push_back(info);
  }
  b.levelManager = levelManager;
  if (b.hub) b.hub->levelManager = levelManager;
}

void planetProgression(SceneBuild& b) {
  const UiParts& ui = b.ui;
  auto* progression = eng::GameObject::create("Levelprogression")->addComponent<game::Levelprogression>();
  progression->decreaseValues = b.content.start.torchFill;
  progression->percentValue = b.content.start.torchPercent;
  progression->percentText = ui.torchText;
  progression->progressionImg = ui.torch;
  // Both lists keep the order in which screenUi() filled them, so planets and unlocks still match
  // by index.
  for (auto* p : ui.planets) progression->plantes.push_back(p);
  for (auto* u : ui.lizardUnlocks) progression->UnlockLizard.push_back(u);
  progression->planetPopUp = ui.planetPopUp;
  b.progression = progression;
  if (b.hub) b.hub->levelprogression = progression;
}

void stageProgressBar(SceneBuild& b) {
  eng::GameObject* holder = b.ui.progressBar;
  // Without the holder from screenUi() there is nothing to attach the bar to.
  if (!holder) return;
  auto* bar = holder->addComponent<game::Progress_Bar>();
  // The fill has the holder's own size, 700 by 30, so a full bar covers it exactly.
  bar->uiFillImage =
      parts::fillImage("Fill", &holder->transform(), {0.5f, 0.5f}, {700, 30}, eng::FillMethod::Horizontal, 0);
  // The labels are anchored at the two ends, x = 0 and x = 1, and hold starting texts.
  bar->uiStartText = parts::label("StartText", &holder->transform(), {0, 0.5f}, {80, 60}, "1");
  bar->uiEndText = parts::label("EndText", &holder->transform(), {1, 0.5f}, {80, 60}, "2");
}

void uiManager(SceneBuild& b) {
  const UiParts& ui = b.ui;
  auto* uiManager = eng::GameObject::create("UIManager")->addComponent<game::UIManager>();
  // The same flavour flag picks the stage list above, so the UI and the stages agree on which
  // scene this is.
  uiManager->isLizardScene = b.flavour.lizard;
  uiManager->homePanel = ui.homePanel;
  uiManager->gamplayPanel = ui.gameplayPanel;
  uiManager->competePanel = ui.completePanel;
  uiManager->levelFailPanel = ui.failPanel;
  // This is the fill image of the evolution bar, not b.ui.progressBar, which stageProgressBar()
  // handles.
  uiManager->progressionBar = ui.evolutionFill;
  uiManager->levelNoText = ui.levelNoText;
  uiManager->Hand = ui.hand;
  // The loading screens hide themselves through their own loaders; until the scene has those,
  // they stay out, or a load would keep one up for good (the UI only times one of the two).
  if (b.character) b.character->uIManager = uiManager;
  // The button's own click list, as the editor binds it.
  if (ui.tapToPlay) ui.tapToPlay->onClick.addListener(uiManager, [uiManager] { uiManager->TapToPlay(); });
  // Kept in SceneBuild as well as in the hub, so it can be reached when no hub was built.
  b.uiManager = uiManager;
  if (b.hub) b.hub->uIManager = uiManager;
}

}  // namespace content::builders
