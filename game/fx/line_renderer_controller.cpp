/*
 * Endpoints are copied in world space; while drawing is off or a reference is gone, the line keeps
 * its last two points.
 */
#include "game/fx/line_renderer_controller.h"

namespace game {

void LineRenderer::SetPosition(int index, eng::Vec3 p) {
  if (index < 0 || index >= positionCount()) {
    eng::Debug::logError("LineRenderer: point index out of range");
    return;
  }
  points_[static_cast<size_t>(index)] = p;
}

eng::Vec3 LineRenderer::GetPosition(int index) const {
  // A bad index gives a default vector without logging, unlike the setter.
  if (index < 0 || index >= positionCount()) return {};
  return points_[static_cast<size_t>(index)];
}

void LineRendererController::update() {
  if (!canDraw) return;
  LineRenderer* line = lineRenderer.get();
  if (line == nullptr || !startPos || !endPos) return;
  line->SetPosition(0, startPos->position());
  line->SetPosition(1, endPos->position());
}

}  // namespace game
