// End-to-end sessions on the shipped content: the main scene is built from the data files, the
// autopilot plays through the real input path, and the save file carries progress over.
#include "drivers/sim/session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <unistd.h>

#include "content/content_loader.h"
#include "support/shipped_content.h"
#include "engine/engine.h"
#include "engine/prefs/prefs_store.h"

namespace {

using namespace drivers::sim;

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    save_ = std::filesystem::temp_directory_path() /
            ("insects_session_" + std::to_string(::getpid()) + "_" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".json");
    std::filesystem::remove(save_);
  }
  void TearDown() override {
    eng::engine().reset();
    std::filesystem::remove(save_);
  }

  SessionResult play(SessionOptions o, std::string* transcript = nullptr) {
    std::ostringstream out;
    SessionResult r = runSession(shipped(), o, out);
    EXPECT_TRUE(r.ok) << r.error;
    if (transcript) *transcript = out.str();
    return r;
  }
  SessionOptions withSave(int stages) {
    SessionOptions o;
    o.stages = stages;
    o.saveFile = save_;
    o.quiet = true;
    return o;
  }
  [[nodiscard]] int saved(std::string_view key) const { return eng::PrefsStore(save_).getInt(key, 0); }

  std::filesystem::path save_;
};

TEST_F(SessionTest, FreshSaveCompletesTheFirstStageAndStoresTheNext) {
  SessionResult r = play(withSave(1));
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.rows[0].stage, 1);
  EXPECT_EQ(r.rows[0].result, "Complete");
  EXPECT_GT(r.rows[0].evolutionEnd, r.rows[0].evolutionStart);
  EXPECT_GT(r.rows[0].coinsGained, 0);
  ASSERT_TRUE(std::filesystem::exists(save_));
  EXPECT_EQ(saved("InsectScene"), 1);
  EXPECT_EQ(saved("Coin"), r.rows[0].coinsStart + r.rows[0].coinsGained);
}

TEST_F(SessionTest, SecondRunContinuesFromTheSave) {
  SessionResult first = play(withSave(1));
  ASSERT_EQ(first.rows.size(), 1u);
  SessionResult second = play(withSave(1));
  ASSERT_EQ(second.rows.size(), 1u);
  EXPECT_EQ(second.rows[0].stage, 2);
  EXPECT_EQ(second.rows[0].coinsStart, first.rows[0].coinsStart + first.rows[0].coinsGained);
  EXPECT_EQ(saved("InsectScene"), second.rows[0].result == "Complete" ? 2 : 1);
}

TEST_F(SessionTest, DamagedSaveIsKeptAsideAndTheSessionStartsFresh) {
  {
    std::ofstream(save_) << "{not json";
  }
  auto aside = save_;
  aside += ".damaged";
  std::filesystem::remove(aside);
  SessionResult r = play(withSave(1));
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.rows[0].stage, 1);
  ASSERT_TRUE(std::filesystem::exists(aside));
  std::ifstream in(aside);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{not json");
  EXPECT_EQ(saved("InsectScene"), r.rows[0].result == "Complete" ? 1 : 0);
  std::filesystem::remove(aside);
}

TEST_F(SessionTest, SteeringIntoEverythingBiggerFails) {
  SessionOptions o = withSave(1);
  o.pilot = PilotStyle::Careless;
  SessionResult r = play(o);
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.rows[0].result, "Fail");
  // Into the deadly hurdle, or shrunk away by what is bigger.
  if (r.rows[0].cause.rfind("deadly hurdle at ", 0) != 0) {
    EXPECT_EQ(r.rows[0].evolutionEnd, 0);
  }
  EXPECT_EQ(saved("InsectScene"), 0) << "a failed stage is played again";
}

TEST_F(SessionTest, SameSeedPrintsTheSameTranscript) {
  SessionOptions o;
  o.stages = 2;
  o.seed = 7;
  std::string a, b;
  play(o, &a);
  play(o, &b);
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, b);
}

TEST_F(SessionTest, TranscriptShowsEveryStateChangeAndTheTable) {
  SessionOptions o;
  o.stages = 1;
  std::string text;
  play(o, &text);
  for (const char* line : {"Home", "Gameplay", "Complete"}) EXPECT_NE(text.find(line), std::string::npos) << line;
  EXPECT_NE(text.find(Transcript::tableHeader()), std::string::npos);
  EXPECT_NE(text.find("1 of 1 stages complete"), std::string::npos);
}

// The loop between stages through the buttons: purchases, advertisements with their outcomes,
// the level-end choice and the scene loads, the same for the same seed.
TEST_F(SessionTest, ThePlayerShopsAndGoesOnThroughTheButtons) {
  SessionOptions o;
  o.stages = 3;
  o.spend = SpendPolicy::Both;
  o.ads = drivers::AdsPolicy::Earn;
  o.revive = true;
  std::string text, again;
  SessionResult r = play(o, &text);
  ASSERT_EQ(r.rows.size(), 4u) << "three stages, then the race after the third";
  EXPECT_TRUE(r.rows[3].race);
  for (const char* line : {"advert banner: shown", "bought a character upgrade for 20 coins", "opens the gallery",
                           "gallery: unlocked and selected", "level end: on to the open world",
                           "walks through the portal into the open world", "begins: its bar drains", "caught by ",
                           "the video paid: ", "scene InsectScene loads", "torch step 1, planet 1",
                           "advert interstitial: shown", "reward delivered"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  EXPECT_GT(r.rows[2].evolutionStart, r.rows[0].evolutionStart + 2) << "upgrades carry from stage to stage";
  play(o, &again);
  EXPECT_EQ(text, again);
}

// A hunted insect drained and caught is the player's for good: saved, its flag turned, and gone
// from the next open world, where it is not counted as caught again.
TEST_F(SessionTest, HuntedInsectsCaughtInTheOpenWorldAreSavedAndStayGone) {
  SessionOptions o = withSave(3);
  o.quiet = false;
  std::string text;
  play(o, &text);
  EXPECT_NE(text.find("hunted insect 0 caught and saved for good"), std::string::npos) << text;
  EXPECT_NE(text.find("flag 0 turns to its caught look"), std::string::npos);
  EXPECT_EQ(saved("Insect_0_Selected"), 1);
  EXPECT_NE(text.find("skull in the open world: +1 coin"), std::string::npos) << "no place along a stage path there";
  const size_t first = text.find("caught Wanderer_01 ");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(text.find("caught Wanderer_01 ", first + 1), std::string::npos) << "caught once, then gone";
}

TEST_F(SessionTest, ClosedAdvertsNeverPay) {
  SessionOptions o;
  o.stages = 2;
  o.spend = SpendPolicy::Upgrades;
  o.ads = drivers::AdsPolicy::Close;
  o.revive = true;
  o.pilot = PilotStyle::Careless;
  std::string text;
  play(o, &text);
  EXPECT_EQ(text.find("reward delivered"), std::string::npos) << text;
  EXPECT_NE(text.find("advert rewarded video: closed early"), std::string::npos) << text;
  EXPECT_NE(text.find("no reward came: no revive"), std::string::npos) << text;
  EXPECT_EQ(text.find("revived: the run goes on"), std::string::npos);
}

TEST_F(SessionTest, PicturesOnePerStage) {
  auto dir = std::filesystem::temp_directory_path() / ("insects_session_svg_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  SessionOptions o;
  o.stages = 2;
  o.svgDir = dir;
  SessionResult r = play(o);
  ASSERT_EQ(r.rows.size(), 2u);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) files += e.path().extension() == ".svg";
  EXPECT_EQ(files, 2);
  std::filesystem::remove_all(dir);
}

// The shipped stages play like a real game's: steering well grows the insect and eats several
// steps of the staircase, running straight through wins the first stage, and steering into
// what is bigger loses evolution.
TEST_F(SessionTest, ShippedStagesAreBalanced) {
  SessionOptions good;
  good.stages = static_cast<int>(shipped().stages.size());
  good.quiet = true;
  SessionResult all = play(good);
  // Every third stage leads into a race, which has rows of its own.
  std::vector<StageRow> stages;
  for (const auto& row : all.rows)
    for (const auto& s : shipped().stages)
      if (row.name == s.name) {
        stages.push_back(row);
        break;
      }
  ASSERT_EQ(stages.size(), shipped().stages.size());
  for (const auto& row : stages) {
    SCOPED_TRACE("stage " + std::to_string(row.stage));
    EXPECT_EQ(row.result, "Complete");
    EXPECT_GT(row.evolutionEnd, row.evolutionStart + 1);
    EXPECT_GE(row.coinsGained, 3);
  }

  SessionOptions beginner;
  beginner.stages = 1;
  beginner.pilot = PilotStyle::Idle;
  SessionResult b = play(beginner);
  ASSERT_EQ(b.rows.size(), 1u);
  EXPECT_EQ(b.rows[0].result, "Complete");

  SessionOptions careless = withSave(3);
  careless.pilot = PilotStyle::Careless;
  SessionResult c = play(careless);
  for (const auto& row : c.rows) {
    SCOPED_TRACE("stage " + std::to_string(row.stage));
    EXPECT_EQ(row.result, "Fail");
    // Either the deadly hurdle took it at once, or bumping into bigger food shrank it away.
    if (row.cause.rfind("deadly hurdle at ", 0) != 0) {
      EXPECT_EQ(row.cause, "empty bar at level 1");
      EXPECT_LT(row.evolutionEnd, row.evolutionStart);
    }
  }
}

// A fresh save played through every stage with the good pilot meets every kind of level end,
// and the transcript names each, with the events that led there.
TEST_F(SessionTest, EveryKindOfLevelEndHappensOnAFreshSave) {
  SessionOptions o;
  o.stages = static_cast<int>(shipped().stages.size());
  o.ads = drivers::AdsPolicy::Earn;
  std::string text;
  SessionResult r = play(o, &text);
  std::set<std::string> causes;
  for (const auto& row : r.rows) causes.insert(row.cause.substr(0, row.cause.find(" at ")));
  for (const char* cause : {"staircase", "boss beaten", "larvae caught"}) EXPECT_TRUE(causes.count(cause)) << cause;
  for (const char* line : {"Complete: boss beaten", "Complete: larvae caught", "boss hit: +1 coin", "larva caught (22)",
                           "fight started at", "skull at", "jump from the ramp at", "bonus multiplier x",
                           "bonus paid: +", "ate food of level 1 at", "gate +1 at"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  // One table, in the summary at the end.
  EXPECT_EQ(text.find(Transcript::tableHeader()), text.rfind(Transcript::tableHeader()));
}

TEST_F(SessionTest, CarelessPilotRunsIntoTheDeadlyHurdle) {
  SessionOptions o;
  o.stages = 1;
  o.pilot = PilotStyle::Careless;
  std::string text;
  SessionResult r = play(o, &text);
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.rows[0].result, "Fail");
  EXPECT_EQ(r.rows[0].cause.rfind("deadly hurdle at ", 0), 0u) << r.rows[0].cause;
  EXPECT_NE(text.find("Fail: deadly hurdle at "), std::string::npos);
}

// The lizard's stages end at the boss: each one completes (or fails) instead of running out of
// path.
TEST_F(SessionTest, LizardStagesEndAtTheBoss) {
  SessionOptions o;
  o.stages = 5;
  o.scene = "LizardScene";
  o.quiet = true;
  SessionResult r = play(o);
  ASSERT_EQ(r.rows.size(), 5u);
  for (const auto& row : r.rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.result, "Complete");
    EXPECT_EQ(row.cause, "boss beaten");
  }
}

// The bonus after the first stage: paid when the host grants the rewarded video, not when it
// refuses it.
TEST_F(SessionTest, BonusIsPaidOnlyWhenTheRewardedVideoIsGranted) {
  auto bonus = [&](bool grant) {
    SessionOptions o;
    o.stages = 1;
    o.ads = grant ? drivers::AdsPolicy::Earn : drivers::AdsPolicy::Close;
    std::string text;
    play(o, &text);
    EXPECT_NE(text.find("bonus multiplier x"), std::string::npos);
    return text.find("bonus paid: +") != std::string::npos;
  };
  EXPECT_TRUE(bonus(true));
  EXPECT_FALSE(bonus(false));
}

TEST_F(SessionTest, StagePowerUpsAskForAVideoAndPayOnlyWhenItIsGranted) {
  // The third stage has a speed booster, the second an upgrade gate: both lie across the lane.
  auto run = [&](drivers::AdsPolicy ads) {
    SessionOptions o;
    o.stages = 3;
    o.ads = ads;
    std::string text;
    play(o, &text);
    EXPECT_NE(text.find("speed boost at 50.0: asks for a rewarded video"), std::string::npos) << text;
    EXPECT_NE(text.find("upgrade gate at 58.0: asks for a rewarded video"), std::string::npos) << text;
    return text;
  };
  const std::string earned = run(drivers::AdsPolicy::Earn);
  EXPECT_NE(earned.find("speed boost granted by the reward: speed"), std::string::npos);
  EXPECT_NE(earned.find("hurdles solid again"), std::string::npos);
  EXPECT_NE(earned.find("upgrade gate granted by the reward: evolution"), std::string::npos);
  const std::string closed = run(drivers::AdsPolicy::Close);
  EXPECT_EQ(closed.find("granted by the reward"), std::string::npos) << closed;
}

// The open world's power-up points are played through the stick and the offers' buttons: paid
// only when the video pays, refused (and the insect let go) when it does not, and the open
// world still ends with the insect caught by a stronger one, in both main scenes.
TEST_F(SessionTest, OpenWorldOffersAreAnsweredAndTheOpenWorldStillEnds) {
  for (uint32_t seed = 1; seed <= 5; ++seed)
    for (drivers::AdsPolicy ads : {drivers::AdsPolicy::Earn, drivers::AdsPolicy::Close, drivers::AdsPolicy::Fail}) {
      SessionOptions o;
      o.stages = 2;  // the open world after the first
      o.seed = seed;
      o.ads = ads;
      o.scene = seed % 2 ? "LizardScene" : "InsectScene";
      SCOPED_TRACE(o.scene + " seed " + std::to_string(seed) + " ads " + std::string(drivers::adsPolicyName(ads)));
      std::string text;
      play(o, &text);
      const auto has = [&](const char* line) { return text.find(line) != std::string::npos; };
      EXPECT_TRUE(has("catch-area upgrade in the open world: the offer opens and the insect stops")) << text;
      EXPECT_TRUE(has("catch-area offer: presses yes (a rewarded video)"));
      EXPECT_TRUE(has("open-world level-up in the open world: the offer opens"));
      EXPECT_TRUE(has("invisibility in the open world: asks for a rewarded video"));
      EXPECT_TRUE(has("caught by ")) << "the open world ends with the insect caught";
      EXPECT_FALSE(has("nothing caught the insect in time"));
      EXPECT_FALSE(has(" 1 insects caught"));
      // The end's state line shows the level the insect was caught at, not the count of 0 that
      // the catch sets to end the play; without a paid level-up it is the level it roamed at.
      int roamed = 0, caughtAt = 0;
      const size_t roam = text.find("roams the open world at level ");
      const size_t end = text.find("CompleteOpenWorld evolution ");
      ASSERT_NE(roam, std::string::npos);
      ASSERT_NE(end, std::string::npos);
      ASSERT_EQ(std::sscanf(text.c_str() + roam, "roams the open world at level %d", &roamed), 1);
      ASSERT_EQ(std::sscanf(text.c_str() + end, "CompleteOpenWorld evolution %d", &caughtAt), 1);
      EXPECT_GE(caughtAt, 1);
      if (ads != drivers::AdsPolicy::Earn) {
        EXPECT_EQ(caughtAt, roamed);
      }
      if (ads == drivers::AdsPolicy::Earn) {
        EXPECT_TRUE(has("catch-area upgrade granted by the reward: catch radius "));
        EXPECT_TRUE(has("open-world level-up granted by the reward: level "));
        EXPECT_TRUE(has("invisibility granted by the reward: invisible for 10 s"));
      } else {
        EXPECT_FALSE(has("granted by the reward"));
        EXPECT_TRUE(has("catch-area offer: no reward came, presses no thanks"));
        EXPECT_TRUE(has("catch-area upgrade in the open world: refused, the insect walks on"));
        EXPECT_TRUE(has("level-up offer: no reward came, presses no thanks"));
      }
    }
}

TEST_F(SessionTest, SeedsGiveDifferentRunsOfTheSameStage) {
  std::set<std::string> transcripts;
  for (uint32_t seed : {1u, 2u, 7u, 99u}) {
    SessionOptions o;
    o.stages = 1;
    o.seed = seed;
    std::string text;
    play(o, &text);
    // Past the header line, which names the seed.
    transcripts.insert(text.substr(text.find('\n')));
  }
  EXPECT_GT(transcripts.size(), 1u);
}

}  // namespace

namespace {

// The biggest insects touch the flat pads too: they get the boosts and can win.
TEST_F(SessionTest, BigInsectsRaceOverTheBoostPadsToo) {
  for (int evolution : {22, 35}) {
    SCOPED_TRACE(evolution);
    std::filesystem::remove(save_);
    {
      eng::PrefsStore store(save_);
      store.setInt("LevelOfCharaInsectScene", evolution);
      ASSERT_TRUE(store.save());
    }
    SessionOptions o = withSave(1);
    o.scene = "Race";
    o.quiet = false;
    std::string text;
    SessionResult r = play(o, &text);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_NE(text.find("boost: speed"), std::string::npos) << text;
    EXPECT_EQ(r.rows[0].result, "Podium 1st");
  }
}

TEST_F(SessionTest, RacesAloneRunTrackAfterTrackAndShowTheRaceInTheTranscript) {
  SessionOptions o = withSave(4);
  o.scene = "Race";
  o.quiet = false;
  std::string transcript;
  SessionResult r = play(o, &transcript);
  ASSERT_EQ(r.rows.size(), 4u);
  const char* tracks[] = {"Pebble Sprint", "Root Hollow", "Dewdrop Bend", "Pebble Sprint"};
  int won = 0;
  for (size_t i = 0; i < r.rows.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& row = r.rows[i];
    EXPECT_TRUE(row.result.rfind("Podium", 0) == 0 || row.result == "Complete" || row.result == "Fail") << row.result;
    if (row.result != "Fail") ++won;
    // A good pilot wins: each race moves on to the next track, and the fourth repeats the first.
    EXPECT_EQ(row.name, tracks[i]);
    EXPECT_EQ(row.stage, static_cast<int>(i) + 1);
  }
  EXPECT_EQ(won, 4);
  EXPECT_EQ(saved("_CurrentRaceLevel"), 4);
  for (const char* line : {"GameplayRace", "CompleteRace", "boost: speed 34", "skull: +1 coin", "standings: you",
                           "podium: 1st", "podium: 3rd", "no place"})
    EXPECT_NE(transcript.find(line), std::string::npos) << line;
}

// The rewarded power more than doubles the speed; the pilot must still see the hurdles in time.
TEST_F(SessionTest, AGoodPilotWinsTheRacesWithTheRewardedPowerToo) {
  SessionOptions o = withSave(3);
  o.scene = "Race";
  o.ads = drivers::AdsPolicy::Earn;
  o.quiet = false;
  std::string transcript;
  SessionResult r = play(o, &transcript);
  ASSERT_EQ(r.rows.size(), 3u);
  for (const auto& row : r.rows) EXPECT_EQ(row.result.rfind("Podium", 0), 0u) << row.name << ": " << row.result;
  EXPECT_NE(transcript.find("power reward: the race runs faster"), std::string::npos);
}

TEST_F(SessionTest, AnIdlePilotCrashesOnTheFirstHurdleInItsLaneAndRetriesTheSameTrack) {
  SessionOptions o = withSave(2);
  o.scene = "Race";
  o.pilot = PilotStyle::Idle;
  SessionResult r = play(o);
  ASSERT_EQ(r.rows.size(), 2u);
  for (const auto& row : r.rows) {
    EXPECT_EQ(row.result, "Fail");
    EXPECT_EQ(row.name, "Pebble Sprint");
  }
  EXPECT_EQ(saved("_CurrentRaceLevel"), 0);
}

}  // namespace

namespace {

TEST_F(SessionTest, NineStagesOnAFreshSaveRaceAfterThirdLevelsAndKeepTheMainSceneProgress) {
  SessionOptions o = withSave(9);
  o.spend = SpendPolicy::Both;
  SessionResult r = play(o);
  int stage = 0, races = 0, lastStage = 0;
  for (size_t i = 0; i < r.rows.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& row = r.rows[i];
    if (row.race) {
      ++races;
      EXPECT_EQ(row.stage, races);
      EXPECT_EQ(lastStage % 3, 0) << "a race follows a third level";
      EXPECT_TRUE(row.result.rfind("Podium", 0) == 0 || row.result == "Complete" || row.result == "Fail")
          << row.result;
    } else {
      // The main scene's progress goes on after each race.
      EXPECT_EQ(row.stage, ++stage);
      lastStage = row.stage;
    }
  }
  EXPECT_EQ(stage, 9);
  EXPECT_GE(races, 2);
  EXPECT_TRUE(r.rows.back().race) << "the race after the ninth level is raced too";
  EXPECT_EQ(saved("InsectScene"), 9);
}

}  // namespace
