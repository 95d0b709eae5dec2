/*
 * Builds the tutorial's overlay on the scene's canvas in two passes that share the SceneBuild. The
 * first, tutorial(), creates the manager, the lesson panels, the dimmed prompt layer with its
 * hand, the speech box, the message and the continue button; it leaves the manager in b.tutorial
 * and the lesson parts in b.ui. The second, tutorialPanels(), reads those fields back and links
 * them with panels and a UI manager that other builders made in between, so it has to run later.
 * What pops up during play starts inactive and is switched on through the pointers stored here.
 */
#include "content/builders/tutorial_builder.h"

#include "content/scene_objects.h"
#include "content/scene_parts.h"
#include "engine/ui/ui.h"
#include "game/flow/reference_manager.h"
#include "game/flow/ui_manager.h"
#include "game/tutorial/tutorial_manager.h"

namespace content::builders {
namespace {

// The index is the lesson's slot: 0 hurdle, 1 booster, 2 cage. Both tables and the assignments in
// tutorialPanels() rely on this order, so a change here must be made there too.
constexpr const char* kLessonNames[3] = {"HurdleTutorialPanel", "BoosterTutorialPanel", "CageTutorialPanel"};
constexpr const char* kCircleNames[3] = {"HurdleCircle", "BoosterCircle", "CageCircle"};

// A lesson's panel: the hint at the bottom and a highlight circle that the lesson moves.
void lessonPanel(UiParts& ui, eng::Transform* canvas, int slot) {
  eng::GameObject* panel = parts::stretched(kLessonNames[slot], canvas);
  parts::label("Hint", &panel->transform(), {0.5f, 0.22f}, {900, 120}, "Hold to move", 64);
  eng::GameObject* circle = parts::uiObject(kCircleNames[slot], &panel->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {220, 220});
  auto* ring = circle->addComponent<eng::Image>();
  ring->sprite = "HighlightCircle";
  ring->color = eng::Color{1, 0.95f, 0.4f, 0.5f};
  // The ring is laid over the thing it points out, so it must let presses through to what lies
  // beneath.
  ring->raycastTarget = false;
  panel->setActive(false);
  ui.lessonPanels[slot] = panel;
  ui.lessonCircles[slot] = circle->getComponent<eng::UIRect>();
}

}  // namespace

void tutorial(SceneBuild& b) {
  UiParts& ui = b.ui;
  // Without a canvas b.tutorial is not set, which is why tutorialPanels() tests it again.
  if (!ui.canvas) return;
  eng::Transform* canvas = &ui.canvas->transform();
  auto* manager = eng::GameObject::create("TutorialManager")->addComponent<game::TutorialManager>();
  manager->messages = b.content.tutorial.messages;
  manager->canvasRect = ui.canvas->getComponent<eng::UIRect>();
  if (ui.tapToPlay) manager->tapToPlay = ui.tapToPlay->getComponent<eng::UIRect>();

  for (int slot = 0; slot < 3; ++slot) lessonPanel(ui, canvas, slot);

  // The dimming panel catches the pointer, so nothing under it is pressed while a prompt is open.
  eng::GameObject* dim = parts::stretched("TutorialPanel", canvas);
  dim->addComponent<eng::Image>()->color = eng::Color{0, 0, 0, 0.55f};
  dim->setActive(false);
  // The hand and the upgrade marker are children of this panel, so they show and hide with it. The
  // box, the message and the button hang on the canvas and need switching one by one.
  manager->wholePanle = dim;
  eng::Transform* d = &dim->transform();
  // Where the character-upgrade button sits on the home screen, in the hand's space.
  manager->characterUpgradePos =
      parts::uiObject("CharacterUpgradePos", d, {0.3f, 0.12f}, {0.3f, 0.12f}, {10, 10})->getComponent<eng::UIRect>();
  eng::GameObject* hand = parts::uiObject("TutorialHand", d, {0.5f, 0.5f}, {0.5f, 0.5f}, {140, 140});
  auto* handImage = hand->addComponent<eng::Image>();
  handImage->sprite = "Hand";
  handImage->raycastTarget = false;
  manager->tutorialPviot = hand->getComponent<eng::UIRect>();

  eng::GameObject* box = parts::uiObject("TutorialTextBox", canvas, {0.5f, 0.64f}, {0.5f, 0.64f}, {940, 300});
  auto* boxImage = box->addComponent<eng::Image>();
  boxImage->sprite = "SpeechBox";
  boxImage->raycastTarget = false;
  box->setActive(false);
  manager->textBox = box;
  // Same anchor as the speech box but smaller: 880 by 260 inside 940 by 300 leaves a margin of 30
  // at the sides and 20 above and below.
  eng::Text* message = parts::label("TutorialMessage", canvas, {0.5f, 0.64f}, {880, 260}, "", 52);
  message->gameObject().setActive(false);
  manager->messageText = message;

  eng::Button* next = parts::button(objects::kTutorialContinueButton, canvas, {0.5f, 0.42f}, {520, 170}, "Continue");
  next->onClick.addListener(manager, [manager] { manager->Restart(); });
  next->gameObject().setActive(false);
  manager->button = &next->gameObject();

  b.tutorial = manager;
  if (b.hub) b.hub->tutorialManager = manager;
}

void tutorialPanels(SceneBuild& b) {
  const UiParts& ui = b.ui;
  // The pointers are copied as they stand at this moment; a panel created after this call would
  // not reach the manager.
  if (b.tutorial) {
    b.tutorial->characterUpgradePanle = ui.characterUpgrade;
    b.tutorial->speedUpgradePanle = ui.speedUpgrade;
  }
  if (game::UIManager* u = b.uiManager) {
    u->hurdleTutorialPanel = ui.lessonPanels[0];
    u->boosterTutorialPanel = ui.lessonPanels[1];
    u->cageTutorialPanel = ui.lessonPanels[2];
    u->hurdleCircle = ui.lessonCircles[0];
    u->boosterCircle = ui.lessonCircles[1];
    u->cageCircle = ui.lessonCircles[2];
  }
}

}  // namespace content::builders
