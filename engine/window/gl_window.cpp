/*
 * Owns an SDL window together with its OpenGL context and reads finished frames back. open()
 * starts SDL's video, creates the window, then the context, and checks the version the driver
 * really gives; close() undoes this in reverse. A non-null window_ stands for one held reference
 * on the video subsystem, which is how close() knows whether to release it. Drawing goes between
 * open() and swap(), and readPixels() belongs before swap().
 */
#include "engine/window/gl_window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstring>

namespace eng {

GlWindow::~GlWindow() { close(); }

// When video is already running nothing is started or stopped, so an open window is not disturbed.
bool GlWindow::displayAvailable() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

bool GlWindow::open(const WindowOptions& o) {
  // Reopening drops the previous window first; close() leaves error_ alone, which lets the failure
  // paths below set the message and then call it.
  close();
  error_.clear();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = std::string("no display: ") + SDL_GetError();
    return false;
  }
  // SDL reads these attributes while creating the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!window_) {
    error_ = std::string("window not created: ") + SDL_GetError();
    // close() would skip this release because window_ is null here.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error_ = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
  // epoxy needs a current context to answer and encodes 3.3 as 33.
  if (epoxy_gl_version() < 33) {
    error_ = "the OpenGL driver offers version " + std::to_string(epoxy_gl_version()) + ", 33 is needed";
    close();
    return false;
  }
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  rendererName_ = name ? name : "unknown";
  return true;
}

void GlWindow::close() {
  // The context goes before the window it was made for; nulling both members makes a second
  // close() do nothing.
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

void GlWindow::drawableSize(int& width, int& height) const {
  width = height = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
}

float GlWindow::pixelsPerPoint() const {
  if (!window_) return 1;
  int w = 0, h = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  // A window 540 units wide with a 1080-pixel drawable gives 2; a zero width falls back to 1.
  return w > 0 ? static_cast<float>(dw) / static_cast<float>(w) : 1.0f;
}

void GlWindow::swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

// Reads the back buffer of the current context, whose contents are undefined after a swap. Without
// a window the size comes back as 0 x 0 and rgba is emptied.
void GlWindow::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
  drawableSize(width, height);
  const size_t row = static_cast<size_t>(width) * 4;
  rgba.resize(row * static_cast<size_t>(height));
  if (!window_ || width <= 0 || height <= 0) return;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL rows run from the bottom; images from the top.
  std::vector<uint8_t> tmp(row);
  // Swaps rows from both ends inwards: at height 5, rows 0 and 4, then 1 and 3, while row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
    uint8_t* b = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

}  // namespace eng
