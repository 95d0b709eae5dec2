/*
 * Lists the builders of the train scene in order and keeps the chosen track and the last built
 * handles in file-wide state. keepHandles must stay last, as it copies what the others filled in.
 */
#include "content/train_scene.h"

#include "content/builders/train_builder.h"

namespace content {

namespace {
int selected = 0;
train::TrainScene built;

// The last builder hands the scene's handles to the drivers.
void keepHandles(SceneBuild& b) { built = b.train ? *b.train : train::TrainScene{}; }
}  // namespace

const std::vector<SceneBuilder>& trainSceneBuilders() {
  static const std::vector<SceneBuilder> list = {builders::trainTrack, builders::train, builders::trainCamera,
                                                 builders::trainTrackObjects, builders::trainControls, keepHandles};
  return list;
}

void selectTrainTrack(int index) { selected = index; }
int selectedTrainTrack() { return selected; }
const train::TrainScene& builtTrainScene() { return built; }

// Turns the direction a quarter to the right: heading (0, 0, 1) gives (1, 0, 0), so a negative
// side lies left.
eng::Vec3 trackPoint(const eng::WaypointPath& path, float at, float side) {
  const eng::Vec3 d = path.directionAt(at);
  return path.pointAt(at) + eng::Vec3{d.z, 0, -d.x}.normalized() * side;
}

}  // namespace content
