/*
 * Plain label data on top of Graphic; the constructor clears raycastTarget, so by default a
 * label's graphic catches no pointer.
 */
#pragma once
// A text label.
#include <string>

#include "engine/ui/graphic.h"

namespace eng {

enum class TextAlignment { Left, Center, Right };

class Text : public Graphic {
 public:
  ENG_COMPONENT(Text)
  Text() { raycastTarget = false; }

  std::string text;
  float fontSize = 36;
  std::string font;
  TextAlignment alignment = TextAlignment::Center;
};

}  // namespace eng
