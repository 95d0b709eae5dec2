#pragma once
// Draws a DrawList with OpenGL 3.3 core, kept to what OpenGL ES 3.0 also has (vertex arrays,
// instanced arrays, no geometry stages), so a WebGL2 build can take the same code and shaders.
// Every mesh batch is one instanced draw; the sky, the ground, the shadows and the overlay are
// one draw each. Needs a current context (a GlWindow) from init() to shutdown().
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"

namespace eng {

struct RenderStats {
  int drawCalls = 0;
  size_t instances = 0;
  size_t overlayQuads = 0;
};

class Renderer {
 public:
  Renderer() = default;
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles the shaders and uploads the meshes. False with error() set when the driver refuses.
  bool init();
  void shutdown();
  [[nodiscard]] const std::string& error() const { return error_; }

  // The alpha atlas the textured overlay quads sample (one byte per texel).
  void setAtlas(const std::vector<uint8_t>& alpha, int width, int height);

  RenderStats render(const DrawList& list);

 private:
  struct Batch {
    unsigned vao = 0, vertices = 0, instances = 0;
    int vertexCount = 0;
    size_t capacity = 0;
  };
  bool build();
  void drawBatch(Batch& b, const std::vector<MeshInstance>& items, RenderStats& s);

  std::string error_;
  bool ready_ = false;
  unsigned meshProgram_ = 0, skyProgram_ = 0, groundProgram_ = 0, shadowProgram_ = 0, overlayProgram_ = 0;
  Batch meshes_[kMeshKindCount];
  unsigned quadVbo_ = 0;
  unsigned skyVao_ = 0, groundVao_ = 0, groundVbo_ = 0;
  unsigned shadowVao_ = 0, shadowInstances_ = 0;
  size_t shadowCapacity_ = 0;
  unsigned overlayVao_ = 0, overlayInstances_ = 0;
  size_t overlayCapacity_ = 0;
  unsigned atlas_ = 0;
  std::vector<float> packed_;  // overlay quads in the shader's layout
};

}  // namespace eng
