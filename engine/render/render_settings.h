#pragma once
// Scene-wide look: fog colour and the sky material (by name, as widgets name theirs). The values
// are class-wide, so they stay until the next scene sets them; eng::engine().reset() puts them
// back to their defaults.
#include <string>
#include <string_view>

#include "engine/core/class_wide.h"
#include "engine/math/vec.h"

namespace eng {

class RenderSettings {
 public:
  RenderSettings() = delete;

  [[nodiscard]] static Color fogColor() { return fogColor_.get(); }
  static void setFogColor(Color c) { fogColor_ = c; }
  [[nodiscard]] static const std::string& skybox() { return skybox_.get(); }
  static void setSkybox(std::string_view material) { skybox_ = std::string(material); }

 private:
  static inline ClassWide<Color> fogColor_{Color{0.5f, 0.5f, 0.5f, 1}};
  static inline ClassWide<std::string> skybox_;
};

}  // namespace eng
