// Sessions as separate processes: killed at random moments, or short of disk space part way.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "engine/prefs/prefs_store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kKills = 200;

// Starts `insects <args>` in a child process whose standard output and error are the returned
// pipes. `fileSizeLimit` > 0 makes every write past that many bytes of a file fail (EFBIG), as a
// full disk would.
pid_t startInsects(std::vector<std::string> args, int& output, int& errors, rlim_t fileSizeLimit = 0) {
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return -1;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    for (int fd : {out[0], out[1], err[0], err[1]}) ::close(fd);
    std::setvbuf(stdout, nullptr, _IONBF, 0);  // what is printed reaches the pipe at once
    if (fileSizeLimit > 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      rlimit limit{fileSizeLimit, fileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    args.insert(args.begin(), "insects");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    int code = insects_app::runCli(static_cast<int>(argv.size()), argv.data(), std::cout, std::cerr, false);
    std::cout.flush();
    std::cerr.flush();
    ::_exit(code);
  }
  ::close(out[1]);
  ::close(err[1]);
  output = out[0];
  errors = err[0];
  return pid;
}

std::string readAll(int fd) {
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

// Runs to the end; the exit code, or -1 when the child did not exit normally.
int runInsects(const std::vector<std::string>& args, std::string& out, std::string& err, rlim_t fileSizeLimit) {
  int o = -1, e = -1;
  pid_t pid = startInsects(args, o, e, fileSizeLimit);
  if (pid <= 0) return -1;
  // Error lines are few; the transcript is read first, then the rest of the errors.
  out = readAll(o);
  err = readAll(e);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void readAvailable(int fd, std::string& into, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, timeoutMs) <= 0) return;
  char buf[4096];
  ssize_t n = ::read(fd, buf, sizeof buf);
  if (n > 0) into.append(buf, static_cast<size_t>(n));
}

// The highest stage the transcript's rows show as complete (0: none).
int highestCompletePrinted(const std::string& transcript) {
  static const std::regex row(R"(^\s+(\d+)\s+.*\sComplete\s)");
  int highest = 0;
  std::istringstream lines(transcript);
  for (std::string line; std::getline(lines, line);) {
    // Only whole lines were printed; a cut-off last line has no newline and is not read here.
    if (lines.eof()) break;
    std::smatch m;
    if (std::regex_search(line, m, row)) highest = std::max(highest, std::stoi(m[1]));
  }
  return highest;
}

TEST(SessionProcess, EveryKillLeavesASaveThatLoadsAndResumesWithNothingPrintedLost) {
  const fs::path dir = fs::temp_directory_path() / ("insects_kill_loop_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path save = dir / "save.json";
  std::mt19937 random(17);
  // The kill comes anywhere in a window that widens while no stage gets done (slow builds).
  double windowMs = 400;
  int onDisk = 0, roundsWithoutProgress = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    int output = -1, errors = -1;
    pid_t pid = startInsects({"sim", "--stages", "1000", "--save", save.string()}, output, errors);
    ASSERT_GT(pid, 0);
    ::close(errors);  // a killed session has nothing to say
    const auto deadline = Clock::now() + std::chrono::microseconds(static_cast<long>(
                                             std::uniform_real_distribution<double>(0, windowMs * 1000)(random)));
    std::string printed;
    while (Clock::now() < deadline) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      readAvailable(output, printed, static_cast<int>(std::max<long>(left, 0)));
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // What reached the pipe before the kill.
    for (;;) {
      size_t before = printed.size();
      readAvailable(output, printed, 0);
      if (printed.size() == before) break;
    }
    ::close(output);

    for (const auto& e : fs::directory_iterator(dir))
      ASSERT_EQ(e.path().filename().string().find(".damaged"), std::string::npos) << "a kill damaged the save";
    if (!fs::exists(save)) {
      EXPECT_EQ(onDisk, 0) << "a save once written never disappears";
      EXPECT_EQ(highestCompletePrinted(printed), 0) << printed;
      continue;
    }
    eng::PrefsStore store;
    ASSERT_TRUE(store.open(save)) << *store.loadError();
    const int index = store.getInt("InsectScene");
    EXPECT_GE(index, onDisk) << "progress went back";
    EXPECT_GE(index, highestCompletePrinted(printed)) << "a stage printed as complete is not on disk\n" << printed;
    roundsWithoutProgress = index > onDisk ? 0 : roundsWithoutProgress + 1;
    if (roundsWithoutProgress >= 20) {
      windowMs *= 1.5;
      roundsWithoutProgress = 0;
    }
    onDisk = index;
  }
  EXPECT_GT(onDisk, 3) << "the sessions made progress across the kills";
  fs::remove_all(dir);
}

// Space runs out part way: the session stops, says why with the system's reason and exits
// non-zero; a picture is there whole or not at all, and the save on disk is whole.
TEST(SessionProcess, AWriteThatFailsPartWayIsReportedWithItsCauseAndTheExitCode) {
  const fs::path dir = fs::temp_directory_path() / ("insects_full_disk_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  struct Case {
    const char* what;
    rlim_t limit;  // bytes a file may hold: enough for the save, not for a picture; or for neither
    const char* says;
  };
  for (const Case& c : {Case{"picture", 4096, "the picture of stage 1 could not be written"},
                        Case{"save", 64, "saving to"}}) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir / "pictures");
    fs::remove(dir / "save.json");
    std::string out, err;
    int code = runInsects({"sim", "--stages", "2", "--save", (dir / "save.json").string(), "--svg",
                           (dir / "pictures").string()},
                          out, err, c.limit);
    EXPECT_EQ(code, 3) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_NE(err.find("File too large"), std::string::npos) << "the system's reason is shown: " << err;
    EXPECT_EQ(out.find("stages complete"), std::string::npos) << "no summary for a failed session";
    for (const auto& e : fs::directory_iterator(dir / "pictures"))
      ADD_FAILURE() << "left behind: " << e.path().filename();
    if (fs::exists(dir / "save.json")) {
      eng::PrefsStore store;
      EXPECT_TRUE(store.open(dir / "save.json")) << *store.loadError();
    }
  }
  fs::remove_all(dir);
}

}  // namespace
