#pragma once
// Turns the scene the engine holds into a draw list, each frame, drawing nothing of its own:
// the main camera where the camera brain put it (its virtual camera's noise included), with a
// short shake while a haptic pulse runs, the stage's fog colour and sky, every active object's shape
// (insects as procedural models animated from their animator, food, gates and steps with shapes
// of their own, anything else as its plain shape), shadows under the insects, the level labels
// over the world and the screen-space widgets as the UI holds them. Reuses its storage: a frame
// allocates nothing once the lists have grown.
#include <cstdint>
#include <vector>

#include "engine/render/draw_list.h"

namespace eng {
class FontAtlas;
class GameObject;
class Canvas;
class Text;
class Image;
}  // namespace eng

namespace content {
class ShapeVisual;
}

namespace window_driver {

struct ViewStats {
  int insects = 0;
  int shapes = 0;
  int labels = 0;
  int widgets = 0;
};

class SceneView {
 public:
  explicit SceneView(const eng::FontAtlas* font) : font_(font) {}

  // Builds the frame for a `width` x `height` pixel view.
  void build(eng::DrawList& out, int width, int height);
  [[nodiscard]] const ViewStats& stats() const { return stats_; }
  // The camera shake of the haptic pulse now running, in world units (0 when none).
  [[nodiscard]] float shake() const { return shake_; }

 private:
  struct UiItem {
    int sortingOrder = 0;
    uint32_t sequence = 0;
    const eng::GameObject* object = nullptr;
    const eng::Canvas* root = nullptr;
  };
  struct Label {
    const eng::Text* text = nullptr;
  };
  void camera(eng::DrawList& out);
  void look(eng::DrawList& out);
  void visit(eng::GameObject& go, eng::DrawList& out);
  void drawShape(const eng::GameObject& go, const content::ShapeVisual& v, eng::DrawList& out);
  void drawLabels(eng::DrawList& out);
  void drawWidgets(eng::DrawList& out);
  void drawImage(const eng::Image& image, const UiItem& item, eng::DrawList& out);
  void drawText(const eng::Text& text, const UiItem& item, eng::DrawList& out);

  const eng::FontAtlas* font_;
  std::vector<UiItem> ui_;
  std::vector<Label> labels_;
  ViewStats stats_;
  float shake_ = 0;
  float time_ = 0;
  float fovY_ = 60;
};

}  // namespace window_driver
