#pragma once
// Standard easing equations over t in [0, 1]. Back eases overshoot by 1.70158.
namespace eng {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

float evaluateEase(Ease e, float t);

}  // namespace eng
