#pragma once
// The camera rig: a state machine whose states are data assets that each move a camera in their
// own way. The rig moves `details.camera` (the rig's body) and its `details.pivot` (a child
// holding the view's offset); whatever sits under them, typically a virtual camera, goes along.
// Scene objects switch it to an override state and back through the two class-wide callbacks.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/character/state_machine.h"

namespace GameDevUtils::CameraController {

struct CameraData {
  eng::Ref<eng::Transform> target;  // what the camera follows
  eng::Ref<eng::Transform> pivot;   // the rig's pivot
  eng::Ref<eng::Transform> camera;  // the rig's body
  float deltaTime = 0;
};

// A transition as a data asset.
class CameraTransition final : public MVVM::ITransition {
 public:
  CameraTransition() = default;
  CameraTransition(std::string to, float exitTime) : m_ToState(std::move(to)), m_exitTime(exitTime) {}
  [[nodiscard]] const std::string& toState() const override { return m_ToState; }
  [[nodiscard]] bool condition() const override { return m_condition; }
  void condition(bool value) override { m_condition = value; }
  [[nodiscard]] float exitTime() const override { return m_exitTime; }

  std::string m_ToState;
  bool m_condition = false;
  float m_exitTime = 0;
};

// A camera state: a data asset shared by reference.
class CameraState : public MVVM::IState {
 public:
  std::string m_StateName;
  std::vector<std::shared_ptr<CameraTransition>> transitions;
  CameraData cameraDetails;  // refreshed by the rig before every execution

  [[nodiscard]] const std::string& stateName() const override { return m_StateName; }
  [[nodiscard]] MVVM::StateMachine* stateMachine() const override { return machine_.get(); }
  void Init(MVVM::StateMachine& machine) override { machine_ = eng::Ref<MVVM::StateMachine>(&machine); }
  // A camera state keeps its own transition assets: the generic form does nothing.
  void SetTransitions(const MVVM::TransitionList&) override {}
  void SetTransitions(std::vector<std::shared_ptr<CameraTransition>> list) { transitions = std::move(list); }
  [[nodiscard]] MVVM::TransitionList GetTransitions() const override;
  // Sets the condition of every transition to that state.
  void SetTransitionCondition(const std::string& toState, bool value) override;
  // Starts the first transition whose condition holds, then moves the camera in any case.
  void Execute() override;
  void Enter() override {}
  // Leaving resets every condition, so the state is entered clean the next time.
  void Exit() override;

  virtual void UpdateCamera(eng::Transform& camera, eng::Transform* pivot, const eng::Transform& target,
                            float deltaTime) = 0;

 private:
  eng::Ref<MVVM::StateMachine> machine_;
};

using CameraStatePtr = std::shared_ptr<CameraState>;

class CameraController final : public MVVM::StateMachine {
 public:
  ENG_COMPONENT(CameraController)

  enum class UpdateType { EveryFrame = 0, EveryPhysicsStep = 1, AfterFrame = 2 };

  // Published by the last rig created, cleared when a rig goes.
  static inline eng::ClassWide<std::function<void(const CameraStatePtr&, eng::Ref<eng::Transform>)>> anyCamera;
  static inline eng::ClassWide<std::function<void()>> resetToDefaultCamera;

  CameraData details;
  std::vector<CameraStatePtr> cameraStates;  // the first is the default start state
  UpdateType updateType = UpdateType::AfterFrame;
  eng::Ref<eng::Transform> defualtTarget;

  void LoadState(const std::string& id, const std::function<void(const MVVM::StatePtr&)>& onStateLoad) override;
  // Follows `target` (when given) in the override `cameraState`.
  void AnyCamera(const CameraStatePtr& cameraState, eng::Ref<eng::Transform> target);
  // Back to the remembered target, and out of the override on top.
  void DefaultCamera();
  // The name of the state in force (the override on top, else the current state; empty if none).
  [[nodiscard]] const std::string& stateInForceName() const;

  void awake() override;
  void fixedUpdate() override;
  void update() override;
  void lateUpdate() override;
  void onDestroy() override;

 private:
  void Tick(UpdateType when);

  // The state in force as a camera state, cast once per change of state. Holding the state keeps
  // its address from being reused by another while it is remembered.
  MVVM::StatePtr castFor_;
  CameraState* castState_ = nullptr;
};

}  // namespace GameDevUtils::CameraController
