/*
 * Takes the game from a reset engine to its first loaded scene, and later saves it and passes on
 * warnings. All three entry points work on the one global Prefs store, so startGame has to open it
 * before the others mean anything.
 */
#include "drivers/startup.h"

#include <iostream>
#include <system_error>

#include "content/scene_table.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/prefs/prefs.h"

namespace drivers {
namespace {

// Read warnings already written out by reportSaveWarnings.
size_t warningsReported = 0;

bool openSave(const std::filesystem::path& saveFile, std::string& error) {
  if (saveFile.empty()) {
    eng::Prefs::store().clear();
    return true;
  }
  std::error_code ec;
  // The error code is not looked at: a folder that could not be made is left to the open and the
  // write check below.
  if (saveFile.has_parent_path()) std::filesystem::create_directories(saveFile.parent_path(), ec);
  if (!eng::Prefs::open(saveFile)) {
    const auto& why = eng::Prefs::store().loadError();
    std::string what = "save file " + saveFile.string() + " could not be used" + (why ? ": " + *why : std::string());
    // A damaged save that was moved aside is kept; the game starts from defaults.
    if (eng::Prefs::store().saveBlocked()) {
      error = what;
      return false;
    }
    std::cerr << "warning: " << what << "; starting from a fresh save\n";
  }
  for (const auto& w : eng::Prefs::store().loadWarnings()) std::cerr << "warning: " << w << '\n';
  std::string why;
  if (!eng::Prefs::store().checkWritable(why)) {
    error = "the save file " + saveFile.string() + " cannot be written: " + why;
    return false;
  }
  return true;
}

}  // namespace

bool startGame(const std::shared_ptr<const content::Content>& content, const StartOptions& options,
               std::string& error, const std::function<void()>& beforeLoad) {
  eng::engine().reset();
  // The count is an index into the store's list, so a stale one would skip that many entries of a
  // new list.
  warningsReported = 0;
  configureSimulatedAds(options.ads);
  eng::Random::seed(options.seed);
  if (!openSave(options.saveFile, error)) return false;
  eng::Input::scripted().clear();
  content::registerScenes(content);
  // The name can only be found once registerScenes has run; a negative index means it is unknown.
  if (eng::SceneManager::buildIndexOf(options.scene) < 0) {
    error = "no scene named " + options.scene;
    return false;
  }
  if (beforeLoad) beforeLoad();
  eng::SceneManager::loadSceneNow(options.scene);
  return true;
}

bool saveGame(std::string& error) {
  if (eng::Prefs::save()) return true;
  const auto& why = eng::Prefs::store().saveError();
  error = why ? *why : "the save file " + eng::Prefs::store().path().string() + " could not be written";
  return false;
}

void reportSaveWarnings(std::ostream& err) {
  const auto& warnings = eng::Prefs::store().readWarnings();
  // With 2 written and 5 in the list, entries 2, 3 and 4 go out and the count ends at 5, so a
  // second call repeats nothing.
  for (; warningsReported < warnings.size(); ++warningsReported) err << "warning: " << warnings[warningsReported] << '\n';
}

}  // namespace drivers
