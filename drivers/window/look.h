#pragma once
// How the window paints what the scene only names: the sky materials of the stages and the
// sprites of the widgets. Unknown names get a neutral look, so new content still shows.
#include <string_view>

#include "engine/math/vec.h"

namespace window_driver {

// The colour at the top of the sky for a sky material; the horizon takes the fog colour.
[[nodiscard]] eng::Color skyTopColour(std::string_view sky, eng::Color fog);
// The ground under a sky: the fog colour pulled towards a meadow green.
[[nodiscard]] eng::Color groundColour(eng::Color fog);

struct SpriteLook {
  eng::Color tint{1, 1, 1, 1};  // multiplied with the image's colour
  float cornerRadius = 12;       // pixels at scale 1; a large value makes a disc
};
// By sprite name, else by the widget's object name for images without a sprite.
[[nodiscard]] SpriteLook spriteLook(std::string_view sprite, std::string_view objectName);

}  // namespace window_driver
