#pragma once
// The low-poly insects of the window: a body plan made from a model's data (its shape gives the
// build: long bodies get three segments in a row, round ones a shell, box ones plates), six legs,
// two antennae, eyes and, where the model has them, wings. Drawn as instances of the primitive
// meshes, so every insect of a frame shares the same few instanced draws.
#include "content/content_data.h"
#include "engine/render/draw_list.h"

namespace window_driver {

struct InsectLook {
  content::Shape shape = content::Shape::Capsule;
  eng::Color colour;
  bool wings = false;
};

// What the animation parameters say the insect is doing.
struct InsectPose {
  float walkPhase = 0;  // radians of the leg cycle
  float walkAmount = 0;  // 0 standing .. 1 full stride
  float eat = 0;        // 0..1 head dip
  bool airborne = false;  // legs tucked, wings beating
  float time = 0;       // seconds, for the idle wiggle
};

// `root` places the unit body: length 1 along +z (its head), feet at y = -0.5.
void drawInsect(eng::DrawList& out, const eng::Mat4& root, const InsectLook& look, const InsectPose& pose);

}  // namespace window_driver
