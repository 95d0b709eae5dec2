#pragma once
// An effect backed by a plain callback.
#include <functional>
#include <utility>

#include "game/interact/i_effect.h"

namespace VANTORIX::InteractSyetem {

class ActionEffect final : public IEffect {
 public:
  explicit ActionEffect(std::function<void()> task) : task(std::move(task)) {}
  void Emit() override {
    if (task) task();
  }

 private:
  std::function<void()> task;
};

}  // namespace VANTORIX::InteractSyetem
