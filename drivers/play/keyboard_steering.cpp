#include "drivers/play/keyboard_steering.h"

#include "content/scene_objects.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "game/character/input_controller.h"

namespace drivers::play {
namespace {
constexpr float kFingerMargin = 40;  // pixels from the screen edge at which the finger re-grips
}

void decodeKeys(std::string_view bytes, std::vector<PlayKey>& out) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\x1b') {
      // CSI or SS3 arrows: ESC [ C / ESC O C. A lone escape is ignored.
      if (i + 2 < bytes.size() && (bytes[i + 1] == '[' || bytes[i + 1] == 'O')) {
        if (bytes[i + 2] == 'C') out.push_back(PlayKey::Right);
        if (bytes[i + 2] == 'D') out.push_back(PlayKey::Left);
        if (bytes[i + 2] == 'A') out.push_back(PlayKey::Up);
        if (bytes[i + 2] == 'B') out.push_back(PlayKey::Down);
        i += 2;
      } else if (i + 1 < bytes.size() && (bytes[i + 1] == '[' || bytes[i + 1] == 'O')) {
        return;  // cut off
      }
      continue;
    }
    switch (c) {
      case 'a': case 'A': out.push_back(PlayKey::Left); break;
      case 'd': case 'D': out.push_back(PlayKey::Right); break;
      case 'w': case 'W': out.push_back(PlayKey::Up); break;
      case ' ': case '\r': case '\n': out.push_back(PlayKey::Action); break;
      case 'q': case 'Q': case '\x03': out.push_back(PlayKey::Quit); break;
      case 'u': case 'U': out.push_back(PlayKey::Upgrade); break;
      case 's': case 'S': out.push_back(PlayKey::Speed); break;
      case 'g': case 'G': out.push_back(PlayKey::Gallery); break;
      case 'b': case 'B': out.push_back(PlayKey::Buy); break;
      case 'r': case 'R': out.push_back(PlayKey::Revive); break;
      case 'n': case 'N': out.push_back(PlayKey::NoThanks); break;
      case 'e': case 'E': out.push_back(PlayKey::Second); break;
      default: break;
    }
  }
}

bool KeyboardSteering::begin(const char* panelName) {
  lift();
  direction_ = 0;
  pushSince_ = 1e9;
  idle_ = 0;
  eng::GameObject* panel = eng::GameObject::find(panelName ? panelName : content::objects::kInputPanel);
  input_ = panel ? panel->getComponent<game::InputController>() : nullptr;
  return static_cast<bool>(input_);
}

void KeyboardSteering::lift() {
  if (!fingerDown_) return;
  eng::Input::scripted().release();
  fingerDown_ = false;
}

void KeyboardSteering::frame(const std::vector<PlayKey>& keys, double dt) {
  int dir = 0;
  for (PlayKey k : keys) {
    if (k == PlayKey::Left) dir = -1;
    if (k == PlayKey::Right) dir = 1;
  }
  if (dir != 0) {
    direction_ = dir;
    pushSince_ = 0;
    idle_ = 0;
  } else {
    pushSince_ += dt;
  }
  if (!input_) return;
  auto& finger = eng::Input::scripted();
  const float width = static_cast<float>(eng::Input::screenWidth());
  const float fingerY = static_cast<float>(eng::Input::screenHeight()) * 0.3f;
  if (!fingerDown_) {
    if (pushing() != 0) {
      // Down towards the far side from where it will push, so it has most of the screen to go.
      finger.press({width * (0.5f - 0.42f * static_cast<float>(direction_)), fingerY});
      fingerDown_ = true;
    }
    return;
  }
  if (pushing() == 0) {
    idle_ += dt;
    if (idle_ > kLiftAfter) lift();
    return;
  }
  // The swerve reads the finger's distance from its drag anchor, which chases the finger; held a
  // fixed share of the width away, the insect keeps moving sideways at one speed.
  const float p = input_->Ini_Pos.x + static_cast<float>(direction_) * kPush * width;
  if (p < kFingerMargin || p > width - kFingerMargin) {
    lift();  // out of room: the next frame puts it down in the middle again
    return;
  }
  finger.dragTo({p, fingerY}, 1);
}

}  // namespace drivers::play
