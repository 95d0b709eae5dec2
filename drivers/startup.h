#pragma once
// The one way a driver (headless session, terminal game, window) starts the game: a clean
// engine, the simulated host's advertisements set up, the seeded generator, the save file opened, the scripted input emptied, the content's
// scenes registered and the first scene loaded. The drivers differ only in what they do next.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "content/content_data.h"
#include "drivers/simulated_ads.h"

namespace drivers {

struct StartOptions {
  std::filesystem::path saveFile;  // empty: a fresh save kept in memory only
  uint32_t seed = 1;
  std::string scene = "InsectScene";
  AdsPolicy ads = AdsPolicy::Earn;  // how the simulated host answers advertisements (the terminal game: earn)
};

// Starts the game. False with `error` set when the save cannot be used or the scene is unknown.
// `beforeLoad` runs once everything is ready, just before the scene loads (a driver writes its
// header there). A damaged save that was moved aside is reported on stderr and the game starts
// from defaults.
// The save file is checked before anything plays: a file that cannot be written stops the start
// with the system's reason. What the store found worth a word (a key listed twice) goes to stderr.
bool startGame(const std::shared_ptr<const content::Content>& content, const StartOptions& options,
               std::string& error, const std::function<void()>& beforeLoad = {});

// Saves now. False with `error` naming the file and the system's reason ("No space left on
// device"), which the store keeps whatever the game has done with its debug log.
bool saveGame(std::string& error);

// Writes to `err` each saved value read out of range since start-up that has not been written
// there yet ("warning: saved value ..."), so the person hears of it even with the log off.
void reportSaveWarnings(std::ostream& err);

}  // namespace drivers
