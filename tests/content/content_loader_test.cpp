/*
 * Checks that the shipped content loads and that damaged content is refused with a message naming
 * the file and the place. Most tests work in memory: they take the shipped files as name and text
 * pairs, change one of them and hand the list to loadContentFiles, whose second argument appears
 * in messages as the directory. The rejection cases form a table run through a single
 * parameterised test, while faults in the raw text have a table of their own, since they cannot be
 * made by editing parsed JSON. The last tests check rules of game balance on the shipped data
 * itself. Each successful load is asserted before the content is dereferenced.
 */
#include "content/content_loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/shipped_content.h"

namespace {

using content::ContentFile;
using nlohmann::json;

// Pins what the rest of the game data relies on: exactly 35 models, in level order and without
// gaps, so that the model at index i has level i + 1. The stage count is a lower bound, which
// leaves room for more stages without touching this test.
TEST(ContentLoader, ShippedContentLoadsWhole) {
  auto r = content::loadContentDir(INSECTS_DATA_DIR);
  ASSERT_TRUE(r.ok()) << r.error;
  const auto& c = *r.content;
  ASSERT_EQ(c.models.size(), 35u);
  for (size_t i = 0; i < c.models.size(); ++i) {
    EXPECT_EQ(c.models[i].level, static_cast<int>(i) + 1);
    // The first model has nothing before it, and with an unsigned index i - 1 would wrap round to
    // a huge number.
    if (i > 0) {
      EXPECT_GT(c.models[i].size, c.models[i - 1].size) << "models grow with the level";
    }
  }
  EXPECT_GE(c.stages.size(), 8u);
  EXPECT_FALSE(c.catalogues.insects.empty());
  EXPECT_FALSE(c.catalogues.fruit.empty());
  EXPECT_GE(c.start.evolutionCount, 1);
  EXPECT_GT(c.start.speed, 0);
  // The two torch lists are parallel: entry i of one belongs to entry i of the other, so their
  // lengths must agree.
  EXPECT_EQ(c.start.torchFill.size(), c.start.torchPercent.size());
}

// Replaces the first stage's insects and gates with known values, so the checks don't depend on
// what the shipped stage holds. The placements must still obey the loader's rules, with "at"
// within the path and "side" within the lane, or the load fails before anything can be compared.
TEST(ContentLoader, ReadsPlacementsAsWritten) {
  auto files = shippedFilesEdited("stages.json", [](json& j) {
    json& s = j["stages"][0];
    // Within json::array, a braced list made up of pairs that begin with a string becomes an
    // object, so this is an array holding one insect. 20.5 and -1.25 are exact in binary, so
    // reading them as float loses nothing.
    s["insects"] = json::array({{{"level", "Level7"}, {"at", 20.5}, {"side", -1.25}}});
    // Whole numbers stand here for "at" and "side" on purpose of coverage: the load must accept 30
    // as readily as the 20.5 above.
    s["gates"] = json::array({{{"type", "down"}, {"at", 30}, {"side", 1}}});
  });
  auto r = content::loadContentFiles(files, "data");
  ASSERT_TRUE(r.ok()) << r.error;
  const auto& st = r.content->stages[0];
  ASSERT_EQ(st.insects.size(), 1u);
  EXPECT_EQ(st.insects[0].level, game::LevelType::Level7);
  EXPECT_FLOAT_EQ(st.insects[0].at, 20.5f);
  EXPECT_FLOAT_EQ(st.insects[0].side, -1.25f);
  ASSERT_EQ(st.gates.size(), 1u);
  EXPECT_EQ(st.gates[0].kind, content::GateKind::Down);
}

// One way to damage one shipped file. The edit gets the parsed root of `file` and may change a
// field, erase an entry or replace the whole document; the other files stay as shipped.
struct BadCase {
  // Also serves as the suffix of the test's name, so it must be unique in the table and hold just
  // letters, digits or underscores.
  const char* what;
  const char* file;
  std::function<void(json&)> edit;
  const char* expected;  // the message holds this (file and place included)
};

// Names the case in test listings (the edit itself cannot be shown).
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what << " in " << c.file; }

// Adds nothing to its base: TEST_P needs a fixture class that carries the parameter type.
class ContentLoaderRejects : public ::testing::TestWithParam<BadCase> {};

// The expected text is searched for anywhere in the message, so a case may leave out the end, or
// even the file name, as PowerUpPointsMissing does. ok() must be false as well: a message beside
// usable content would not count as a refusal.
TEST_P(ContentLoaderRejects, NamesFileAndPlaceAndHandsOutNothing) {
  const BadCase& c = GetParam();
  auto r = content::loadContentFiles(shippedFilesEdited(c.file, c.edit), "data");
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error.find(c.expected), std::string::npos) << "message: " << r.error;
}

// Places are written as paths with indices from 0: /stages/1/fruit/0/colour is the first fruit of
// the second stage. The edits rely on the shipped data having the entries they index, such as a
// fight in stages[3] and two hurdles in stages[2]. When an entry is absent, the library's
// operator[] creates it instead of failing, so after a change to the data files a case can break
// with a different message, about a half-filled entry.
INSTANTIATE_TEST_SUITE_P(
    BadFiles, ContentLoaderRejects,
    ::testing::Values(
        BadCase{"UnknownField", "start.json", [](json& j) { j["speeed"] = 3; },
                "data/start.json: /speeed: unknown field \"speeed\""},
        BadCase{"UnknownNestedField", "stages.json", [](json& j) { j["stages"][1]["fruit"][0]["colour"] = "red"; },
                "data/stages.json: /stages/1/fruit/0/colour: unknown field"},
        BadCase{"WrongType", "start.json", [](json& j) { j["speed"] = "fast"; },
                "data/start.json: /speed: expected a number, found a string"},
        BadCase{"FractionForInteger", "start.json", [](json& j) { j["characterPrice"] = 2.5; },
                "data/start.json: /characterPrice: expected an integer"},
        BadCase{"MissingField", "models.json", [](json& j) { j["models"][3].erase("size"); },
                "data/models.json: /models/3: missing field \"size\""},
        BadCase{"UnknownLevelType", "stages.json", [](json& j) { j["stages"][2]["insects"][0]["level"] = "Level36"; },
                "data/stages.json: /stages/2/insects/0/level: unknown level type \"Level36\""},
        BadCase{"UnknownCatalogueLevelType", "catalogues.json", [](json& j) { j["fruit"][0]["levelType"] = "Lvl1"; },
                "data/catalogues.json: /fruit/0/levelType: unknown level type"},
        BadCase{"ShortPath", "stages.json", [](json& j) { j["stages"][3]["path"] = json::array({json::array({0, 0})}); },
                "data/stages.json: /stages/3/path: a path needs at least two points (has 1)"},
        BadCase{"PlacementPastPathEnd", "stages.json", [](json& j) { j["stages"][0]["fruit"][0]["at"] = 5000; },
                "data/stages.json: /stages/0/fruit/0/at: 5000 is past the end of the path"},
        BadCase{"OutsideLane", "stages.json", [](json& j) { j["stages"][0]["fruit"][0]["side"] = 4; },
                "data/stages.json: /stages/0/fruit/0/side: 4 is outside the insect's lane"},
        BadCase{"StaircaseNotRising", "stages.json",
                [](json& j) { j["stages"][4]["endPoint"]["steps"] = json::array({"Level2", "Level2"}); },
                "data/stages.json: /stages/4/endPoint/steps/1: the staircase's steps must rise"},
        BadCase{"UnknownGateType", "stages.json", [](json& j) { j["stages"][1]["gates"][0]["type"] = "sideways"; },
                "data/stages.json: /stages/1/gates/0/type: unknown gate type"},
        BadCase{"NoCatalogueEntryForLevel", "catalogues.json",
                [](json& j) {
                  // The new catalogue is valid by itself; what breaks is a reference from another
                  // file. Stage 0 places a Level1 fruit and the catalogue now offers just Level9,
                  // so the message names stages.json, where the reference stands, although
                  // catalogues.json was edited.
                  j["fruit"] = json::array({{{"levelType", "Level9"}, {"name", "Fig"}, {"shape", "sphere"},
                                             {"size", 0.5}, {"colour", "#aa00aa"}}});
                },
                "data/stages.json: /stages/0/fruit/0/level: no fruit of Level1 in data/catalogues.json"},
        BadCase{"ModelMissing", "models.json", [](json& j) { j["models"].erase(j["models"].size() - 1); },
                "data/models.json: /models: has 34 models, expected 35"},
        BadCase{"ModelOutOfOrder", "models.json", [](json& j) { std::swap(j["models"][0], j["models"][1]); },
                "data/models.json: /models/0/level: expected level 1 here"},
        BadCase{"WingsNotABoolean", "models.json", [](json& j) { j["models"][1]["wings"] = "yes"; },
                "data/models.json: /models/1/wings: expected a boolean, found a string"},
        BadCase{"BadColour", "models.json", [](json& j) { j["models"][0]["colour"] = "#12345"; },
                "data/models.json: /models/0/colour: expected a colour"},
        BadCase{"TorchLengthsDiffer", "start.json", [](json& j) { j["torchPercent"].erase(0); },
                "data/start.json: /torchPercent: needs as many entries as torchFill"},
        BadCase{"TooFewStages", "stages.json",
                [](json& j) { j["stages"] = json::array({j["stages"][0], j["stages"][1]}); },
                "data/stages.json: /stages: at least 5 stages are needed (has 2)"},
        BadCase{"UnknownHurdleKind", "stages.json",
                [](json& j) { j["stages"][2]["hurdles"][0]["kind"] = "wall"; },
                "data/stages.json: /stages/2/hurdles/0/kind: unknown hurdle kind \"wall\""},
        BadCase{"HurdleOutsideLane", "stages.json", [](json& j) { j["stages"][2]["hurdles"][1]["side"] = 3; },
                "data/stages.json: /stages/2/hurdles/1/side: 3 is outside the insect's lane"},
        BadCase{"UnknownSkullField", "stages.json", [](json& j) { j["stages"][1]["skulls"][0]["coins"] = 2; },
                "data/stages.json: /stages/1/skulls/0/coins: unknown field"},
        BadCase{"RampOverNothingKnown", "stages.json", [](json& j) { j["stages"][5]["ramps"][0]["over"] = "log"; },
                "data/stages.json: /stages/5/ramps/0/over: unknown hurdle kind"},
        BadCase{"BoosterPastThePathEnd", "stages.json", [](json& j) { j["stages"][2]["boosters"][0]["at"] = 900; },
                "data/stages.json: /stages/2/boosters/0/at: 900 is past the end of the path"},
        BadCase{"UpgradeGateWithASide", "stages.json", [](json& j) { j["stages"][1]["upgradeGates"][0]["side"] = 1; },
                "data/stages.json: /stages/1/upgradeGates/0/side: unknown field"},
        BadCase{"FlagOutsideTheArea", "flags.json", [](json& j) { j["flags"][1] = json::array({0, 250}); },
                "data/flags.json: /flags/1: lies outside the open-world area"},
        BadCase{"ArrowLevelPastTheLast", "flags.json", [](json& j) { j["arrowLevels"][0] = 36; },
                "data/flags.json: /arrowLevels/0: an evolution level lies between 1 and 35"},
        BadCase{"MoreArrowLevelsThanFlags", "flags.json", [](json& j) { j["flags"] = json::array({json::array({0, 0})}); },
                "data/flags.json: /arrowLevels: has 6 levels for 1 flags"},
        BadCase{"TwoEndings", "stages.json",
                [](json& j) { j["stages"][3]["endPoint"] = j["stages"][0]["endPoint"]; },
                "data/stages.json: /stages/3: a stage ends with either an \"endPoint\" staircase or a \"fight\""},
        BadCase{"UnknownFightKind", "stages.json", [](json& j) { j["stages"][3]["fight"]["kind"] = "dragon"; },
                "data/stages.json: /stages/3/fight/kind: unknown fight kind \"dragon\""},
        BadCase{"FightAtThePathEnd", "stages.json", [](json& j) { j["stages"][3]["fight"]["at"] = 158; },
                "data/stages.json: /stages/3/fight/at: the fight needs 8 units of path after it"},
        BadCase{"LizardStageWithoutBoss", "stages.json",
                [](json& j) { j["lizardStages"][1]["fight"]["kind"] = "larvae"; },
                "data/stages.json: /lizardStages/1: a lizard stage ends with a boss fight"},
        BadCase{"NotAnObject", "catalogues.json", [](json& j) { j = json::array(); },
                "data/catalogues.json: /: expected an object, found an array"},
        BadCase{"TooFewRaceTracks", "race.json", [](json& j) { j["tracks"].erase(0); },
                "data/race.json: /tracks: at least 3 race tracks are needed (has 2)"},
        BadCase{"TooFewRacers", "race.json", [](json& j) { j["tracks"][1]["racers"].erase(0); },
                "data/race.json: /tracks/1/racers: a track needs at least three computer racers (has 2)"},
        BadCase{"RacerOnThePlayersLane", "race.json", [](json& j) { j["tracks"][0]["racers"][2]["lane"] = 3; },
                "data/race.json: /tracks/0/racers/2/lane: a computer racer's lane must lie at least 8 from the centre"},
        BadCase{"PadOffThePlayersLane", "race.json", [](json& j) { j["tracks"][2]["boosts"][1]["side"] = 7; },
                "data/race.json: /tracks/2/boosts/1/side: must lie within -6 to 6 of the player's lane"},
        BadCase{"HurdlePastTheFinish", "race.json", [](json& j) { j["tracks"][0]["hurdles"][0]["at"] = 360; },
                "data/race.json: /tracks/0/hurdles/0/at: hurdle must lie between 0 and 350"},
        BadCase{"NoSkulls", "race.json", [](json& j) { j["tracks"][0]["skulls"] = json::array(); },
                "data/race.json: /tracks/0/skulls: a track needs at least one skull"},
        BadCase{"DisarmsAMissingHurdle", "race.json", [](json& j) { j["tracks"][1]["power"]["disarms"][0] = 9; },
                "data/race.json: /tracks/1/power/disarms/0: no hurdle 9 on this track (it has 5)"},
        BadCase{"FinishWithoutRoomForThePodium", "race.json", [](json& j) { j["tracks"][0]["finishAt"] = 5000; },
                "data/race.json: /tracks/0/finishAt: the finish must lie between 20 and"},
        BadCase{"WandererOutsideTheArea", "openworld.json", [](json& j) { j["insects"][2]["at"] = {500, 0}; },
                "data/openworld.json: /insects/2/at: lies outside the area"},
        BadCase{"FleeingWithoutFiveWaypoints", "openworld.json",
                [](json& j) {
                  // Both fields are set because the minimum of five waypoints is a rule for
                  // fleeing insects; a single waypoint then falls short of it.
                  j["insects"][0]["roam"] = "flee";
                  j["insects"][0]["waypoints"] = json::array({json::array({1, 1})});
                },
                "data/openworld.json: /insects/0/waypoints: a fleeing insect needs five waypoints at least"},
        BadCase{"UnknownRoam", "openworld.json", [](json& j) { j["insects"][1]["roam"] = "dance"; },
                "data/openworld.json: /insects/1/roam: must be \"wander\", \"chase\" or \"flee\""},
        BadCase{"TargetsWithAGap", "openworld.json", [](json& j) { j["insects"][0]["target"] = 40; },
                "data/openworld.json: /insects: the targets must be numbered 0, 1, 2, ... without gaps"},
        BadCase{"PlanetPushingAway", "openworld.json", [](json& j) { j["planets"][0]["gravity"] = 3; },
                "data/openworld.json: /planets/0/gravity: must be negative"},
        BadCase{"WandererBeyondLevel35", "openworld.json", [](json& j) { j["insects"][3]["level"] = 36; },
                "data/openworld.json: /insects/3/level: must be an evolution level, 1 to 35"},
        BadCase{"PowerUpPointOutsideTheArea", "openworld.json", [](json& j) { j["levelUp"][0] = {0, 90}; },
                "data/openworld.json: /levelUp/0: lies outside the area"},
        BadCase{"PowerUpPointsMissing", "openworld.json", [](json& j) { j.erase("catchArea"); },
                "missing field \"catchArea\""}),
    [](const ::testing::TestParamInfo<BadCase>& i) { return std::string(i.param.what); });

// The stray comma is the first character that cannot be parsed. In the third line it follows two
// spaces, the seven characters of "speed" with its quotes, a colon and a space, which makes it
// column 12, counting from 1.
TEST(ContentLoader, SyntaxErrorNamesLineAndColumn) {
  auto files = shippedFiles();
  // The first entry of the shipped list is start.json, as the expected message shows; reordering
  // that list would break this test and the next.
  files[0].text = "{\n  \"evolutionCount\": 1,\n  \"speed\": ,\n}";
  auto r = content::loadContentFiles(files, "data");
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error.find("data/start.json: line 3, column 12: not valid JSON"), std::string::npos) << r.error;
}

// Texts that no tree edit can make: numbers past a double, nesting deeper than any file needs.
TEST(ContentLoader, RawTextFaultsNameFileAndLineWithoutThrowing) {
  struct Case {
    const char* name;
    std::string text;
    // The message must begin with this text, which is stricter than the substring search used for
    // the edited files.
    std::string expected;
  };
  // Columns point at the offending character. In DeepArrays the object is level 1 and the first
  // bracket, at column 15, is level 2, so level 65 falls at column 15 + 63 = 78; in DeepObjects
  // the 65th brace is simply column 65. The 400-digit integer exceeds the largest double, about
  // 1.8e308. The brackets inside a string, followed by an escaped quote, must get past the depth
  // limit, so that case ends in an ordinary missing-field message.
  const Case cases[] = {
      {"NumberPastADouble", "{\n  \"speed\": 1e400\n}", "data/start.json: line 2, column 12: the number 1e400 is out of range"},
      {"NegativeNumberPastADouble", "{\"speed\": -2e999}", "data/start.json: line 1, column 11: the number -2e999 is out of range"},
      {"IntegerPastADouble", "{\"speed\": " + std::string(400, '9') + "}", "data/start.json: line 1, column"},
      {"DeepArrays", "{\"torchFill\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
       "data/start.json: line 1, column 78: nested more than 64 levels deep"},
      {"DeepObjects", std::string(100000, '{'), "data/start.json: line 1, column 65: nested more than 64 levels deep"},
      {"BracketsInStringsDoNotCount", "{\"speed\": \"" + std::string(100, '[') + "\\\"\"}",
       "data/start.json: /: missing field \"evolutionCount\""},
      {"NotUtf8", "{\"speed\": \"\xff\"}", "data/start.json: line 1, column 12: not valid JSON"},
  };
  for (const auto& c : cases) {
    auto files = shippedFiles();
    files[0].text = c.text;
    // Declared outside the macro because ASSERT_NO_THROW runs its statement in a scope of its own,
    // and the result is needed afterwards.
    content::LoadResult r;
    ASSERT_NO_THROW(r = content::loadContentFiles(files, "data")) << c.name;
    EXPECT_FALSE(r.ok()) << c.name;
    // rfind with position 0 can match nowhere but at the start, so a result of 0 means that the
    // message begins with the expected text.
    EXPECT_EQ(r.error.rfind(c.expected, 0), 0u) << c.name << ": " << r.error;
  }
}

// Covers both ways in: a list that lacks an entry, and a directory that lacks a file. The wording
// differs, since on disk a file may also be there but unreadable, and the directory's own path
// takes the place of the "data" label.
TEST(ContentLoader, MissingFileIsNamed) {
  auto files = shippedFiles();
  std::erase_if(files, [](const ContentFile& f) { return f.name == "catalogues.json"; });
  auto r = content::loadContentFiles(files, "data");
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error, "data/catalogues.json: the file is missing");

  auto dir = std::filesystem::temp_directory_path() / ("insects_content_missing_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // Writes every shipped file but one, so the message can be about nothing else. Each temporary
  // stream closes at the end of its statement, before the directory is loaded.
  for (const auto& f : shippedFiles())
    if (f.name != "models.json") std::ofstream(dir / f.name) << f.text;
  auto d = content::loadContentDir(dir);
  EXPECT_FALSE(d.ok());
  EXPECT_EQ(d.error, (dir / "models.json").string() + ": the file is missing or cannot be read");
  std::filesystem::remove_all(dir);
}

TEST(ContentLoader, LevelTypeNames) {
  struct Case {
    const char* text;
    int level;  // 0: not a level type
  };
  // Besides the bounds 1 and 35, the cases fix the exact spelling: a leading zero, a lower-case
  // first letter, a missing number and trailing characters are all refused.
  for (Case c : {Case{"Level1", 1}, Case{"Level35", 35}, Case{"Level36", 0}, Case{"Level0", 0}, Case{"Level07", 0},
                 Case{"level5", 0}, Case{"Level", 0}, Case{"Level5x", 0}, Case{"", 0}}) {
    auto t = content::parseLevelType(c.text);
    // Zero can stand for "no level" because the levels start at 1, so one comparison covers
    // accepted and refused names.
    EXPECT_EQ(t ? static_cast<int>(*t) : 0, c.level) << c.text;
  }
  // Compares the characters; EXPECT_EQ on C strings would compare addresses.
  EXPECT_STREQ(content::levelTypeName(game::LevelType::Level12), "Level12");
}

}  // namespace

namespace {

// A staircase that a well-grown insect could eat whole would never end its level: its top step
// must stay above the highest evolution the stage can give.
TEST(ShippedContent, EveryRaceTrackHasPadsHazardsAndAField) {
  auto r = content::loadContentDir(INSECTS_DATA_DIR);
  ASSERT_TRUE(r.ok()) << r.error;
  const auto& race = r.content->race;
  ASSERT_GE(race.tracks.size(), 3u);
  for (const auto& t : race.tracks) {
    // Adds the track's name to a failure, which would otherwise not tell which pass of the loop it
    // came from.
    SCOPED_TRACE(t.name);
    EXPECT_GE(t.racers.size(), 3u);
    EXPECT_FALSE(t.boosts.empty());
    EXPECT_FALSE(t.hurdles.empty());
    EXPECT_FALSE(t.skulls.empty());
    EXPECT_GT(t.power.at, 0);
  }
}

// Works out an upper bound on the level an insect can reach in each staircase stage and requires
// the top step to lie above it. When the gates, the food or the starting level change in the data
// files, this is the check that tells whether the staircase must grow too.
TEST(ShippedContent, StaircasesEndEveryRun) {
  auto r = content::loadContentDir(INSECTS_DATA_DIR);
  ASSERT_TRUE(r.ok()) << r.error;
  for (size_t i = 0; i < r.content->stages.size(); ++i) {
    const auto& s = r.content->stages[i];
    // Stages that end in a fight have no staircase to measure.
    if (s.ending != content::EndingKind::Staircase) continue;
    int upGates = 0;
    // The comparison adds 1 for an Up gate and 0 for another kind; gates that don't raise the
    // insect have no place in an upper bound.
    for (const auto& g : s.gates) upGates += g.kind == content::GateKind::Up;
    int food = static_cast<int>(s.insects.size() + s.fruit.size());
    // Four pieces of food count as one level, rounded down, and each Up gate as one more. Starting
    // at 1 with 10 pieces of food and 2 Up gates gives 1 + 2 + 2 = 5, so the top step would have
    // to be 6 or higher.
    int highest = r.content->start.evolutionCount + food / 4 + upGates;
    // The loader refuses steps that don't rise, so the last step is the highest and the first the
    // lowest. Stages are numbered from 1 in these messages, unlike the indices from 0 in the
    // loader's.
    EXPECT_GT(s.endPoint.steps.back(), highest) << "stage " << i + 1;
    EXPECT_EQ(s.endPoint.steps.front(), 1) << "stage " << i + 1 << ": every insect can eat the first step";
  }
}

}  // namespace
