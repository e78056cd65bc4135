// The saved wheels: their file read and written, and a list ranked on a blank.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orbisk/planning.h"
#include "orbisk/wheel_file.h"

namespace orbisk {
namespace {

SavedWheel Wheel(std::string name, std::string form, std::string value, std::string unit = "mm") {
  return {std::move(name), std::move(form), "straight", std::move(value), "", "30", "0", std::move(unit)};
}

TEST(WheelFile, WrittenFileReadsBackTheSameWheels) {
  const std::vector<SavedWheel> wheels = {Wheel("Fine \xC3\xA9", "pitch", "0.8mm"), Wheel("Coarse", "tpi", "20", "in")};
  const std::string text = WriteWheelFile(wheels);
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
  EXPECT_EQ(bare.wheels[0].teeth, "");
  EXPECT_EQ(bare.wheels[0].tilt, "");
  const WheelFileAnswer unversioned =
      ReadWheelFile(R"({"format":"orbisk-wheels","wheels":[{"name":"B","form":"teeth","pattern":"straight",)"
                    R"("value":"19","teeth":"60","unit":"mm"}]})", {});
  EXPECT_EQ(unversioned.outcome, Outcome::Answered) << unversioned.message;
}

TEST(WheelFile, FilesThatAreNotListsAreRefusedWithTheReason) {
  const std::string longName(201, 'x');
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"{", "This file is not a list of wheels: it is not JSON."},
      {R"({"format":"other","wheels":[]})", "This file is not a list of wheels exported by this page."},
      {R"({"wheels":[]})", "This file is not a list of wheels exported by this page."},
      {R"({"format":"orbisk-wheels","version":2,"wheels":[]})",
       "This file is a list of wheels of a later version than this page reads."},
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
  for (int k = 0; k < 200; ++k) wheel.name += "\xC3\xA9";
  EXPECT_TRUE(Keepable(wheel));
  wheel.name = std::string(199, 'a') + "\xF0\x9F\x98\x80";
  EXPECT_FALSE(Keepable(wheel));
}

TEST(WheelNames, UnknownFormOrPatternIsRefused) {
  EXPECT_EQ(ReadWheelNames("tpi", "diagonal", {}).form, WheelForm::TeethPerInch);
  const WheelNamesAnswer form = ReadWheelNames("gear", "straight", {});
  EXPECT_EQ(form.outcome, Outcome::Misused);
  EXPECT_EQ(form.message, "The wheel's form \"gear\" is none of teeth, pitch, tpi and dp.");
  EXPECT_EQ(ReadWheelNames("dp", "knurled", {}).outcome, Outcome::Misused);
}

TEST(RankWheels, BestFirstTiesByNameUnreadableLast) {
  WheelTexts fine{WheelForm::CircularPitch, "0.8", "", std::nullopt, std::nullopt, Pattern::Straight};
  WheelTexts coarse{WheelForm::CircularPitch, "1.2", "", std::nullopt, std::nullopt, Pattern::Straight};
  WheelTexts broken{WheelForm::CircularPitch, "abc", "", std::nullopt, std::nullopt, Pattern::Straight};
  WheelTexts byDiameter{WheelForm::DiameterAndTeeth, "19", "60", std::nullopt, std::nullopt, Pattern::Straight};
  RankTexts texts;
  texts.unit = "mm";
  texts.blank = "12";
  texts.wheels = {{broken, "zz broken", "mm"}, {fine, "b fine", "mm"}, {coarse, "coarse", "mm"},
                  {fine, "A fine", "mm"},      {byDiameter, "inch wheel", "in"}};
  const RankAnswer answer = RankWheels(texts, {});
  ASSERT_EQ(answer.rows.size(), 5U);
  const CheckAnswer fineCheck = CheckBlank({{fine, "mm"}, "12"}, {});
  const CheckAnswer coarseCheck = CheckBlank({{coarse, "mm"}, "12"}, {});
  const bool fineFirst = fineCheck.shareValue < coarseCheck.shareValue;
  std::vector<std::size_t> order;
  for (const RankedWheel& row : answer.rows) order.push_back(row.index);
  EXPECT_EQ(order, fineFirst ? std::vector<std::size_t>({3, 1, 2, 4, 0}) : std::vector<std::size_t>({2, 3, 1, 4, 0}));
  EXPECT_EQ(answer.rows[fineFirst ? 0 : 1].share, fineCheck.share);
  EXPECT_EQ(answer.rows[fineFirst ? 0 : 1].nearest.crests, fineCheck.nearest.crests);
  EXPECT_EQ(answer.rows[3].reason, "Its diameter is in in: rank it with the work in in.");
  EXPECT_FALSE(answer.rows[4].ranked);
  EXPECT_EQ(answer.rows[4].reason, CheckBlank({{broken, "mm"}, "12"}, {}).message);
  EXPECT_EQ(VerdictName(Verdict::DoubleTracking), "double");
}

}  // namespace
}  // namespace orbisk
