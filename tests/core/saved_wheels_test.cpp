// The saved wheels: their file read and written, and a list ranked on a blank.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "orbisk/json_text.h"
#include "orbisk/planning.h"
#include "orbisk/wheel_file.h"

namespace orbisk {
namespace {

// The aggregate is filled by position, so these values must follow the order of SavedWheel's
// fields. What is fixed here is the same in each wheel made, so two of them differ at most in
// name, form, value and unit, and a merge test can say exactly what makes a duplicate.
SavedWheel Wheel(std::string name, std::string form, std::string value, std::string unit = "mm") {
  return {std::move(name), std::move(form), "straight", std::move(value), "", "30", "0", std::move(unit)};
}

TEST(WheelFile, WrittenFileReadsBackTheSameWheels) {
  // The first name holds a UTF-8 letter of two bytes, so the round trip covers text outside ASCII.
  const std::vector<SavedWheel> wheels = {Wheel("Fine \xC3\xA9", "pitch", "0.8mm"), Wheel("Coarse", "tpi", "20", "in")};
  const std::string text = WriteWheelFile(wheels);
  // The head is pinned byte for byte because the reader judges by it: another format or a version
  // 2 is refused.
  const std::string head = "{\n  \"format\": \"orbisk-wheels\",\n  \"version\": 1,\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_EQ(text.back(), '\n');
  const WheelFileAnswer read = ReadWheelFile(text, {});
  ASSERT_EQ(read.outcome, Outcome::Answered) << read.message;
  ASSERT_EQ(read.wheels.size(), 2U);
  EXPECT_EQ(read.wheels[0].name, "Fine \xC3\xA9");
  EXPECT_EQ(read.wheels[1].value, "20");
  EXPECT_EQ(read.wheels[1].unit, "in");
}

TEST(WheelFile, TodaysFilesAndBareArraysRead) {
  const WheelFileAnswer bare =
      ReadWheelFile(R"([{"name":"A","form":"dp","pattern":"diamond","value":"96","unit":"in","tilt":null}])", {});
  ASSERT_EQ(bare.outcome, Outcome::Answered) << bare.message;
  // Teeth is absent from the object and tilt is null; both read as empty text and neither makes
  // the wheel incomplete.
  EXPECT_EQ(bare.wheels[0].teeth, "");
  EXPECT_EQ(bare.wheels[0].tilt, "");
  // The format alone is enough here: a missing version is accepted, while a missing format is
  // refused in the cases below.
  const WheelFileAnswer unversioned =
      ReadWheelFile(R"({"format":"orbisk-wheels","wheels":[{"name":"B","form":"teeth","pattern":"straight",)"
                    R"("value":"19","teeth":"60","unit":"mm"}]})", {});
  EXPECT_EQ(unversioned.outcome, Outcome::Answered) << unversioned.message;
}

// The number texts of a file written before they had one form are carried
// to it where they read under the reader's separator but not with ".";
// a file in the file's form ("decimal": ".") is taken as it stands.
TEST(WheelFile, OlderNumberTextsAreCarriedToThePoint) {
  const auto older = [](const std::string& value, const std::string& tilt) {
    return R"([{"name":"A","form":"pitch","pattern":"straight","value":")" + value + R"(","tilt":")" + tilt +
           R"(","unit":"mm"}])";
  };
  const std::string pointed =
      R"({"format":"orbisk-wheels","version":1,"decimal":".","wheels":[{"name":"A","form":"pitch",)"
      R"("pattern":"straight","value":"0,8mm","tilt":"-1,5","unit":"mm"}]})";
  const struct {
    std::string text;
    std::string separator;
    std::string value;
    std::string tilt;
    bool carried;
  } cases[] = {
      {older("0,8mm", "-1,5"), ",", "0.8mm", "-1.5", true},
      {older("0,8", "1 1/2"), ",", "0.8", "1 1/2", true},
      {older("0.8mm", "2"), ",", "0.8mm", "2", false},     // reads with ".": as it stands
      {older("0,8", "1,5x"), ".", "0,8", "1,5x", false},   // reads under neither
      {older("0,8", "0"), "", "0,8", "0", false},
      {older("0Ù«" "8mm", "0"), "Ù«", "0.8mm", "0", true},
      {pointed, ",", "0,8mm", "-1,5", false},              // did not read where it was typed
  };
  for (const auto& c : cases) {
    Options options;
    options.separator = c.separator;
    const WheelFileAnswer read = ReadWheelFile(c.text, options);
    ASSERT_EQ(read.outcome, Outcome::Answered) << read.message;
    ASSERT_EQ(read.wheels.size(), 1U);
    EXPECT_EQ(read.wheels[0].value, c.value) << c.text;
    EXPECT_EQ(read.wheels[0].tilt, c.tilt) << c.text;
    EXPECT_EQ(read.carried, c.carried) << c.text;
    const WheelFileAnswer kept = ReadKeptWheels(c.text, c.separator);
    ASSERT_EQ(kept.wheels.size(), 1U);
    EXPECT_EQ(kept.wheels[0].value, c.value) << c.text;
    EXPECT_EQ(kept.carried, c.carried) << c.text;
  }
  // What this core writes is in the file's form, and says so.
  const std::string written = WriteWheelFile(ReadWheelFile(older("0,8", "0"), {","}).wheels);
  EXPECT_NE(written.find("\"decimal\": \".\""), std::string::npos) << written;
  EXPECT_FALSE(ReadWheelFile(written, {","}).carried);
}

TEST(WheelFile, FilesThatAreNotListsAreRefusedWithTheReason) {
  const std::string longName(201, 'x');
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"{", "This file is not a list of wheels: it is not JSON."},
      {R"({"format":"other","wheels":[]})", "This file is not a list of wheels exported by Orbisk."},
      {R"({"wheels":[]})", "This file is not a list of wheels exported by Orbisk."},
      {R"({"format":"orbisk-wheels","version":2,"wheels":[]})",
       "This file is a list of wheels of a later version than this version of Orbisk reads."},
      {R"([{"name":"A","form":"dp","pattern":"straight","unit":"in"},{"name":"B","form":"gear","pattern":"straight",)"
       R"("unit":"in"}])",
       "This file is not a list of wheels: its wheel number 2 is incomplete or unknown."},
      {R"([{"name":"  ","form":"dp","pattern":"straight","unit":"in"}])",
       "This file is not a list of wheels: its wheel number 1 is incomplete or unknown."},
      {R"([{"name":")" + longName + R"(","form":"dp","pattern":"straight","unit":"in"}])",
       "This file is not a list of wheels: its wheel number 1 is incomplete or unknown."},
      {R"([{"name":"A","form":"dp","pattern":"straight","unit":"in","value":96}])",
       "This file is not a list of wheels: its wheel number 1 is incomplete or unknown."},
  };
  for (const auto& c : cases) {
    const WheelFileAnswer answer = ReadWheelFile(c.text, {});
    EXPECT_EQ(answer.outcome, Outcome::Refused) << c.text;
    EXPECT_EQ(answer.message, c.message) << c.text;
    EXPECT_TRUE(answer.wheels.empty());
  }
  std::string many = "[";
  for (std::size_t k = 0; k <= kMaxSavedWheels; ++k) many += std::string(k ? "," : "") + "{}";
  EXPECT_EQ(ReadWheelFile(many + "]", {}).message, "This file holds 10001 wheels; a list holds at most 10000.");
}

TEST(WheelFile, TextLimitCountsAsABrowserDoes) {
  // 200 characters of two bytes each are within the limit; a character
  // beyond the basic plane counts twice.
  SavedWheel wheel = Wheel("", "dp", "96", "in");
  // The name grows to 400 bytes, so a limit counted in bytes would refuse it.
  for (int k = 0; k < 200; ++k) wheel.name += "\xC3\xA9";
  EXPECT_TRUE(Keepable(wheel));
  // These are 200 characters but 199 + 2 = 201 UTF-16 units, one too many.
  wheel.name = std::string(199, 'a') + "\xF0\x9F\x98\x80";
  EXPECT_FALSE(Keepable(wheel));
}

std::vector<std::string> NamesOf(const std::vector<SavedWheel>& wheels) {
  std::vector<std::string> names;
  for (const SavedWheel& wheel : wheels) names.push_back(wheel.name);
  return names;
}

TEST(MergeWheels, DuplicatesLeftOutSharedNamesRenamed) {
  // The third wheel already holds the name a renamed Fine would get first, with other data under
  // it, which forces the number 2 below.
  const std::vector<SavedWheel> kept = {Wheel("Fine", "pitch", "0.8mm"), Wheel("Coarse", "tpi", "20", "in"),
                                        Wheel("Fine (imported)", "dp", "96", "in")};
  const std::vector<SavedWheel> file = {
      Wheel("Fine", "pitch", "0.8mm"),        // the very wheel: left out
      Wheel("Coarse", "tpi", "21", "in"),     // its name only: renamed
      Wheel("Fine", "pitch", "0.8mm", "in"),  // another unit: renamed past the name taken
      Wheel("Coarse", "tpi", "21", "in"),     // the same again: kept by the name it was just given
      Wheel("Fine (imported)", "dp", "96", "in"),
      Wheel("New", "dp", "64", "in"),
  };
  const WheelMergeAnswer merged = MergeWheels(kept, file);
  ASSERT_EQ(merged.outcome, Outcome::Answered) << merged.message;
  EXPECT_EQ(NamesOf(merged.wheels), (std::vector<std::string>{"Fine", "Coarse", "Fine (imported)",
                                                              "Coarse (imported)", "Fine (imported 2)", "New"}));
  // Of six wheels three are added: the first and fifth match kept wheels outright, and the fourth
  // matches the second under its new name. The kept wheels stay in front, in their order.
  EXPECT_EQ(merged.added, 3U);
  EXPECT_EQ(merged.wheels[3].value, "21");
  // The same file again adds nothing: each wheel is kept under its own
  // name or the one the import gave it.
  const WheelMergeAnswer again = MergeWheels(merged.wheels, file);
  EXPECT_EQ(again.added, 0U);
  EXPECT_EQ(NamesOf(again.wheels), NamesOf(merged.wheels));
}

TEST(MergeWheels, ImportedNamesCutAsABrowserCountsThem) {
  const std::string e = "\xC3\xA9";             // one UTF-16 unit
  const std::string smile = "\xF0\x9F\x98\x80";  // two
  std::string accents;
  for (int k = 0; k < 200; ++k) accents += e;
  // The suffix takes 11 units of the 200, which leaves 189 for the name: one of 189 stays whole,
  // one of 190 loses its last letter. The accents are cut to 189 letters too, which are 378 bytes,
  // so units and bytes must not be mixed up. With 188 letters, two spaces and xyz, the cut leaves
  // one space at the end, and that goes as well.
  const struct {
    std::string name;
    std::string added;
  } cases[] = {
      {std::string(189, 'N'), std::string(189, 'N') + " (imported)"},
      {std::string(190, 'N'), std::string(189, 'N') + " (imported)"},
      {accents, accents.substr(0, 2 * 189) + " (imported)"},
      // White space at the cut is left out.
      {std::string(188, 'N') + "  xyz", std::string(188, 'N') + " (imported)"},
      {std::string(187, 'N') + "\xE3\x80\x80 xyz", std::string(187, 'N') + " (imported)"},
      // A character of two units across the cut is left out whole.
      {std::string(188, 'N') + smile + "x", std::string(188, 'N') + " (imported)"},
      {std::string(187, 'N') + smile + "x", std::string(187, 'N') + smile + " (imported)"},
      // What looks like a suffix is part of the name.
      {"A (imported)x", "A (imported)x (imported)"},
  };
  for (const auto& c : cases) {
    const std::vector<SavedWheel> kept = {Wheel(c.name, "dp", "96", "in")};
    // Same name but 64 against 96, so the second wheel is no duplicate and has to be renamed.
    const WheelMergeAnswer merged = MergeWheels(kept, {Wheel(c.name, "dp", "64", "in")});
    ASSERT_EQ(merged.wheels.size(), 2U) << c.name;
    EXPECT_EQ(merged.wheels[1].name, c.added) << c.name;
    // The cut name must itself be within the limit, or the merged list could not be read back from
    // a file.
    EXPECT_TRUE(Keepable(merged.wheels[1])) << c.name;
    // Imported again, the wheel is known under the name it was given.
    EXPECT_EQ(MergeWheels(merged.wheels, {Wheel(c.name, "dp", "64", "in")}).added, 0U) << c.name;
  }
}

TEST(MergeWheels, ListPastItsLimitIsRefused) {
  std::vector<SavedWheel> kept;
  for (std::size_t k = 0; k < kMaxSavedWheels; ++k) kept.push_back(Wheel("W" + std::to_string(k), "dp", "96", "in"));
  // Both wheels are already kept, so a full list still answers: the limit is on the merged result,
  // not on 10000 + 2 wheels put together.
  EXPECT_EQ(MergeWheels(kept, {kept[0], kept[9]}).outcome, Outcome::Answered);
  // The first is a duplicate, W1 has another value and X is new, so the message counts 10000 + 2
  // and not 10000 + 3.
  const WheelMergeAnswer refused = MergeWheels(kept, {kept[0], Wheel("W1", "dp", "64", "in"), Wheel("X", "dp", "64", "in")});
  EXPECT_EQ(refused.outcome, Outcome::Refused);
  EXPECT_EQ(refused.message, "With this file the list would hold 10002 wheels; it holds at most 10000.");
  // The kept wheels are not handed back either, so a caller must hold on to its own list.
  EXPECT_TRUE(refused.wheels.empty());
}

TEST(WheelNames, UnknownFormOrPatternIsRefused) {
  EXPECT_EQ(ReadWheelNames("tpi", "diagonal", {}).form, WheelForm::TeethPerInch);
  const WheelNamesAnswer form = ReadWheelNames("gear", "straight", {});
  // The same form gear inside a wheel file gives Refused; a caller that looks only for that
  // outcome would miss this one.
  EXPECT_EQ(form.outcome, Outcome::Misused);
  EXPECT_EQ(form.message, "The wheel's form \"gear\" is none of teeth, pitch, tpi and dp.");
  EXPECT_EQ(ReadWheelNames("dp", "knurled", {}).outcome, Outcome::Misused);
}

TEST(RankWheels, BestFirstTiesByNameUnreadableLast) {
  WheelTexts fine{WheelForm::CircularPitch, "0.8", "", std::nullopt, std::nullopt, Pattern::Straight};
  WheelTexts coarse{WheelForm::CircularPitch, "1.2", "", std::nullopt, std::nullopt, Pattern::Straight};
  WheelTexts broken{WheelForm::CircularPitch, "abc", "", std::nullopt, std::nullopt, Pattern::Straight};
  WheelTexts byDiameter{WheelForm::DiameterAndTeeth, "3/4", "56", std::nullopt, std::nullopt, Pattern::Straight};
  RankTexts texts;
  texts.unit = "mm";
  texts.blank = "12";
  texts.wheels = {{broken, "zz broken", "mm"}, {fine, "b fine", "mm"}, {coarse, "coarse", "mm"},
                  {fine, "A fine", "mm"},      {byDiameter, "inch wheel", "in"}};
  const RankAnswer answer = RankWheels(texts, {});
  ASSERT_EQ(answer.rows.size(), 5U);
  // On 12 mm: 0.8 mm rolls 47.12 crests (3.8 %), the 3/4 in wheel of 56
  // teeth 35.28 (8.8 %), 1.2 mm 31.42 (13.2 %).
  std::vector<std::size_t> order;
  for (const RankedWheel& row : answer.rows) order.push_back(row.index);
  EXPECT_EQ(order, std::vector<std::size_t>({3, 1, 4, 2, 0}));
  const CheckAnswer fineCheck = CheckBlank({{fine, "mm"}, "12"}, {});
  EXPECT_EQ(answer.rows[0].share, fineCheck.share);
  EXPECT_EQ(answer.rows[0].nearest.crests, fineCheck.nearest.crests);
  EXPECT_EQ(answer.rows[2].share, "8.8");
  EXPECT_FALSE(answer.rows[4].ranked);
  EXPECT_EQ(answer.rows[4].reason, CheckBlank({{broken, "mm"}, "12"}, {}).message);
  EXPECT_EQ(VerdictName(Verdict::DoubleTracking), "double");
}

// Each saved wheel in the unit it was saved under, on work of either unit:
// a diameter or pitch without a unit of its own carried by the exact inch,
// one with its own unit read in it, a TPI or DP alike in both. Worked by
// hand: 20 mm with 60 teeth rolls 60 / (20 / 25.4) = 76.2 crests per inch of
// work diameter, 38.1 on 1/2 in; 38 crests track at 38 / 76.2 = 0.49869 in
// (12.667 mm), the blank 0.1 of a step above: 0.1 / pi = 3.2 % of the pitch.
TEST(RankWheels, EachWheelInTheUnitItWasSavedUnder) {
  const struct {
    WheelForm form;
    const char* value;
    const char* teeth;
    const char* saved;  // the unit it was saved under
    const char* unit;   // the work's
    const char* blank;
    const char* crests;
    const char* diameter;
    const char* difference;
    const char* share;
    Verdict verdict;
  } cases[] = {
      {WheelForm::DiameterAndTeeth, "20", "60", "mm", "in", "1/2", "38", "0.4987", "+0.0013", "3.2", Verdict::Precise},
      {WheelForm::DiameterAndTeeth, "20", "60", "mm", "mm", "12.7", "38", "12.667", "+0.033", "3.2", Verdict::Precise},
      {WheelForm::DiameterAndTeeth, "20mm", "60", "in", "mm", "12.7", "38", "12.667", "+0.033", "3.2",
       Verdict::Precise},
      // 3/4 in with 56 teeth on 12 mm: 35.28 crests, 35 at 11.906 mm.
      {WheelForm::DiameterAndTeeth, "3/4", "56", "in", "mm", "12", "35", "11.906", "+0.094", "8.8",
       Verdict::DoubleTracking},
      {WheelForm::DiameterAndTeeth, "3/4\"", "56", "mm", "in", "1/2", "37", "0.4955", "+0.0045", "10.6",
       Verdict::DoubleTracking},
      // 0.8 mm on 1/2 in (12.7 mm): 49.87 crests, 50 at 12.732 mm.
      {WheelForm::CircularPitch, "0.8", "", "mm", "in", "1/2", "50", "0.5013", "-0.0013", "4.0", Verdict::General},
      {WheelForm::CircularPitch, "0.8mm", "", "in", "in", "1/2", "50", "0.5013", "-0.0013", "4.0", Verdict::General},
      {WheelForm::DiametralPitch, "96", "", "in", "mm", "12.7", "48", "12.700", "0.000", "0.0", Verdict::Precise},
      // 20 TPI on 1 in: 20 pi = 62.83 crests, 63 at 1.0027 in.
      {WheelForm::TeethPerInch, "20", "", "mm", "in", "1", "63", "1.0027", "-0.0027", "5.4", Verdict::General},
  };
  for (const auto& c : cases) {
    const WheelTexts wheel{c.form, c.value, c.teeth, std::nullopt, std::nullopt, Pattern::Straight};
    RankTexts texts;
    texts.unit = c.unit;
    texts.blank = c.blank;
    texts.wheels = {{wheel, "saved", c.saved}};
    const Options options{"", std::string_view(c.unit) == "in" ? "4" : "3"};
    const RankAnswer answer = RankWheels(texts, options);
    ASSERT_EQ(answer.rows.size(), 1U);
    const RankedWheel& row = answer.rows[0];
    const std::string what = std::string(c.value) + " saved in " + c.saved + " on " + c.blank + " " + c.unit;
    ASSERT_TRUE(row.ranked) << what << ": " << row.reason;
    EXPECT_EQ(row.nearest.crests, c.crests) << what;
    EXPECT_EQ(row.nearest.diameter, c.diameter) << what;
    EXPECT_EQ(row.nearest.difference, c.difference) << what;
    EXPECT_EQ(row.share, c.share) << what;
    EXPECT_EQ(row.verdict, c.verdict) << what;
  }
}

// Only a length saved under a unit that is neither mm nor in has no
// meaning on the work; a text that does not read is refused as typed, and
// every wheel waits for a work unit that reads.
TEST(RankWheels, WhatHasNoLengthOnTheWorkIsRefusedSayingWhy) {
  const WheelTexts diameter{WheelForm::DiameterAndTeeth, "20", "60", std::nullopt, std::nullopt, Pattern::Straight};
  const WheelTexts pitch{WheelForm::CircularPitch, "0.8", "", std::nullopt, std::nullopt, Pattern::Straight};
  const WheelTexts unread{WheelForm::DiameterAndTeeth, "2O", "60", std::nullopt, std::nullopt, Pattern::Straight};
  const WheelTexts dp{WheelForm::DiametralPitch, "96", "", std::nullopt, std::nullopt, Pattern::Straight};
  RankTexts texts;
  texts.unit = "mm";
  texts.blank = "12.7";
  texts.wheels = {{diameter, "a", "cm"}, {pitch, "b", "cm"}, {unread, "c", "in"}, {dp, "d", "cm"}};
  const RankAnswer answer = RankWheels(texts, {});
  ASSERT_EQ(answer.rows.size(), 4U);
  EXPECT_TRUE(answer.rows[0].ranked);
  EXPECT_EQ(answer.rows[0].index, 3U);
  EXPECT_EQ(answer.rows[1].reason,
            "Its diameter was saved in \"cm\", which is neither mm nor in: it cannot be carried to the work's unit.");
  EXPECT_EQ(answer.rows[2].reason,
            "Its pitch was saved in \"cm\", which is neither mm nor in: it cannot be carried to the work's unit.");
  EXPECT_EQ(answer.rows[3].reason, CheckBlank({{unread, "mm"}, "12.7"}, {}).message);
  EXPECT_NE(answer.rows[3].reason.find("\"2O\""), std::string::npos) << answer.rows[3].reason;
  texts.unit = "cm";
  const std::string work = CheckBlank({{dp, "cm"}, "12.7"}, {}).message;
  for (const RankedWheel& row : RankWheels(texts, {}).rows) EXPECT_EQ(row.reason, work);
}

// A growth given as a share of the pitch round the work is each wheel's
// own: half of 0.8 mm is 0.4 mm, of 1.6 mm 0.8 mm (straight), of a 30°
// 1.6 mm wheel 0.924 mm (1.6 / cos 30 round the work); each row says which.
TEST(RankWheels, AShareOfThePitchGrowsEachWheelByItsOwn) {
  WheelTexts fine{WheelForm::CircularPitch, "0.8", "", std::nullopt, std::nullopt, Pattern::Straight};
  WheelTexts coarse{WheelForm::CircularPitch, "1.6", "", std::nullopt, std::nullopt, Pattern::Straight};
  WheelTexts angled{WheelForm::CircularPitch, "1.6", "", "30", std::nullopt, Pattern::Diagonal};
  RankTexts texts;
  texts.unit = "mm";
  texts.blank = "12";
  texts.growth = "50 %";
  texts.wheels = {{fine, "fine", "mm"}, {coarse, "coarse", "mm"}, {angled, "angled", "mm"}};
  const RankAnswer answer = RankWheels(texts, {});
  ASSERT_EQ(answer.rows.size(), 3U);
  const std::vector<std::string> growths = {"0.400", "0.800", "0.924"};
  for (const RankedWheel& row : answer.rows) {
    ASSERT_TRUE(row.ranked) << row.reason;
    EXPECT_EQ(row.nearest.growth, growths[row.index]);
    // The check of that wheel alone, with the same growth, says the same.
    const WheelTexts& wheel = texts.wheels[row.index].wheel;
    const CheckAnswer check = CheckBlank({{wheel, "mm", "50 %"}, "12"}, {});
    EXPECT_EQ(row.share, check.share);
    EXPECT_EQ(check.nearest.growth, growths[row.index]);
  }
}

// A tool crib of every form, pattern and unit, some names alike but for
// their case, some wheels that do not read and some of the other unit.
struct Crib {
  // Index k means the same wheel in all three vectors.
  std::vector<std::string> names;
  std::vector<std::string> values;
  std::vector<WheelToRank> wheels;

  explicit Crib(std::size_t count) {
    constexpr std::array<WheelForm, 4> kForms = {WheelForm::CircularPitch, WheelForm::TeethPerInch,
                                                 WheelForm::DiametralPitch, WheelForm::DiameterAndTeeth};
    constexpr std::array<Pattern, 3> kPatterns = {Pattern::Straight, Pattern::Diagonal, Pattern::Diamond};
    names.reserve(count);
    values.reserve(count);
    // Names and values are completed in this loop and the wheels made in the next, so no string
    // moves in a growing vector once a wheel has been made from it.
    for (std::size_t k = 0; k < count; ++k) {
      // Few distinct markings, so that many wheels share a share.
      const std::size_t step = k % 37;
      // The markings stand in the order of kForms, since k % 4 picks from both; reordering one
      // alone would give a form the marking of another. For k = 41 the step is 4 and the marking
      // is 14 teeth per inch. Wheels 0 and 444 agree in step, form and pattern, so they tie.
      const std::array<std::string, 4> markings = {std::to_string(0.3 + 0.04 * static_cast<double>(step)) + "mm",
                                                   std::to_string(10 + step), std::to_string(32 + 4 * step),
                                                   std::to_string(10 + step)};
      // Wheels 5, 102, 199 and so on get a marking that does not read.
      values.push_back(k % 97 == 5 ? "abc" : markings[k % 4]);
      // Numbers repeat after 500 while the capital goes by k % 3, so wheels 3 and 503 are named
      // "wheel 3" and "Wheel 3".
      names.push_back((k % 3 == 0 ? "wheel " : "Wheel ") + std::to_string(k % 500));
    }
    for (std::size_t k = 0; k < count; ++k) {
      WheelTexts texts{kForms[k % 4], values[k], "30", std::nullopt, std::nullopt, kPatterns[k % 3]};
      if (k % 3 != 0) texts.helix = "30";
      // Whenever k % 8 is 3, k % 4 is 3 too, so inches fall on every second diameter-and-teeth
      // wheel and on no other form.
      wheels.push_back({texts, names[k], k % 8 == 3 ? "in" : "mm"});
    }
  }
};

std::string Folded(std::string name) {
  // The parameter is unsigned because tolower is undefined for negative values other than EOF,
  // which a plain char may hold.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}

// Every row of a ranking as CheckBlank checks its wheel, in order: the
// ranked by share, then by name; the rest last with CheckBlank's message.
void ExpectAsChecked(const Crib& crib, const RankWork& work, const std::vector<RankedWheel>& rows) {
  ASSERT_EQ(rows.size(), crib.wheels.size());
  std::set<std::size_t> seen;
  double lastShare = -1;
  bool unranked = false;
  for (std::size_t place = 0; place < rows.size(); ++place) {
    const RankedWheel& row = rows[place];
    ASSERT_TRUE(seen.insert(row.index).second) << place;
    const WheelToRank& wheel = crib.wheels[row.index];
    CheckTexts texts;
    texts.wheel = wheel.wheel;
    texts.unit = work.unit;
    texts.growth = work.growth;
    texts.blank = work.blank;
    texts.tolerance = work.tolerance;
    // A diameter saved in the other unit is checked in it, as saved.
    std::string saved;
    if (wheel.wheel.form == WheelForm::DiameterAndTeeth && wheel.unit != work.unit && wheel.wheel.value != "abc") {
      saved = std::string(wheel.wheel.value) + std::string(*wheel.unit);
      texts.wheel.value = saved;
    }
    const CheckAnswer check = CheckBlank(texts, {});
    const bool answered = check.outcome == Outcome::Answered;
    ASSERT_EQ(row.ranked, answered) << place;
    if (!answered) {
      unranked = true;
      EXPECT_EQ(row.reason, check.message) << place;
      continue;
    }
    ASSERT_FALSE(unranked) << "a ranked wheel after one that is not, at " << place;
    EXPECT_EQ(row.share, check.share);
    EXPECT_EQ(row.nearest.crests, check.nearest.crests);
    EXPECT_EQ(row.nearest.diameter, check.nearest.diameter);
    EXPECT_EQ(row.nearest.difference, check.nearest.difference);
    EXPECT_EQ(row.nearest.blank, check.nearest.blank);
    EXPECT_EQ(row.verdict, check.verdict);
    ASSERT_LE(lastShare, check.shareValue) << place;
    if (place > 0 && lastShare == check.shareValue) {
      EXPECT_LE(Folded(crib.names[rows[place - 1].index]), Folded(crib.names[row.index])) << place;
    }
    lastShare = check.shareValue;
  }
}

// The fields first and count keep their defaults, which the tests below rely on to get every row.
RankWork Work(std::string_view blank, std::optional<std::string_view> growth = std::nullopt,
              std::optional<std::string_view> tolerance = std::nullopt) {
  RankWork work;
  work.unit = "mm";
  work.blank = blank;
  work.growth = growth;
  work.tolerance = tolerance;
  return work;
}

TEST(RankWheels, PagesOfAKeptListAreTheFullRankingAsChecked) {
  const Crib crib(3000);
  // One ranking serves all the works in turn, so nothing it holds from one may show in the answer
  // to the next.
  WheelRanking ranking(crib.wheels);
  // The works one after another as a user types: a new blank, a growth,
  // a tolerance, back to an earlier work; each answer as a fresh ranking's.
  const RankWork works[] = {Work("12"), Work("12.5"), Work("12.5", "0.1"), Work("12.5", "0.1", "2%"),
                            Work("12"), Work("abc"), Work("12.5", "0.1")};
  for (const RankWork& work : works) {
    RankTexts whole;
    // Only the RankWork part of whole is assigned; its wheels are set separately.
    static_cast<RankWork&>(whole) = work;
    whole.wheels = crib.wheels;
    const RankAnswer full = RankWheels(whole, {});
    ASSERT_EQ(full.total, crib.wheels.size());
    ExpectAsChecked(crib, work, full.rows);
    std::vector<std::size_t> paged;
    // 3000 wheels make 150 pages of 20 with no short one, hence the fixed row count below.
    for (std::size_t first = 0; first < crib.wheels.size(); first += 20) {
      RankWork page = work;
      page.first = first;
      page.count = 20;
      const RankAnswer answer = ranking.Rank(page, {});
      EXPECT_EQ(answer.total, crib.wheels.size());
      ASSERT_EQ(answer.rows.size(), 20U);
      for (const RankedWheel& row : answer.rows) paged.push_back(row.index);
    }
    std::vector<std::size_t> order;
    for (const RankedWheel& row : full.rows) order.push_back(row.index);
    // Ties must fall the same way in both rankings, or a page that ends among equal shares could
    // repeat one wheel and lose another.
    EXPECT_EQ(paged, order) << work.blank;
  }
}

TEST(RankWheels, PageBoundaries) {
  const Crib crib(45);
  WheelRanking ranking(crib.wheels);
  // A page is cut to what the list holds: 20 rows asked from 40 give 5, and a start at or past 45
  // gives none. In the last case count is the largest size_t, so first + count would wrap round to
  // 9; all 35 remaining rows are still expected.
  const struct {
    std::size_t first;
    std::size_t count;
    std::size_t rows;
  } cases[] = {{0, 20, 20}, {40, 20, 5}, {44, 1, 1}, {45, 20, 0}, {1000, 20, 0}, {0, 0, 0}, {10, static_cast<std::size_t>(-1), 35}};
  RankWork all = Work("12");
  const std::vector<RankedWheel> full = ranking.Rank(all, {}).rows;
  for (const auto& c : cases) {
    RankWork work = Work("12");
    work.first = c.first;
    work.count = c.count;
    const RankAnswer answer = ranking.Rank(work, {});
    // The total is of the whole list, so it stays 45 for an empty page too.
    EXPECT_EQ(answer.total, 45U);
    ASSERT_EQ(answer.rows.size(), c.rows) << c.first;
    for (std::size_t k = 0; k < c.rows; ++k) EXPECT_EQ(answer.rows[k].index, full[c.first + k].index);
  }
  EXPECT_EQ(WheelRanking({}).Rank(Work("12"), {}).total, 0U);
}

TEST(RankWheels, TheSeparatorAndDecimalsOfEachRequest) {
  const Crib crib(40);
  WheelRanking ranking(crib.wheels);
  // The plain options stand first and last, so the kept ranking must also find its way back from a
  // comma or a set number of decimals.
  const Options options[] = {{}, {",", std::nullopt}, {",", "1"}, {".", "1"}, {}};
  for (const Options& option : options) {
    // The blank is typed with the separator in force, but the crib's pitches keep their point;
    // under a comma the two rankings need only agree on them.
    const RankWork work = Work(option.separator == "," ? "12,5" : "12.5");
    RankTexts whole;
    static_cast<RankWork&>(whole) = work;
    whole.wheels = crib.wheels;
    const std::vector<RankedWheel> fresh = RankWheels(whole, option).rows;
    const std::vector<RankedWheel> kept = ranking.Rank(work, option).rows;
    ASSERT_EQ(kept.size(), fresh.size());
    for (std::size_t k = 0; k < kept.size(); ++k) {
      EXPECT_EQ(kept[k].index, fresh[k].index);
      EXPECT_EQ(kept[k].nearest.diameter, fresh[k].nearest.diameter);
      EXPECT_EQ(kept[k].share, fresh[k].share);
      EXPECT_EQ(kept[k].reason, fresh[k].reason);
    }
  }
}

TEST(JsonText, EscapesAsRfc8259AndIndentsLikeTheFile) {
  // Each byte that fits no valid sequence becomes its own U+FFFD, so the cut sequence gives two
  // and the surrogate three. Control characters without a short escape take four lower-case hex
  // digits, while 0x7F passes as it is. The NUL case gives its length because the text would
  // otherwise end there, and "b" is a literal of its own because the hex escape would swallow it.
  const struct {
    std::string text;
    std::string written;
  } cases[] = {
      {"plain", "\"plain\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
      {std::string("\x01\x1F\x7F", 3), "\"\\u0001\\u001f\x7F\""},
      {std::string("nul\0", 4), "\"nul\\u0000\""},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},
      // A stray continuation byte, a cut sequence, an overlong form, a surrogate.
      {"a\x80" "b", "\"a\xEF\xBF\xBD" "b\""},
      {"\xE2\x82", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonText().Text(c.text).text(), c.written) << c.text;
  JsonText compact;
  // The writer sets the commas itself. Inside an object a value needs its Name first, inside a
  // list it has none, and 0.25 comes out with nine decimals.
  compact.Open().Field("a", "x").Name("n").Whole(-12).Name("list").OpenList().Truth(true).Number(0.25).CloseList();
  compact.Name("none").OpenList().CloseList().Close();
  EXPECT_EQ(compact.text(), R"({"a":"x","n":-12,"list":[true,0.250000000],"none":[]})");
  JsonText indented(2);
  // Each level indents by two spaces, but an empty list stays on one line. The outer object is
  // closed on the next line, before its text is read.
  indented.Open().Name("list").OpenList().Open().Field("a", "x").Close().CloseList().Name("none").OpenList().CloseList();
  EXPECT_EQ(indented.Close().text(), "{\n  \"list\": [\n    {\n      \"a\": \"x\"\n    }\n  ],\n  \"none\": []\n}");
}

}  // namespace
}  // namespace orbisk
