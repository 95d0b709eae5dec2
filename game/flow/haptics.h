#pragma once
// The three haptic pulses of the game. Each is sent only when the saved "Vibrate" is 1 and the
// device has vibration; otherwise it does nothing. The setting is read at every pulse.
namespace game {

class Haptics {
 public:
  Haptics() = delete;

  // Prepares the device's vibration service (the main UI runs it on creation). Pulses work
  // without it; it only warms the service up.
  static void Init();

  static void Pop();   // one vibration of 50 ms
  static void Peek();  // one vibration of 100 ms
  static void Nope();  // pattern 0, 50, 50, 50 ms, played once
};

}  // namespace game
