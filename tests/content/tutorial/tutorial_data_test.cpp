// tutorial.json through the strict loader: the shipped prompts, and bad values named by file and place.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/content_loader.h"
#include "support/shipped_content.h"

namespace {

TEST(TutorialData, TheShippedPromptsTakeTheirCountersInTheInstallationsOrder) {
  const content::TutorialData& t = shipped().tutorial;
  std::vector<int> first, second;
  // Whatever is not level 1 goes into the second list; the loader accepts only levels 1 and 2, so
  // that list holds level 2.
  for (const auto& p : t.prompts) (p.level == 1 ? first : second).push_back(p.promptId);
  EXPECT_EQ(first, (std::vector<int>{0, 1, 2}));
  ASSERT_FALSE(second.empty());
  // Ids 0 to 2 belong to the first level and the upgrade lesson takes the two after them, 3 and 4,
  // which leaves 5 as the next.
  EXPECT_EQ(second.front(), 5) << "after the first level's three and the upgrade lesson's counters";
  // Four messages are needed besides one for each prompt of the second level: a single such prompt
  // makes five, the number the last check below expects.
  EXPECT_GE(t.messages.size(), 4 + second.size());
  ASSERT_FALSE(t.holdToMove.empty());
  EXPECT_LT(t.holdToMove[0].at, t.holdToMove[0].closeAt);
}

TEST(TutorialData, ABadValueNamesTheFileAndThePlace) {
  const nlohmann::json good = shippedJson("tutorial.json");
  // The position cases rely on the neighbouring shipped values: 5 must lie before the first
  // prompt, and a closeAt of 1 before the lesson's start. Moving those in the data can make a case
  // valid.
  struct Case {
    const char* pointer;
    nlohmann::json value;
    const char* message;
  } cases[] = {
      {"/prompts/0/kind", "OnUpgradeSpeed", "data/tutorial.json: /prompts/0/kind: unknown prompt kind"},
      {"/prompts/3/level", 3, "data/tutorial.json: /prompts/3/level: must be a level number from 1 to 2"},
      {"/prompts/1/at", 5, "data/tutorial.json: /prompts/1/at: prompts of a level must be listed along the path"},
      {"/prompts/0/at", 9999, "data/tutorial.json: /prompts/0/at: 9999 is past the end of the path"},
      {"/prompts/0/pointSide", 9, "data/tutorial.json: /prompts/0/pointSide: 9 is outside the insect's lane"},
      {"/messages/0", "", "data/tutorial.json: /messages/0: a message cannot be empty"},
      {"/holdToMove/0/closeAt", 1, "data/tutorial.json: /holdToMove/0/closeAt: the lesson must end after it starts"},
      {"/holdToMove/0/level", 99, "data/tutorial.json: /holdToMove/0/level: must be a level number"},
      {"/prompts/0/speed", 3, "data/tutorial.json: /prompts/0/speed: unknown field \"speed\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    nlohmann::json doc = good;
    // Overwrites an existing value or adds a missing key, so the unknown "speed" field goes
    // through the same line as the bad values.
    doc[nlohmann::json::json_pointer(c.pointer)] = c.value;
    auto r = content::loadContentFiles(shippedFilesWith("tutorial.json", doc.dump()), "data");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
  }
  // The first level needs its three prompts, and every prompt its message.
  nlohmann::json fewer = good;
  // The entry at index 0 belongs to the first level, so removing it leaves that level with two
  // prompts.
  fewer["prompts"].erase(0);
  auto r = content::loadContentFiles(shippedFilesWith("tutorial.json", fewer.dump()), "data");
  EXPECT_NE(r.error.find("data/tutorial.json: /prompts: the first level needs exactly 3 prompts"), std::string::npos)
      << r.error;
  nlohmann::json short_ = good;
  // Removing the fifth message leaves one too few as long as the shipped file holds exactly the
  // five it needs. The underscore in the name is there because short is a keyword.
  short_["messages"].erase(4);
  r = content::loadContentFiles(shippedFilesWith("tutorial.json", short_.dump()), "data");
  EXPECT_NE(r.error.find("data/tutorial.json: /messages: needs 5 messages"), std::string::npos) << r.error;
}

}  // namespace
