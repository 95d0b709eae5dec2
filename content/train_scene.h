#pragma once
// The train scene ("TrainScene", build index 4): the snake-like train on one of the train
// tracks of train.json, with its stops, pickups, hurdles and end. No scene of the game opens it;
// the drivers do, after choosing the track (selectTrainTrack).
#include <vector>

#include "content/scene_build.h"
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

namespace content {

inline constexpr int kTrainSceneIndex = 4;
inline constexpr const char* kTrainSceneName = "TrainScene";

namespace train {

// What the builders wire together, and what drivers and tests reach in a built train scene.
struct TrainScene {
  const TrainTrackDef* track = nullptr;  // the track being built (valid while the content lives)
  eng::Ref<eng::WaypointPath> path;
  eng::Ref<eng::GameObject> rig;          // the carrier on the track
  eng::Ref<eng::GameObject> playerObject;  // Triggers, the controllers and the body
  eng::Ref<eng::GameObject> headObject;
  eng::Ref<eng::Transform> door;           // where the crowds walk to
  eng::Ref<eng::PathMover> trainMover;     // SP1: carries the train
  eng::Ref<eng::PathMover> cameraMover;    // SP2: carries the camera
  eng::Ref<game::SnakeMovement> head;
  eng::Ref<game::Triggers> triggers;
  eng::Ref<game::PassengersControler> boarding;
  eng::Ref<game::ToatalPassengersControler1> gettingOff;
  eng::Ref<eng::Button> goButton;  // starts the train (Triggers.StartPlayer)
  eng::Ref<eng::Text> passengersText;
  std::vector<eng::Ref<game::TrainStop>> stops;
  std::vector<eng::Ref<eng::GameObject>> hurdles;
  std::vector<eng::Ref<eng::GameObject>> coins;
  eng::Ref<eng::GameObject> lastPoint;
  eng::Ref<eng::GameObject> finish;
};

}  // namespace train

// The builders of the train scene, in build order.
[[nodiscard]] const std::vector<SceneBuilder>& trainSceneBuilders();

// The track (0-based) the next load of the train scene builds; out of range picks the first.
void selectTrainTrack(int index);
[[nodiscard]] int selectedTrainTrack();
// The handles of the train scene built last (they read as empty once it is unloaded).
[[nodiscard]] const train::TrainScene& builtTrainScene();

// A world point `at` along the track and `side` across it (positive to the right).
[[nodiscard]] eng::Vec3 trackPoint(const eng::WaypointPath& path, float at, float side);

}  // namespace content
