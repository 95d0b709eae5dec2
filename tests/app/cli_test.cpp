/*
 * Runs the command line inside the test process and checks its exit code and the text it writes to
 * two string streams. Each test goes through one helper, which builds the argument array, calls
 * runCli, keeps the results and resets the engine that all the runs share. The expected codes are
 * 0 for success, 1 for a bad command line or no display or terminal, 2 for damaged content, and 3
 * for a session that is refused over its paths or a missing track. Environment variables belong to
 * the whole process, so the tests that unset them put them back before checking anything.
 */
#include "app/cli.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/content_loader.h"
#include "engine/engine.h"

namespace {

struct CliRun {
  int code = 0;
  std::string out, err;
};

// Takes the arguments by value because argv points into these very strings. The program name goes
// in before the pointers are taken: a later insert would move the strings and leave the pointers
// dangling. {"sim", "--quiet"} arrives as an argc of 3.
CliRun cli(std::vector<std::string> args) {
  args.insert(args.begin(), "insects");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  std::ostringstream out, err;
  CliRun r;
  r.code = insects_app::runCli(static_cast<int>(argv.size()), argv.data(), out, err);
  r.out = out.str();
  r.err = err.str();
  eng::engine().reset();
  return r;
}

TEST(Cli, HelpListsTheCommands) {
  CliRun r = cli({"--help"});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("sim"), std::string::npos);
  EXPECT_NE(r.out.find("check"), std::string::npos);
  CliRun s = cli({"sim", "--help"});
  EXPECT_EQ(s.code, 0);
  for (const char* option : {"--stages", "--save", "--seed", "--quiet", "--svg"})
    EXPECT_NE(s.out.find(option), std::string::npos) << option;
}

TEST(Cli, UsageErrors) {
  struct Case {
    std::vector<std::string> args;
    const char* says;  // the message names what was wrong
  };
  for (const Case& c : std::vector<Case>{
           {{}, "subcommand is required"},
           {{"fly"}, "unknown command \"fly\" (commands: sim, play, shot, balance, check;"},
           {{"sim", "--stages", "0"}, "not in range"},
           {{"sim", "--stages", "many"}, "--stages: many is not a number"},
           {{"sim", "--seed", "abc"}, "--seed: abc is not a number"},
           {{"sim", "--pilot", "reckless"}, "reckless"},
           {{"sim", "--save", ""}, "--save needs a file name"},
           {{"play", "--save", ""}, "--save needs a file name"}}) {
    CliRun r = cli(c.args);
    // back() on an empty vector is undefined, so the case without arguments gets a label of its
    // own.
    EXPECT_EQ(r.code, 1) << (c.args.empty() ? "(no arguments)" : c.args.back());
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

// Paths are checked before anything plays, and the reason comes with the refusal.
TEST(Cli, UnwritablePathsStopTheSessionBeforeItPlays) {
  const auto dir = std::filesystem::temp_directory_path() / ("insects_cli_paths_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "folder");
  // A regular file standing where a directory is needed makes every path below it fail with
  // ENOTDIR, even for root, which a permission bit would not stop. The temporary stream closes at
  // the end of the statement, so the file is complete before the first run.
  std::ofstream(dir / "plain") << "x";
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  for (const Case& c : std::vector<Case>{
           {{"sim", "--save", (dir / "folder").string()}, "not a regular file"},
           {{"sim", "--save", (dir / "plain" / "save.json").string()}, "Not a directory"},
           {{"sim", "--svg", (dir / "plain").string()}, "pictures cannot be written"},
           {{"sim", "--svg", (dir / "plain" / "pictures").string()}, "Not a directory"}}) {
    CliRun r = cli(c.args);
    EXPECT_EQ(r.code, 3) << c.args.back();
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("Gameplay"), std::string::npos) << "nothing was played";
  }
  std::filesystem::remove_all(dir);
}

TEST(Cli, WindowCommandsRefuseBadSizesAndAMissingDisplay) {
  // "10x10" has the right form and is still refused, so the values are checked as well as the
  // pattern; "0x960" and the third part of "540x960x2" must fail too.
  for (const char* size : {"wide", "100", "10x10", "540x960x2", "0x960"}) {
    CliRun r = cli({"shot", "--size", size});
    EXPECT_EQ(r.code, 1) << size;
    EXPECT_NE(r.err.find("WIDTHxHEIGHT"), std::string::npos) << size;
  }
  const char* display = std::getenv("DISPLAY");
  // Copied into a string because unsetenv may invalidate the pointer that getenv returned.
  const std::string kept = display ? display : "";
  unsetenv("DISPLAY");
  CliRun r = cli({"shot", "--out", "never.png"});
  if (!kept.empty()) setenv("DISPLAY", kept.c_str(), 1);
  EXPECT_EQ(r.code, 1);
  EXPECT_FALSE(r.err.empty());
  EXPECT_FALSE(std::filesystem::exists("never.png"));
}

TEST(Cli, QuietSimPrintsOnlyTheTable) {
  CliRun r = cli({"sim", "--quiet", "--seed", "3"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.find("Gameplay"), std::string::npos);
  EXPECT_NE(r.out.find("stage  name"), std::string::npos);
  EXPECT_NE(r.out.find("Complete"), std::string::npos);
}

TEST(Cli, SimPlaysTheTrainModeOnOneTrackOrRefusesAMissingOne) {
  CliRun r = cli({"sim", "--scene", "Train", "--track", "3"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("Track 3 Quarry Run"), std::string::npos);
  EXPECT_NE(r.out.find("BlownApart"), std::string::npos);
  CliRun missing = cli({"sim", "--scene", "Train", "--track", "9"});
  EXPECT_EQ(missing.code, 3);
  EXPECT_NE(missing.err.find("there is no train track 9"), std::string::npos) << missing.err;
}

TEST(Cli, EmbeddedContentMatchesTheDataFiles) {
  CliRun embedded = cli({"check"});
  CliRun files = cli({"check", "--data", INSECTS_DATA_DIR});
  ASSERT_EQ(embedded.code, 0) << embedded.err;
  // Compares the whole printed report, so a difference between the two sources shows here as far
  // as check prints it.
  EXPECT_EQ(embedded.out, files.out);
}

TEST(Cli, DamagedContentFileStopsWithItsNameAndPlace) {
  // One directory per run: other builds of the suite may run at the same time.
  auto dir = std::filesystem::temp_directory_path() / ("insects_cli_damaged_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  for (auto name : content::kContentFiles)
    std::filesystem::copy_file(std::filesystem::path(INSECTS_DATA_DIR) / name, dir / name);
  {
    std::ifstream in(dir / "stages.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    // The first match lies in the first stage, and the replacement turns its first coordinate into
    // a string; that is where /stages/0/path/0/0 comes from: stage 0, point 0, coordinate 0.
    const std::string first = "\"path\": [[0, 0]";
    auto at = s.find(first);
    ASSERT_NE(at, std::string::npos);
    s.replace(at, first.size(), "\"path\": [[\"zero\", 0]");
    std::ofstream(dir / "stages.json") << s;
  }
  for (const char* command : {"sim", "check"}) {
    CliRun r = cli({command, "--data", dir.string()});
    EXPECT_EQ(r.code, 2) << command;
    EXPECT_NE(r.err.find((dir / "stages.json").string() + ": /stages/0/path/0/0: expected a number, found a string"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(r.out.empty()) << "nothing is played from half-loaded content";
  }
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {
TEST(Cli, PlayWithoutATerminalSaysSoAndLoadsNothing) {
  // The run shares this process's standard input, so on a real terminal play would not take the
  // refusal tested here.
  if (::isatty(0)) GTEST_SKIP() << "standard input is a terminal here";
  // With a display named, play opens a window instead: this is the terminal's path.
  std::vector<std::pair<const char*, std::string>> kept;
  // Records just the variables that are set, so the loop after the run leaves the others unset.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* v = std::getenv(name)) kept.emplace_back(name, v);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  CliRun r = cli({"play"});
  for (const auto& [name, value] : kept) setenv(name, value.c_str(), 1);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("terminal"), std::string::npos) << r.err;
}
}  // namespace
