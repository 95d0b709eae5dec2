#pragma once
// Tweens of UI values, bound to the widget's lifetime (a destroyed widget ends its tween
// silently). They take the usual options (ease, delay, time-scale independence, callback).
#include <string>

#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace eng::tween {

Tween fillAmount(Image& img, float end, double duration);
Tween anchorPos(UIRect& r, Vec2 end, double duration);
Tween sizeDelta(UIRect& r, Vec2 end, double duration);
Tween color(Graphic& g, Color end, double duration);
// Only the alpha of a graphic's colour.
Tween fade(Graphic& g, float endAlpha, double duration);
Tween fade(CanvasGroup& g, float endAlpha, double duration);
// Reveals `text` character by character.
Tween text(Text& t, std::string text, double duration);

}  // namespace eng::tween
