/*
 * Translates SDL events into engine events. pump() drains SDL into handle(), which appends to
 * queue_ in arrival order, and poll() later moves that queue to the engine. Key presses also go to
 * keys_, which takeKeys() empties independently, so reading one queue does not consume the other.
 * Positions leave here in drawable pixels with y counted upwards from the bottom.
 */
#include "engine/window/window_input.h"

#include <SDL.h>

#include "engine/window/gl_window.h"

namespace eng {

// The two range tests rely on Key holding its letters and its digits in consecutive runs, as SDL's
// codes do: SDLK_c lies 2 past SDLK_a and gives Key::A + 2.
Key keyFromSdl(int k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
  switch (k) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: return Key::Return;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::Escape;  // a phone's back key
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LEFT: return Key::LeftArrow;
    case SDLK_RIGHT: return Key::RightArrow;
    case SDLK_UP: return Key::UpArrow;
    case SDLK_DOWN: return Key::DownArrow;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    default: return Key::None;
  }
}

bool WindowInput::pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
  // quit_ is never reset, so once a close was asked for every later call returns false too.
  return !quit_;
}

// Scales window points to pixels and flips y. With a drawable height of 1200 and a factor of 2,
// the point (100, 50) becomes (200, 1100).
Vec2 WindowInput::toPixels(float x, float y) const {
  int w = 0, h = 0;
  window_.drawableSize(w, h);
  const float k = window_.pixelsPerPoint();
  return {x * k, static_cast<float>(h) - y * k};
}

void WindowInput::handle(const SDL_Event& e) {
  InputEvent ev;
  switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
        ev.kind = InputEvent::Kind::ScreenSize;
        // The size is read from the window, because the event itself carries window units and not
        // drawable pixels.
        window_.drawableSize(ev.width, ev.height);
        queue_.push_back(ev);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as fingers; SDL's mouse copies of them would press twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
      ev.kind = mouseDown_ ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
      ev.position = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      queue_.push_back(ev);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      ev.kind = InputEvent::Kind::PointerMove;
      ev.position = toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      queue_.push_back(ev);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const auto id = static_cast<long long>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        // Further fingers are ignored until the first lifts; their moves and releases then fail
        // the id test below.
        if (finger_ >= 0) break;  // one finger plays the pointer
        finger_ = id;
        ev.kind = InputEvent::Kind::PointerDown;
      } else if (id != finger_) {
        break;
      } else if (e.type == SDL_FINGERUP) {
        finger_ = -1;
        ev.kind = InputEvent::Kind::PointerUp;
      } else {
        ev.kind = InputEvent::Kind::PointerMove;
      }
      int w = 0, h = 0;
      window_.drawableSize(w, h);
      // SDL gives finger positions as fractions of the window, so they scale by the drawable size
      // and not by pixelsPerPoint(). On 800 x 600, (0.25, 0.25) becomes (200, 450).
      ev.position = {e.tfinger.x * static_cast<float>(w), (1.0f - e.tfinger.y) * static_cast<float>(h)};
      queue_.push_back(ev);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const Key k = keyFromSdl(e.key.keysym.sym);
      if (k == Key::None) break;
      if (e.type == SDL_KEYDOWN && !e.key.repeat) keys_.push_back(k);
      // A repeat only confirms the held state; it adds nothing to keys_ or queue_.
      held_[static_cast<size_t>(k)] = e.type == SDL_KEYDOWN;
      if (e.key.repeat) break;
      ev.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
      ev.key = k;
      queue_.push_back(ev);
      break;
    }
    default: break;
  }
}

void WindowInput::poll(std::vector<InputEvent>& out) {
  // Appends, so events already in the caller's list stay ahead of these.
  out.insert(out.end(), queue_.begin(), queue_.end());
  queue_.clear();
}

void WindowInput::reportSize() {
  InputEvent ev;
  ev.kind = InputEvent::Kind::ScreenSize;
  window_.drawableSize(ev.width, ev.height);
  queue_.push_back(ev);
}

void WindowInput::takeKeys(std::vector<Key>& out) {
  out.insert(out.end(), keys_.begin(), keys_.end());
  keys_.clear();
}

}  // namespace eng
