#pragma once
// How an object of the content is drawn: a simple shape in a colour, sized by its object's
// scale. The models, spawned insects and fruit carry one; a renderer (or a picture) reads it.
#include "content/content_data.h"
#include "engine/engine.h"

namespace content {

class ShapeVisual : public eng::Component {
 public:
  ENG_COMPONENT(ShapeVisual)

  Shape shape = Shape::Sphere;
  Colour colour;
  int level = 0;  // the evolution level it stands for (0: none)
  bool wings = false;  // an insect model with wings
};

}  // namespace content
