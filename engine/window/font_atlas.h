#pragma once
// Text for the overlay: the printable ASCII glyphs of a TrueType font rendered once (SDL_ttf)
// into an alpha atlas, then laid out as textured overlay quads at any size. Other characters
// show as '?'.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/draw_list.h"

namespace eng {

enum class TextAlign { Left, Center, Right };

class FontAtlas {
 public:
  static constexpr int kBaseSize = 64;  // pixel size the glyphs are rendered at

  // The first font file of the usual system places that opens (DejaVu Sans Bold first).
  [[nodiscard]] static std::string defaultFontPath();

  // Renders the atlas. False with error() set when the font cannot be used.
  bool load(const std::string& path);
  [[nodiscard]] bool loaded() const { return !alpha_.empty(); }
  [[nodiscard]] const std::string& error() const { return error_; }

  [[nodiscard]] const std::vector<uint8_t>& alpha() const { return alpha_; }
  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }

  // Width in pixels of `text` at `size` pixels.
  [[nodiscard]] float measure(std::string_view text, float size) const;
  // Lays `text` out on one line with its vertical centre at `y`, anchored at `x` by `align`.
  void layout(std::string_view text, float size, float x, float y, TextAlign align, Color color, DrawList& out) const;

 private:
  struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float w = 0, h = 0;       // box in base pixels
    float left = 0, top = 0;  // box offset from the pen: right, and down from the ascent line
    float advance = 0;
  };
  [[nodiscard]] const Glyph& glyph(char c) const;

  std::array<Glyph, 96> glyphs_{};
  std::vector<uint8_t> alpha_;
  int width_ = 0, height_ = 0;
  float ascent_ = 0, lineHeight_ = 0;
  std::string error_;
};

}  // namespace eng
