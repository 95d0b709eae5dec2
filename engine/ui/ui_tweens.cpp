#include "engine/ui/ui_tweens.h"

#include <utility>

// Each tween is bound to its widget as target, and a tween never updates once its target is
// destroyed, so the accessors may hold the widget's address: a small, trivially copied capture
// that std::function keeps without a heap allocation.
namespace eng::tween {

Tween fillAmount(Image& img, float end, double duration) {
  Image* p = &img;
  return toFloat(Ref<Object>(p), [p] { return p->fillAmount(); }, [p](float v) { p->setFillAmount(v); }, end,
                 duration);
}

Tween anchorPos(UIRect& rect, Vec2 end, double duration) {
  UIRect* p = &rect;
  return toValues(
      Ref<Object>(p), 2,
      [p] {
        Vec2 a = p->anchoredPosition();
        return Values{a.x, a.y, 0, 0};
      },
      [p](const Values& v) { p->setAnchoredPosition({v[0], v[1]}); }, Values{end.x, end.y, 0, 0}, duration);
}

Tween sizeDelta(UIRect& rect, Vec2 end, double duration) {
  UIRect* p = &rect;
  return toValues(
      Ref<Object>(p), 2, [p] { return Values{p->sizeDelta.x, p->sizeDelta.y, 0, 0}; },
      [p](const Values& v) { p->sizeDelta = {v[0], v[1]}; }, Values{end.x, end.y, 0, 0}, duration);
}

Tween color(Graphic& g, Color end, double duration) {
  Graphic* p = &g;
  return toValues(
      Ref<Object>(p), 4, [p] { return Values{p->color.r, p->color.g, p->color.b, p->color.a}; },
      [p](const Values& v) { p->color = {v[0], v[1], v[2], v[3]}; }, Values{end.r, end.g, end.b, end.a}, duration);
}

Tween fade(Graphic& g, float endAlpha, double duration) {
  Graphic* p = &g;
  return toFloat(Ref<Object>(p), [p] { return p->color.a; }, [p](float v) { p->color.a = v; }, endAlpha, duration);
}

Tween fade(CanvasGroup& g, float endAlpha, double duration) {
  CanvasGroup* p = &g;
  return toFloat(Ref<Object>(p), [p] { return p->alpha; }, [p](float v) { p->alpha = v; }, endAlpha, duration);
}

Tween text(Text& t, std::string s, double duration) {
  Text* p = &t;
  return toText(Ref<Object>(p), [p](const std::string& v) { p->text = v; }, std::move(s), duration);
}

}  // namespace eng::tween
