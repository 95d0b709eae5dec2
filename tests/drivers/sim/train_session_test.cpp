/*
 * Plays train sessions on the shipped content and checks both things runTrainSession yields: the
 * returned rows or error, and the transcript written to the stream. The play helper expects
 * success, so the test of a refused track calls runTrainSession directly. The engine is shared by
 * the whole process, so the fixture resets it after each test.
 */
#include "drivers/sim/train_session.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "engine/engine.h"
#include "support/shipped_content.h"

namespace {

class TrainSessionTest : public ::testing::Test {
 protected:
  void TearDown() override { eng::engine().reset(); }
  // EXPECT is used because ASSERT cannot return from a function that yields a value; a failed run
  // therefore still hands back its text and result.
  std::string play(drivers::sim::TrainSessionOptions o, drivers::sim::TrainSessionResult* result = nullptr) {
    std::ostringstream out;
    auto r = drivers::sim::runTrainSession(std::make_shared<content::Content>(shipped()), o, out);
    EXPECT_TRUE(r.ok) << r.error;
    if (result) *result = r;
    return out.str();
  }
};

TEST_F(TrainSessionTest, TheShippedTracksEndAtTheFinishTheLastPointAndBlownApart) {
  drivers::sim::TrainSessionResult r;
  const std::string text = play({}, &r);
  // Must be fatal, since the rows are indexed right below.
  ASSERT_EQ(r.rows.size(), 3u);
  EXPECT_EQ(r.rows[0].ending, "Finish");
  EXPECT_EQ(r.rows[1].ending, "LastPoint");
  EXPECT_EQ(r.rows[2].ending, "BlownApart");
  for (const auto& row : r.rows) {
    SCOPED_TRACE(row.name);
    EXPECT_GT(row.carsMost, 1) << "cylinders add cars";
    EXPECT_GT(row.boarded, 0);
    EXPECT_GT(row.gotOff, 0);
  }
  for (const char* line : {"Go: the train sets off with 1 car", "+1 car: the train has 2 cars",
                           "-1 car at a hurdle", "stop 1: the train halts, doors open, 8 passengers waiting",
                           "stop 1: 8 passengers boarded", "the finish line", "confetti", "the last point",
                           "a hurdle wrecks the engine", "the train is blown apart"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST_F(TrainSessionTest, ASeedPlaysTheSameRunAgainAndQuietKeepsOnlyTheTable) {
  drivers::sim::TrainSessionOptions o;
  o.tracks = {1};
  const std::string first = play(o);
  // Both runs happen in one test with no engine reset between them, so the session itself must
  // leave nothing behind that changes the next run.
  EXPECT_EQ(play(o), first);
  o.quiet = true;
  const std::string quiet = play(o);
  EXPECT_EQ(quiet.find("stop 1"), std::string::npos);
  EXPECT_NE(quiet.find("River Bend"), std::string::npos);
}

TEST_F(TrainSessionTest, AnUnknownTrackIsRefusedWithItsNumber) {
  drivers::sim::TrainSessionOptions o;
  // Track indices start at 0 while messages count from 1, so index 7 is reported as track 8.
  o.tracks = {7};
  std::ostringstream out;
  auto r = drivers::sim::runTrainSession(std::make_shared<content::Content>(shipped()), o, out);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "there is no train track 8 (the train mode has 3)");
}

}  // namespace
