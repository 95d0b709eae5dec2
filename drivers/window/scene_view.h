#pragma once
// Turns the scene the engine holds into a draw list, each frame, drawing nothing of its own:
// the main camera where the camera brain put it (its virtual camera's noise included), with a
// short shake while a haptic pulse runs, the stage's fog colour and sky, every active object's shape
// (insects as procedural models animated from their animator, food, gates and steps with shapes
// of their own, anything else as its plain shape), shadows under the insects, the level labels
// over the world and the screen-space widgets as the UI holds them. In the open world it adds what
// a person needs to roam it: each wanderer's detection circle on the ground (green when the insect
// can catch it, red when it is the stronger), the bars over the insects facing the camera, the
// arrow over the insect as a flat pointer, and level plates tinted the same way. Reuses its
// storage: a frame allocates nothing once the lists have grown.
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
  int circles = 0;  // open-world detection circles
  int bars = 0;     // bars over the insects (world-space filled images)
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
    int tint = 0;  // a wanderer's level: -1 weaker than the player, 1 stronger, 0 not a wanderer
  };
  void camera(eng::DrawList& out);
  void look(eng::DrawList& out);
  void visit(eng::GameObject& go, eng::DrawList& out);
  void drawShape(const eng::GameObject& go, const content::ShapeVisual& v, eng::DrawList& out);
  void drawLabels(eng::DrawList& out);
  void drawCircle(const eng::GameObject& go, eng::DrawList& out);
  void drawArrow(const eng::GameObject& go, eng::DrawList& out);
  void drawBars(eng::DrawList& out);
  // -1 when the player can catch the wanderer `go` belongs to, 1 when it is stronger, 0 when `go`
  // is not part of a wanderer.
  [[nodiscard]] int strength(const eng::GameObject& go) const;
  void drawWidgets(eng::DrawList& out);
  void drawImage(const eng::Image& image, const UiItem& item, eng::DrawList& out);
  void drawText(const eng::Text& text, const UiItem& item, eng::DrawList& out);

  const eng::FontAtlas* font_;
  std::vector<UiItem> ui_;
  std::vector<Label> labels_;
  std::vector<const eng::Image*> bars_;
  int playerLevel_ = 0;
  ViewStats stats_;
  float shake_ = 0;
  float time_ = 0;
  float fovY_ = 60;
};

}  // namespace window_driver
