#pragma once
// The timed splash loaders: when first enabled they fill a loading image over a minimum time
// (stopping at the first value at or above 0.85), load the target build index asynchronously
// with its activation held back, fill the image when the target is ready, wait one second, then
// let the target activate and unload the given build index. Three classes share the behaviour;
// they differ in their field names, their default minimum time and whether they publish
// themselves.
#include <memory>

#include "engine/core/scene_manager.h"
#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class SplashLoader : public eng::Behaviour {
 public:
  static constexpr float kFillHold = 0.85f;
  static constexpr float kReady = 0.9f;
  static constexpr double kShowFull = 1.0;

  // The saved "CutScene" (no flow uses it).
  [[nodiscard]] static int CutSceneCount();
  static void CutSceneCount(int value);

 protected:
  // The fields of each class, handed to the shared routine.
  eng::Routine Load(int* target, eng::Ref<eng::Image>* image, const float* minTime, bool* done,
                    std::shared_ptr<eng::AsyncOperation>* operation);
  // One frame of the done flag: lets the target in and unloads `unload`.
  static void Finish(bool* done, int unload, std::shared_ptr<eng::AsyncOperation>* operation);
};

class SplashScreen : public SplashLoader {
 public:
  ENG_COMPONENT(SplashScreen)
  static inline eng::ClassWide<eng::Ref<SplashScreen>> Instance;

  int sceneToLoad = 1;
  int sceneTounLoad = -1;
  eng::Ref<eng::Image> Loading;
  eng::Ref<eng::Text> text;
  float minTimeToComplete = 2.5f;
  std::shared_ptr<eng::AsyncOperation> operation;
  bool DoneLoading = false;

  void awake() override;
  void start() override;
  void update() override;
};

class HomeSplashScreen : public SplashLoader {
 public:
  ENG_COMPONENT(HomeSplashScreen)
  static inline eng::ClassWide<eng::Ref<HomeSplashScreen>> Instance;

  int sceneToLoad1 = 1;
  int sceneTounLoad1 = -1;
  eng::Ref<eng::Image> Loading1;
  eng::Ref<eng::Text> text;
  float minTimeToComplete = 1.2f;
  std::shared_ptr<eng::AsyncOperation> operation;
  bool DoneLoading1 = false;

  void awake() override;
  void start() override;
  void update() override;
};

class InsectSplashScreen : public SplashLoader {
 public:
  ENG_COMPONENT(InsectSplashScreen)

  int sceneToLoad = 1;
  int sceneTounLoad = -1;
  eng::Ref<eng::Image> Loading;
  eng::Ref<eng::Text> text;
  float minTimeToComplete = 2.0f;
  std::shared_ptr<eng::AsyncOperation> operation;
  bool DoneLoading = false;

  void start() override;
  void update() override;
};

}  // namespace game
