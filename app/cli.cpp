#include "app/cli.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "app/embedded_content.h"
#include "app/terminal_play.h"
#include "content/content_loader.h"
#include "drivers/sim/session.h"
#include "drivers/sim/state_hash.h"
#include "drivers/sim/train_session.h"

namespace insects_app {
namespace {

constexpr int kUsageError = 1;
constexpr int kContentError = 2;
constexpr int kSessionError = 3;
// The --scene value that plays the train mode (its scene is "TrainScene").
constexpr const char* kTrainOption = "Train";

// The shipped content unless a directory is named.
content::LoadResult loadContent(const std::string& dataDir) {
  if (dataDir.empty()) return content::loadContentFiles(embeddedContent(), "embedded content");
  return content::loadContentDir(dataDir);
}

void printStages(const char* scene, const std::vector<content::StageDef>& stages, std::ostream& out) {
  out << scene << ":\n";
  for (size_t i = 0; i < stages.size(); ++i) {
    const auto& s = stages[i];
    char buf[240];
    std::snprintf(buf, sizeof buf,
                  "  stage %2zu  %-16s length %6.1f  insects %3zu  fruit %3zu  gates %2zu  hurdles %2zu  skulls %2zu"
                  "  ramps %zu  ends: %s",
                  i + 1, s.name.c_str(), static_cast<double>(content::pathLength(s.path)), s.insects.size(),
                  s.fruit.size(), s.gates.size(), s.hurdles.size(), s.skulls.size(), s.ramps.size(),
                  s.ending == content::EndingKind::Staircase
                      ? ("staircase of " + std::to_string(s.endPoint.steps.size())).c_str()
                      : content::endingName(s.ending));
    out << buf << '\n';
  }
}

void printContentSummary(const content::Content& c, std::ostream& out) {
  out << c.stages.size() << " stages (and " << c.lizardStages.size() << " lizard stages), " << c.models.size() << " evolution models, " << c.catalogues.insects.size()
      << " insects and " << c.catalogues.fruit.size() << " fruit in the catalogues\n";
  out << "start: evolution " << c.start.evolutionCount << ", speed " << c.start.speed << ", character upgrade "
      << c.start.characterPrice << " coins, speed upgrade " << c.start.speedPrice << " coins\n";
  printStages("InsectScene", c.stages, out);
  printStages("LizardScene", c.lizardStages, out);
  out << c.train.tracks.size() << " train tracks, path speed " << c.train.pathSpeed << '\n';
  for (size_t i = 0; i < c.train.tracks.size(); ++i) {
    const auto& t = c.train.tracks[i];
    char buf[200];
    std::snprintf(buf, sizeof buf, "  track %2zu  %-16s length %6.1f  stops %2zu  cylinders %2zu  hurdles %2zu", i + 1,
                  t.name.c_str(), static_cast<double>(content::pathLength(t.path)), t.stops.size(), t.cylinders.size(),
                  t.hurdles.size());
    out << buf << '\n';
  }
}

// Digits only (a sign allowed): CLI11's range check alone calls "abc" out of range.
const CLI::Validator kWholeNumber(
    [](std::string& text) {
      size_t i = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
      bool digits = i < text.size();
      for (; i < text.size(); ++i) digits = digits && text[i] >= '0' && text[i] <= '9';
      return digits ? std::string() : text + " is not a number";
    },
    "NUMBER");

}  // namespace

int runCli(int argc, char** argv, std::ostream& out, std::ostream& err, bool terminal) {
  CLI::App app{"Insects: the game logic, played headless."};
  app.require_subcommand(1);
  app.set_help_all_flag("--help-all", "Show the help of every command");

  std::string dataDir;
  drivers::sim::SessionOptions opts;
  std::string save, svg, pilot = "good", spend = "none", ads = "close";

  CLI::App* sim = app.add_subcommand("sim", "Play stages headless with the autopilot and print the transcript");
  sim->add_option("--stages", opts.stages, "Number of stages to play")
      ->check(kWholeNumber)
      ->check(CLI::Range(1, 100000))
      ->capture_default_str();
  sim->add_option("--save", save, "Save file to start from and leave behind (default: a fresh save in memory)");
  sim->add_option("--seed", opts.seed, "Seed of the game's random generator and of the pilot's habits")
      ->check(kWholeNumber)
      ->capture_default_str();
  sim->add_flag("--quiet", opts.quiet, "Print only the summary table");
  sim->add_option("--svg", svg, "Write one top-down picture per stage into this directory");
  sim->add_option("--pilot", pilot, "How the autopilot plays: good, careless or idle")
      ->check(CLI::IsMember({"good", "careless", "idle"}))
      ->capture_default_str();
  sim->add_option("--scene", opts.scene,
                  "Scene to play: InsectScene, LizardScene, Race (races alone; --stages counts races) or Train (the "
                  "train mode)")
      ->check(CLI::IsMember({"InsectScene", "LizardScene", "Race", "Train"}))
      ->capture_default_str();
  int track = 0;
  sim->add_option("--track", track, "Train mode: the one track to play (1 to 3; default: every track in turn)")
      ->check(CLI::Range(1, 1000));
  sim->add_option("--spend", spend, "What the coins buy between stages: none, upgrades, gallery or both")
      ->check(CLI::IsMember({"none", "upgrades", "gallery", "both"}))
      ->capture_default_str();
  sim->add_option("--ads", ads, "What the simulated host does with advertisements: earn, close or fail")
      ->check(CLI::IsMember({"earn", "close", "fail"}))
      ->capture_default_str();
  sim->add_flag("--revive", opts.revive, "Revive once per failed stage through a rewarded video");
  bool stateHash = false;
  sim->add_flag("--state-hash", stateHash,
                "After the transcript, print a fingerprint of the final game state (objects and saved values)");
  sim->add_option("--data", dataDir, "Read the content files from this directory instead of the built-in ones");

  drivers::play::PlayOptions playOpts;
  std::string playSave;
  CLI::App* play = app.add_subcommand("play", "Play in this terminal: arrows or a/d steer, space plays on, q quits");
  play->add_option("--save", playSave, "Save file to start from and leave behind (default: a fresh save in memory)");
  play->add_option("--seed", playOpts.seed, "Seed of the game's random generator")->capture_default_str();
  play->add_option("--scene", playOpts.scene, "Scene to play: InsectScene, LizardScene, Race or Train (the train mode)")
      ->check(CLI::IsMember({"InsectScene", "LizardScene", "Race", "Train"}))
      ->capture_default_str();
  play->add_option("--data", dataDir, "Read the content files from this directory instead of the built-in ones");

  CLI::App* check = app.add_subcommand("check", "Load the content files and summarise them");
  check->add_option("--data", dataDir, "Directory of the content files (default: the built-in ones)");

  // CLI11 would answer "A subcommand is required" for a word it does not know.
  if (argc > 1 && argv[1][0] != '-') {
    try {
      (void)app.get_subcommand(argv[1]);
    } catch (const CLI::OptionNotFound&) {
      err << "insects: unknown command \"" << argv[1] << "\" (commands: sim, play, check; see insects --help)\n";
      return kUsageError;
    }
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e, out, err) == 0 ? 0 : kUsageError;
  }

  // An empty name would play on a save kept nowhere and say nothing of it.
  for (CLI::App* c : {sim, play}) {
    const std::string& name = c == sim ? save : playSave;
    if (*c && c->count("--save") > 0 && name.empty()) {
      err << "insects " << c->get_name()
          << ": --save needs a file name (leave it out to play on a fresh save kept in memory)\n";
      return kUsageError;
    }
  }

  // Keys come from the standard input; without a terminal there is no one to play.
  if (*play && !stdinIsTerminal()) {
    err << "insects play: the standard input is not a terminal; run it in a terminal (or use insects sim)\n";
    return kUsageError;
  }

  content::LoadResult loaded = loadContent(dataDir);
  if (!loaded.ok()) {
    err << "insects: content not loaded: " << loaded.error << '\n';
    return kContentError;
  }

  if (*check) {
    printContentSummary(*loaded.content, out);
    return 0;
  }

  if (*play) {
    playOpts.saveFile = playSave;
    if (playOpts.scene == kTrainOption) return runTrainTerminalPlay(*loaded.content, playOpts, err);
    return runTerminalPlay(*loaded.content, playOpts, err);
  }

  if (opts.scene == kTrainOption) {
    drivers::sim::TrainSessionOptions train;
    if (track > 0) train.tracks = {track - 1};
    train.saveFile = save;
    train.seed = opts.seed;
    train.quiet = opts.quiet;
    train.pilot = *drivers::sim::parsePilotStyle(pilot);
    auto result =
        drivers::sim::runTrainSession(std::make_shared<content::Content>(std::move(*loaded.content)), train, out);
    if (!result.ok) {
      err << "insects: " << result.error << '\n';
      return kSessionError;
    }
    return 0;
  }

  opts.saveFile = save;
  opts.svgDir = svg;
  opts.pilot = *drivers::sim::parsePilotStyle(pilot);
  opts.spend = *drivers::sim::parseSpendPolicy(spend);
  opts.ads = *drivers::parseAdsPolicy(ads);
  std::ostream* progress = terminal && opts.stages > 1 ? &err : nullptr;
  auto result = drivers::sim::runSession(*loaded.content, opts, out, progress);
  if (!result.ok) {
    err << "insects: " << result.error << '\n';
    return kSessionError;
  }
  if (stateHash) out << "state hash " << drivers::sim::stateHashText(drivers::sim::stateHash()) << '\n';
  return 0;
}

}  // namespace insects_app
