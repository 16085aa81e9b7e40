/*
 * Checks the daily puzzle file from text to lookup: dates find their own levels, bad entries are
 * dropped with a reason, and the index agrees with a full JSON parser on which files are well
 * formed. Further tests write real files into temporary folders and watch when an index is reused,
 * made ahead or made again, by comparing the returned pointers and counting reads. The last group
 * of helpers turns a date and a result into text. The level builders at the top make sound
 * entries, which the tests then break in one place at a time.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "daily/daily_puzzles.h"
#include "daily/daily_play.h"
#include "platform/files.h"

using daily::DailyPuzzles;
using engine::CalendarDate;

namespace {
// `value()` throws on a text that is no date, so the tests pass real dates here and keep
// impossible ones inside the JSON.
CalendarDate D(const char* text) { return CalendarDate::Parse(text).value(); }

// A sound level (wheel T E A) dated `date`, with `number`.
std::string Level(const std::string& date, int number, const std::string& letters = R"(["T","E","A"])") {
  // The answer and its grid stay TEA whatever `letters` holds, so passing a wheel without an A is
  // enough to make the level unsound.
  return R"({"date":")" + date + R"(","number":)" + std::to_string(number) + R"(,"letters":)" + letters +
         R"(,"grid":{"cols":3,"rows":1},"answers":[{"word":"TEA","slot":5,"cells":[[0,0],[1,0],[2,0]]}]})";
}
std::string File(const std::string& levels) { return R"({"category":"daily","levels":[)" + levels + "]}"; }
}  // namespace

TEST(DailyPuzzlesTest, EachDateFindsItsOwnLevelAndNothingElse) {
  auto file = DailyPuzzles::FromText(File(Level("2026-12-01", 1) + "," + Level("2026-12-02", 2) + "," +
                                          Level("2026-12-04", 4)));
  EXPECT_TRUE(file->Problem().empty()) << file->Problem();
  EXPECT_EQ(file->Count(), 3);
  EXPECT_EQ(file->First(), D("2026-12-01"));
  EXPECT_EQ(file->Last(), D("2026-12-04"));
  auto found = file->Find(D("2026-12-02"));
  ASSERT_TRUE(found.level.has_value()) << found.problem;
  EXPECT_EQ(found.level->number, 2);
  EXPECT_EQ(found.level->answers.front().word, "TEA");
  // One date in the gap, one before the first level and one after the last: none may be answered
  // with a neighbouring level.
  for (const char* missing : {"2026-12-03", "2026-11-30", "2026-12-05"}) {
    EXPECT_FALSE(file->Has(D(missing))) << missing;
    EXPECT_NE(file->Find(D(missing)).problem.find(std::string("no level for ") + missing), std::string::npos);
  }
}

TEST(DailyPuzzlesTest, BadEntriesAreSkippedWithAReasonAndTheOtherDatesStillPlay) {
  struct Case {
    const char* what;
    std::string text;
    const char* playable;  // a date that still has its level, or null
    const char* lost;      // a date that has none
    const char* reason;    // in Problem() or in the lost date's problem
  };
  // Entries are judged in file order, so in the out-of-order and twice-used cases the earlier
  // entry keeps its level and the later one is lost. The 29 February 2027 case has no lost date,
  // because `D` could not build one to ask for.
  const Case cases[] = {
      {"not JSON", "{\"category\": \"daily\", \"levels\": [", nullptr, "2026-12-01", "not a JSON object"},
      {"no levels", R"({"category":"daily"})", nullptr, "2026-12-01", "levels: missing"},
      {"a date out of order", File(Level("2026-12-02", 2) + "," + Level("2026-12-01", 1)), "2026-12-02", "2026-12-01",
       "is not after 2026-12-02"},
      {"no such date", File(Level("2027-02-29", 1) + "," + Level("2027-03-01", 2)), "2027-03-01", nullptr,
       "not a YYYY-MM-DD date"},
      {"a number used twice", File(Level("2026-12-01", 1) + "," + Level("2026-12-02", 1)), "2026-12-01", "2026-12-02",
       "is used twice"},
      {"a level that cannot be spelled", File(Level("2026-12-01", 1, R"(["T","E","X"])")), nullptr, "2026-12-01",
       "cannot be spelled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto file = DailyPuzzles::FromText(c.text);
    if (c.playable) {
      EXPECT_TRUE(file->Has(D(c.playable)));
    }
    // A reason may be reported for the file as a whole or only when the date is looked up, so both
    // texts are joined before the search.
    std::string reasons = file->Problem();
    if (c.lost) {
      const auto found = file->Find(D(c.lost));
      EXPECT_FALSE(found.level.has_value());
      reasons += " | " + found.problem;
    }
    EXPECT_NE(reasons.find(c.reason), std::string::npos) << reasons;
  }
}

// The index walks the file without the full parser: it must call a file broken anywhere, or not an
// object, unreadable exactly as the full parser would, and read every well-formed spelling of a date and a number.
TEST(DailyPuzzlesTest, TheIndexTakesAFileAsWellFormedExactlyWhenTheFullParserDoes) {
  const std::string good = Level("2026-12-01", 1);
  const std::string texts[] = {
      File(good),
      " \n\t" + File(good) + " \r\n",
      File(good) + " x",
      File(good) + "}",
      R"({"category":"daily","levels":[)" + good + ",]}",
      R"({"category":"daily","levels":[)" + good + "}",
      R"({"category":"daily" "levels":[)" + good + "]}",
      R"({"category":"daily","levels":[)" + good + R"(],"note":"tab	inside"})",
      R"({"category":"daily","levels":[)" + good + R"(],"note":"bad \q escape"})",
      R"({"category":"daily","levels":[)" + good + R"(],"note":"\u00e9 and \" and \\"})",
      R"({"category":"daily","levels":[)" + good + R"(],"n":[01]})",
      R"({"category":"daily","levels":[)" + good + R"(],"n":[-0.5e+3, 1E2, true, false, null, {}, []]})",
      R"({"category":"daily","levels":[)" + good + R"(],"n":1.})",
      R"({"category":"daily","levels":[)" + good + R"(],"n":tru})",
      R"({"category":"daily","levels":[)" + good + R"(],"n":{"a":}})",
      R"({"category":"daily","levels":[)" + good + R"(],"n":{"a" 1}})",
      std::string(R"({"category":"daily","levels":[)") + std::string(5000, '[') + std::string(5000, ']') + "]}",
      "[" + File(good) + "]",
      R"({"levels":[{"date":"2026-13-01"}],"category":"daily","levels":[)" + good + "]}",  // the last one counts
      "",
  };
  for (const std::string& text : texts) {
    // Cut short because one of the texts holds ten thousand brackets.
    SCOPED_TRACE(text.substr(0, 120));
    // With exceptions turned off, a broken text parses to a discarded value, which is not an
    // object; a well-formed array gives false here as well.
    const bool object = nlohmann::json::parse(text, nullptr, false).is_object();
    auto file = DailyPuzzles::FromText(text);
    // Compares two truths, so the test fails both when the index accepts a text the parser refuses
    // and when it refuses one the parser accepts.
    EXPECT_EQ(file->Problem().find("not a JSON object") == std::string::npos, object) << file->Problem();
    // Some texts lack the good level, such as the deeply nested one, which is a valid object; for
    // those only the well-formedness is compared.
    if (object && text.find(good) != std::string::npos) {
      EXPECT_TRUE(file->Has(D("2026-12-01")));
    }
  }
  // A date written with escapes, and numbers the full parser reads as the same whole number.
  auto escaped = DailyPuzzles::FromText(File(R"({"date":"2026-12-0\u0031","number":1,"letters":["T","E","A"],)"
                                             R"("grid":{"cols":3,"rows":1},"answers":[{"word":"TEA","slot":5,"cells":[[0,0],[1,0],[2,0]]}]},)" +
                                             Level("2026-12-02", 1)));
  EXPECT_TRUE(escaped->Has(D("2026-12-01")));
  EXPECT_FALSE(escaped->Has(D("2026-12-02")));
  EXPECT_NE(escaped->Problem().find("is used twice"), std::string::npos) << escaped->Problem();
}

TEST(DailyPuzzlesTest, TheShippedFileIsIndexedOnceWhileItsBytesStayTheSame) {
  const std::string folder = ::testing::TempDir() + "daily-puzzles-cache";
  engine::FolderFileSystem files(folder, folder + "/data");
  std::filesystem::create_directories(folder + "/levels");
  // Loaded before anything is written, which needs an empty folder. Its name is the same on every
  // run, so the removal at the end keeps this check true the next time.
  auto none = DailyPuzzles::Load(files);
  EXPECT_NE(none->Problem().find("is missing"), std::string::npos);
  auto write = [&](const std::string& text) {
    std::FILE* f = std::fopen((folder + "/levels/daily.json").c_str(), "wb");
    // A failed assertion leaves just this lambda; the test itself goes on with whatever file is
    // there.
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
  };
  write(File(Level("2026-12-01", 1)));
  auto first = DailyPuzzles::Load(files);
  // The same pointer, and not merely equal content, shows that the index was reused.
  EXPECT_EQ(DailyPuzzles::Load(files).get(), first.get());
  write(File(Level("2026-12-01", 1) + "," + Level("2026-12-02", 2)));
  auto changed = DailyPuzzles::Load(files);
  // `first` is still held, so the new index cannot have been given the old one's address by
  // chance.
  EXPECT_NE(changed.get(), first.get());
  EXPECT_TRUE(changed->Has(D("2026-12-02")));
  std::filesystem::remove_all(folder);
}

TEST(DailyPuzzlesTest, AnIndexMadeAheadIsTakenOnlyWhileTheFileIsTheOneItWasMadeFrom) {
  const std::string folder = ::testing::TempDir() + "daily-puzzles-ahead";
  engine::FolderFileSystem files(folder, folder + "/data");
  std::filesystem::create_directories(folder + "/levels");
  auto write = [&](const std::string& text) {
    std::FILE* f = std::fopen((folder + "/levels/daily.json").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
  };
  DailyPuzzles::Prefetch(files);  // no file yet: nothing to make
  EXPECT_NE(DailyPuzzles::Load(files)->Problem().find("is missing"), std::string::npos);
  write(File(Level("2026-11-01", 1) + "," + Level("2026-11-02", 2)));
  DailyPuzzles::Prefetch(files);
  auto ahead = DailyPuzzles::Load(files);
  EXPECT_EQ(ahead->Count(), 2);
  EXPECT_TRUE(ahead->Has(D("2026-11-02")));
  // Taking the index made ahead does not use it up: a second load gives the same one.
  EXPECT_EQ(DailyPuzzles::Load(files).get(), ahead.get());
  // Changed after the index was started: the new bytes are indexed, not the old ones.
  write(File(Level("2026-11-05", 1)));
  DailyPuzzles::Prefetch(files);
  // Only one digit of the date differs, so both files have the same length and their size cannot
  // tell them apart. No load comes between the two writes, so the index started for the 5th must
  // not be handed out for the 7th.
  write(File(Level("2026-11-07", 1)));
  auto changed = DailyPuzzles::Load(files);
  EXPECT_EQ(changed->Count(), 1);
  EXPECT_TRUE(changed->Has(D("2026-11-07")));
  EXPECT_FALSE(changed->Has(D("2026-11-05")));
  std::filesystem::remove_all(folder);
}

TEST(DailyPuzzlesTest, TheShareTextTellsTheResultWithoutTheAnswers) {
  // The arguments are the date, the words, the hints and the streak. The three lines cover the
  // wordings for no hint, one hint and several.
  EXPECT_EQ(daily::ShareText(D("2026-12-24"), 7, 0, 5), "Quillory daily 2026-12-24: 7 words, no hints, streak 5");
  EXPECT_EQ(daily::ShareText(D("2027-01-02"), 4, 1, 0), "Quillory daily 2027-01-02: 4 words, 1 hint, streak 0");
  EXPECT_EQ(daily::ShareText(D("2028-02-29"), 9, 3, 12), "Quillory daily 2028-02-29: 9 words, 3 hints, streak 12");
  // A leap day, so the weekday and the month name are checked on a date that exists only every few
  // years.
  EXPECT_EQ(daily::LongDate(D("2028-02-29")), "Tuesday, February 29, 2028");
  EXPECT_EQ(daily::ShortDate(D("2026-12-24")), "Dec 24");
}

namespace {
// Assets in a folder of their own, counting the reads of the daily file.
class CountedAssets : public engine::FolderFileSystem {
 public:
  // Both of the base class's folders are the same one here.
  explicit CountedAssets(const std::filesystem::path& folder) : FolderFileSystem(folder.string(), folder.string()) {}
  std::optional<engine::Bytes> ReadAsset(const std::string& address) const override {
    if (address == daily::kDailyFile) ++reads;
    return FolderFileSystem::ReadAsset(address);
  }
  // Mutable because `ReadAsset` is const and still has to count.
  mutable int reads = 0;
};
}  // namespace

// The menu asks for the daily file at every visit: an unchanged file is read once (the prefetch's
// read included), and a file rewritten in place is read again.
TEST(DailyPuzzles, AnUnchangedFileIsReadOnceAndAChangedOneAgain) {
  // mkdtemp replaces the six X's in the buffer it is given, so the string must be writable and
  // holds the real folder name afterwards. Each run gets a new folder.
  std::string pattern = (std::filesystem::temp_directory_path() / "quillory-daily-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  std::filesystem::create_directories(folder / "levels");
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // next load looks at it.
  const auto write = [&](const std::string& text) { std::ofstream(folder / daily::kDailyFile, std::ios::trunc) << text; };
  write(File(Level("2031-01-01", 1)));
  CountedAssets files(folder);
  DailyPuzzles::Prefetch(files);
  const auto first = DailyPuzzles::Load(files);
  EXPECT_TRUE(first->Has(*engine::CalendarDate::Parse("2031-01-01")));
  EXPECT_EQ(DailyPuzzles::Load(files), first);
  // One read covers the prefetch and both loads.
  EXPECT_EQ(files.reads, 1);

  write(File(Level("2031-01-01", 1) + "," + Level("2031-01-02", 2)));
  const auto second = DailyPuzzles::Load(files);
  EXPECT_EQ(second->Count(), 2);
  // Exactly one more: the load notices the change and reads the new text a single time.
  EXPECT_EQ(files.reads, 2);
  std::filesystem::remove_all(folder);
}
