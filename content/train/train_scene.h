#pragma once
// Builders of the train scene: the train (head, engine car and the car template), the camera
// with its state controller, one track with its stops, pickups, hurdles and end, and the
// train's controls. Each builder adds its objects to the scene being built and wires them to
// the others through the TrainScene handles.
#include <vector>

#include "content/train/train_data.h"
#include "engine/engine.h"
#include "engine/path/path_mover.h"
#include "engine/path/waypoint_path.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

namespace game {
class SnakeMovement;
class Triggers;
class PassengersControler;
class ToatalPassengersControler1;
class TrainStop;
}  // namespace game

namespace content::train {

// What the drivers and tests reach in a built train scene.
struct TrainScene {
  eng::Ref<eng::WaypointPath> track;
  eng::Ref<eng::PathMover> trainMover;   // SP1: carries the train
  eng::Ref<eng::PathMover> cameraMover;  // SP2: carries the camera
  eng::Ref<game::SnakeMovement> head;
  eng::Ref<game::Triggers> triggers;
  eng::Ref<game::PassengersControler> boarding;
  eng::Ref<game::ToatalPassengersControler1> gettingOff;
  eng::Ref<eng::Button> goButton;  // starts the train (Triggers.StartPlayer)
  eng::Ref<eng::Text> passengersText;
  std::vector<eng::Ref<game::TrainStop>> stops;
  std::vector<eng::Ref<eng::GameObject>> hurdles;
  eng::Ref<eng::GameObject> lastPoint;
  eng::Ref<eng::GameObject> finish;
};

// The car copied for every car of the train, with the child layout SnakeMovement addresses.
eng::GameObject* buildCarTemplate();

// The whole scene for track `trackIndex` (0-based) of `data`. Sets the time scale back to 1:
// the speed zones of a previous run leave it changed.
TrainScene buildTrainScene(const TrainData& data, int trackIndex);

// A world point `at` along the track and `side` across it (positive to the right).
eng::Vec3 trackPoint(const eng::WaypointPath& path, float at, float side);

}  // namespace content::train
