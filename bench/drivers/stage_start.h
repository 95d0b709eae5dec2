#pragma once
// How the benchmarks of a running stage start one: the shipped content, the main scene on a clean
// engine, the home screen waited for and the tap-to-play button pressed with the autopilot ready.
#include <functional>

#include "content/content_loader.h"
#include "game/character/character_controller.h"  // the autopilot reads the character inline
#include "drivers/sim/autopilot.h"

namespace bench {

// The files the program carries built in (copied when the build is configured), loaded once;
// null when they did not load.
const content::Content* shippedContent();

// Resets the engine and the saved values, lets `prefs` set saved values, loads the main scene,
// waits until its home screen is announced and stands (the loading screens gone, the tap-to-play
// button shown) and starts the stage with
// `pilot` at the controls. False when the stage could not be started.
bool startShippedStage(const content::Content& c, drivers::sim::Autopilot& pilot,
                       const std::function<void()>& prefs = {});

}  // namespace bench
