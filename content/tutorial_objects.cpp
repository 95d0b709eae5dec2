/*
 * Picks the prompts and hold-to-move lessons whose level matches the stage and hangs their
 * triggers and markers under one holder node. Both loops build from the same two helpers:
 * lane-wide volumes that carry the trigger components, and bare transforms for those components to
 * point at. A lesson's closing volume refers back to its opening one, so the opening one is built
 * first.
 */
#include "content/tutorial_objects.h"

#include <string>

#include "content/scene_parts.h"
#include "content/shape_visual.h"
#include "game/character/lane.h"
#include "game/tutorial/cage_tutorial.h"
#include "game/tutorial/tutorial_trigger.h"

namespace content {
namespace {

using VANTORIX::CharacterController3::kLaneMax;
using VANTORIX::CharacterController3::kLaneMin;

constexpr float kLaneCentre = (kLaneMin + kLaneMax) * 0.5f;
// The extra player radius covers a body that overhangs the lane limit: limits of -2 and 2 with a
// radius of 0.5 would give a half width of 2.5.
constexpr float kLaneHalfWidth = (kLaneMax - kLaneMin) * 0.5f + kPlayerRadius;

// An invisible lane-wide volume at `at` along the path.
eng::GameObject* laneVolume(const std::string& name, eng::Transform* parent, const eng::WaypointPath& path, float at) {
  eng::GameObject* go = parts::node(name, parent);
  const PathPose pose = poseOnPath(path, at, kLaneCentre);
  go->transform().setLocalPosition(pose.position);
  go->transform().setLocalRotation(pose.rotation);
  parts::boxTrigger(*go, {kLaneHalfWidth, 1.0f, 0.3f}, {0, 1.0f, 0});
  return go;
}

eng::Transform* spot(const std::string& name, eng::Transform* parent, const eng::WaypointPath& path, float at,
                     float side) {
  // Only the pose's position is used, and the half unit is added along y afterwards, so the lift
  // does not follow the path's rotation.
  return &parts::node(name, parent, poseOnPath(path, at, side).position + eng::Vec3{0, 0.5f, 0})->transform();
}

}  // namespace

void buildTutorialObjects(const Content& content, const SceneFlavour& flavour, int index, eng::Transform* root,
                          const eng::WaypointPath& path) {
  if (flavour.lizard) return;
  // Stages count from 0 and the data's levels from 1, so index 0 picks the entries of level 1.
  const int level = index + 1;
  const TutorialData& data = content.tutorial;
  eng::GameObject* holder = nullptr;
  // Makes the holder on first use, so a stage without a matching prompt or lesson gets no empty
  // node.
  auto parent = [&] {
    if (!holder) holder = parts::node("Tutorial", root);
    return &holder->transform();
  };
  for (const TutorialPromptDef& p : data.prompts) {
    if (p.level != level) continue;
    const std::string n = parts::twoDigits(p.promptId);
    auto* trigger = laneVolume("TutorialTrigger_" + n, parent(), path, p.at)->addComponent<game::TutorialTrigger>();
    trigger->tutorialType = static_cast<game::Tutorial>(p.kind);
    trigger->promptId = p.promptId;
    trigger->insectPos = spot("PointAt_" + n, parent(), path, p.pointAt, p.pointSide);
  }
  int lesson = 0;
  for (const HoldToMoveDef& h : data.holdToMove) {
    if (h.level != level) continue;
    // The number moves only for a matching lesson, so names count within the level, not within the
    // whole data.
    const std::string n = parts::twoDigits(++lesson);
    eng::GameObject* open = laneVolume("HoldToMove_" + n, parent(), path, h.at);
    auto* cage = open->addComponent<game::CageTutorial>();
    // The first level's lesson is taught with its prompts, once per installation.
    if (level == 1) cage->untilPrompt = kFirstLevelPromptCount;
    cage->cageTarget = spot("LessonTarget_" + n, parent(), path, h.targetAt, h.targetSide);
    // A ring on the ground around what the lesson looks at.
    eng::GameObject* marker = parts::node("LessonMarker_" + n, parent(), poseOnPath(path, h.targetAt, h.targetSide).position);
    marker->transform().setLocalScale({1.6f, 0.05f, 1.6f});
    auto* look = marker->addComponent<ShapeVisual>();
    look->shape = Shape::Sphere;
    look->colour = Colour{1, 0.95f, 0.4f, 0.6f};
    // The marker starts hidden and is handed to the lesson's component; nothing in this function
    // shows it.
    marker->setActive(false);
    cage->obj = marker;
    eng::GameObject* close = laneVolume("HoldToMoveEnd_" + n, parent(), path, h.closeAt);
    auto* end = close->addComponent<game::CloseCageTutorial>();
    end->openCageTrigger = open;
    end->closeCageTrigger = close;
  }
}

}  // namespace content
