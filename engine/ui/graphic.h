#pragma once
// What a widget draws: colour and whether it catches the pointer (blocks what is below it).
#include <string>

#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace eng {

class Graphic : public Component {
 public:
  static constexpr uint8_t kServiceKind = 3;  // Component::serviceKind(): found without a cast
  Graphic() { serviceKind_ = kServiceKind; }

  Color color = Color::white();
  bool raycastTarget = true;
  std::string material;
};

}  // namespace eng
