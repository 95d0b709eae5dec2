#include "engine/ui/ui_tweens.h"

#include <utility>

namespace eng::tween {

Tween fillAmount(Image& img, float end, double duration) {
  Ref<Image> r(img);
  return toFloat(
      Ref<Object>(&img), [r] { return r ? r->fillAmount() : 0.0f; },
      [r](float v) {
        if (Image* p = r.get()) p->setFillAmount(v);
      },
      end, duration);
}

Tween anchorPos(UIRect& rect, Vec2 end, double duration) {
  Ref<UIRect> r(rect);
  return toValues(
      Ref<Object>(&rect), 2,
      [r] {
        Vec2 p = r ? r->anchoredPosition() : Vec2{};
        return Values{p.x, p.y, 0, 0};
      },
      [r](const Values& v) {
        if (UIRect* p = r.get()) p->setAnchoredPosition({v[0], v[1]});
      },
      Values{end.x, end.y, 0, 0}, duration);
}

Tween sizeDelta(UIRect& rect, Vec2 end, double duration) {
  Ref<UIRect> r(rect);
  return toValues(
      Ref<Object>(&rect), 2,
      [r] {
        Vec2 p = r ? r->sizeDelta : Vec2{};
        return Values{p.x, p.y, 0, 0};
      },
      [r](const Values& v) {
        if (UIRect* p = r.get()) p->sizeDelta = {v[0], v[1]};
      },
      Values{end.x, end.y, 0, 0}, duration);
}

Tween color(Graphic& g, Color end, double duration) {
  Ref<Graphic> r(g);
  return toValues(
      Ref<Object>(&g), 4,
      [r] {
        Color c = r ? r->color : Color{};
        return Values{c.r, c.g, c.b, c.a};
      },
      [r](const Values& v) {
        if (Graphic* p = r.get()) p->color = {v[0], v[1], v[2], v[3]};
      },
      Values{end.r, end.g, end.b, end.a}, duration);
}

Tween fade(Graphic& g, float endAlpha, double duration) {
  Ref<Graphic> r(g);
  return toFloat(
      Ref<Object>(&g), [r] { return r ? r->color.a : 0.0f; },
      [r](float v) {
        if (Graphic* p = r.get()) p->color.a = v;
      },
      endAlpha, duration);
}

Tween fade(CanvasGroup& g, float endAlpha, double duration) {
  Ref<CanvasGroup> r(g);
  return toFloat(
      Ref<Object>(&g), [r] { return r ? r->alpha : 0.0f; },
      [r](float v) {
        if (CanvasGroup* p = r.get()) p->alpha = v;
      },
      endAlpha, duration);
}

Tween text(Text& t, std::string s, double duration) {
  Ref<Text> r(t);
  return toText(
      Ref<Object>(&t),
      [r](const std::string& v) {
        if (Text* p = r.get()) p->text = v;
      },
      std::move(s), duration);
}

}  // namespace eng::tween
