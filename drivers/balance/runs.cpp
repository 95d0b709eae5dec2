/*
 * Plays each seed in a forked child process and gathers the results over pipes, so a crash in one
 * session becomes that run's error while the others go on. The child sends its result as
 * encodeRun's text and the parent reads it back with decodeRuns. playRuns is one loop that starts
 * children up to the job limit, polls their pipes and reaps a child once its output has ended.
 * Results go into the slot of their seed, so their order does not depend on which child ends
 * first.
 */
#include "drivers/balance/runs.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <map>
#include <sstream>

namespace drivers::balance {
namespace {

// Tabs and line breaks separate fields and records, so inside a text field each becomes a space.
std::string clean(std::string s) {
  for (char& c : s)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return s;
}

// Empty fields are kept, and even an empty line gives one field, so f[0] exists for whatever line
// is split.
std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> out;
  size_t at = 0;
  while (true) {
    const size_t tab = line.find('\t', at);
    out.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
    if (tab == std::string::npos) return out;
    at = tab + 1;
  }
}

// The number must use up the whole text, so "12s" is refused for integers and floating types
// alike. Integers that do not fit T are refused too.
template <class T>
bool number(const std::string& s, T& v) {
  if constexpr (std::is_floating_point_v<T>) {
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size();
  } else {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc{} && end == s.data() + s.size();
  }
}

// The child: plays one session and writes its result to `fd`, then ends without running the
// parent's exit handlers.
[[noreturn]] void playChild(const content::Content& content, const RunsOptions& options, uint32_t seed, int fd) {
  sim::SessionOptions session = options.session;
  ::signal(SIGINT, SIG_DFL);
  ::signal(SIGTERM, SIG_DFL);
  // The game's own log lines would cross the parent's progress bar.
  if (int null = ::open("/dev/null", O_WRONLY); null >= 0) {
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::close(null);
  }
  // The hook runs after the fork, so what it changes in memory stays in this child.
  if (options.inRun) options.inRun(seed);
  session.seed = seed;
  session.quiet = true;
  // The children would otherwise inherit the same paths and share them while playing at once.
  session.saveFile.clear();
  session.svgDir.clear();
  std::ostringstream transcript;
  RunResult r;
  r.seed = seed;
  const sim::SessionResult s = sim::runSession(content, session, transcript);
  r.ok = s.ok;
  r.error = s.error;
  r.rows = s.rows;
  const std::string text = encodeRun(r);
  size_t at = 0;
  while (at < text.size()) {
    // A pipe may take only part of the text, so the loop goes on from at until all of it is sent.
    const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
    if (n < 0 && errno == EINTR) continue;
    // A non-zero status makes the parent record an error instead of decoding a text that was cut
    // off.
    if (n <= 0) ::_exit(3);
    at += static_cast<size_t>(n);
  }
  ::close(fd);
  ::_exit(0);
}

// The parent's view of a running child: index is its slot in both seeds and runs, fd the read end
// of its pipe, and text what has arrived so far.
struct Child {
  size_t index = 0;
  int fd = -1;
  std::string text;
};

// Looks at how the process ended before its text, because a child that crashed may have sent part
// of a result.
RunResult finished(uint32_t seed, const std::string& text, int status) {
  RunResult r;
  r.seed = seed;
  if (WIFSIGNALED(status)) {
    r.error = std::string("the run crashed (") + ::strsignal(WTERMSIG(status)) + ")";
    return r;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    r.error = "the run's process ended with status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return r;
  }
  std::vector<RunResult> got;
  std::string error;
  if (!decodeRuns(text, got, error) || got.size() != 1) {
    // error is still empty when the text decoded well but did not hold exactly one run.
    r.error = "the run's result could not be read: " + (error.empty() ? "no result" : error);
    return r;
  }
  got[0].seed = seed;
  return got[0];
}

}  // namespace

std::string encodeRun(const RunResult& run) {
  std::ostringstream out;
  // 17 significant digits are enough for a double to come back unchanged from its text.
  out.precision(17);
  out << "run\t" << run.seed << '\t' << (run.ok ? "ok" : "error") << '\t' << clean(run.error) << '\n';
  for (const auto& r : run.rows)
    out << "row\t" << r.stage << '\t' << clean(r.name) << '\t' << clean(r.result) << '\t' << r.evolutionStart << '\t'
        << r.evolutionEnd << '\t' << r.coinsGained << '\t' << r.time << '\t' << r.coinsStart << '\t' << r.upgradePrice
        << '\t' << r.revives << '\t' << r.adverts << '\t' << clean(r.cause) << '\t' << (r.race ? "race" : "stage") << '\n';
  return out.str();
}

// A run line opens a result and the row lines after it join the latest one, so the order of lines
// matters. Results are appended to out, and those read before a bad line stay there when it
// returns false.
bool decodeRuns(const std::string& text, std::vector<RunResult>& out, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (line.empty()) continue;
    const auto f = split(line);
    auto bad = [&](const char* what) {
      error = "line " + std::to_string(lineNo) + ": " + what;
      return false;
    };
    if (f[0] == "run") {
      RunResult r;
      if (f.size() != 4 || !number(f[1], r.seed) || (f[2] != "ok" && f[2] != "error")) return bad("not a run record");
      r.ok = f[2] == "ok";
      r.error = f[3];
      out.push_back(std::move(r));
    } else if (f[0] == "row") {
      if (out.empty()) return bad("a stage row before any run");
      sim::StageRow r;
      // A fourteenth field tells a race from a stage; shares written before it had only stages.
      if ((f.size() != 13 && (f.size() != 14 || (f[13] != "race" && f[13] != "stage"))) || !number(f[1], r.stage) || !number(f[4], r.evolutionStart) ||
          !number(f[5], r.evolutionEnd) || !number(f[6], r.coinsGained) || !number(f[7], r.time) ||
          !number(f[8], r.coinsStart) || !number(f[9], r.upgradePrice) || !number(f[10], r.revives) ||
          !number(f[11], r.adverts))
        return bad("not a stage row");
      r.name = f[2];
      r.result = f[3];
      r.cause = f[12];
      r.race = f.size() == 14 && f[13] == "race";
      out.back().rows.push_back(std::move(r));
    } else {
      return bad("neither a run nor a stage row");
    }
  }
  return true;
}

Runs playRuns(const content::Content& content, const RunsOptions& options) {
  Runs result;
  const size_t total = options.seeds.size();
  result.runs.resize(total);
  // A job count of zero or less would never start a child.
  const int jobs = std::max(1, options.jobs);
  std::map<pid_t, Child> running;
  size_t next = 0;
  int done = 0;
  auto stopped = [&] { return options.stop && options.stop->load(); };

  while ((next < total || !running.empty())) {
    if (stopped()) {
      result.interrupted = true;
      // Signals all children before waiting for the first, so they end side by side. playChild has
      // restored the default action of SIGTERM, which ends the process.
      for (auto& [pid, child] : running) ::kill(pid, SIGTERM);
      for (auto& [pid, child] : running) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(child.fd);
      }
      running.clear();
      break;
    }
    while (next < total && static_cast<int>(running.size()) < jobs && !stopped()) {
      int fds[2];
      if (::pipe(fds) != 0) break;
      // Each side then closes the end it does not use. If the parent kept the write end open, its
      // reads would never see the end of the output.
      const pid_t pid = ::fork();
      if (pid == 0) {
        ::close(fds[0]);
        // Does not return: the child leaves through _exit and so never runs the parent's loop.
        playChild(content, options, options.seeds[next], fds[1]);
      }
      ::close(fds[1]);
      if (pid < 0) {
        ::close(fds[0]);
        result.runs[next] = RunResult{options.seeds[next], false, "the run's process could not be started", {}};
        ++next;
        ++done;
        continue;
      }
      running[pid] = Child{next++, fds[0], {}};
    }
    if (running.empty()) continue;
    // Built in one pass with pids, so index i means the same child in both, even after others are
    // erased from running.
    std::vector<pollfd> polls;
    std::vector<pid_t> pids;
    for (auto& [pid, child] : running) {
      polls.push_back(pollfd{child.fd, POLLIN, 0});
      pids.push_back(pid);
    }
    // Waits at most 100 milliseconds, so the stop flag is looked at again even while the children
    // are silent.
    const int ready = ::poll(polls.data(), polls.size(), 100);
    if (ready <= 0) continue;
    for (size_t i = 0; i < polls.size(); ++i) {
      if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Child& child = running[pids[i]];
      char buf[8192];
      // One read per child and turn, of up to 8192 bytes; a longer text arrives over several
      // turns. A return of 0 means the write end is closed.
      const ssize_t n = ::read(child.fd, buf, sizeof buf);
      if (n > 0) {
        child.text.append(buf, static_cast<size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      ::close(child.fd);
      int status = 0;
      // Waits only after the pipe has ended. Waiting earlier could hang on a child that is itself
      // blocked on a full pipe.
      while (::waitpid(pids[i], &status, 0) < 0 && errno == EINTR) {
      }
      result.runs[child.index] = finished(options.seeds[child.index], child.text, status);
      running.erase(pids[i]);
      ++done;
      if (options.progress) options.progress(done, static_cast<int>(total));
    }
  }
  // An interrupted play returns no runs at all, not even those that had finished.
  if (result.interrupted) result.runs.resize(0);
  return result;
}

}  // namespace drivers::balance
