/*
 * Runs one current state, or the top of a stack of overrides while any is pushed. StatesExecution
 * drives the state in force; BaseState::Execute hands the first transition whose condition holds
 * back to the machine, which waits out its exit time in a coroutine and then swaps the states.
 * While that wait lasts, isTransiting_ stops both further transitions and the execution of states,
 * overrides included.
 */
#include "game/character/state_machine.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace GameDevUtils::MVVM {

StatePtr StateMachine::GetState(const std::string& id) const {
  auto it = cachedStates.find(id);
  return it == cachedStates.end() ? nullptr : it->second;
}

void StateMachine::Entry(const StatePtr& state) {
  if (!state) return;
  currentState = state;
  currentStateName = state->stateName();
  state->Enter();
}

void StateMachine::Transition(const std::shared_ptr<ITransition>& transition) {
  if (isTransiting_ || !transition) return;
  isTransiting_ = true;
  // The coroutine takes the target name and the delay by value, so the wait does not depend on the
  // transition object staying alive.
  startCoroutine(TransitionAfter(transition->toState(), transition->exitTime()));
}

eng::Routine StateMachine::TransitionAfter(std::string toState, float exitTime) {
  co_await eng::WaitForSecondsRealtime{exitTime};
  // Cleared before the lookup, so a missing target still leaves the machine running. The lookup
  // comes after the wait, so a state cached in the meantime is found.
  isTransiting_ = false;
  StatePtr next = GetState(toState);
  if (!next) {
    // Stays where it is rather than ending up with no state at all.
    eng::Debug::logError("State machine '" + name() + "': no state named '" + toState + "'");
    co_return;
  }
  if (currentState) currentState->Exit();
  previousState = currentState;
  currentState = next;
  currentStateName = next->stateName();
  next->Enter();
}

void StateMachine::AnyTransition(const StatePtr& state) {
  if (!state) return;
  currentAnyState = state;
  anyStates.push(state);
  state->Enter();
}

void StateMachine::ExitAnyStates() {
  if (anyStates.empty()) return;
  if (currentAnyState) currentAnyState->Exit();
  anyStates.pop();
  if (!anyStates.empty()) {
    // The one below returns to the top as the override in force.
    StatePtr below = anyStates.top();
    // Popped because AnyTransition pushes it again. With A below B, leaving B ends with A alone on
    // the stack, and A's Enter runs a second time.
    anyStates.pop();
    AnyTransition(below);
    return;
  }
  currentAnyState = nullptr;
}

void StateMachine::StatesExecution() {
  if (isTransiting_) return;
  if (currentAnyState) {
    currentAnyState->Execute();
    return;
  }
  if (!currentState) return;
  currentStateName = currentState->stateName();
  currentState->Execute();
}

void StateMachine::Exit(const StatePtr& state) {
  if (!state) return;
  state->Exit();
  // Leaving a state other than the current one only calls its Exit. Leaving the current one
  // empties the slot, and StatesExecution then has nothing to run until an Entry, a transition or
  // an override supplies a state.
  if (state == currentState) {
    previousState = currentState;
    currentState = nullptr;
    }
}

void BaseState::SetTransitions(const TransitionList& transitions) {
  // Init has to come first: without a machine the targets are not loaded, though the transitions
  // are still kept.
  if (StateMachine* m = stateMachine())
    for (const auto& t : transitions)
      if (t) m->LoadState(t->toState(), nullptr);
  cachedTransitions = transitions;
}

void BaseState::SetTransitionCondition(const std::string& toState, bool value) {
  for (const auto& t : cachedTransitions)
    if (t && t->toState() == toState) {
      t->condition(value);
      return;
    }
}

void BaseState::Execute() {
  StateMachine* m = stateMachine();
  if (!m) return;
  // List order is the priority: when two conditions hold, the earlier transition is taken.
  for (const auto& t : cachedTransitions)
    if (t && t->condition()) {
      m->Transition(t);
      return;
    }
}

std::string Utils::GetStateName(const IState& state) {
  const char* mangled = typeid(state).name();
  int status = 0;
  // The demangler allocates its result with malloc, hence the free below. On failure it returns
  // null, the raw name is used and freeing null does nothing.
  char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && plain ? plain : mangled;
  std::free(plain);
  // The type's own name, without its namespaces.
  if (auto at = name.rfind("::"); at != std::string::npos) name = name.substr(at + 2);
  return name;
}

}  // namespace GameDevUtils::MVVM
