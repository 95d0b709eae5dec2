#pragma once
// A train scene built by the shipped builders on a straight test track, so distances along
// the track are plain z values. Each test adds the objects it needs to the track data.
#include <memory>
#include <string>

#include "content/scene_table.h"
#include "content/train_scene.h"
#include "game/train/passegers_in_sidetrain.h"
#include "game/train/snake_movement.h"
#include "game/train/tail_movement.h"
#include "game/train/triggers.h"
#include "support/engine_test.h"

class TrainTest : public EngineTest {
 protected:
  static content::TrainDef straightTrack() {
    content::TrainDef d;
    d.pathSpeed = 14;
    content::TrainTrackDef t;
    t.name = "Test Line";
    t.path = {{0, 0}, {0, 3000}};
    t.stops.push_back({1500, 0, false});
    t.lerpPoint = 2800;
    t.lastPoint = 2900;
    t.finish = 2990;
    d.tracks = {t, t, t};
    return d;
  }

  void load(const content::TrainDef& data) {
    content_ = std::make_shared<content::Content>();
    content_->train = data;
    content::selectTrainTrack(0);
    eng::SceneManager::registerScene(content::kTrainSceneIndex, content::kTrainSceneName, [c = content_] {
      content::SceneBuild build(*c, content::SceneFlavour{});
      content::buildScene(build, content::trainSceneBuilders());
    });
    eng::SceneManager::loadSceneNow(content::kTrainSceneIndex);
    scene = content::builtTrainScene();
    frames(1, 1.0 / 60);
  }
  void load() { load(straightTrack()); }

  // Seconds of game time at 60 frames per second.
  static void run(double seconds) { eng::engine().runSeconds(seconds, 1.0 / 60); }

  game::SnakeMovement& head() { return *scene.head; }
  game::Triggers& hub() { return *scene.triggers; }
  std::vector<eng::Ref<eng::GameObject>>& train() { return scene.head->tailObjects; }
  game::TailMovement* tailOf(size_t entry) { return train()[entry]->getComponent<game::TailMovement>(); }
  game::PassegersInSidetrain& compartment(int entry) { return *scene.head->compartmentOf(entry); }
  // Picks up cylinders until the train holds `entries` entries.
  void growTo(size_t entries) {
    while (train().size() < entries) {
      head().Addcylendar();
      run(0.3);
    }
  }

  std::shared_ptr<content::Content> content_;
  content::train::TrainScene scene;
};
