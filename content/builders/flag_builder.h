#pragma once
// The open-world area's flags and the index of its hunted insects: the manager over the
// wanderers, one flag per hunted insect with its free and caught looks, the cut-scene camera
// and the area-win effect the flag cut-scene uses. Listed after the open world's own builder;
// without an open world it adds nothing.
#include "content/scene_build.h"

namespace content::builders {

inline constexpr const char* kFlagsRoot = "Flags";

void flags(SceneBuild& b);

}  // namespace content::builders
