#pragma once
// A window with an OpenGL 3.3 core context (the part of it that OpenGL ES 3.0 shares), through
// SDL. Hidden windows serve for frames rendered without a person watching (screenshots and
// tests on a virtual display). One window at a time; it owns SDL's video subsystem while open.
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace eng {

struct WindowOptions {
  std::string title = "Window";
  int width = 540;
  int height = 960;
  bool hidden = false;
  bool resizable = true;
  bool vsync = true;
};

class GlWindow {
 public:
  GlWindow() = default;
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  // A display can be reached (SDL's video starts). Leaves SDL's video off again.
  [[nodiscard]] static bool displayAvailable();

  // Opens the window and its context. False with error() set when it cannot.
  bool open(const WindowOptions& options);
  void close();
  [[nodiscard]] bool isOpen() const { return window_ != nullptr; }
  [[nodiscard]] const std::string& error() const { return error_; }

  // Size of the drawable area in pixels (may differ from the window size on dense screens).
  void drawableSize(int& width, int& height) const;
  // Window coordinates per drawable pixel, for turning mouse positions into pixels.
  [[nodiscard]] float pixelsPerPoint() const;
  void swap();
  // The drawn frame, RGBA rows from the top, `width * height * 4` bytes.
  void readPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
  [[nodiscard]] SDL_Window* sdlWindow() const { return window_; }
  [[nodiscard]] const std::string& rendererName() const { return rendererName_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::string error_;
  std::string rendererName_;
};

}  // namespace eng
