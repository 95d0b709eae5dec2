#pragma once
// An animation controller with named parameters and states. No motion is computed: what code
// asks for (parameter values, triggers, state plays) is kept and recorded so tests and a
// renderer can observe it. Triggers stay set until reset (nothing here consumes them), unless a
// trigger transition is declared: then setting the trigger moves to its state and consumes it.
// Parameter writes to an existing name allocate nothing; the history keeps triggers, trigger
// resets, plays and bool/integer changes (not floats), bounded to kHistoryLimit entries (oldest
// half dropped). A few parameters and records fit from creation on; an animator with trigger
// transitions has room for its whole history from when they are declared.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace eng {

class Animator : public Component {
 public:
  ENG_COMPONENT(Animator)

  struct Record {
    enum class Kind { Trigger, ResetTrigger, Play, Bool, Integer };
    Kind kind;
    std::string name;
    float value = 0;  // Bool: 0/1, Integer: the value, Play: normalized start time
    double atTime = 0;  // game time
  };
  static constexpr size_t kHistoryLimit = 512;
  static constexpr size_t kParamReserve = 4, kHistoryReserve = 8;

  std::string controller;    // controller asset name, for the renderer
  std::string defaultState;  // the state before any play
  float speed = 1;
  bool applyRootMotion = false;

  void setFloat(std::string_view name, float v);
  [[nodiscard]] float getFloat(std::string_view name) const;
  void setBool(std::string_view name, bool v);
  [[nodiscard]] bool getBool(std::string_view name) const;
  void setInteger(std::string_view name, int v);
  [[nodiscard]] int getInteger(std::string_view name) const;
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  [[nodiscard]] bool isTriggerSet(std::string_view name) const;
  [[nodiscard]] bool hasParameter(std::string_view name) const;

  void play(std::string_view state, float normalizedTime = 0);
  void crossFade(std::string_view state, float /*durationSeconds*/) { play(state); }
  // The last state played, else the default state.
  [[nodiscard]] const std::string& currentState() const { return state_.empty() ? defaultState : state_; }
  // Declares that setting `trigger` enters `state` (and consumes the trigger).
  void addTriggerTransition(std::string trigger, std::string state);

  [[nodiscard]] const std::vector<Record>& history() const { return history_; }
  [[nodiscard]] int triggerCount(std::string_view name) const;
  [[nodiscard]] int playCount(std::string_view state) const;
  void clearHistory() { history_.clear(); }

 private:
  enum class Type { Float, Bool, Integer, Trigger };
  struct Param {
    std::string name;
    Type type;
    float f = 0;
    int i = 0;
    bool b = false;
  };
  Param* find(std::string_view name, Type t);
  const Param* find(std::string_view name, Type t) const;
  Param& findOrAdd(std::string_view name, Type t);
  void record(Record::Kind k, std::string_view name, float v);

  // A list with room for N from construction on, copies (instantiated templates) included with
  // the room of their original, so a first parameter or trigger in the middle of play allocates
  // nothing.
  template <class T, size_t N>
  struct Roomy : std::vector<T> {
    Roomy() { this->reserve(N); }
    Roomy(const Roomy& o) : std::vector<T>() {
      this->reserve(std::max(N, o.capacity()));
      this->assign(o.begin(), o.end());
    }
    Roomy& operator=(const Roomy&) = default;
  };
  // The record, with the room of a copy's original. Full-size rooms of animators that are gone
  // wait for the next ones: a scene load drops and builds dozens, and giving such blocks back to
  // the heap and taking them again costs more than the rest of their objects.
  struct History : std::vector<Record> {
    History() { reserve(kHistoryReserve); }
    History(const History& o);
    History& operator=(const History&) = default;
    ~History();
    void makeFullRoom();
  };
  Roomy<Param, kParamReserve> params_;
  std::vector<std::pair<std::string, std::string>> transitions_;
  History history_;
  std::string state_;
};

}  // namespace eng
