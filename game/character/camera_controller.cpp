/*
 * Runs a camera rig as a state machine whose states move the camera. awake() indexes the states by
 * name, drops transitions that lead nowhere and enters the starting state. Each step, Tick()
 * copies the rig's details into the state in force, then StatesExecution() runs the machine;
 * CameraState::Execute() works from that copy. A state set through AnyCamera() takes precedence
 * over the normal one until DefaultCamera() ends it.
 */
#include "game/character/camera_controller.h"

#include <unordered_set>

namespace GameDevUtils::CameraController {

MVVM::TransitionList CameraState::GetTransitions() const {
  return MVVM::TransitionList(transitions.begin(), transitions.end());
}

void CameraState::SetTransitionCondition(const std::string& toState, bool value) {
  for (const auto& t : transitions)
    if (t && t->m_ToState == toState) t->m_condition = value;
}

void CameraState::Execute() {
  // Only the first transition whose condition is set is requested, so list order decides between
  // several. The camera update below still runs in the same call.
  if (MVVM::StateMachine* m = stateMachine())
    for (const auto& t : transitions)
      if (t && t->m_condition) {
        m->Transition(t);
        break;
      }
  eng::Transform* camera = cameraDetails.camera.get();
  eng::Transform* target = cameraDetails.target.get();
  if (!camera || !target) return;
  UpdateCamera(*camera, cameraDetails.pivot.get(), *target, cameraDetails.deltaTime);
}

void CameraState::Exit() {
  // Clears the conditions so that one left set does not fire at once when the state is entered
  // again.
  for (const auto& t : transitions)
    if (t) t->m_condition = false;
}

void CameraController::LoadState(const std::string& id,
                                 const std::function<void(const MVVM::StatePtr&)>& onStateLoad) {
  MVVM::StatePtr state = GetState(id);
  if (state && onStateLoad) onStateLoad(state);
}

void CameraController::awake() {
  // The callbacks hold the rig by handle and do nothing once it is gone.
  const eng::Ref<CameraController> self(this);
  anyCamera = [self](const CameraStatePtr& state, eng::Ref<eng::Transform> target) {
    if (CameraController* rig = self.get()) rig->AnyCamera(state, std::move(target));
  };
  resetToDefaultCamera = [self] {
    if (CameraController* rig = self.get()) rig->DefaultCamera();
  };
  for (const CameraStatePtr& state : cameraStates) {
    if (!state) continue;
    // emplace keeps the first state of a name; a later duplicate is logged and stays out of the
    // index.
    if (!cachedStates.emplace(state->m_StateName, state).second)
      eng::Debug::logError("Camera rig '" + name() + "': two states are named '" + state->m_StateName + "'");
  }
  for (const CameraStatePtr& state : cameraStates)
    if (state) state->Init(*this);
  // A transition to a name no state carries would wait for good: it is refused here.
  for (const CameraStatePtr& state : cameraStates) {
    if (!state) continue;
    std::erase_if(state->transitions, [&](const std::shared_ptr<CameraTransition>& t) {
      if (t && cachedStates.count(t->m_ToState)) return false;
      eng::Debug::logError("Camera rig '" + name() + "': state '" + state->m_StateName +
                           "' has a transition to '" + (t ? t->m_ToState : std::string()) + "', which no state carries");
      return true;
    });
  }
  // Remembered before any switch can overwrite details.target, so DefaultCamera() can restore it.
  defualtTarget = details.target;
  // Without a configured name, the first state in the list is the starting one.
  if (currentStateName.empty() && !cameraStates.empty() && cameraStates.front())
    currentStateName = cameraStates.front()->m_StateName;
  LoadState(currentStateName, [this](const MVVM::StatePtr& s) { Entry(s); });
}

void CameraController::AnyCamera(const CameraStatePtr& cameraState, eng::Ref<eng::Transform> target) {
  if (!cameraState) return;
  // A null target keeps the one in use, so a switch may change only the state.
  if (target) details.target = target;
  // A switch's own state asset reports to this rig as well.
  if (!cameraState->stateMachine()) cameraState->Init(*this);
  AnyTransition(cameraState);
}

void CameraController::DefaultCamera() {
  details.target = defualtTarget;
  ExitAnyStates();
}

const std::string& CameraController::stateInForceName() const {
  static const std::string none;
  const MVVM::IState* s = stateInForce();
  return s ? s->stateName() : none;
}

void CameraController::Tick(UpdateType when) {
  // All three engine callbacks arrive here, but only the one matching updateType passes, so the
  // camera moves once per chosen step and deltaTime belongs to that step.
  if (when != updateType) return;
  details.deltaTime = eng::Time::deltaTime();
  // The state in force moves the camera with this step's details.
  if (const MVVM::StatePtr& inForce = currentAnyState ? currentAnyState : currentState; inForce != castFor_) {
    // The cast is repeated only when the state in force changes. castState_ is null for a state
    // that is not a CameraState, which then gets no details.
    castFor_ = inForce;
    castState_ = dynamic_cast<CameraState*>(inForce.get());
  }
  // Must come before StatesExecution(), because Execute() reads the camera, target and deltaTime
  // from this copy.
  if (castState_) castState_->cameraDetails = details;
  StatesExecution();
}

void CameraController::fixedUpdate() { Tick(UpdateType::EveryPhysicsStep); }
void CameraController::update() { Tick(UpdateType::EveryFrame); }
void CameraController::lateUpdate() { Tick(UpdateType::AfterFrame); }

void CameraController::onDestroy() {
  anyCamera = nullptr;
  resetToDefaultCamera = nullptr;
}

}  // namespace GameDevUtils::CameraController
