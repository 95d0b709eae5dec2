#pragma once
// A level object that reacts to the player's insect. Containers dispatch by its id.
#include <string>

#include "engine/math/vec.h"

namespace VANTORIX::InteractSyetem {

class IEffector {
 public:
  virtual ~IEffector() = default;
  [[nodiscard]] virtual const std::string& Id() const = 0;
  // World position of the object that last touched the effector.
  [[nodiscard]] virtual eng::Vec3 effectPoint() const = 0;
};

}  // namespace VANTORIX::InteractSyetem
