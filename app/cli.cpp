/*
 * Turns the command line into one of five commands and returns its exit code. The options are
 * parsed into local variables, and whatever can be judged without the content (names, sizes,
 * display, pilot) is judged first, so a mistake is told before any loading. Then the content is
 * loaded once and the chosen command runs: check, play, shot and balance each return from their
 * own block, and what is left at the end is sim. A balance batch can be stopped from the keyboard
 * through a flag shared between the signal handler and the running sessions.
 */
#include "app/cli.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/embedded_content.h"
#include "app/terminal_play.h"
#include "content/content_loader.h"
#include "drivers/balance/partial.h"
#include "drivers/balance/report.h"
#include "drivers/balance/runs.h"
#include "drivers/sim/session.h"
#ifdef INSECTS_HAVE_WINDOW
#include "drivers/window/window_runs.h"
#endif
#include "drivers/sim/state_hash.h"
#include "drivers/sim/train_session.h"

namespace insects_app {
namespace {

// Exit codes for scripts to tell failures apart: the request was unusable, the content did not
// load, or a session or its output failed. An interrupted batch gives 130, the shell's convention
// of 128 plus the signal number, 2 for SIGINT.
constexpr int kUsageError = 1;
constexpr int kContentError = 2;
constexpr int kSessionError = 3;
constexpr int kInterrupted = 130;

// Handed by address to playRuns as its stop flag and cleared before each batch, so a stop asked of
// one batch does not carry over to the next.
std::atomic<bool> gStop{false};
// Does no more than store to an atomic, because printing or allocating is not allowed inside a
// signal handler. The messages are written after playRuns has returned.
extern "C" void onBalanceInterrupt(int) { gStop.store(true); }

// "[#####.....] 120/1000 runs  3.5 runs/s  4m10s left", rewritten in place.
void showBar(std::ostream& err, int done, int total, std::chrono::steady_clock::time_point began) {
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  const int width = 30;
  // With no runs at all the bar is full, which also avoids dividing by zero. For 120 of 1000 runs
  // this is 30 * 120 / 1000 = 3 cells. The product stays within an int because --runs ends at
  // 10000000.
  const int filled = total ? width * done / total : width;
  std::string bar(static_cast<size_t>(filled), '#');
  bar.resize(width, '.');
  const double rate = elapsed > 0 ? done / elapsed : 0;
  // Rounded to the nearest second: 880 runs left at 3.5 a second take 251.4, so 251, shown as
  // 4m11s. Until the first run is done the rate is 0 and the time left shows as 0 instead of a
  // division by zero.
  const int left = rate > 0 ? static_cast<int>((total - done) / rate + 0.5) : 0;
  char buf[160];
  // The carriage return puts the cursor back at the start of the line, and the blanks at the end
  // cover what a slightly longer text left behind.
  std::snprintf(buf, sizeof buf, "\r[%s] %d/%d runs  %.1f runs/s  %dm%02ds left  ", bar.c_str(), done, total, rate,
                left / 60, left % 60);
  err << buf << std::flush;
}

std::string balanceTitle(const drivers::sim::SessionOptions& o, const drivers::sim::Pilot& pilot, int runs,
                         uint32_t firstSeed) {
  // The last seed is inclusive: 1000 runs from seed 1 are seeds 1 to 1000. The text describes the
  // whole command, even when just one share of it is played, so shares started with the same
  // options carry the same title.
  return "insects balance: " + std::to_string(runs) + " runs (seeds " + std::to_string(firstSeed) + " to " +
         std::to_string(firstSeed + static_cast<uint32_t>(runs) - 1) + ") of " + std::to_string(o.stages) +
         " stages, scene " + o.scene + ", pilot " + drivers::sim::pilotName(pilot) + ", spend " +
         std::string(drivers::sim::spendPolicyName(o.spend)) + ", ads " + std::string(drivers::adsPolicyName(o.ads)) +
         (o.revive ? ", revive" : "");
}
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
    // The text built for a staircase is a temporary, but it lives until the whole snprintf call is
    // over, so its c_str() is still valid while it is being printed. Stages are numbered from 1
    // here, as --stage counts them. A line longer than the buffer is cut, not overrun.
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
      // Steps over one leading sign. A lone "-" then has nothing after it and is refused, as is an
      // empty text; "+5" passes and "12a" does not.
      size_t i = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
      bool digits = i < text.size();
      for (; i < text.size(); ++i) digits = digits && text[i] >= '0' && text[i] <= '9';
      // CLI11 takes an empty string from a validator as approval and any other text as the error
      // to show.
      return digits ? std::string() : text + " is not a number";
    },
    "NUMBER");

// A display to open a window on is named in the environment (checked before touching SDL).
bool displayNamed() {
  // A variable that is set but empty counts as no display. This looks at the names alone, so
  // opening the window can still fail later.
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// "540x960" into width and height.
bool parseSize(const std::string& s, int& width, int& height) {
  int w = 0, h = 0;
  char x = 0, rest = 0;
  // Exactly three conversions must succeed. "540x960" gives 3, "540" gives 1, and "540x960p" gives
  // 4 because the last %c catches the trailing letter, so both of the latter are refused.
  if (std::sscanf(s.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) return false;
  if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
  // The results are written only after every check has passed, so a refused text leaves the
  // caller's values as they were.
  width = w;
  height = h;
  return true;
}

}  // namespace

int runCli(int argc, char** argv, std::ostream& out, std::ostream& err, bool terminal) {
  CLI::App app{"Insects: the game, played headless, in a terminal or in a window."};
  // Exactly one command per call. The tests further down rely on it: they can ask for the commands
  // in turn, and variables can be shared between commands.
  app.require_subcommand(1);
  app.set_help_all_flag("--help-all", "Show the help of every command");

  // The options are bound to these variables by reference: parsing writes straight into them, and
  // the values they start with are the defaults shown in the help. They must therefore outlive the
  // parse. This one serves all five commands.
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
  sim->add_option("--pilot", pilot,
                  "How the autopilot plays: good, careless or idle, and/or settings such as reaction=0.25,aim=0.3,misjudge=0.1")
      ->capture_default_str();
  sim->add_option("--scene", opts.scene,
                  "Scene to play: InsectScene, LizardScene, Race (races alone; --stages counts races) or Train (the "
                  "train mode)")
      ->check(CLI::IsMember({"InsectScene", "LizardScene", "Race", "Train"}))
      ->capture_default_str();
  // 0 means that no track was named. It cannot be typed, since the check starts at 1, so the two
  // cases stay distinct.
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
  bool textPlay = false;
  std::string playSize = "540x960";
  CLI::App* play = app.add_subcommand(
      "play", "Play in a window (mouse or touch: drag to steer, click the buttons; arrows steer, space plays on, "
              "escape goes back, q quits), or in this terminal with --text or without a display");
  play->add_flag("--text", textPlay, "Play in this terminal even when a display is there");
  play->add_option("--size", playSize, "Window size in pixels, WIDTHxHEIGHT")->capture_default_str();
  play->add_option("--save", playSave, "Save file to start from and leave behind (default: a fresh save in memory)");
  play->add_option("--seed", playOpts.seed, "Seed of the game's random generator")->capture_default_str();
  play->add_option("--scene", playOpts.scene, "Scene to play: InsectScene, LizardScene, Race or Train (the train mode)")
      ->check(CLI::IsMember({"InsectScene", "LizardScene", "Race", "Train"}))
      ->capture_default_str();
  play->add_option("--data", dataDir, "Read the content files from this directory instead of the built-in ones");

  std::string shotSize = "540x960";
  int shotStage = 1;
  std::vector<double> shotTimes{0};
  std::string shotOut = "shot.png", shotScene = "InsectScene";
  bool shotStats = false, shotOpenWorld = false;
  uint32_t shotSeed = 1;
  CLI::App* shot = app.add_subcommand(
      "shot", "Render frames of a stage played by the autopilot as PNG files (needs a display; Xvfb will do)");
  shot->add_option("--scene", shotScene, "Scene: InsectScene or LizardScene")
      ->check(CLI::IsMember({"InsectScene", "LizardScene"}))
      ->capture_default_str();
  shot->add_option("--stage", shotStage, "Stage to play, from 1")->check(CLI::PositiveNumber)->capture_default_str();
  // One argument can hold several times: "0,2.5,10" asks for three shots. The default is a single
  // shot at 0.
  shot->add_option("--time", shotTimes, "Game seconds after tap to play, one shot each (0: the home screen)")
      ->delimiter(',')
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  shot->add_option("--size", shotSize, "Picture size in pixels, WIDTHxHEIGHT")->capture_default_str();
  shot->add_option("--out", shotOut, "PNG file (several times: -<seconds>s is added to the name)")
      ->capture_default_str();
  shot->add_flag("--stats", shotStats, "Print the frame time and the draw calls of each shot");
  shot->add_flag("--open-world", shotOpenWorld,
                 "Play the stage to its end and on into the open world; --time counts from when it opens");
  shot->add_option("--seed", shotSeed, "Seed of the game's random generator")->capture_default_str();
  shot->add_option("--data", dataDir, "Read the content files from this directory instead of the built-in ones");
  // Kept apart from the options of sim, so that the different default number of stages here does
  // not change the one there.
  drivers::sim::SessionOptions bopts;
  bopts.stages = 5;
  int runs = 1000;
  // hardware_concurrency may return 0 when the number of cores is unknown; at least 1 keeps the
  // default inside the range checked below.
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::string bpilot = "good", bspend = "none", bads = "close", outDir;
  uint32_t firstSeed = 1;
  CLI::App* balance = app.add_subcommand("balance", "Play many seeded sessions side by side and sum them up per stage");
  balance->add_option("--runs", runs, "Number of sessions to play")->check(CLI::Range(1, 10000000))->capture_default_str();
  balance->add_option("--jobs", jobs, "Sessions played at once (default: the machine's cores)")
      ->check(CLI::Range(1, 1024))
      ->capture_default_str();
  balance->add_option("--seed", firstSeed, "Seed of the first session; the others follow it")->capture_default_str();
  balance->add_option("--stages", bopts.stages, "Stages per session")->check(CLI::Range(1, 100000))->capture_default_str();
  balance->add_option("--scene", bopts.scene, "Scene to play: InsectScene or LizardScene")
      ->check(CLI::IsMember({"InsectScene", "LizardScene"}))
      ->capture_default_str();
  balance->add_option("--pilot", bpilot, "How the autopilot plays: good, careless or idle, and/or settings such as reaction=0.25,aim=0.3")
      ->capture_default_str();
  balance->add_option("--spend", bspend, "What the coins buy between stages: none, upgrades, gallery or both")
      ->check(CLI::IsMember({"none", "upgrades", "gallery", "both"}))
      ->capture_default_str();
  balance->add_option("--ads", bads, "What the simulated host does with advertisements: earn, close or fail")
      ->check(CLI::IsMember({"earn", "close", "fail"}))
      ->capture_default_str();
  balance->add_flag("--revive", bopts.revive, "Revive once per failed stage through a rewarded video");
  std::string shardText;
  std::vector<std::string> mergeDirs, compareDirs;
  // The option pointers are kept so that the modes can be declared exclusive. Sharing, merging and
  // comparing each take a different path below, and no two of them can be given together.
  auto* shardOpt = balance->add_option("--shard", shardText,
                                       "Play only the K-th of N shares of the seeds (K/N) and write it to --out as partial.tsv");
  auto* mergeOpt = balance->add_option("--merge", mergeDirs, "Combine the shares written into these directories into the report")
                       ->excludes(shardOpt);
  // Either absent or exactly two directories, which is why the code below may index 0 and 1 once
  // it has seen that the list is not empty.
  balance->add_option("--compare", compareDirs, "Play the runs with two content directories and show them side by side")
      ->expected(2)
      ->excludes(shardOpt)
      ->excludes(mergeOpt);
  balance->add_option("--out", outDir, "Also write the report as report.md with SVG plots into this directory");
  balance->add_option("--data", dataDir, "Read the content files from this directory instead of the built-in ones");

  CLI::App* check = app.add_subcommand("check", "Load the content files and summarise them");
  check->add_option("--data", dataDir, "Directory of the content files (default: the built-in ones)");

  // CLI11 would answer "A subcommand is required" for a word it does not know.
  if (argc > 1 && argv[1][0] != '-') {
    // Used as a test only: get_subcommand throws for a name that was never added. Words starting
    // with a dash are left to the parser, so --help still works without a command.
    try {
      (void)app.get_subcommand(argv[1]);
    } catch (const CLI::OptionNotFound&) {
      std::string names;
      // The filter that accepts everything is needed: without one CLI11 lists only the commands
      // already parsed, and nothing has been parsed yet.
      for (const CLI::App* c : app.get_subcommands([](const CLI::App*) { return true; }))
        names += (names.empty() ? "" : ", ") + c->get_name();
      err << "insects: unknown command \"" << argv[1] << "\" (commands: " << names << "; see insects --help)\n";
      return kUsageError;
    }
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // A request for help also arrives as a ParseError, with exit code 0. exit() prints the help or
    // the message to the right stream, and CLI11's own error numbers are all folded into the one
    // usage code.
    return app.exit(e, out, err) == 0 ? 0 : kUsageError;
  }

  // An empty name would play on a save kept nowhere and say nothing of it.
  for (CLI::App* c : {sim, play}) {
    const std::string& name = c == sim ? save : playSave;
    // A command converts to true when it was the one given. Counting the option tells an empty
    // name that was typed from a name left out, since the string is empty in both cases.
    if (*c && c->count("--save") > 0 && name.empty()) {
      err << "insects " << c->get_name()
          << ": --save needs a file name (leave it out to play on a fresh save kept in memory)\n";
      return kUsageError;
    }
  }


  // Shared by play and shot, as only one of them can be chosen. A bad --size is refused for play
  // even when the game then runs as text.
  int width = 0, height = 0;
  if ((*play && !parseSize(playSize, width, height)) || (*shot && !parseSize(shotSize, width, height))) {
    err << "insects: --size wants WIDTHxHEIGHT in pixels (16 to 8192), for example 540x960\n";
    return kUsageError;
  }
#ifdef INSECTS_HAVE_WINDOW
  // Settled once, here, because the terminal check and the start of the game must agree on it: a
  // window game needs no terminal on its standard input.
  const bool windowPlay = *play && !textPlay && displayNamed();
  if (*shot && !displayNamed()) {
    err << "insects shot: no display; run it under a virtual one, for example: xvfb-run -a insects shot ...\n";
    return kUsageError;
  }
#else
  // A constant here, so the terminal check below compiles unchanged in a build without the window
  // driver.
  const bool windowPlay = false;
  if (*shot) {
    err << "insects shot: this build has no window (SDL2, SDL2_ttf, libepoxy and libpng were not found)\n";
    return kUsageError;
  }
#endif
  // Keys come from the standard input; without a terminal there is no one to play.
  if (*play && !windowPlay && !stdinIsTerminal()) {
    err << "insects play: the standard input is not a terminal; run it in a terminal (or use insects sim)\n";
    return kUsageError;
  }

  // Pilots are read before the content, so a typo is told at once.
  drivers::sim::PilotParse pilotParse = drivers::sim::parsePilot(*balance ? bpilot : pilot);
  // The error matters only to the two commands that have a --pilot option. For the others the
  // parse above read the default text and its result is not used.
  if ((*sim || *balance) && !pilotParse.error.empty()) {
    err << "insects: --pilot: " << pilotParse.error << '\n';
    return kUsageError;
  }

  // Loaded for every command, so a failure ends balance --merge and --compare too, although
  // neither of them plays this copy. After the check, loaded.content may be dereferenced
  // everywhere below. It is not const, because the train mode at the end moves the content out.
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
    // Asked before the window, so the train mode is played in the terminal even when a display is
    // there.
    if (playOpts.scene == kTrainOption) return runTrainTerminalPlay(*loaded.content, playOpts, err);
#ifdef INSECTS_HAVE_WINDOW
    if (windowPlay) {
      window_driver::WindowPlayOptions w;
      w.play = playOpts;
      w.width = width;
      w.height = height;
      return window_driver::runWindowPlay(*loaded.content, w, err);
    }
#endif
    return runTerminalPlay(*loaded.content, playOpts, err);
  }

#ifdef INSECTS_HAVE_WINDOW
  if (*shot) {
    window_driver::ShotOptions o;
    o.scene = shotScene;
    o.stage = shotStage;
    o.times = shotTimes;
    o.width = width;
    o.height = height;
    o.output = shotOut;
    o.stats = shotStats;
    o.seed = shotSeed;
    o.openWorld = shotOpenWorld;
    return window_driver::runShot(*loaded.content, o, out, err);
  }
#endif
  if (*balance) {
    bopts.pilot = pilotParse.pilot.style;
    bopts.skill = pilotParse.pilot.skill;
    // Dereferenced without a test because IsMember has already limited the text. The words listed
    // at the option and the words the parser knows must stay the same; a new policy has to be
    // added to both.
    bopts.spend = *drivers::sim::parseSpendPolicy(bspend);
    bopts.ads = *drivers::parseAdsPolicy(bads);
    const std::string title = balanceTitle(bopts, pilotParse.pilot, runs, firstSeed);
    // The common ending of a merged and a freshly played report. It is printed first, so the
    // figures are seen even if writing the files fails. Sessions that failed do not hold back the
    // report, but they turn the exit code into 3.
    auto finish = [&](const drivers::balance::Report& report) {
      drivers::balance::printReport(report, out);
      if (!outDir.empty()) {
        std::string error;
        if (!drivers::balance::writeReport(report, outDir, error)) {
          err << "insects balance: " << error << '\n';
          return kSessionError;
        }
        out << "report written to " << outDir << "/report.md\n";
      }
      return report.failed.empty() ? 0 : kSessionError;
    };
    // Merging plays nothing. The runs and the title come from the partial files, so --runs, --seed
    // and the other session options of this command do not shape the report. The first directory
    // that cannot be read ends it, and no report is made from the rest.
    if (!mergeDirs.empty()) {
      std::vector<drivers::balance::Partial> parts;
      std::string error;
      for (const std::string& dir : mergeDirs) {
        drivers::balance::Partial p;
        if (!drivers::balance::readPartial(std::filesystem::path(dir) / drivers::balance::kPartialFile, p, error)) {
          err << "insects balance --merge: " << error << '\n';
          return kUsageError;
        }
        parts.push_back(std::move(p));
      }
      drivers::balance::Partial merged;
      if (!drivers::balance::mergePartials(parts, merged, error)) {
        err << "insects balance --merge: " << error << '\n';
        return kUsageError;
      }
      return finish(drivers::balance::summarise(merged.runs, merged.title));
    }
    // Without --shard this keeps its default value, and shardSeeds is given it in either case, so
    // a whole batch and a share go through the same code.
    drivers::balance::Shard shard;
    if (!shardText.empty()) {
      std::string error;
      if (!drivers::balance::parseShard(shardText, shard, error)) {
        err << "insects balance: " << error << '\n';
        return kUsageError;
      }
      // Checked before anything is played; otherwise the lack of a directory would come out only
      // after the whole share had been computed.
      if (outDir.empty()) {
        err << "insects balance: --shard writes its share to --out DIR; name the directory\n";
        return kUsageError;
      }
    }
    // The seeds are fixed here, once. With --compare both batches use this same object, so the two
    // contents are played with the same seeds and the same options.
    drivers::balance::RunsOptions ro;
    ro.session = bopts;
    ro.jobs = jobs;
    ro.seeds = drivers::balance::shardSeeds(firstSeed, runs, shard);
    ro.stop = &gStop;
    // Plays one batch and returns false if it was interrupted, in which case the caller must drop
    // the result. Within this block the name hides the play command.
    auto play = [&](const content::Content& c, drivers::balance::Runs& played) {
      const auto began = std::chrono::steady_clock::now();
      // The callback refers to `began`, which is gone when this lambda returns. That holds because
      // playRuns is called within it and each later batch sets a new callback first.
      if (terminal) ro.progress = [&](int done, int total) { showBar(err, done, total, began); };
      // Cleared before the handler is installed. The other way round, an interrupt arriving
      // between the two lines would be wiped out and the batch would run on.
      gStop.store(false);
      auto previous = std::signal(SIGINT, onBalanceInterrupt);
      played = drivers::balance::playRuns(c, ro);
      // Outside a batch an interrupt must do again what it did before, since nothing looks at the
      // flag then.
      std::signal(SIGINT, previous);
      // The bar leaves the cursor on its own line; this ends that line so the next message does
      // not run into it.
      if (terminal) err << '\n';
      if (played.interrupted) err << "insects balance: interrupted; no report written\n";
      return !played.interrupted;
    };
    if (!compareDirs.empty()) {
      drivers::balance::Report reports[2];
      for (int i = 0; i < 2; ++i) {
        content::LoadResult side = content::loadContentDir(compareDirs[static_cast<size_t>(i)]);
        if (!side.ok()) {
          err << "insects: content not loaded: " << side.error << '\n';
          return kContentError;
        }
        drivers::balance::Runs played;
        // An interrupt in either batch ends the whole comparison; half of one is not printed.
        if (!play(*side.content, played)) return kInterrupted;
        reports[i] = drivers::balance::summarise(played.runs, title);
      }
      drivers::balance::printComparison(reports[0], reports[1], compareDirs[0], compareDirs[1], out);
      // Failed sessions are listed by side and seed, A for the first directory and B for the
      // second, so that a single one can be played again.
      for (int i = 0; i < 2; ++i)
        for (const auto& f : reports[i].failed)
          out << (i ? "B" : "A") << ": run with seed " << f.seed << " did not finish: " << f.error << '\n';
      return reports[0].failed.empty() && reports[1].failed.empty() ? 0 : kSessionError;
    }
    drivers::balance::Runs played;
    if (!play(*loaded.content, played)) return kInterrupted;
    if (!shardText.empty()) {
      std::string error;
      std::error_code ec;
      // The form with an error code does not throw. Its result is not looked at: if the directory
      // could not be made, the write below fails and reports it.
      std::filesystem::create_directories(outDir, ec);
      const auto file = std::filesystem::path(outDir) / drivers::balance::kPartialFile;
      // The full --runs count is stored next to this share's own runs, together with the title of
      // the whole batch. No report is made here; that is left to --merge.
      if (!drivers::balance::writeFileAtomically(file, drivers::balance::encodePartial({runs, title, played.runs}), error)) {
        err << "insects balance: " << error << '\n';
        return kSessionError;
      }
      out << "share " << shard.index << "/" << shard.count << ": " << played.runs.size() << " runs written to "
          << file.string() << '\n';
      return 0;
    }
    return finish(drivers::balance::summarise(played.runs, title));
  }

  // Only sim gets this far.
  if (opts.scene == kTrainOption) {
    drivers::sim::TrainSessionOptions train;
    // Tracks count from 1 on the command line and from 0 in the session: --track 2 becomes {1}.
    // Without the option the list keeps its default.
    if (track > 0) train.tracks = {track - 1};
    train.saveFile = save;
    train.seed = opts.seed;
    train.quiet = opts.quiet;
    train.pilot = pilotParse.pilot.style;
    // The session wants shared ownership, so the content is moved instead of copied.
    // loaded.content must not be used after this, and both ways out of this block return.
    auto result =
        drivers::sim::runTrainSession(std::make_shared<content::Content>(std::move(*loaded.content)), train, out);
    if (!result.ok) {
      err << "insects: " << result.error << '\n';
      return kSessionError;
    }
    return 0;
  }

  // The remaining options were written into opts by the parser; these are the ones that had to be
  // checked or translated from text first.
  opts.saveFile = save;
  opts.svgDir = svg;
  opts.pilot = pilotParse.pilot.style;
  opts.skill = pilotParse.pilot.skill;
  opts.spend = *drivers::sim::parseSpendPolicy(spend);
  opts.ads = *drivers::parseAdsPolicy(ads);
  // A single stage gets no progress line, and neither does an error stream that is a file or a
  // pipe, where lines rewritten in place would pile up. Null stands for none.
  std::ostream* progress = terminal && opts.stages > 1 ? &err : nullptr;
  auto result = drivers::sim::runSession(*loaded.content, opts, out, progress);
  if (!result.ok) {
    err << "insects: " << result.error << '\n';
    return kSessionError;
  }
  // stateHash() takes no argument: it reads the state the session has left behind in the program,
  // so it has to come after runSession.
  if (stateHash) out << "state hash " << drivers::sim::stateHashText(drivers::sim::stateHash()) << '\n';
  return 0;
}

}  // namespace insects_app
