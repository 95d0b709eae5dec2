#pragma once
// One registered reaction of an effect container.

namespace VANTORIX::InteractSyetem {

class IEffect {
 public:
  virtual ~IEffect() = default;
  virtual void Emit() = 0;
};

}  // namespace VANTORIX::InteractSyetem
