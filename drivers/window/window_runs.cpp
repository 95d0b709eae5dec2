/*
 * Drives WindowGame through its two outer loops. The play loop feeds it measured wall-clock steps
 * until frame() reports a quit, then saves. The shot loop feeds it fixed steps in a hidden window,
 * waits on game time for each requested moment and reads the drawn pixels back into a PNG. Its
 * drawing and writing steps are lambdas sharing timing totals, which the open world path borrows.
 * Results are exit codes: 0 for success, 1 for a request that makes no sense, 3 when something
 * fails while running.
 */
#include "drivers/window/window_runs.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "content/scene_objects.h"
#include "drivers/sim/open_world_run.h"
#include "drivers/window/window_game.h"
#include "engine/engine.h"
#include "engine/window/gl_window.h"
#include "engine/window/png_writer.h"
#include "game/character/character_controller.h"
#include "game/flow/game_controller.h"
#include "game/flow/reference_manager.h"

namespace window_driver {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;
constexpr double kLongestFrame = 1.0 / 20.0;  // a stall is not replayed as one huge step
constexpr double kReadyLimit = 20;  // game seconds for the scene to reach its home screen
constexpr int kTimedFrames = 10;    // frames drawn (and timed) before each shot
constexpr double kStageLimit = 600;  // game seconds for what follows the open world

bool ready(WindowGame& g, drivers::play::ViewFrame& v) {
  g.loop().view(v);
  return v.state != "Loading";
}

// An object that does not exist counts as not shown, and so does an active one below an inactive
// parent.
bool shown(const char* name) {
  eng::GameObject* go = eng::GameObject::find(name);
  return go && go->activeInHierarchy();
}

// %g drops trailing zeros, so 2.0 reads "2" and 2.5 stays "2.5", which keeps file names short.
std::string seconds(double t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", t);
  return buf;
}


// Roams the open world with the session's pilot on the stick, shooting at each time after the
// world opened; times past its end shoot what follows (the end panel, the next scene).
template <class Draw, class Write>
int shootOpenWorld(WindowGame& game, const std::vector<double>& times, Draw& drawTimed, Write& write,
                   std::ostream& err) {
  // Index of the next time to shoot; it relies on the times being sorted. A negative origin means
  // the open world has not opened yet.
  size_t next = 0;
  double origin = -1;
  bool failed = false;
  // Handed to the run as its frame step, so shots are taken while it plays. It captures by
  // reference, so the loop after the run carries on with the same next and origin.
  auto frame = [&] {
    game.frame(kFrame);
    // The frame that first sees the open world only sets the origin, so a shot at time 0 is taken
    // one frame later.
    if (origin < 0) {
      auto* hub = game::ReferenceManager::Instance();
      auto* c = hub ? hub->characterController.get() : nullptr;
      if (c && c->openWorldCheck) origin = eng::Time::time();
      return;
    }
    if (next >= times.size() || failed) return;
    // With the origin at 40 and a time of 5, drawing starts ten frames early, at about 44.83, and
    // the first frame at or past 45 is written. At most one shot is written per frame.
    const double at = origin + times[next];
    if (eng::Time::time() >= at - kTimedFrames * kFrame) drawTimed();
    if (eng::Time::time() >= at) {
      failed = !write(times[next]);
      ++next;
    }
  };
  drivers::sim::OpenWorldOptions options;
  options.doubleByAdvert = false;
  drivers::sim::OpenWorldRun run(options, frame, [](const std::string&) {});
  std::string error;
  if (!run.play(error)) {
    err << "insects shot: " << error << '\n';
    return 3;
  }
  // The limit counts from the end of the run, not from the opening, and stops the wait if game
  // time never reaches the remaining times.
  const double limit = eng::Time::time() + kStageLimit;
  while (next < times.size() && !failed && eng::Time::time() < limit) frame();
  if (failed) return 3;
  if (next < times.size()) {
    err << "insects shot: the open world's times ran past what followed it\n";
    return 3;
  }
  return 0;
}

}  // namespace

bool windowAvailable() { return eng::GlWindow::displayAvailable(); }

// With "shot.png" and several times, 2.5 gives "shot-2.5s.png" in the same directory. A lone time
// keeps the output name untouched, even without an extension.
std::filesystem::path shotFile(const ShotOptions& o, double time) {
  if (o.times.size() <= 1) return o.output;
  std::filesystem::path p = o.output;
  const std::string stem = p.stem().string(), ext = p.extension().string();
  return p.replace_filename(stem + "-" + seconds(time) + "s" + (ext.empty() ? ".png" : ext));
}

int runWindowPlay(const content::Content& content, const WindowPlayOptions& o, std::ostream& err) {
  WindowGame game(content);
  WindowGameOptions wo;
  wo.play = o.play;
  wo.width = o.width;
  wo.height = o.height;
  std::string error;
  if (!game.open(wo, error)) {
    err << "insects play: " << error << '\n';
    return 3;
  }
  if (!game.audioOpen()) err << "insects play: playing without sound (" << game.audioError() << ")\n";
  auto last = Clock::now();
  for (;;) {
    // Also anchors the sleep that ends the pass: 0.9 of a frame is 15 ms from here, so a swap that
    // blocked longer adds no further wait.
    const auto now = Clock::now();
    // The lower bound gives the first pass, where almost no time has gone by, a real step of 1/240
    // s; a two second stall advances the game by only 0.05 s.
    const double dt = std::clamp(std::chrono::duration<double>(now - last).count(), 1.0 / 240.0, kLongestFrame);
    last = now;
    if (!game.frame(dt)) break;
    game.draw();
    game.present();
    // With vsync the swap paces the loop; without it, sleep out the rest of the frame.
    std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrame * 0.9)));
  }
  if (!game.loop().save()) {
    err << "insects: the save file " << o.play.saveFile.string() << " could not be written\n";
    return 3;
  }
  return 0;
}

int runShot(const content::Content& content, const ShotOptions& o, std::ostream& out, std::ostream& err) {
  // Sorted because the game only runs forward; the smallest time then comes first, so one check
  // finds a negative.
  std::vector<double> times = o.times;
  if (times.empty()) times.push_back(0);
  std::sort(times.begin(), times.end());
  if (times.front() < 0) {
    err << "insects shot: a time cannot be negative\n";
    return 1;
  }
  WindowGame game(content);
  WindowGameOptions wo;
  wo.play.scene = o.scene;
  wo.play.seed = o.seed;
  wo.stage = o.stage;
  wo.width = o.width;
  wo.height = o.height;
  wo.hidden = true;
  wo.audio = false;
  wo.vsync = false;
  std::string error;
  if (!game.open(wo, error)) {
    err << "insects shot: " << error << '\n';
    return 3;
  }
  // Stage 0 means the saved stage in WindowGameOptions, but a shot has to name one, so it is
  // refused here.
  if (o.stage > static_cast<int>(content.stages.size()) || o.stage < 1) {
    err << "insects shot: stage " << o.stage << " does not exist (1.." << content.stages.size() << ")\n";
    return 1;
  }
  game.setAutopilot(true);
  drivers::play::ViewFrame view;
  // Waits for the button too, since a tap on a widget that is not shown fails. The limit is in
  // game time, so a slow machine gets as many frames as a fast one.
  while (!ready(game, view) || !shown(content::objects::kTapToPlayButton)) {
    game.frame(kFrame);
    if (eng::Time::time() > kReadyLimit) {
      err << "insects shot: the scene did not reach its home screen\n";
      return 3;
    }
  }

  std::vector<uint8_t> pixels;
  // Totals since the last shot; timed is their divisor.
  double build = 0, render = 0;
  int timed = 0;
  // Frames drawn (and timed) just before a shot.
  auto drawTimed = [&] {
    const auto t0 = Clock::now();
    game.draw();
    // Waits for the GPU to finish, so the measured time covers the rendering and not just the
    // issuing of commands.
    glFinish();
    render += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    build += game.buildMilliseconds();
    ++timed;
  };
  auto write = [&](double t) {
    // Makes sure there is a frame to read and that the averages below never divide by zero.
    if (timed == 0) drawTimed();
    int w = 0, h = 0;
    game.readPixels(pixels, w, h);
    const std::filesystem::path file = shotFile(o, t);
    // Taking the error code keeps a failed directory from throwing; the PNG write then reports the
    // problem.
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (!eng::writePng(file, pixels, w, h, error)) {
      err << "insects shot: " << error << '\n';
      return false;
    }
    game.loop().view(view);
    out << "wrote " << file.string() << " (" << w << "x" << h << ", stage " << o.stage << ", "
        << (o.openWorld ? "open world " : "") << seconds(t) << " s, " << view.state << ")\n";
    if (o.stats) {
      const auto& s = game.renderStats();
      char buf[256];
      std::snprintf(buf, sizeof buf,
                    "  frame %.2f ms (draw list %.3f ms), %d draw calls, %zu instances, %zu overlay quads, "
                    "%d insects, %d shapes, %d labels, %d widgets, %d circles, %d bars, on %s\n",
                    render / timed, build / timed, s.drawCalls, s.instances, s.overlayQuads,
                    game.view().stats().insects, game.view().stats().shapes, game.view().stats().labels,
                    game.view().stats().widgets, game.view().stats().circles, game.view().stats().bars,
                    game.window().rendererName().c_str());
      out << buf;
    }
    // Reset even when no statistics are printed, so each shot averages its own frames.
    build = render = 0;
    timed = 0;
    return true;
  };
  auto tapToPlay = [&] {
    game.tapWidget(content::objects::kTapToPlayButton);
    // The tap is only queued, so frames must run before it lands; 600 of them give it ten game
    // seconds.
    for (int i = 0; i < 600 && game.playStartedAt() < 0; ++i) game.frame(kFrame);
    if (game.playStartedAt() >= 0) return true;
    err << "insects shot: tap to play did not start the run\n";
    return false;
  };
  if (o.openWorld) {
    if (!tapToPlay()) return 3;
    if (!game.playOnToOpenWorld(error)) {
      err << "insects shot: " << error << '\n';
      return 3;
    }
    return shootOpenWorld(game, times, drawTimed, write, err);
  }
  // Sorting puts the zeros first, so home screen shots are all taken before the one tap that
  // starts the run.
  bool tapped = false;
  for (double t : times) {
    if (t > 0 && !tapped) {
      tapped = true;
      if (!tapToPlay()) return 3;
    }
    const double start = tapped ? game.playStartedAt() : eng::Time::time();
    // With play started at 12 and a time of 5, the game runs undrawn to about 16.83 and the ten
    // timed frames cover the rest. For time 0 this lies in the past, so only the timed frames run.
    const double until = start + t - kTimedFrames * kFrame;
    while (eng::Time::time() < until) game.frame(kFrame);
    for (int i = 0; i < kTimedFrames; ++i) {
      game.frame(kFrame);
      drawTimed();
    }
    if (!write(t)) return 3;
  }
  return 0;
}

}  // namespace window_driver
