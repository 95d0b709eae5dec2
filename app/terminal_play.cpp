/*
 * Plays the game in a text terminal, for the stages and for the train mode alike. Each play starts
 * its loop, switches the terminal to raw keys, runs frames until the player quits or a signal
 * arrives, puts the terminal back and then saves. The signal handler and the frame loop share one
 * flag.
 */
#include "app/terminal_play.h"

#include "drivers/startup.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "drivers/play/train_play.h"
#include "engine/prefs/prefs.h"

namespace insects_app {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 40.0;     // the pace aimed at
constexpr double kLongestFrame = 1.0 / 20.0;  // a stall is not replayed as one huge step
constexpr double kShortestFrame = 1.0 / 120.0;

// The type a signal handler may write to. Each play clears it before RawTerminal installs the
// handlers.
volatile std::sig_atomic_t gInterrupted = 0;
extern "C" void onInterrupt(int) { gInterrupted = 1; }

void writeAll(const std::string& s) {
  const char* p = s.data();
  size_t left = s.size();
  // write may take only part of the text, so it goes on from where it stopped. A signal in between
  // is retried; on any other error the rest of the screen is dropped.
  while (left > 0) {
    ssize_t n = ::write(STDOUT_FILENO, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
}

// Raw keys without echo while it lives; interrupts still raise SIGINT. Puts everything back.
class RawTerminal {
 public:
  RawTerminal() {
    // When this or the later tcsetattr fails, active_ stays false: the destructor then has nothing
    // to undo, and the caller must ask active() before playing.
    if (::tcgetattr(STDIN_FILENO, &saved_) != 0) return;
    termios raw = saved_;
    // Without ICANON keys arrive without waiting for Enter. ISIG is left on, which is what keeps
    // Ctrl-C a signal.
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
    // Ctrl-S and Ctrl-Q come through as keys, and Enter stays a carriage return.
    raw.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL));
    raw.c_cc[VMIN] = 0;  // reads return at once with what is there
    raw.c_cc[VTIME] = 0;
    if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) return;
    active_ = true;
    struct sigaction sa {};
    sa.sa_handler = onInterrupt;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGINT, &sa, &oldInt_);
    ::sigaction(SIGTERM, &sa, &oldTerm_);
    ::sigaction(SIGHUP, &sa, &oldHup_);
    writeAll("\x1b[?1049h\x1b[?25l\x1b[2J");  // own screen, no cursor
  }
  ~RawTerminal() {
    if (!active_) return;
    // Resets the colours, shows the cursor and returns to the screen that was there before.
    writeAll("\x1b[0m\x1b[?25h\x1b[?1049l");
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
    ::sigaction(SIGINT, &oldInt_, nullptr);
    ::sigaction(SIGTERM, &oldTerm_, nullptr);
    ::sigaction(SIGHUP, &oldHup_, nullptr);
  }
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;

  [[nodiscard]] bool active() const { return active_; }

  // Whatever bytes are waiting, without blocking.
  void read(std::string& out) {
    out.clear();
    char buf[256];
    for (;;) {
      ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
      // With VMIN at 0, a result of 0 means that no more keys are waiting.
      if (n <= 0) return;
      out.append(buf, static_cast<size_t>(n));
    }
  }

 private:
  termios saved_{};
  struct sigaction oldInt_ {}, oldTerm_ {}, oldHup_ {};
  bool active_ = false;
};

int terminalRows() {
  winsize ws{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0) return ws.ws_row;
  return 30;
}

// Frames at the terminal's pace until the loop ends or the player interrupts: the keys read since
// the last frame go to `frame`, and `draw` appends the screen drawn over the last one.
template <class Frame, class Draw>
void playFrames(RawTerminal& terminal, Frame frame, Draw draw) {
  std::string bytes, screen;
  std::vector<drivers::play::PlayKey> keys;
  auto last = Clock::now();
  while (!gInterrupted) {
    terminal.read(bytes);
    keys.clear();
    drivers::play::decodeKeys(bytes, keys);
    const auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    // A stall of 2 seconds advances the game by just 0.05.
    dt = std::clamp(dt, kShortestFrame, kLongestFrame);
    if (!frame(keys, dt)) break;
    // Drawing from the top corner over the old frame, then erasing what lies below, avoids the
    // flicker of clearing first.
    screen = "\x1b[H";
    draw(screen);
    screen += "\x1b[J";
    writeAll(screen);
    // Measured from the start of the frame, so the time spent drawing counts towards the 25 ms.
    std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrame)));
  }
}

// The saved game on disk as the player leaves, or the reason it is not.
int saveOnLeaving(std::ostream& err) {
  std::string why;
  // Warnings come first, so they are shown even if saving fails.
  drivers::reportSaveWarnings(err);
  if (!drivers::saveGame(why)) {
    err << "insects: " << why << '\n';
    return 3;
  }
  return 0;
}

}  // namespace

bool stdinIsTerminal() { return ::isatty(STDIN_FILENO) != 0; }

int runTerminalPlay(const content::Content& content, const drivers::play::PlayOptions& options, std::ostream& err) {
  drivers::play::PlayLoop loop(content);
  std::string error;
  // Started before the terminal is switched, so an error appears on the normal screen.
  if (!loop.start(options, error)) {
    err << "insects: " << error << '\n';
    return 3;
  }
  gInterrupted = 0;
  {
    // The inner block ends before saving: messages written earlier would vanish with the game's
    // own screen.
    RawTerminal terminal;
    if (!terminal.active()) {
      err << "insects play: the terminal could not be put into raw mode\n";
      return 1;
    }
    drivers::play::TextView view;
    view.options().rows = std::clamp(terminalRows() - 3 - drivers::play::kPanelLines, 8, 40);
    drivers::play::ViewFrame shown;
    playFrames(
        terminal, [&](const std::vector<drivers::play::PlayKey>& keys, double dt) { return loop.frame(keys, dt); },
        [&](std::string& screen) {
          loop.view(shown);
          screen += view.render(shown);
        });
  }
  return saveOnLeaving(err);
}

int runTrainTerminalPlay(const content::Content& content, const drivers::play::PlayOptions& options,
                         std::ostream& err) {
  drivers::play::TrainPlayLoop loop(std::make_shared<content::Content>(content));
  std::string error;
  if (!loop.start(options, error)) {
    err << "insects: " << error << '\n';
    return 3;
  }
  gInterrupted = 0;
  {
    RawTerminal terminal;
    if (!terminal.active()) {
      err << "insects play: the terminal could not be put into raw mode\n";
      return 1;
    }
    // A terminal of 24 rows gives 21; one of 60 is held at 40.
    const int rows = std::clamp(terminalRows() - 3, 8, 40);
    playFrames(
        terminal, [&](const std::vector<drivers::play::PlayKey>& keys, double dt) { return loop.frame(keys, dt); },
        [&](std::string& screen) { screen += loop.render(rows, true); });
  }
  return saveOnLeaving(err);
}

}  // namespace insects_app
