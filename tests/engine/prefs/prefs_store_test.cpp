/*
 * Checks that integer and float preferences survive a trip through a JSON file, and that bad files
 * and failed saves lose no data. Most tests follow one path: set values or write raw bytes, save
 * or open, then look through a second store, the folder listing and the captured log. A store
 * reads its file when it is constructed on a path or opened, works in memory after that, and
 * touches the file again on save. Parameterized suites run one body over tables of good files,
 * damaged files and save failures. The last test goes through the process-wide store, which
 * outlives a single test and so is cleared at both ends.
 */
#include "engine/prefs/prefs_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Returns void because ASSERT_TRUE can only be used in a void function. A failure leaves just this
// helper, so tests wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well. Binary mode keeps the
// bytes free of newline translation.
void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << p;
}

// A file that can't be opened reads as an empty string, the same as an empty file.
std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sorted because directory iteration has no fixed order and the results are compared with whole
// lists. Subfolders are listed too, by name and without their contents.
std::vector<std::string> listFolder(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Comparing bits tells -0.0f from 0.0f, which == treats as equal.
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Each test gets its own empty folder and captures the error lines of the debug log.
class PrefsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Parameterized suite and test names contain slashes, as in Files/PrefsStoreDamagedFile, which
    // would otherwise turn into nested folders.
    std::replace(name.begin(), name.end(), '/', '_');
    // The process id keeps test processes that run at the same time out of each other's folders.
    dir_ = fs::temp_directory_path() / ("eng_prefs_" + std::to_string(::getpid()) + "_" + name);
    // Clears what an earlier run with the same process id may have left, so the folder listings
    // start from nothing.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    logWasEnabled_ = Debug::enabled();
    Debug::setEnabled(true);
    // The sink holds a pointer to this fixture, so TearDown has to remove it before the fixture is
    // destroyed. Warnings are dropped here; the test that needs them installs its own sink.
    Debug::setSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) errors_.emplace_back(line);
    });
  }
  void TearDown() override {
    Debug::setSink({});
    Debug::setEnabled(logWasEnabled_);
    std::error_code ec;
    // The error_code overload doesn't throw, so a folder that can't be removed does not fail the
    // test.
    fs::remove_all(dir_, ec);
  }

  // Just the path: nothing is created here, so a test starts with the file absent unless it writes
  // one.
  fs::path file() const { return dir_ / "prefs.json"; }
  bool loggedErrorMentioning(const std::string& text) const {
    return std::any_of(errors_.begin(), errors_.end(),
                       [&](const std::string& e) { return e.find(text) != std::string::npos; });
  }

  fs::path dir_;
  // Grows over the whole test; clear it before a step whose own messages matter.
  std::vector<std::string> errors_;
  bool logWasEnabled_ = true;
};

TEST_F(PrefsStoreTest, SavedValuesComeBackInANewStoreBitForBit) {
  const std::vector<int> ints = {0, 1, -1, 15, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  // The values sit at the edges of the format: 16777216 is 2^24, after which floats skip integers,
  // nextafter gives the smallest step above 1, and denorm_min is the smallest positive float.
  // Printing too few digits would change several of them.
  const std::vector<float> floats = {0.1f,
                                     1.0f / 3.0f,
                                     0.15f * 7,
                                     -0.0f,
                                     123456.789f,
                                     16777216.0f,
                                     std::nextafter(1.0f, 2.0f),
                                     std::numeric_limits<float>::min(),
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::max(),
                                     -std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity()};
  {
    PrefsStore store(file());
    for (std::size_t i = 0; i < ints.size(); ++i) store.setInt("i" + std::to_string(i), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) store.setFloat("f" + std::to_string(i), floats[i]);
    // NaN is kept out of the list because it is only asked to come back as a NaN, not with the
    // same bits.
    store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(store.save());
  }
  PrefsStore reopened(file());
  EXPECT_FALSE(reopened.loadError());
  // The default 7 is in neither list, so a key that was lost can't pass for a stored value.
  for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(reopened.getInt("i" + std::to_string(i), 7), ints[i]) << i;
  for (std::size_t i = 0; i < floats.size(); ++i)
    EXPECT_EQ(bits(reopened.getFloat("f" + std::to_string(i), 7.0f)), bits(floats[i])) << floats[i];
  EXPECT_TRUE(std::isnan(reopened.getFloat("nan", 7.0f)));
  EXPECT_TRUE(errors_.empty());
}

TEST_F(PrefsStoreTest, ArbitraryFloatBitPatternsRoundTripExactly) {
  std::mt19937 rng(1234);
  std::vector<float> values;
  while (values.size() < 3000) {
    // Each 32-bit draw is taken as a float's bits, which reaches denormals, infinities and both
    // signs. Only about 1 pattern in 256 has the exponent that NaNs use, so the loop needs few
    // extra draws.
    float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
    if (!std::isnan(f)) values.push_back(f);
  }
  {
    PrefsStore store(file());
    for (std::size_t i = 0; i < values.size(); ++i) store.setFloat(std::to_string(i), values[i]);
    ASSERT_TRUE(store.save());
  }
  PrefsStore reopened(file());
  for (std::size_t i = 0; i < values.size(); ++i)
    ASSERT_EQ(bits(reopened.getFloat(std::to_string(i))), bits(values[i])) << values[i];
}

TEST_F(PrefsStoreTest, ValuesReachTheFileOnlyWhenSaved) {
  PrefsStore store(file());
  store.setInt("Coin", 15);
  // A temporary store reads the disk afresh, so it shows what has been saved and not what the
  // first store holds in memory.
  EXPECT_FALSE(PrefsStore(file()).hasKey("Coin"));
  ASSERT_TRUE(store.save());
  EXPECT_EQ(PrefsStore(file()).getInt("Coin"), 15);
}

// A key has one kind at a time. Reading it as the other kind converts nothing and gives the
// caller's default, and setting it as the other kind drops the old value. That keeps a key out of
// both sections of the file, which loading would reject as damage.
TEST_F(PrefsStoreTest, AReadOfTheOtherKindGivesTheDefaultAndSetReplacesTheKind) {
  PrefsStore store(file());
  store.setInt("k", 3);
  EXPECT_EQ(store.getInt("k", 9), 3);
  EXPECT_EQ(store.getFloat("k", 7.5f), 7.5f);

  store.setFloat("k", 2.5f);
  EXPECT_TRUE(store.hasKey("k"));
  EXPECT_EQ(store.getInt("k", 9), 9);
  EXPECT_EQ(store.getFloat("k", 7.5f), 2.5f);

  ASSERT_TRUE(store.save());
  PrefsStore reopened(file());
  EXPECT_EQ(reopened.getInt("k", 9), 9);
  EXPECT_EQ(reopened.getFloat("k", 7.5f), 2.5f);
}

TEST_F(PrefsStoreTest, AbsentKeysReadTheirDefaults) {
  PrefsStore store(file());
  EXPECT_FALSE(store.hasKey("Coin"));
  EXPECT_EQ(store.getInt("Coin"), 0);
  EXPECT_EQ(store.getInt("Coin", 42), 42);
  EXPECT_EQ(store.getFloat("Speed"), 0.0f);
  EXPECT_EQ(store.getFloat("Speed", 1.5f), 1.5f);
}

// Saving writes out the store's current contents and doesn't merge with the old file, so a deleted
// key disappears from disk at the next save.
TEST_F(PrefsStoreTest, DeletedKeysAreGoneInMemoryAndAfterSaving) {
  PrefsStore store(file());
  store.setInt("a", 1);
  store.setFloat("b", 2.0f);
  store.setInt("c", 3);
  ASSERT_TRUE(store.save());

  store.deleteKey("a");
  // Deleting a key that was never set does nothing.
  store.deleteKey("never-set");
  EXPECT_FALSE(store.hasKey("a"));
  EXPECT_EQ(store.getInt("a", -1), -1);
  EXPECT_TRUE(store.hasKey("b"));
  ASSERT_TRUE(store.save());
  {
    PrefsStore reopened(file());
    EXPECT_FALSE(reopened.hasKey("a"));
    EXPECT_EQ(reopened.getFloat("b"), 2.0f);
    EXPECT_EQ(reopened.getInt("c"), 3);
  }

  // deleteAll empties the values but keeps the path, so the save that follows still reaches the
  // file; clear, tested further down, drops the path too.
  store.deleteAll();
  EXPECT_FALSE(store.hasKey("b"));
  EXPECT_FALSE(store.hasKey("c"));
  ASSERT_TRUE(store.save());
  PrefsStore reopened(file());
  EXPECT_FALSE(reopened.hasKey("b"));
  EXPECT_FALSE(reopened.hasKey("c"));
}

TEST_F(PrefsStoreTest, SavingLeavesOnlyTheTargetFileEvenOverACrashLeftover) {
  // A temporary file left by a crash mid-save must not disturb loading or the next save.
  ASSERT_NO_FATAL_FAILURE(writeBytes(file(), R"({"format":1,"ints":{"Coin":5}})"));
  // Cut off in the middle of a key, as an interrupted write would leave it.
  ASSERT_NO_FATAL_FAILURE(writeBytes(dir_ / "prefs.json.tmp", "{\"format\":1,\"ints\":{\"Co"));
  PrefsStore store(file());
  EXPECT_FALSE(store.loadError());
  EXPECT_EQ(store.getInt("Coin"), 5);

  store.setInt("Coin", 6);
  ASSERT_TRUE(store.save());
  // The first save ran with the leftover in place; this second one replaces a file that the store
  // wrote itself.
  store.setInt("Coin", 7);
  ASSERT_TRUE(store.save());
  EXPECT_EQ(listFolder(dir_), std::vector<std::string>{"prefs.json"});
  EXPECT_EQ(PrefsStore(file()).getInt("Coin"), 7);
}

TEST_F(PrefsStoreTest, WritesTheDocumentedFileShape) {
  PrefsStore store(file());
  store.setInt("Coin", 15);
  store.setFloat("Speed", 0.5f);
  ASSERT_TRUE(store.save());
  // Both sides are compared as parsed JSON, so spacing and member order are free to change. 0.5 is
  // exact in binary, which leaves no rounding to allow for.
  auto doc = nlohmann::json::parse(readBytes(file()));
  EXPECT_EQ(doc, nlohmann::json::parse(R"({"format":1,"ints":{"Coin":15},"floats":{"Speed":0.5}})"));
}

// One file that must load, with a check that runs on the opened store. The name becomes part of
// the test's name, so it may hold only letters, digits and underscores.
struct GoodFileCase {
  const char* name;
  std::string bytes;
  std::function<void(const PrefsStore&)> check;
};

// Names the case in test listings (the bytes themselves may not be printable).
void PrintTo(const GoodFileCase& c, std::ostream* os) { *os << c.name << " (" << c.bytes.size() << " bytes)"; }

class PrefsStoreGoodFile : public PrefsStoreTest, public ::testing::WithParamInterface<GoodFileCase> {};

TEST_P(PrefsStoreGoodFile, LoadsWithoutError) {
  ASSERT_NO_FATAL_FAILURE(writeBytes(file(), GetParam().bytes));
  // Built without a path so that the result of open can be checked; the constructor that takes a
  // path can only report through loadError.
  PrefsStore store;
  EXPECT_TRUE(store.open(file()));
  EXPECT_FALSE(store.loadError());
  GetParam().check(store);
  // Loading must leave the file byte for byte as it was, even if a save would lay it out
  // differently.
  EXPECT_EQ(readBytes(file()), GetParam().bytes);
}

// A whole number such as 3 is valid in the floats section, and NaN and the infinities are stored
// as text because JSON has no number for them. Absent sections count as empty. The last case has a
// key with two-byte and three-byte UTF-8 characters.
INSTANTIATE_TEST_SUITE_P(
    Files, PrefsStoreGoodFile,
    ::testing::Values(
        GoodFileCase{"HandWritten",
                     R"({"format":1,"ints":{"Coin":15},"floats":{"Speed":0.1,"Whole":3,"N":"NaN","I":"-Infinity"}})",
                     [](const PrefsStore& s) {
                       EXPECT_EQ(s.getInt("Coin"), 15);
                       EXPECT_EQ(s.getFloat("Speed"), 0.1f);
                       EXPECT_EQ(s.getFloat("Whole"), 3.0f);
                       EXPECT_TRUE(std::isnan(s.getFloat("N")));
                       EXPECT_EQ(s.getFloat("I"), -std::numeric_limits<float>::infinity());
                     }},
        GoodFileCase{"SectionsMissing", R"({"format":1})", [](const PrefsStore& s) { EXPECT_FALSE(s.hasKey("Coin")); }},
        GoodFileCase{"UnicodeKey", "{\"format\":1,\"ints\":{\"K\xC3\xA4\xE2\x82\xAC\":2}}",
                     [](const PrefsStore& s) { EXPECT_EQ(s.getInt("K\xC3\xA4\xE2\x82\xAC"), 2); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsStoreTest, AMissingFileIsAFreshStartWithoutError) {
  PrefsStore store;
  EXPECT_TRUE(store.open(file()));
  EXPECT_FALSE(store.loadError());
  EXPECT_TRUE(errors_.empty());
  // Opening a missing file must not create it; that is left to the first save.
  EXPECT_TRUE(listFolder(dir_).empty());
}

// One file that must be refused. The bytes are a std::string so that they can contain zero bytes.
struct DamagedCase {
  const char* name;
  std::string bytes;
};

// Prints the size alone, since some cases are hundreds of thousands of brackets long.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name << " (" << c.bytes.size() << " bytes)"; }

class PrefsStoreDamagedFile : public PrefsStoreTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(PrefsStoreDamagedFile, IsReportedByNameKeptAsideAndTheStoreStartsEmpty) {
  const std::string bytes = GetParam().bytes;
  ASSERT_NO_FATAL_FAILURE(writeBytes(file(), bytes));

  PrefsStore store;
  EXPECT_FALSE(store.open(file()));
  // A fatal check, because the next line dereferences the optional.
  ASSERT_TRUE(store.loadError());
  EXPECT_NE(store.loadError()->find(file().string()), std::string::npos) << *store.loadError();
  EXPECT_TRUE(loggedErrorMentioning(file().string()));
  // A damaged file is refused as a whole: the UnexpectedMember case has a readable Coin of 15, and
  // even that must not be kept.
  EXPECT_FALSE(store.hasKey("Coin"));
  EXPECT_EQ(store.getInt("Coin", 7), 7);

  const fs::path aside = dir_ / "prefs.json.damaged";
  // The file is moved, not copied, which leaves its name free for the save below.
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_EQ(readBytes(aside), bytes);

  // The game goes on normally with a fresh file; the aside copy stays as it was.
  store.setInt("Coin", 1);
  ASSERT_TRUE(store.save());
  EXPECT_EQ(PrefsStore(file()).getInt("Coin"), 1);
  EXPECT_EQ(readBytes(aside), bytes);
}

// GarbageBytes passes its length because it starts with a zero byte, which would end a C string at
// once. 4294967296 is 2^32, which would become 0 if cut down to 32 bits. 1e300 fits a double but
// not a float, and 1e400 fits neither. The cases nested 200000 deep would exhaust the stack of a
// reader that recurses once per level, so they must end in a normal load error.
INSTANTIATE_TEST_SUITE_P(
    Files, PrefsStoreDamagedFile,
    ::testing::Values(DamagedCase{"GarbageBytes", std::string("\x00\xff\xfe garbage \x01\x02", 15)},
                      DamagedCase{"Empty", ""},
                      DamagedCase{"TruncatedJson", R"({"format":1,"ints":{"Coin":15,"Le)"},
                      DamagedCase{"TrailingGarbage", R"({"format":1,"ints":{"Coin":15}} x)"},
                      DamagedCase{"TopLevelArray", R"([1,2,3])"},
                      DamagedCase{"NoFormat", R"({"ints":{"Coin":15}})"},
                      DamagedCase{"UnknownFormat", R"({"format":2,"ints":{"Coin":15}})"},
                      DamagedCase{"UnexpectedMember", R"({"format":1,"ints":{"Coin":15},"bools":{}})"},
                      DamagedCase{"IntsNotAnObject", R"({"format":1,"ints":[15]})"},
                      DamagedCase{"IntHoldsText", R"({"format":1,"ints":{"Coin":"15"}})"},
                      DamagedCase{"IntHoldsFraction", R"({"format":1,"ints":{"Coin":1.5}})"},
                      DamagedCase{"IntOutOfRange", R"({"format":1,"ints":{"Coin":4294967296}})"},
                      DamagedCase{"FloatHoldsObject", R"({"format":1,"floats":{"Speed":{}}})"},
                      DamagedCase{"FloatHoldsOtherText", R"({"format":1,"floats":{"Speed":"fast"}})"},
                      DamagedCase{"FloatOutOfRange", R"({"format":1,"floats":{"Speed":1e300}})"},
                      DamagedCase{"KeyOfBothKinds", R"({"format":1,"ints":{"Coin":1},"floats":{"Coin":1.0}})"},
                      DamagedCase{"FormatNestedDeeply", "{\"format\":" + std::string(200000, '[') + "1" +
                                                            std::string(200000, ']') + "}"},
                      DamagedCase{"EntryNestedDeeply", "{\"format\":1,\"ints\":{\"Coin\":" +
                                                           std::string(200000, '{') + "}"},
                      DamagedCase{"TopLevelNestedDeeply", std::string(200000, '[')},
                      DamagedCase{"NumberTooLargeForADouble", R"({"format":1,"floats":{"Speed":1e400}})"},
                      DamagedCase{"FormatTooLargeForADouble", R"({"format":1e400})"},
                      DamagedCase{"FormatIsText", R"({"format":"1"})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsStoreTest, AFileAboveTheSizeLimitIsKeptAsideUnread) {
  ASSERT_NO_FATAL_FAILURE(writeBytes(file(), R"({"format":1,"ints":{"Coin":15}})"));
  // 64 << 20 is 67108864 bytes, and the file is one byte longer. The added part reads as zeros
  // after a valid document.
  fs::resize_file(file(), (std::uintmax_t{64} << 20) + 1);  // sparse: no 64 MiB written
  PrefsStore store;
  EXPECT_FALSE(store.open(file()));
  ASSERT_TRUE(store.loadError());
  // Naming the limit shows that the size was the reason, not the zeros after the JSON.
  EXPECT_NE(store.loadError()->find("64 MiB"), std::string::npos) << *store.loadError();
  EXPECT_TRUE(fs::exists(dir_ / "prefs.json.damaged"));
  EXPECT_FALSE(fs::exists(file()));
}

TEST_F(PrefsStoreTest, DuplicateKeysAreReportedByNameAndTheLastValueIsKept) {
  // The text holds three repeats: Coin inside the first ints, the second ints section, and Coin
  // again within that. Coin goes 1, 2, 3 and ends at 3, while Level from the later section is kept
  // as well.
  ASSERT_NO_FATAL_FAILURE(writeBytes(
      file(), R"({"format":1,"ints":{"Coin":1,"Coin":2},"floats":{"Speed":1},"ints":{"Coin":3,"Level":4}})"));
  std::vector<std::string> warnings;
  // Replaces the fixture's sink, so errors_ collects nothing for the rest of this test and
  // loadError has to show any failure.
  Debug::setSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Warning) warnings.emplace_back(line);
  });
  PrefsStore store;
  EXPECT_TRUE(store.open(file()));
  EXPECT_FALSE(store.loadError());
  EXPECT_EQ(store.getInt("Coin"), 3);
  EXPECT_EQ(store.getInt("Level"), 4);
  EXPECT_EQ(store.getFloat("Speed"), 1.0f);
  ASSERT_EQ(store.loadWarnings().size(), 3u);
  // The log receives the same lines in the same order as the store keeps, so they can still be
  // read when nobody watches the log.
  EXPECT_EQ(warnings, store.loadWarnings());
  for (const auto& w : store.loadWarnings()) EXPECT_NE(w.find(file().string()), std::string::npos) << w;
  EXPECT_NE(store.loadWarnings()[0].find("\"Coin\""), std::string::npos) << store.loadWarnings()[0];
  EXPECT_NE(store.loadWarnings()[1].find("\"ints\""), std::string::npos) << store.loadWarnings()[1];
  // A file of thousands of duplicates gets a bounded report.
  std::string many = R"({"format":1,"ints":{)";
  // With the closing entry this makes 5001 values for one key, so 5000 repeats.
  for (int i = 0; i < 5000; ++i) many += R"("K":1,)";
  many += R"("K":2}})";
  ASSERT_NO_FATAL_FAILURE(writeBytes(file(), many));
  EXPECT_TRUE(store.open(file()));
  EXPECT_EQ(store.getInt("K"), 2);
  // At most 21 lines come out of those 5000 repeats, and the last one says that there were more.
  EXPECT_LE(store.loadWarnings().size(), 21u);
  EXPECT_NE(store.loadWarnings().back().find("more"), std::string::npos);
}

TEST_F(PrefsStoreTest, KeysThatNeedEscapingAndEveryFloatKindRoundTrip) {
  // The third key needs its length of 5, or it would end at the zero byte inside it.
  const std::string keys[] = {"quote\"", "back\\slash", std::string("nul\0x", 5), "tab\tnew\nline\x01", "\x7f"};
  const float floats[] = {-0.0f, 0.0f, 3.0f, 16777216.0f, std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(), 0.1f};
  PrefsStore store(file());
  // The values run from -2 to 2, so the key with the zero byte, at index 2, holds the 0 checked
  // below.
  for (std::size_t i = 0; i < std::size(keys); ++i) store.setInt(keys[i], static_cast<int>(i) - 2);
  for (std::size_t i = 0; i < std::size(floats); ++i) store.setFloat("f" + std::to_string(i), floats[i]);
  // The smallest int has a magnitude one larger than the largest int, so a reader that parses the
  // digits as an int and then negates would overflow.
  store.setInt("min", std::numeric_limits<int>::min());
  ASSERT_TRUE(store.save());
  // Any JSON reader reads the file.
  auto doc = nlohmann::json::parse(readBytes(file()));
  EXPECT_EQ(doc["ints"][keys[2]], 0);
  PrefsStore reopened(file());
  EXPECT_FALSE(reopened.loadError());
  for (std::size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(reopened.getInt(keys[i], 99), static_cast<int>(i) - 2);
  for (std::size_t i = 0; i < std::size(floats); ++i)
    EXPECT_EQ(bits(reopened.getFloat("f" + std::to_string(i))), bits(floats[i])) << i;
  EXPECT_EQ(reopened.getInt("min"), std::numeric_limits<int>::min());
}

TEST_F(PrefsStoreTest, ASecondDamagedFileNeverOverwritesAnEarlierAsideCopy) {
  ASSERT_NO_FATAL_FAILURE(writeBytes(file(), "first damage"));
  // The constructor already loads, so this line moves the first damaged file aside.
  PrefsStore store(file());
  ASSERT_NO_FATAL_FAILURE(writeBytes(file(), "second damage"));
  EXPECT_FALSE(store.open(file()));
  ASSERT_TRUE(store.loadError());
  // The message has to give the name really used, since the plain .damaged name was taken.
  EXPECT_NE(store.loadError()->find("prefs.json.damaged.1"), std::string::npos) << *store.loadError();
  ASSERT_NO_FATAL_FAILURE(writeBytes(file(), "third damage"));
  EXPECT_FALSE(store.open(file()));

  // The names count up from .damaged through .damaged.1 to .damaged.2, and each copy keeps its own
  // contents.
  EXPECT_EQ(readBytes(dir_ / "prefs.json.damaged"), "first damage");
  EXPECT_EQ(readBytes(dir_ / "prefs.json.damaged.1"), "second damage");
  EXPECT_EQ(readBytes(dir_ / "prefs.json.damaged.2"), "third damage");
  EXPECT_EQ(listFolder(dir_),
            (std::vector<std::string>{"prefs.json.damaged", "prefs.json.damaged.1", "prefs.json.damaged.2"}));
}

TEST_F(PrefsStoreTest, AnUnreadablePathIsReportedAndNeverSavedOver) {
  // A folder where the file should be: not damaged data, so it is neither moved nor replaced.
  fs::create_directories(file());
  ASSERT_NO_FATAL_FAILURE(writeBytes(file() / "keep", "x"));
  PrefsStore store;
  EXPECT_FALSE(store.open(file()));
  ASSERT_TRUE(store.loadError());
  EXPECT_NE(store.loadError()->find(file().string()), std::string::npos);

  store.setInt("Coin", 1);
  // Drops the messages from the failed open, so that the check below can be met only by the save.
  errors_.clear();
  // The open failed and nothing was moved aside, so whatever is at the path is still there and
  // must not be replaced.
  EXPECT_FALSE(store.save());
  EXPECT_TRUE(loggedErrorMentioning(file().string()));
  EXPECT_TRUE(fs::is_directory(file()));
  EXPECT_EQ(readBytes(file() / "keep"), "x");
  // Neither a temporary file nor an aside copy has been left next to the folder.
  EXPECT_EQ(listFolder(dir_), std::vector<std::string>{"prefs.json"});
}

struct SaveFailureCase {
  const char* name;
  const char* cause;  // the system's reason, as the message must show it
  // Makes saving to the returned path fail after the store was opened on it.
  std::function<fs::path(const fs::path& dir)> breakIt;
  // Makes the same path usable again, so the test can retry with the store that failed.
  std::function<void(const fs::path& dir)> repair;
};

// The function members have no useful printed form, so the name stands for the case.
void PrintTo(const SaveFailureCase& c, std::ostream* os) { *os << c.name; }

class PrefsStoreSaveFailure : public PrefsStoreTest, public ::testing::WithParamInterface<SaveFailureCase> {};

TEST_P(PrefsStoreSaveFailure, IsReportedLeavesNoTemporaryFileAndKeepsTheValues) {
  // The path is already unusable when the store is built on it; the store must still take values
  // and keep the path for later saves.
  const fs::path target = GetParam().breakIt(dir_);
  PrefsStore store(target);
  store.setInt("Coin", 15);
  // A snapshot is needed because a case may put a file of its own in the folder, as FolderIsAFile
  // does.
  const auto before = listFolder(dir_);

  EXPECT_FALSE(store.save());
  EXPECT_TRUE(loggedErrorMentioning(target.string()));
  EXPECT_EQ(listFolder(dir_), before);
  EXPECT_EQ(store.getInt("Coin"), 15);

  // The cause is kept for the person even when the game has switched the debug log off.
  Debug::setEnabled(false);
  // Fails a second time with the log off, so the cause can reach the caller only through
  // saveError.
  EXPECT_FALSE(store.save());
  Debug::setEnabled(true);
  ASSERT_TRUE(store.saveError());
  EXPECT_NE(store.saveError()->find(target.string()), std::string::npos) << *store.saveError();
  EXPECT_NE(store.saveError()->find(GetParam().cause), std::string::npos) << *store.saveError();
  // Both failed saves count, including the one that could not be logged.
  EXPECT_EQ(store.saveFailures(), 2);

  GetParam().repair(dir_);
  // The retry writes the value set before the failures, and its success clears the stored error.
  EXPECT_TRUE(store.save());
  EXPECT_FALSE(store.saveError());
  EXPECT_EQ(PrefsStore(target).getInt("Coin"), 15);
}

// The causes are the usual POSIX texts for ENOENT and ENOTDIR, so the tests depend on the system's
// wording.
INSTANTIATE_TEST_SUITE_P(
    Targets, PrefsStoreSaveFailure,
    ::testing::Values(
        SaveFailureCase{"FolderDoesNotExist", "No such file or directory", [](const fs::path& d) { return d / "missing" / "prefs.json"; },
                        [](const fs::path& d) { fs::create_directories(d / "missing"); }},
        SaveFailureCase{"FolderIsAFile", "Not a directory",
                        [](const fs::path& d) {
                          // A plain file stands where the path needs a folder, so anything below
                          // it fails as not a directory.
                          writeBytes(d / "plain", "");
                          return d / "plain" / "prefs.json";
                        },
                        [](const fs::path& d) {
                          fs::remove(d / "plain");
                          fs::create_directories(d / "plain");
                        }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsStoreTest, AFailedRenameRemovesItsTemporaryFile) {
  PrefsStore store(file());  // absent: a fresh start
  store.setInt("Coin", 15);
  fs::create_directories(file() / "occupied");  // a non-empty folder cannot be renamed over
  // The folder around the target is writable here, unlike in the cases above, so the save gets as
  // far as replacing the target, and its temporary file has to be removed afterwards.
  EXPECT_FALSE(store.save());
  EXPECT_EQ(listFolder(dir_), std::vector<std::string>{"prefs.json"});
  EXPECT_TRUE(fs::is_directory(file() / "occupied"));
}

TEST_F(PrefsStoreTest, KeysThatAreNotUtf8AreRefusedSoSavingStillWorks) {
  PrefsStore store(file());
  store.setInt("Coin", 15);
  // The byte 0xff never occurs in UTF-8. JSON text has to be UTF-8, so a key like this is refused
  // when it is set instead of spoiling a later save of the whole store.
  store.setInt("bad\xff", 1);
  store.setFloat("\xc0\x80", 1.0f);  // overlong encoding of NUL
  EXPECT_FALSE(store.hasKey("bad\xff"));
  EXPECT_FALSE(store.hasKey("\xc0\x80"));
  // One logged error for each refused key, whichever kind was being set.
  EXPECT_EQ(errors_.size(), 2u);
  ASSERT_TRUE(store.save());
  EXPECT_EQ(PrefsStore(file()).getInt("Coin"), 15);
}

TEST_F(PrefsStoreTest, ClearGivesAMemoryOnlyStoreThatLeavesTheFileAlone) {
  PrefsStore store(file());
  store.setInt("Coin", 15);
  ASSERT_TRUE(store.save());

  store.clear();
  EXPECT_FALSE(store.hasKey("Coin"));
  EXPECT_TRUE(store.path().empty());
  store.setInt("Other", 1);
  // Without a path there is nothing to write, and that counts as success.
  EXPECT_TRUE(store.save());

  PrefsStore reopened(file());
  EXPECT_EQ(reopened.getInt("Coin"), 15);
  EXPECT_FALSE(reopened.hasKey("Other"));
}

TEST_F(PrefsStoreTest, TheProcessWideFacadeForwardsToTheEngineStore) {
  // The store is shared by the whole process, so an earlier test may have left values or a path in
  // it.
  Prefs::store().clear();
  ASSERT_NO_FATAL_FAILURE(writeBytes(file(), R"({"format":1,"ints":{"Coin":15}})"));
  ASSERT_TRUE(Prefs::open(file()));
  EXPECT_EQ(Prefs::getInt("Coin"), 15);
  EXPECT_EQ(Prefs::store().path(), file());

  Prefs::setInt("Coin", 20);
  Prefs::setFloat("Speed", 0.25f);
  EXPECT_EQ(Prefs::getFloat("Speed"), 0.25f);
  // Speed was set as a float, so the facade keeps the rule that the other kind reads as the
  // default.
  EXPECT_EQ(Prefs::getInt("Speed", -1), -1);
  Prefs::deleteKey("Coin");
  EXPECT_FALSE(Prefs::hasKey("Coin"));
  ASSERT_TRUE(Prefs::save());
  {
    PrefsStore reopened(file());
    EXPECT_FALSE(reopened.hasKey("Coin"));
    EXPECT_EQ(reopened.getFloat("Speed"), 0.25f);
  }

  Prefs::deleteAll();
  ASSERT_TRUE(Prefs::save());
  EXPECT_FALSE(PrefsStore(file()).hasKey("Speed"));
  // Drops the path into this test's folder, which TearDown is about to delete, along with any
  // values that later tests could see.
  Prefs::store().clear();
}

}  // namespace
}  // namespace eng
