#pragma once
// The primitive meshes as triangle lists with flat normals (each face its own vertices), which
// gives the faceted low-poly look. Unit sized and centred on the origin; long shapes run along y.
#include <vector>

#include "engine/math/vec.h"
#include "engine/render/draw_list.h"

namespace eng {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
};

[[nodiscard]] std::vector<MeshVertex> buildPrimitive(MeshKind kind);

}  // namespace eng
