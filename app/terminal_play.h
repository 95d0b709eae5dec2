#pragma once
// `insects play`: the game in a terminal, paced by the real clock, steered from the keyboard.
#include <ostream>

#include "content/content_data.h"
#include "drivers/play/play_loop.h"

namespace insects_app {

// True when the standard input is a terminal the game can read keys from.
[[nodiscard]] bool stdinIsTerminal();

// Plays until the player quits (or an interrupt), then saves. Returns the process exit code.
int runTerminalPlay(const content::Content& content, const drivers::play::PlayOptions& options, std::ostream& err);
// The train mode the same way: its tracks in turn until the player quits.
int runTrainTerminalPlay(const content::Content& content, const drivers::play::PlayOptions& options, std::ostream& err);

}  // namespace insects_app
