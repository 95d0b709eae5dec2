/*
 * Draws a DrawList with OpenGL: sky, ground, opaque meshes, shadows, transparent meshes and then
 * the overlay. init() compiles the shaders and creates the buffers and vertex arrays; render()
 * then refills the instance buffers and issues one instanced draw for each non-empty batch. The
 * attribute numbers in the shader strings, the pointers set in build() and the layout of the
 * instance structs describe the same bytes, so they have to change together. A current GL context
 * is needed throughout, also when shutdown() deletes live objects.
 */
#include "engine/window/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/window/mesh_data.h"

namespace eng {
namespace {

// Shared by desktop GL 3.3 and GL ES 3.0: only the version line differs.
#ifdef INSECTS_GLES
constexpr const char* kVersion = "#version 300 es\nprecision highp float;\n";
#else
// program() puts this in front of both stages, since GLSL wants the version line first. The ES
// variant also sets a float precision, which its fragment shaders lack by default.
constexpr const char* kVersion = "#version 330 core\n";
#endif

// The model matrix arrives as four columns in attributes 2 to 5, one matrix per instance. The
// normal may come out scaled; shade() normalizes it.
constexpr const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aM0;
layout(location = 3) in vec4 aM1;
layout(location = 4) in vec4 aM2;
layout(location = 5) in vec4 aM3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
  mat4 m = mat4(aM0, aM1, aM2, aM3);
  vec4 w = m * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = mat3(m) * aNormal;
  vColor = aColor;
  gl_Position = uViewProj * w;
})";

// Text placed before the mesh and ground fragment shaders. A normal facing away from the eye is
// flipped, so both sides of a thin face are lit. uLight points the way the light travels, hence
// the minus. A face looking straight up under a vertical sun gets 0.35 + 0.2 + 0.55 = 1.1 times
// its base colour, before fog blends in by distance.
constexpr const char* kLighting = R"(
uniform vec3 uEye;
uniform vec3 uLight;
uniform vec4 uFog;
uniform vec2 uFogRange;
vec3 shade(vec3 base, vec3 n, vec3 world) {
  vec3 toEye = uEye - world;
  n = normalize(n);
  if (dot(n, toEye) < 0.0) n = -n;
  float sun = max(dot(n, -normalize(uLight)), 0.0);
  float sky = 0.5 + 0.5 * n.y;
  vec3 c = base * (0.35 + 0.2 * sky + 0.55 * sun);
  float f = smoothstep(uFogRange.x, uFogRange.y, length(toEye));
  return mix(c, uFog.rgb, f);
}
)";

// Depends on kLighting being put in front for shade(); alpha passes through unlit and unfogged.
constexpr const char* kMeshFs = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(shade(vColor.rgb, vNormal, vWorld), vColor.a); }
)";

// The sky: a full-screen triangle; each pixel's view ray picks between horizon and zenith.
constexpr const char* kSkyVs = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 0.999, 1.0);
})";
// uTan scales the screen position to the edges of the view. The colour reaches the zenith value at
// d.y = 0.5, and the root makes it change fastest near the horizon: d.y = 0.125 gives t = 0.25 and
// an even mix. Rays below the horizon keep the horizon colour.
constexpr const char* kSkyFs = R"(
in vec2 vNdc;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uTan;
uniform vec4 uTop;
uniform vec4 uHorizon;
out vec4 fragColor;
void main() {
  vec3 d = normalize(uForward + uRight * vNdc.x * uTan.x + uUp * vNdc.y * uTan.y);
  float t = clamp(d.y / 0.5, 0.0, 1.0);
  fragColor = vec4(mix(uHorizon.rgb, uTop.rgb, sqrt(t)), 1.0);
})";

// Moves the square with the eye in x and z but holds it at y = 0, so its edge stays equally far
// away.
constexpr const char* kGroundVs = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
uniform vec3 uEye;
out vec3 vWorld;
void main() {
  vWorld = vec3(aPos.x + uEye.x, 0.0, aPos.z + uEye.z);
  gl_Position = uViewProj * vec4(vWorld, 1.0);
})";
// The checks come from world coordinates, so they stay in place while the square moves. Cells are
// 2 units wide and alternate between 0.96 and 1.0 of the ground colour; GLSL's mod() is never
// negative here, so the pattern continues across the origin.
constexpr const char* kGroundFs = R"(
in vec3 vWorld;
uniform vec4 uGround;
out vec4 fragColor;
void main() {
  vec2 cell = floor(vWorld.xz / 2.0);
  float check = mod(cell.x + cell.y, 2.0) * 0.04;
  fragColor = vec4(shade(uGround.rgb * (0.96 + check), vec3(0.0, 1.0, 0.0), vWorld), 1.0);
})";

// aDisc holds the centre in xyz and the radius in w. The lift of 0.02 keeps the disc from fighting
// with a surface at the same height in the depth test.
constexpr const char* kShadowVs = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aDisc;
layout(location = 2) in float aStrength;
uniform mat4 uViewProj;
out vec2 vLocal;
out float vStrength;
out vec3 vWorld;
void main() {
  vLocal = aCorner * 2.0 - 1.0;
  vStrength = aStrength;
  vWorld = vec3(aDisc.x + vLocal.x * aDisc.w, aDisc.y + 0.02, aDisc.z + vLocal.y * aDisc.w);
  gl_Position = uViewProj * vec4(vWorld, 1.0);
})";
// Full strength out to 0.55 of the radius, then fading to nothing at the rim. Shadows also fade
// out over the fog range, since black would otherwise show through fully fogged ground.
constexpr const char* kShadowFs = R"(
in vec2 vLocal;
in float vStrength;
in vec3 vWorld;
uniform vec3 uEye;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
  float r = length(vLocal);
  if (r > 1.0) discard;
  float fade = 1.0 - smoothstep(uFogRange.x, uFogRange.y, length(uEye - vWorld));
  fragColor = vec4(0.0, 0.0, 0.0, vStrength * (1.0 - smoothstep(0.55, 1.0, r)) * fade);
})";

// Rectangles are in pixels with the origin at the bottom left: on a screen 540 wide, x = 270 maps
// to 0 in clip space. vRect is flat because the fragment shader needs the whole rectangle
// unchanged.
constexpr const char* kOverlayVs = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aRect;
layout(location = 2) in vec4 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aParams;
uniform vec2 uScreen;
out vec2 vPixel;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
flat out vec4 vRect;
void main() {
  vPixel = mix(aRect.xy, aRect.zw, aCorner);
  vUv = mix(aUv.xy, aUv.zw, aCorner);
  vColor = aColor;
  vParams = aParams;
  vRect = aRect;
  gl_Position = vec4(vPixel / uScreen * 2.0 - 1.0, 0.0, 1.0);
})";
// params: x corner radius, y fill amount, z fill kind (0 none, 1 horizontal, 2 vertical,
// 3 radial; +4 from the end), w textured.
constexpr const char* kOverlayFs = R"(
in vec2 vPixel;
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
flat in vec4 vRect;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (vParams.w > 0.5) {
    c.a *= texture(uAtlas, vUv).r;
  } else {
    vec2 size = vRect.zw - vRect.xy;
    vec2 t = (vPixel - vRect.xy) / max(size, vec2(1.0));
    float kind = vParams.z;
    bool fromEnd = kind >= 3.5;
    if (fromEnd) kind -= 4.0;
    float fill = vParams.y;
    if (kind > 0.5 && kind < 1.5 && (fromEnd ? 1.0 - t.x : t.x) > fill) discard;
    if (kind > 1.5 && kind < 2.5 && (fromEnd ? 1.0 - t.y : t.y) > fill) discard;
    if (kind > 2.5) {
      vec2 d = t - 0.5;
      float a = atan(d.x, d.y) / 6.2831853;
      a = a < 0.0 ? a + 1.0 : a;
      if ((fromEnd ? 1.0 - a : a) > fill) discard;
    }
    float r = min(vParams.x, 0.5 * min(size.x, size.y));
    if (r > 0.5) {
      vec2 q = abs(vPixel - (vRect.xy + vRect.zw) * 0.5) - (size * 0.5 - vec2(r));
      float dist = length(max(q, vec2(0.0))) - r;
      c.a *= 1.0 - smoothstep(-1.0, 0.5, dist);
    }
  }
  if (c.a <= 0.003) discard;
  fragColor = c;
})";

// Returns 0, which is never a valid shader name, and puts the driver's log in error on failure;
// otherwise the caller owns the shader.
unsigned compile(GLenum type, const std::string& src, std::string& error) {
  GLuint s = glCreateShader(type);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader not compiled: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Compiles and links one pair of stages, returning 0 with error set if any step fails.
unsigned program(const char* vs, const std::string& fs, std::string& error) {
  GLuint v = compile(GL_VERTEX_SHADER, std::string(kVersion) + vs, error);
  if (!v) return 0;
  GLuint f = compile(GL_FRAGMENT_SHADER, std::string(kVersion) + fs, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // GL keeps attached shaders alive until their program is deleted, so they can be released here
  // whether or not linking worked.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("shaders not linked: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// The overloads write to the program in use, so glUseProgram(prog) must come first. A name that
// the linked program lacks has location -1, which GL ignores without an error. GL_FALSE means that
// the matrix is passed as stored, column by column.
void uniform(unsigned prog, const char* name, const Mat4& m) {
  glUniformMatrix4fv(glGetUniformLocation(prog, name), 1, GL_FALSE, m.m.data());
}
void uniform(unsigned prog, const char* name, Vec3 v) { glUniform3f(glGetUniformLocation(prog, name), v.x, v.y, v.z); }
void uniform(unsigned prog, const char* name, Color c) {
  glUniform4f(glGetUniformLocation(prog, name), c.r, c.g, c.b, c.a);
}
void uniform(unsigned prog, const char* name, float x, float y) { glUniform2f(glGetUniformLocation(prog, name), x, y); }

// Grows a per-instance buffer to hold `bytes` (doubling) and uploads the data.
void upload(unsigned buffer, size_t& capacity, const void* data, size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  if (bytes > capacity) {
    // With a capacity of 1000, a need of 1200 allocates 2000 and a need of 5000 allocates 5000, so
    // a slowly growing list does not reallocate each frame.
    capacity = std::max(bytes, capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Records a float attribute that advances once per instance instead of once per vertex. It applies
// to the bound vertex array and captures the bound GL_ARRAY_BUFFER, so both must be bound
// beforehand.
void instanceAttrib(GLuint loc, int size, size_t stride, size_t offset) {
  glEnableVertexAttribArray(loc);
  glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                        reinterpret_cast<const void*>(offset));
  glVertexAttribDivisor(loc, 1);
}

// What the overlay shader reads per quad.
struct OverlayGpu {
  // In the order of attributes 1 to 4 of kOverlayVs, 16 bytes apiece.
  float rect[4], uv[4], color[4], params[4];
};
// render() copies these into a float array at 16 floats per quad, which holds only without
// padding.
static_assert(sizeof(OverlayGpu) == 64);

}  // namespace

Renderer::~Renderer() { shutdown(); }

// Starting with shutdown() lets init() be repeated without leaking objects. After a failed build
// the partial objects are released, while error_ keeps its message.
bool Renderer::init() {
  shutdown();
  error_.clear();
  ready_ = build();
  if (!ready_) shutdown();
  return ready_;
}

bool Renderer::build() {
  meshProgram_ = program(kMeshVs, std::string(kLighting) + kMeshFs, error_);
  // Each program is tried only if the one before it succeeded, so error_ keeps the first failure
  // and testing overlayProgram_ covers all five.
  skyProgram_ = meshProgram_ ? program(kSkyVs, kSkyFs, error_) : 0;
  unsigned ground = skyProgram_ ? program(kGroundVs, std::string(kLighting) + kGroundFs, error_) : 0;
  shadowProgram_ = ground ? program(kShadowVs, kShadowFs, error_) : 0;
  overlayProgram_ = shadowProgram_ ? program(kOverlayVs, kOverlayFs, error_) : 0;
  // Stored before the early return so that shutdown() can delete it when a later program fails.
  groundProgram_ = ground;
  if (!overlayProgram_) return false;

  // One vertex array per mesh kind, indexed by the enum value. It remembers its buffers and
  // pointers, so drawBatch() has only to bind it and refill the instances.
  for (size_t k = 0; k < kMeshKindCount; ++k) {
    Batch& b = meshes_[k];
    const std::vector<MeshVertex> verts = buildPrimitive(static_cast<MeshKind>(k));
    b.vertexCount = static_cast<int>(verts.size());
    glGenVertexArrays(1, &b.vao);
    glBindVertexArray(b.vao);
    glGenBuffers(1, &b.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)), verts.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glGenBuffers(1, &b.instances);
    glBindBuffer(GL_ARRAY_BUFFER, b.instances);
    // Columns at byte offsets 0, 16, 32 and 48 go to locations 2 to 5, so the matrix must fill the
    // first 64 bytes of MeshInstance.
    for (GLuint c = 0; c < 4; ++c) instanceAttrib(2 + c, 4, sizeof(MeshInstance), c * 16);
    instanceAttrib(6, 4, sizeof(MeshInstance), offsetof(MeshInstance, color));
  }

  // Stays without attributes: the sky shader derives its corners from gl_VertexID, but the core
  // profile still demands a bound vertex array for a draw.
  glGenVertexArrays(1, &skyVao_);

  // The ground: a wide square that travels under the camera.
  const float g = 400;
  const float groundQuad[] = {-g, 0, -g, g, 0, -g, g, 0, g, -g, 0, -g, g, 0, g, -g, 0, g};
  glGenVertexArrays(1, &groundVao_);
  glBindVertexArray(groundVao_);
  glGenBuffers(1, &groundVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, groundVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof groundQuad, groundQuad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);

  // Two triangles covering the unit square, shared by shadows and overlay quads; the vertex
  // shaders stretch them to size per instance.
  const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
  glGenBuffers(1, &quadVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);

  glGenVertexArrays(1, &shadowVao_);
  glBindVertexArray(shadowVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
  glGenBuffers(1, &shadowInstances_);
  glBindBuffer(GL_ARRAY_BUFFER, shadowInstances_);
  // GroundShadow: x, y, z, radius, strength.
  instanceAttrib(1, 4, sizeof(float) * 5, 0);
  // Strength follows the four disc floats, at byte 16 of a 20-byte stride.
  instanceAttrib(2, 1, sizeof(float) * 5, 16);

  glGenVertexArrays(1, &overlayVao_);
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
  glGenBuffers(1, &overlayInstances_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayInstances_);
  for (GLuint c = 0; c < 4; ++c) instanceAttrib(1 + c, 4, sizeof(OverlayGpu), c * 16);
  // Unbinds so that later attribute calls cannot alter the overlay's vertex array.
  glBindVertexArray(0);

  // A blank atlas until text arrives.
  const std::vector<uint8_t> blank(1, 0);
  setAtlas(blank, 1, 1);
  return true;
}

// Can run at any stage and more than once: handles that are zero are skipped, and deleted ones are
// set back to zero.
void Renderer::shutdown() {
  for (Batch& b : meshes_) {
    if (b.vao) glDeleteVertexArrays(1, &b.vao);
    if (b.vertices) glDeleteBuffers(1, &b.vertices);
    if (b.instances) glDeleteBuffers(1, &b.instances);
    b = Batch{};
  }
  for (unsigned* p : {&meshProgram_, &skyProgram_, &groundProgram_, &shadowProgram_, &overlayProgram_})
    if (*p) glDeleteProgram(*p), *p = 0;
  for (unsigned* v : {&skyVao_, &groundVao_, &shadowVao_, &overlayVao_})
    if (*v) glDeleteVertexArrays(1, v), *v = 0;
  for (unsigned* b : {&groundVbo_, &quadVbo_, &shadowInstances_, &overlayInstances_})
    if (*b) glDeleteBuffers(1, b), *b = 0;
  if (atlas_) glDeleteTextures(1, &atlas_), atlas_ = 0;
  // The capacities must fall with the buffers. Otherwise upload() would take a new buffer for
  // large enough and write into one that has no storage.
  shadowCapacity_ = overlayCapacity_ = 0;
  ready_ = false;
}

// Takes one byte per pixel, width * height in total, and replaces the previous image in the same
// texture. Call it after init(), which drops the old texture and installs the blank one.
void Renderer::setAtlas(const std::vector<uint8_t>& alpha, int width, int height) {
  if (!atlas_) glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  // GL assumes rows padded to 4 bytes by default, which would misread tightly packed widths such
  // as the 1-pixel blank atlas.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, alpha.data());
  // The default minifying filter expects mipmaps; with none uploaded the texture would be
  // incomplete and not sample properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// An empty list costs no draw call. The program and its uniforms must already be set, as this
// binds only the vertex array.
void Renderer::drawBatch(Batch& b, const std::vector<MeshInstance>& items, RenderStats& s) {
  if (items.empty()) return;
  glBindVertexArray(b.vao);
  upload(b.instances, b.capacity, items.data(), items.size() * sizeof(MeshInstance));
  glDrawArraysInstanced(GL_TRIANGLES, 0, b.vertexCount, static_cast<GLsizei>(items.size()));
  ++s.drawCalls;
  s.instances += items.size();
}

// Before a successful init() nothing is drawn and the statistics stay at their defaults.
RenderStats Renderer::render(const DrawList& list) {
  RenderStats s;
  if (!ready_) return s;
  glViewport(0, 0, list.width, list.height);
  glClearColor(list.fog.r, list.fog.g, list.fog.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Both sides of each face are drawn, so winding does not decide what is visible; shade() turns
  // the normal towards the eye.
  glDisable(GL_CULL_FACE);

  // Sky.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glUseProgram(skyProgram_);
  {
    // The camera's axes in world space, from the view matrix rows.
    const Mat4& v = list.view;
    const Vec3 right{v.at(0, 0), v.at(0, 1), v.at(0, 2)};
    const Vec3 up{v.at(1, 0), v.at(1, 1), v.at(1, 2)};
    // Negated because the camera looks along -z in view space.
    const Vec3 forward{-v.at(2, 0), -v.at(2, 1), -v.at(2, 2)};
    uniform(skyProgram_, "uRight", right);
    uniform(skyProgram_, "uUp", up);
    uniform(skyProgram_, "uForward", forward);
    // In a perspective projection these diagonal entries are reciprocals of the half-angle
    // tangents: a 60 degree vertical view has about 1.732 there, so tanY is about 0.577.
    const float tanY = 1.0f / list.projection.at(1, 1), tanX = 1.0f / list.projection.at(0, 0);
    uniform(skyProgram_, "uTan", tanX, tanY);
    uniform(skyProgram_, "uTop", list.skyTop);
    uniform(skyProgram_, "uHorizon", list.skyHorizon);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++s.drawCalls;
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  // Makes the program current and sends the uniforms shared by the lit shaders; uGround has to
  // follow this call.
  auto lighting = [&](unsigned prog) {
    glUseProgram(prog);
    uniform(prog, "uViewProj", list.viewProjection);
    uniform(prog, "uEye", list.eye);
    uniform(prog, "uLight", list.lightDirection);
    uniform(prog, "uFog", list.fog);
    uniform(prog, "uFogRange", list.fogStart, list.fogEnd);
  };
  if (list.drawGround) {
    lighting(groundProgram_);
    uniform(groundProgram_, "uGround", list.ground);
    glBindVertexArray(groundVao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++s.drawCalls;
  }

  lighting(meshProgram_);
  for (size_t k = 0; k < kMeshKindCount; ++k) drawBatch(meshes_[k], list.opaque(static_cast<MeshKind>(k)), s);

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // From here on surfaces are still hidden by nearer opaque ones, but they write no depth, so
  // blended layers do not cut each other out.
  glDepthMask(GL_FALSE);
  if (!list.shadows().empty()) {
    glUseProgram(shadowProgram_);
    uniform(shadowProgram_, "uViewProj", list.viewProjection);
    uniform(shadowProgram_, "uEye", list.eye);
    uniform(shadowProgram_, "uFogRange", list.fogStart, list.fogEnd);
    glBindVertexArray(shadowVao_);
    // Uploads the list's memory directly, so GroundShadow must be five floats in the order build()
    // describes.
    upload(shadowInstances_, shadowCapacity_, list.shadows().data(), list.shadows().size() * sizeof(GroundShadow));
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(list.shadows().size()));
    ++s.drawCalls;
  }

  // The shadow pass may have switched programs, so the mesh program is made current again.
  // Transparent items are drawn by mesh kind and, within a kind, in list order.
  lighting(meshProgram_);
  for (size_t k = 0; k < kMeshKindCount; ++k) drawBatch(meshes_[k], list.transparent(static_cast<MeshKind>(k)), s);
  // glClear() obeys the depth mask, so leaving it off would keep the next frame from clearing its
  // depth.
  glDepthMask(GL_TRUE);

  if (!list.overlay().empty()) {
    // The overlay lies on top of the scene whatever its depth; within it, later quads in the list
    // cover earlier ones.
    glDisable(GL_DEPTH_TEST);
    glUseProgram(overlayProgram_);
    uniform(overlayProgram_, "uScreen", static_cast<float>(list.width), static_cast<float>(list.height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glUniform1i(glGetUniformLocation(overlayProgram_, "uAtlas"), 0);
    glBindVertexArray(overlayVao_);
    // The quads are packed into the shader's layout in a buffer that keeps its storage.
    const size_t n = list.overlay().size();
    packed_.resize(n * 16);
    for (size_t i = 0; i < n; ++i) {
      const OverlayQuad& q = list.overlay()[i];
      // Packs two settings into one float: a vertical fill (2) from the end becomes 6, and the
      // shader subtracts 4 from values of 3.5 or more. The numbering of q.fill must match the
      // kinds listed at kOverlayFs.
      float kind = static_cast<float>(static_cast<int>(q.fill)) + (q.fillFromEnd ? 4.0f : 0.0f);
      const OverlayGpu g{{q.x0, q.y0, q.x1, q.y1}, {q.u0, q.v0, q.u1, q.v1}, {q.color.r, q.color.g, q.color.b, q.color.a},
                         {q.cornerRadius, q.fillAmount, kind, q.textured ? 1.0f : 0.0f}};
      std::memcpy(packed_.data() + i * 16, &g, sizeof g);
    }
    upload(overlayInstances_, overlayCapacity_, packed_.data(), n * sizeof(OverlayGpu));
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(n));
    ++s.drawCalls;
    s.overlayQuads = n;
    glEnable(GL_DEPTH_TEST);
  }
  // Puts back the state changed above, so that code drawing afterwards does not inherit blending
  // or this vertex array.
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  return s;
}

}  // namespace eng
