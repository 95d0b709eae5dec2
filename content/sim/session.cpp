/*
 * Returns a default result with its error text set, reading none of the arguments.
 */
#include "content/sim/session.h"

namespace content::sim {

SessionResult runSession(const Content&, const SessionOptions&, std::ostream&, std::ostream*) {
  SessionResult r;
  r.error = "the main scene cannot be played yet";
  return r;
}

}  // namespace content::sim
