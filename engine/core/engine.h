#pragma once
// The frame loop and the owner of every scene object. One frame, in this order:
//  1 time advances; 2 pending start hooks; 3 fixed steps (hooks, routines waiting for the fixed
//  step, systems' physics step and contacts) while a full fixedDeltaTime has accumulated;
//  4 input; 5 update hooks; 6 routines and delayed calls; 7 tweens; 8 late update;
//  9 end of frame: end-of-frame routines, deferred destroys, a requested scene load.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

namespace eng {

// A service that takes part in the frame (physics, input, ...). Registered once; the engine
// calls reset() on a clean slate.
class System {
 public:
  virtual ~System() = default;
  virtual void physicsStep() {}  // once per fixed step, after the fixed-step hooks
  virtual void frameInput() {}   // once per frame, before the update hooks
  virtual void sceneLoading() {}  // before a scene load destroys the old scene
  virtual void reset() {}
};

class Engine {
 public:
  static Engine& get();

  // One frame of `realSeconds` real time.
  void step(double realSeconds);
  void runFrames(int frames, double frameSeconds = 1.0 / 60.0);
  // Frames of `frameSeconds` until `seconds` of real time have passed.
  void runSeconds(double seconds, double frameSeconds = 1.0 / 60.0);
  // Frames paced by the real clock at the target frame rate while `keepGoing` answers true.
  void runRealtime(const std::function<bool()>& keepGoing);

  // Clean slate: every object and scene gone, routines, delayed calls and tweens dropped,
  // class-wide values back to their initial state, time and random seed reset, systems reset.
  void reset();

  void addSystem(System* s);
  void removeSystem(System* s);

  // Counters for tests and benchmarks.
  size_t objectCount() const { return objectCount_; }
  size_t routineCount() const;
  int frameListSize() const { return static_cast<int>(frameList_.size()); }

  // --- used by the engine's own classes ---
  struct SceneData {
    int handle = -1;
    int buildIndex = -1;
    std::string name;
    bool live = true;  // false for the template store
    std::vector<Transform*> roots;
  };
  SceneData* scene(int handle);
  int creationScene() const;
  int buildingScene() const { return buildingScene_; }
  void registerObject(GameObject* go, Transform* parent);
  void onComponentAdded(Component* c);
  void onActiveChanged(GameObject* go, bool wasActive);
  void onEnabledChanged(Component* c);
  void requestDestroy(Object* target, double delay);
  void keepAcrossLoads(GameObject* go);
  void forEach(const std::function<void(GameObject&)>& fn, bool includeInactive);
  GameObject* instantiate(const GameObject& original, Transform* parent);
  // The copy is placed (world position and rotation) before its creation hooks run.
  struct Placement {
    Vec3 position;
    Quat rotation;
  };
  GameObject* instantiate(const GameObject& original, Transform* parent, const Placement* at);
  void moveRootTo(GameObject* go, int sceneHandle);
  // Objects kept for reuse (see ObjectPool). keepForReuse runs the teardown of a destroyed
  // object, moves it out of every scene and gives it and its components new identities; reuse
  // brings it into the active scene (placed first when `at` is given) as a new object.
  void keepForReuse(GameObject* go);
  void reuse(GameObject* go, const Placement* at);
  [[nodiscard]] bool isKeptForReuse(const GameObject& go) const { return go.scene_ == keptForReuseScene_; }
  // Every object by name (kept by GameObject as objects are made, renamed and deleted), so a
  // look-up by name visits only the objects of that name.
  void indexName(GameObject* go);
  void unindexName(GameObject* go);
  GameObject* findByName(std::string_view name);
  // Watched transforms whose world placement changed, each once until its consumer (the one
  // service that watches transforms) takes it and clears its queued mark. Entries are handles:
  // a destroyed transform reads as empty.
  void queueChangedTransform(Transform& t) { changedTransforms_.emplace_back(&t); }
  std::vector<Ref<Transform>>& changedTransforms() { return changedTransforms_; }

  RoutineHandle startRoutine(Component* owner, Routine r);
  RoutineHandle startRoutineOn(ObjectId owner, Routine r);
  void stopRoutine(RoutineHandle h);
  void stopRoutinesOf(ObjectId owner);
  bool routineRunning(RoutineHandle h) const;
  void setWait(detail::RoutineState* s, detail::WaitKind kind, double target, std::function<bool()> cond);

  void addInvoke(ObjectId owner, std::string name, double delay, double rate, bool realtime,
                 std::function<void()> fn);
  void cancelInvoke(ObjectId owner, std::string_view name, bool all);
  bool isInvoking(ObjectId owner, std::string_view name) const;

  void registerScene(int buildIndex, std::string name, std::function<void()> build);
  void requestLoad(int buildIndex, LoadSceneMode mode, std::shared_ptr<AsyncOperation> op);
  void requestUnload(int buildIndex, std::shared_ptr<AsyncOperation> op);
  void loadNow(int buildIndex);
  int buildIndexOf(std::string_view name) const;
  SceneInfo activeScene() const;
  bool isLoaded(int buildIndex) const;
  bool isRegistered(int buildIndex) const;
  int sceneCount() const { return static_cast<int>(sceneDefs_.size()); }

  struct TimeState {
    double unscaledDelta = 0, delta = 0;
    double time = 0, unscaledTime = 0;
    double fixedDelta = 0.02, fixedAccum = 0, fixedTime = 0;
    double timeScale = 1;
    uint64_t frame = 0, fixedCount = 0;
    bool inFixed = false;
    int targetFrameRate = -1;
  } time;

 private:
  Engine();
  void activateSubtree(GameObject* go);
  void deactivateSubtree(GameObject* go);
  void activateComponent(Component* c);
  void deactivateComponent(Component* c, bool stopRoutines);
  void addToFrameList(Component* c);
  void removeFromFrameList(Component* c);
  void runPendingStarts();
  void runFixedStep();
  void resumeRoutines(detail::WaitKind phase);
  void resumeFrameRoutines();
  void resume(detail::RoutineState* s);
  bool conditionHolds(detail::RoutineState* s, bool& stopped);
  void finishRoutine(detail::RoutineState* s);
  void runInvokes();
  void endOfFrame();
  void flushDestroys();
  void destroyNow(GameObject* go);
  void destroyComponentNow(Component* c);
  void tearDownHooks(GameObject* go);
  void renewSubtree(GameObject* go);
  void deleteTree(GameObject* go);
  bool performLoad(int buildIndex, LoadSceneMode mode);
  void unloadScene(int handle);
  void buildScene(int buildIndex);
  void advanceAsyncOps();

  struct SceneDef {
    int buildIndex;
    std::string name;
    std::function<void()> build;
  };
  struct Invoke {
    ObjectId owner;
    bool hasOwner;
    std::string name;
    double delay, rate, accum;
    bool realtime;
    uint64_t sinceFrame;
    bool dead;
    std::function<void()> fn;
  };
  struct PendingLoad {
    int buildIndex;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> op;
    bool unload;
  };

  std::vector<SceneDef> sceneDefs_;
  std::vector<std::unique_ptr<SceneData>> scenes_;  // loaded scenes, by handle (null when unloaded)
  int activeScene_ = -1;
  int keptScene_ = -1;      // objects kept across loads
  int templateScene_ = -1;  // templates
  int keptForReuseScene_ = -1;  // objects given back to a pool
  int buildingScene_ = -1;
  size_t objectCount_ = 0;

  // Children of the activation walks in progress, as handles: a hook may move or destroy any of
  // them. One shared stack so a walk allocates nothing once it has grown.
  std::vector<Ref<GameObject>> walk_;

  std::vector<Component*> frameList_;
  bool frameListDirty_ = false;
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<Component>> startBatch_;

  std::vector<std::unique_ptr<detail::RoutineState>> routineSlots_;
  std::vector<uint32_t> freeRoutines_;
  std::vector<RoutineHandle> activeRoutines_;
  std::vector<RoutineHandle> routineBatch_;

  std::vector<Invoke> invokes_;
  std::vector<Ref<Object>> pendingDestroys_;
  std::vector<Ref<Object>> destroyBatch_;
  std::vector<PendingLoad> pendingLoads_;
  std::vector<System*> systems_;
  std::vector<Ref<Transform>> changedTransforms_;
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>> byName_;
  std::vector<int> pathA_, pathB_;  // scratch for ordering look-up results
  struct CopyScratch {
    std::vector<const GameObject*> objs;
    std::vector<int> parentOf;
    std::vector<ObjectId> ids;       // each object's id, then its components'
    std::vector<size_t> firstId;     // where each object's ids start
    std::vector<GameObject*> copies;
    std::vector<std::pair<uint64_t, ObjectId>> remap;
  } copyScratch_;
};

inline Engine& engine() { return Engine::get(); }

}  // namespace eng
