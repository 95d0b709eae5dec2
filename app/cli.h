#pragma once
// The `insects` command line. main() only hands over its arguments and streams, so tests run
// the same commands.
#include <ostream>

namespace insects_app {

// Returns the process exit code. `terminal`: the error stream is a terminal, so a long session
// may show a progress line there.
int runCli(int argc, char** argv, std::ostream& out, std::ostream& err, bool terminal = false);

}  // namespace insects_app
