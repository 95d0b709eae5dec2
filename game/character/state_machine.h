#pragma once
// A small generic state machine: named states, transitions that fire on a condition and wait an
// exit delay of real time (so a paused game still changes state), and a stack of override states
// that run instead of the current state while any is pushed. States are plain objects shared by
// reference (the camera rig's states are data assets); the machine is a scene component.
#include <functional>
#include <memory>
#include <stack>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"

namespace GameDevUtils::MVVM {

class IStateMachine;
class StateMachine;

class ITransition {
 public:
  virtual ~ITransition() = default;
  [[nodiscard]] virtual const std::string& toState() const = 0;
  [[nodiscard]] virtual bool condition() const = 0;
  virtual void condition(bool value) = 0;
  [[nodiscard]] virtual float exitTime() const = 0;
};

using TransitionList = std::vector<std::shared_ptr<ITransition>>;

class IState {
 public:
  virtual ~IState() = default;
  [[nodiscard]] virtual const std::string& stateName() const = 0;
  [[nodiscard]] virtual StateMachine* stateMachine() const = 0;
  virtual void Init(StateMachine& machine) = 0;
  virtual void SetTransitions(const TransitionList& transitions) = 0;
  [[nodiscard]] virtual TransitionList GetTransitions() const = 0;
  virtual void SetTransitionCondition(const std::string& toState, bool value) = 0;
  virtual void Execute() = 0;
  virtual void Enter() = 0;
  virtual void Exit() = 0;
};

using StatePtr = std::shared_ptr<IState>;

class IStateMachine {
 public:
  virtual ~IStateMachine() = default;
  [[nodiscard]] virtual bool isTransiting() const = 0;
  virtual void LoadState(const std::string& id, const std::function<void(const StatePtr&)>& onStateLoad) = 0;
  [[nodiscard]] virtual StatePtr GetState(const std::string& id) const = 0;
  virtual void Entry(const StatePtr& state) = 0;
  virtual void Transition(const std::shared_ptr<ITransition>& transition) = 0;
  virtual void AnyTransition(const StatePtr& state) = 0;
  virtual void ExitAnyStates() = 0;
  virtual void StatesExecution() = 0;
  virtual void Exit(const StatePtr& state) = 0;
};

// Declared for blended states; nothing implements it yet.
class IBlendState {
 public:
  virtual ~IBlendState() = default;
  [[nodiscard]] virtual const std::vector<StatePtr>& subStates() const = 0;
  virtual void subStates(std::vector<StatePtr> states) = 0;
};

// A transition made in code.
class Transition final : public ITransition {
 public:
  Transition(std::string to, float exitTime) : toState_(std::move(to)), exitTime_(exitTime) {}
  [[nodiscard]] const std::string& toState() const override { return toState_; }
  [[nodiscard]] bool condition() const override { return condition_; }
  void condition(bool value) override { condition_ = value; }
  [[nodiscard]] float exitTime() const override { return exitTime_; }

 private:
  std::string toState_;
  bool condition_ = false;
  float exitTime_ = 0;
};

// The machine. A subclass says how a state is found by its name (LoadState).
class StateMachine : public eng::Behaviour, public IStateMachine {
 public:
  std::string currentStateName;
  std::unordered_map<std::string, StatePtr> cachedStates;
  StatePtr currentState;
  StatePtr previousState;
  std::stack<StatePtr, std::vector<StatePtr>> anyStates;
  StatePtr currentAnyState;

  [[nodiscard]] bool isTransiting() const override { return isTransiting_; }
  [[nodiscard]] StatePtr GetState(const std::string& id) const override;
  void Entry(const StatePtr& state) override;
  // Ignored while a transition waits; otherwise waits the exit time in real time, then moves.
  void Transition(const std::shared_ptr<ITransition>& transition) override;
  void AnyTransition(const StatePtr& state) override;
  void ExitAnyStates() override;
  void StatesExecution() override;
  void Exit(const StatePtr& state) override;

  // The state in force: the override on top, else the current state.
  [[nodiscard]] IState* stateInForce() const { return currentAnyState ? currentAnyState.get() : currentState.get(); }

 private:
  eng::Routine TransitionAfter(std::string toState, float exitTime);
  bool isTransiting_ = false;
};

// Plain state with a list of transitions.
class BaseState : public IState {
 public:
  explicit BaseState(std::string name) : name_(std::move(name)) {}
  [[nodiscard]] const std::string& stateName() const override { return name_; }
  [[nodiscard]] StateMachine* stateMachine() const override { return machine_.get(); }
  void Init(StateMachine& machine) override { machine_ = eng::Ref<StateMachine>(&machine); }
  // Asks the machine to know every target, and keeps the transitions.
  void SetTransitions(const TransitionList& transitions) override;
  [[nodiscard]] TransitionList GetTransitions() const override { return cachedTransitions; }
  // Sets the condition of the first transition to that state.
  void SetTransitionCondition(const std::string& toState, bool value) override;
  // Starts a transition along the first transition whose condition holds.
  void Execute() override;

  TransitionList cachedTransitions;

 private:
  std::string name_;
  eng::Ref<StateMachine> machine_;
};

struct Utils {
  // The name of the state's type.
  [[nodiscard]] static std::string GetStateName(const IState& state);
};

}  // namespace GameDevUtils::MVVM
