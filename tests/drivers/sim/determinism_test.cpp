// The same session ends in the same state, object for object and saved value for saved value:
// twice in one process, and in separate processes of the shipped program.
#include "drivers/sim/state_hash.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "drivers/sim/session.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "support/shipped_content.h"

namespace {

using namespace drivers::sim;

struct Outcome {
  std::string transcript;
  std::string hash;
};

Outcome play(uint32_t seed, PilotStyle pilot) {
  SessionOptions o;
  o.stages = 2;
  o.seed = seed;
  o.pilot = pilot;
  std::ostringstream out;
  SessionResult r = runSession(shipped(), o, out);
  EXPECT_TRUE(r.ok) << r.error;
  Outcome run{out.str(), stateHashText(stateHash())};
  eng::engine().reset();
  return run;
}

TEST(Determinism, TheSameSessionTwiceInOneProcessEndsInTheSameState) {
  const Outcome first = play(5, PilotStyle::Good);
  const Outcome second = play(5, PilotStyle::Good);
  EXPECT_EQ(first.transcript, second.transcript);
  EXPECT_EQ(first.hash, second.hash);
  // The fingerprint tells runs apart: a careless pilot fails where the good one completes.
  EXPECT_NE(play(5, PilotStyle::Careless).hash, first.hash);
}

// Where any object stands, whether it shows, and every saved value are part of the fingerprint.
TEST(Determinism, TheFingerprintCoversTransformsActiveFlagsAndSavedValues) {
  SessionOptions o;
  o.stages = 1;
  o.quiet = true;
  std::ostringstream out;
  ASSERT_TRUE(runSession(shipped(), o, out).ok);
  eng::GameObject* player = eng::GameObject::find("Player");
  ASSERT_NE(player, nullptr);
  const uint64_t base = stateHash();
  EXPECT_EQ(stateHash(), base);

  const eng::Vec3 at = player->transform().localPosition();
  player->transform().setLocalPosition(at + eng::Vec3{0, 0, 0.001f});
  EXPECT_NE(stateHash(), base);
  player->transform().setLocalPosition(at);
  const eng::Quat turn = player->transform().localRotation();
  player->transform().setLocalRotation(eng::Quat::euler(0, 1, 0) * turn);
  EXPECT_NE(stateHash(), base);
  player->transform().setLocalRotation(turn);
  const eng::Vec3 size = player->transform().localScale();
  player->transform().setLocalScale(size * 1.01f);
  EXPECT_NE(stateHash(), base);
  player->transform().setLocalScale(size);
  player->setActive(!player->activeSelf());
  EXPECT_NE(stateHash(), base);
  player->setActive(!player->activeSelf());
  EXPECT_EQ(stateHash(), base);

  eng::Prefs::setInt("DeterminismProbe", 1);
  EXPECT_NE(stateHash(), base);
  eng::Prefs::deleteKey("DeterminismProbe");
  EXPECT_EQ(stateHash(), base);
  eng::engine().reset();
}

#ifdef INSECTS_EXE
std::string runProgram(const std::string& args) {
  const std::string command = std::string(INSECTS_EXE) + " " + args + " 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return {};
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, pipe.get())) out.append(buf, n);
  return out;
}

// The hash line the program prints after its transcript.
std::string hashIn(const std::string& output) {
  const std::string mark = "state hash ";
  const size_t at = output.rfind(mark);
  return at == std::string::npos ? std::string() : output.substr(at + mark.size(), 16);
}

TEST(Determinism, TheSameSessionInTwoProcessesEndsInTheStateOfThisOne) {
  const std::string args = "sim --stages 2 --seed 5 --pilot good --state-hash";
  const std::string a = runProgram(args);
  const std::string b = runProgram(args);
  ASSERT_FALSE(hashIn(a).empty()) << a;
  EXPECT_EQ(a, b);
  EXPECT_EQ(hashIn(a), hashIn(b));
  const Outcome here = play(5, PilotStyle::Good);
  EXPECT_EQ(hashIn(a), here.hash);
  EXPECT_EQ(a.substr(0, here.transcript.size()), here.transcript);
}
#endif

}  // namespace
