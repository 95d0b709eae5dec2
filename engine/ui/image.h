#pragma once
// A sprite image. The fill amount (for filled images: bars, timers) is kept within 0..1.
#include <string>

#include "engine/ui/graphic.h"

namespace eng {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
 public:
  ENG_COMPONENT(Image)

  std::string sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool preserveAspect = false;

  [[nodiscard]] float fillAmount() const { return fill_; }
  void setFillAmount(float v);  // clamped to 0..1; NaN reads as 0

 private:
  float fill_ = 1;
};

}  // namespace eng
