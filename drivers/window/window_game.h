#pragma once
// The game in a real window: the main scene played from a save file, drawn every frame from the
// scene state, heard through SDL audio. The mouse (or a finger on a touch screen) reaches the
// UI and the input panel through the engine's pointer events, so a drag steers the insect the
// same way the scripted input does. Keys: arrows or a/d steer (a finger on the input panel, as
// the terminal game does), space or return plays on, escape is the back key (leaves from the
// home screen), q quits. In the open world the mouse works its floating stick, and so do the arrows
// and w/a/s/d (a finger on the stick, as the terminal game does). The same class renders frames without a person for screenshots and
// tests (a hidden window on a virtual display).
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/content_data.h"
#include "drivers/play/play_loop.h"
#include "drivers/sim/transcript.h"
#include "drivers/sim/tutorial_player.h"
#include "drivers/window/scene_view.h"
#include "engine/render/draw_list.h"
#include "engine/window/font_atlas.h"
#include "engine/window/gl_window.h"
#include "engine/window/renderer.h"
#include "engine/window/sdl_audio.h"
#include "engine/window/window_input.h"

namespace drivers::sim {
class Autopilot;
}

namespace window_driver {

struct WindowGameOptions {
  drivers::play::PlayOptions play;
  int stage = 0;  // 1-based stage to start on; 0 keeps the saved one
  int width = 540, height = 960;
  bool hidden = false;
  bool audio = true;
  bool vsync = true;
  bool tutorialDone = false;  // start as a player past the first level's tutorial
};

class WindowGame {
 public:
  explicit WindowGame(const content::Content& content);
  ~WindowGame();
  WindowGame(const WindowGame&) = delete;
  WindowGame& operator=(const WindowGame&) = delete;

  // Opens the window, the renderer, the font and the audio and starts the scene. False with
  // `error` set when the window or the game cannot start (no audio only warns).
  bool open(const WindowGameOptions& options, std::string& error);

  // One frame of `dt` seconds: window events, keys, the game's frame. False once quit.
  bool frame(double dt);
  // Builds this frame's draw list from the scene and draws it (does not present).
  void draw();
  void present() { window_.swap(); }

  // The autopilot plays the runs (screenshots and tests); taps go through the pointer.
  void setAutopilot(bool on);
  // Queues a tap at the centre of the named widget, through the pointer. False when it is not shown.
  bool tapWidget(const char* objectName);
  // With the run under way (the autopilot on), plays the stage to its end and taps the end
  // panel's buttons until the walk into the open world starts. False, with `error`, when the
  // stage fails, leads to the race instead, or nothing leads on.
  bool playOnToOpenWorld(std::string& error);

  [[nodiscard]] drivers::play::PlayLoop& loop() { return *loop_; }
  [[nodiscard]] eng::WindowInput& input() { return input_; }
  [[nodiscard]] eng::GlWindow& window() { return window_; }
  [[nodiscard]] const eng::DrawList& drawList() const { return list_; }
  [[nodiscard]] const SceneView& view() const { return view_; }
  [[nodiscard]] const eng::RenderStats& renderStats() const { return stats_; }
  [[nodiscard]] double buildMilliseconds() const { return buildMs_; }
  [[nodiscard]] double renderMilliseconds() const { return renderMs_; }
  [[nodiscard]] bool audioOpen() const { return audio_.isOpen(); }
  [[nodiscard]] const std::string& audioError() const { return audio_.error(); }
  [[nodiscard]] eng::Mixer& mixer() { return audio_.mixer(); }
  // Game time when tap to play was last pressed (-1 before).
  [[nodiscard]] double playStartedAt() const { return playStartedAt_; }

  void readPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    window_.readPixels(rgba, width, height);
  }

 private:
  void keys(std::vector<drivers::play::PlayKey>& out);
  void pilot();

  std::shared_ptr<const content::Content> content_;
  eng::GlWindow window_;
  eng::WindowInput input_{window_};
  eng::Renderer renderer_;
  eng::FontAtlas font_;
  eng::SdlAudio audio_;
  SceneView view_{&font_};
  eng::DrawList list_;
  eng::RenderStats stats_;
  std::unique_ptr<drivers::play::PlayLoop> loop_;
  std::unique_ptr<drivers::sim::Autopilot> pilot_;
  // The autopilot's way through the tutorial (its transcript goes nowhere).
  std::ostringstream pilotLog_;
  std::unique_ptr<drivers::sim::Transcript> pilotTranscript_;
  std::unique_ptr<drivers::sim::TutorialPlayer> pilotTutorial_;
  bool piloting_ = false;
  bool pilotReady_ = false;
  bool quit_ = false;
  double buildMs_ = 0, renderMs_ = 0;
  double playStartedAt_ = -1;
  int lastState_ = -1;
  std::vector<eng::Key> pressed_;
  std::vector<drivers::play::PlayKey> playKeys_;
};

}  // namespace window_driver
