/*
 * Renders the 95 printable ASCII glyphs of a font into a grid of coverage bytes, then turns
 * strings into quads that sample that grid. load() does the SDL_ttf work and closes the font
 * again; glyph(), measure() and layout() then work from the stored metrics alone. A non-empty
 * alpha_ marks a loaded atlas, so layout() emits nothing until load() has got past opening the
 * font.
 */
#include "engine/window/font_atlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>

namespace eng {

std::string FontAtlas::defaultFontPath() {
  const char* candidates[] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
      "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
  };
  for (const char* c : candidates) {
    std::error_code ec;
    // The error_code overload makes a failed lookup count as false instead of throwing.
    if (std::filesystem::exists(c, ec)) return c;
  }
  // With none found a path is still returned, so a following load() can name a file in its error.
  return candidates[0];
}

bool FontAtlas::load(const std::string& path) {
  error_.clear();
  alpha_.clear();
  // Remembers whether this call starts SDL_ttf, so that TTF_Quit() below leaves an engine started
  // by other code running.
  const bool started = TTF_WasInit() == 0;
  if (started && TTF_Init() != 0) {
    error_ = std::string("font engine not started: ") + TTF_GetError();
    return false;
  }
  TTF_Font* font = TTF_OpenFont(path.c_str(), kBaseSize);
  if (!font) {
    error_ = "font " + path + " not opened: " + TTF_GetError();
    if (started) TTF_Quit();
    return false;
  }
  ascent_ = static_cast<float>(TTF_FontAscent(font));
  lineHeight_ = static_cast<float>(TTF_FontHeight(font));
  // A 16 x 6 grid of cells big enough for any glyph.
  const int cell = kBaseSize + kBaseSize / 2;
  width_ = cell * 16;
  height_ = cell * 6;
  // With 96-pixel cells the atlas is 1536 x 576; the zero fill keeps unused parts of a cell
  // transparent.
  alpha_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
  const SDL_Color white{255, 255, 255, 255};
  for (int i = 0; i < 95; ++i) {
    const auto ch = static_cast<Uint16>(32 + i);
    Glyph& g = glyphs_[static_cast<size_t>(i)];
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics(font, ch, &minx, &maxx, &miny, &maxy, &advance) != 0) continue;
    g.advance = static_cast<float>(advance);
    SDL_Surface* rendered = TTF_RenderGlyph_Blended(font, ch, white);
    if (!rendered) continue;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!s) continue;
    // For example 'A' (65) has i = 33: column 1, row 2, so its cell starts at pixel (96, 192).
    const int cx = (i % 16) * cell, cy = (i / 16) * cell;
    // Clipped to the cell so that a large glyph cannot overwrite its neighbours.
    const int w = std::min(s->w, cell), h = std::min(s->h, cell);
    SDL_LockSurface(s);
    for (int y = 0; y < h; ++y) {
      // Rows are stepped by pitch because SDL may pad them; in RGBA32 the alpha is byte 3 on any
      // byte order.
      const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
      for (int x = 0; x < w; ++x)
        alpha_[static_cast<size_t>(cy + y) * static_cast<size_t>(width_) + static_cast<size_t>(cx + x)] = row[x * 4 + 3];
    }
    SDL_UnlockSurface(s);
    // The rendered surface spans the font's full line height from the ascent line.
    g.w = static_cast<float>(w);
    g.h = static_cast<float>(h);
    g.left = 0;
    g.top = 0;
    g.u0 = static_cast<float>(cx) / static_cast<float>(width_);
    g.v0 = static_cast<float>(cy) / static_cast<float>(height_);
    g.u1 = static_cast<float>(cx + w) / static_cast<float>(width_);
    g.v1 = static_cast<float>(cy + h) / static_cast<float>(height_);
    SDL_FreeSurface(s);
  }
  // Slot 95, past '~', holds a copy of '?' as the fallback that glyph() returns.
  glyphs_[95] = glyphs_[static_cast<size_t>('?' - 32)];
  TTF_CloseFont(font);
  if (started) TTF_Quit();
  return true;
}

const FontAtlas::Glyph& FontAtlas::glyph(char c) const {
  // Unsigned first, since a negative char would pass for a small code; a multi-byte UTF-8
  // character yields one '?' per byte.
  const auto u = static_cast<unsigned char>(c);
  if (u < 32 || u > 126) return glyphs_[95];
  return glyphs_[static_cast<size_t>(u - 32)];
}

float FontAtlas::measure(std::string_view text, float size) const {
  float w = 0;
  for (char c : text) w += glyph(c).advance;
  // Advances are in base pixels: a sum of 80 at size 16 gives 80 * 16 / 64 = 20.
  return w * size / kBaseSize;
}

void FontAtlas::layout(std::string_view text, float size, float x, float y, TextAlign align, Color color,
                       DrawList& out) const {
  if (!loaded() || text.empty() || size <= 0) return;
  const float k = size / kBaseSize;
  float pen = x;
  if (align == TextAlign::Center) pen -= measure(text, size) * 0.5f;
  if (align == TextAlign::Right) pen -= measure(text, size);
  // The line box is centred on y; overlay y grows upwards, glyph rows downwards.
  const float top = y + lineHeight_ * k * 0.5f;
  for (char c : text) {
    const Glyph& g = glyph(c);
    if (g.w > 0 && c != ' ') {
      OverlayQuad q;
      q.x0 = pen + g.left * k;
      q.x1 = q.x0 + g.w * k;
      q.y1 = top - g.top * k;
      q.y0 = q.y1 - g.h * k;
      // Atlas rows run top-down: the quad's bottom samples the glyph's last row.
      q.u0 = g.u0;
      q.u1 = g.u1;
      q.v0 = g.v1;
      q.v1 = g.v0;
      q.color = color;
      q.textured = true;
      out.addOverlay(q);
    }
    pen += g.advance * k;
  }
}

}  // namespace eng
