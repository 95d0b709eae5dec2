/*
 * One method swaps the look, the other starts the hop; neither calls the other.
 */
#include "game/fx/convert_to_single_mesh.h"

#include <vector>

namespace game {

void ConvertToSingleMesh::SetData() {
  std::vector<MeshRenderer*> renderers;
  gameObject().getComponentsInChildren(renderers, true);
  for (MeshRenderer* r : renderers) {
    r->castShadows = false;
    if (auto* filter = r->getComponent<MeshFilter>()) filter->mesh = cubeMesh;
  }
}

void ConvertToSingleMesh::FallCube() {
  eng::Vec3 d = eng::Random::insideUnitSphere();
  // A y of at least 1 against a sideways part of at most 1 leaves, once normalized, at most about
  // 0.71 sideways, so the hop covers at most about 3.6 units.
  d.y = eng::Random::range(1.0f, 5.0f);
  d = d.normalized();
  const eng::Vec3 p = transform().position();
  const float power = eng::Random::range(0.5f, 1.2f);
  eng::tween::jump(transform(), {p.x + kReach * d.x, 0, p.z + kReach * d.z}, power, 1, kJumpSeconds)
      .setEase(eng::Ease::InSine);
  gameObject().setTag("Finish");
}

}  // namespace game
