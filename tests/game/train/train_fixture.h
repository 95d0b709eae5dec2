#pragma once
// A train scene built by the shipped builders on a straight test track, so distances along
// the track are plain z values. Each test adds the objects it needs to the track data.
#include <string>

#include "content/train/train_scene.h"
#include "game/train/passegers_in_sidetrain.h"
#include "game/train/snake_movement.h"
#include "game/train/tail_movement.h"
#include "game/train/triggers.h"
#include "support/engine_test.h"

class TrainTest : public EngineTest {
 protected:
  static content::TrainData straightTrack() {
    content::TrainData d;
    d.pathSpeed = 14;
    content::TrackData t;
    t.name = "Test Line";
    t.path = {{0, 0}, {0, 3000}};
    t.stops.push_back({1500, 0, false});
    t.lerpPoint = 2800;
    t.lastPoint = 2900;
    t.finish = 2990;
    d.tracks = {t, t, t};
    return d;
  }

  void load(const content::TrainData& data) {
    data_ = data;
    eng::SceneManager::registerScene(5, "TrainScene", [this] { scene = content::train::buildTrainScene(data_, 0); });
    eng::SceneManager::loadSceneNow(5);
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

  content::TrainData data_;
  content::train::TrainScene scene;
};
