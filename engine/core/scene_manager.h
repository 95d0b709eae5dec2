#pragma once
// Scenes are registered by build index and name with a builder function. Loading happens at the
// end of the frame: the old scene's objects are destroyed (except those kept across loads), then
// the new scene is built and its objects run creation and enable in hierarchy order.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

struct SceneInfo {
  int buildIndex = -1;
  std::string name;
  bool valid() const { return buildIndex >= 0; }
};

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous load: rises from 0 towards 0.9 over a few frames and holds at 0.9
// while activation is held back; once allowed, the scene is switched at the end of that frame.
// A load of a scene that is not registered ends done with its progress short of 1, and the
// current scene stays.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;

 private:
  friend class Engine;
  float progress_ = 0;
  bool done_ = false;
};

class SceneManager {
 public:
  static void registerScene(int buildIndex, std::string name, std::function<void()> build);
  static void loadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  static void loadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> unloadSceneAsync(int buildIndex);
  // Builds a scene now (outside a frame): for the first scene of a run and for tests.
  static void loadSceneNow(int buildIndex);
  static void loadSceneNow(std::string_view name);
  static SceneInfo activeScene();
  static bool isLoaded(int buildIndex);
  // A scene with that build index is in the scene table.
  static bool isRegistered(int buildIndex);
  static int sceneCountInBuildSettings();
  static int buildIndexOf(std::string_view name);
};

}  // namespace eng
