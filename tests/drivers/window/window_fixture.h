#pragma once
// A hidden game window on the display (the test runner provides Xvfb when there is no screen),
// with helpers to play frames and read back what a person would see.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/content_loader.h"
#include "drivers/window/window_game.h"
#include "engine/engine.h"

namespace window_test {

inline const content::Content& shipped() {
  static const content::Content c = [] {
    auto r = content::loadContentDir(INSECTS_DATA_DIR);
    if (!r.ok()) ADD_FAILURE() << r.error;
    return r.content ? *r.content : content::Content{};
  }();
  return c;
}

struct Rgb {
  float r = 0, g = 0, b = 0;
};

class WindowTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 270, kHeight = 480;
  static constexpr double kFrame = 1.0 / 60.0;

  void TearDown() override {
    game.reset();
    eng::engine().reset();
  }

  // Opens the game on `stage` (1-based). Fails the test when no window can be opened.
  void open(int stage = 1, bool audio = false) {
    game = std::make_unique<window_driver::WindowGame>(shipped());
    window_driver::WindowGameOptions o;
    o.stage = stage;
    o.width = kWidth;
    o.height = kHeight;
    o.hidden = true;
    o.audio = audio;
    o.vsync = false;
    // A player past the first level's tutorial: the cases look at the view, not the prompts.
    o.tutorialDone = true;
    std::string error;
    ASSERT_TRUE(game->open(o, error)) << error;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) game->frame(kFrame);
  }
  // Plays until `done` holds, at most `seconds` of game time; false when it never did.
  template <class F>
  bool playUntil(F done, double seconds) {
    const double until = eng::Time::time() + seconds;
    while (!done()) {
      if (eng::Time::time() > until) return false;
      game->frame(kFrame);
    }
    return true;
  }
  void shoot() {
    game->draw();
    game->readPixels(pixels, width, height);
  }
  // Mean colour of a box of pixels (x, y from the top left, as in the picture).
  [[nodiscard]] Rgb mean(int x0, int y0, int x1, int y1) const {
    Rgb m;
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        m.r += pixels[i] / 255.0f;
        m.g += pixels[i + 1] / 255.0f;
        m.b += pixels[i + 2] / 255.0f;
        ++n;
      }
    if (n > 0) m = {m.r / static_cast<float>(n), m.g / static_cast<float>(n), m.b / static_cast<float>(n)};
    return m;
  }
  // Pixels in the box within `tolerance` (per channel) of `c`.
  [[nodiscard]] int countNear(eng::Color c, float tolerance, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        if (std::abs(pixels[i] / 255.0f - c.r) <= tolerance && std::abs(pixels[i + 1] / 255.0f - c.g) <= tolerance &&
            std::abs(pixels[i + 2] / 255.0f - c.b) <= tolerance)
          ++n;
      }
    return n;
  }

  // Pixels within `radius` of (cx, cy) (from the top left) that show `colour` at some brightness
  // (lighting and fog shade it), each channel within `tolerance` once brought to its peak.
  [[nodiscard]] int shadedAround(eng::Color colour, int cx, int cy, int radius, float tolerance) const {
    const float peak = std::max({colour.r, colour.g, colour.b});
    int n = 0;
    for (int y = std::max(0, cy - radius); y < std::min(height, cy + radius); ++y)
      for (int x = std::max(0, cx - radius); x < std::min(width, cx + radius); ++x) {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        const float r = pixels[i] / 255.0f, g = pixels[i + 1] / 255.0f, b = pixels[i + 2] / 255.0f;
        const float m = std::max({r, g, b});
        if (m < 0.12f) continue;
        const float k = peak / m;
        if (std::abs(r * k - colour.r) < tolerance && std::abs(g * k - colour.g) < tolerance && std::abs(b * k - colour.b) < tolerance)
          ++n;
      }
    return n;
  }

  std::unique_ptr<window_driver::WindowGame> game;
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
};

inline float distance(Rgb a, eng::Color b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

}  // namespace window_test
