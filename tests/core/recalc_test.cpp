#include "orbisk/recalc.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "errors.h"
#include "recalc_steps.h"
#include "texts.h"

namespace {

using orbisk::CalcError;
using orbisk::Fault;
using orbisk::Outcome;

orbisk::Options Window(std::string_view separator = ".") {
  return {separator, std::nullopt, orbisk::Audience::Window, orbisk::Strictness::Lenient};
}

// Output boxes that keep what was last written, starting from "old" texts.
struct Boxes {
  std::string count = "old count";
  std::string diameter = "old diameter";
  orbisk::RecalcAnswer answer;

  // Recalculates as the window does, writing what the answer holds.
  void Recalculate(const orbisk::RecalcTexts& texts, const orbisk::Options& options = Window()) {
    answer = orbisk::Recalculate(texts, options);
    if (answer.count) count = *answer.count;
    if (answer.perfectDiameter) diameter = *answer.perfectDiameter;
  }
};

struct Row {
  const char *wheel, *teeth, *work, *count, *diameter;
};

void ExpectRows(const std::vector<Row>& rows, const std::string& separator) {
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.wheel) + " | " + r.teeth + " | " + r.work);
    Boxes boxes;
    boxes.Recalculate({r.wheel, r.teeth, r.work}, Window(separator));
    EXPECT_EQ(boxes.answer.outcome, Outcome::Answered);
    EXPECT_EQ(boxes.count, r.count);
    EXPECT_EQ(boxes.diameter, r.diameter);
  }
}

TEST(Recalculate, GivesTheCountAndPerfectDiameter) {
  ExpectRows({{"19.05", "56", "10", "29", "9.865"},
              {"19.05", "54", "10", "28", "9.878"},
              {"", "56", "10", "29", "9.891"},  // wheel diameter falls back to 19.1
              {"19.05", "", "", "29", "9.865"},
              {"19.05", "56", "12.7", "37", "12.587"},
              {"25.4", "50", "100", "196", "99.568"},
              {"20", "40", "50", "100", "50.000"},
              {"19.05", "56", "0.3", "0", "0.000"},
              {"19.05", "-56", "10", "-30", "10.205"},  // floor goes toward minus infinity
              {"19.05", "56", "-10", "-30", "-10.205"},
              {"19.05", "-", "10", "29", "9.865"},  // a lone sign is the fallback 56
              {"19.05", "56.5", "10", "29", "9.778"}},  // fractional teeth as typed
             ".");
}

// Perfect nominal diameters, where only the exact order of roundings decides
// between N and N-1; plain double arithmetic gets both rows wrong.
TEST(Recalculate, RoundsInTheFixedOrder) {
  ExpectRows({{"10", "10", "11", "11", "11.000"},
              {"10", "10", "15", "15", "15.000"},
              {"10", "12", "52.5", "62", "51.667"}},
             ".");
}

TEST(Recalculate, ReadsAndWritesTheGivenSeparator) {
  ExpectRows({{"19.05", "56", "10", "29", "9,891"},  // "19.05" does not read under ","
              {"19,05", "56", "10", "29", "9,865"}},
             ",");
}

TEST(Recalculate, FaultsLeaveTheOutputsAsTheyWere) {
  struct FaultRow {
    const char *wheel, *teeth, *work;
    Fault fault;
    const char* message;
  };
  const FaultRow rows[] = {
      {"19.05", "0", "10", Fault::DivisionByZero, "Floating point division by zero."},
      {"19.05", ".", "10", Fault::DivisionByZero, "Floating point division by zero."},
      {"0", "56", "10", Fault::DivisionByZero, "Floating point division by zero."},
      {"1e-320", "1e300", "10", Fault::DivisionByZero, "Floating point division by zero."},
      {"0", "0", "10", Fault::InvalidOperation, "Invalid floating point operation."},
      {"0", "56", "0", Fault::InvalidOperation, "Invalid floating point operation."},
      {"19.05", "56", "1e308", Fault::Overflow, "Floating point overflow."},
      {"1e308", "56", "10", Fault::Overflow, "Floating point overflow."},
      {"1e300", "1e-300", "10", Fault::Overflow, "Floating point overflow."},
      {"19.05", "56", "1e10", Fault::CountOutOfRange, "Number of crests is out of range."},
      {"19.05", "56", "-1e10", Fault::CountOutOfRange, "Number of crests is out of range."},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.wheel) + " | " + r.teeth + " | " + r.work);
    Boxes boxes;
    boxes.Recalculate({r.wheel, r.teeth, r.work});
    EXPECT_EQ(boxes.answer.outcome, Outcome::Fault);
    EXPECT_EQ(boxes.answer.message, r.message);
    EXPECT_STREQ(CalcError(r.fault).what(), r.message);
    EXPECT_EQ(boxes.count, "old count");
    EXPECT_EQ(boxes.diameter, "old diameter");
  }
}

// Every audience shows a fault as the error box does; read strictly, a text
// that does not read is refused before any arithmetic, named as
// orbisk-calc names it on the command line and in a sentence on the page.
TEST(Recalculate, SpeaksToEachAudience) {
  for (const auto audience : {orbisk::Audience::Window, orbisk::Audience::Page, orbisk::Audience::CommandLine}) {
    for (const auto reading : {orbisk::Strictness::Lenient, orbisk::Strictness::Strict}) {
      const auto fault = orbisk::Recalculate({"19.05", "0", "10"}, {".", std::nullopt, audience, reading});
      EXPECT_EQ(fault.outcome, Outcome::Fault);
      EXPECT_EQ(fault.message, "Floating point division by zero.");
    }
  }
  struct Case {
    orbisk::RecalcTexts texts;
    const char* separator;
    const char* commandLine;
    const char* page;
  };
  const Case cases[] = {
      {{"x", "0", "10"}, ".", "wheel diameter: \"x\" is not a number", "Wheel diameter: \"x\" is not a number."},
      {{"19.05", "0", "1,5"}, ".", "work diameter: \"1,5\" is not a number; the decimal separator here is '.'",
       "Work diameter: \"1,5\" is not a number; the decimal separator here is '.'"},
      {{"19,05", "56.0", "10"}, ",", "teeth: \"56.0\" is not a number; the decimal separator here is ','",
       "Teeth: \"56.0\" is not a number; the decimal separator here is ','"},
      {{"19.05", "56", "1e400"}, "", "work diameter: \"1e400\" is out of range",
       "Work diameter: \"1e400\" is out of range."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    const auto command = orbisk::Recalculate(c.texts, {c.separator, std::nullopt, orbisk::Audience::CommandLine});
    EXPECT_EQ(command.outcome, Outcome::Refused);
    EXPECT_EQ(command.message, c.commandLine);
    EXPECT_FALSE(command.count);
    EXPECT_EQ(orbisk::Recalculate(c.texts, {c.separator}).message, c.page);
  }
  // The same texts read leniently stand for the boxes' fallbacks.
  EXPECT_EQ(orbisk::Recalculate({"x", "y", "z"}, Window()).count, "29");
}

// The largest nominal diameter, whose crest count rounds up to a whole number:
// the count fits, but its perfect diameter lies just past the double range.
// The new count stays beside the old diameter.
TEST(Recalculate, AFaultOfTheLastStepKeepsTheNewCount) {
  Boxes boxes;
  boxes.Recalculate({"1.6741951548809428e+299", "1", "1.7976931348623157e308"});
  EXPECT_EQ(boxes.answer.outcome, Outcome::Fault);
  EXPECT_EQ(boxes.answer.message, "Floating point overflow.");
  EXPECT_EQ(boxes.count, "1073765582");
  EXPECT_EQ(boxes.diameter, "old diameter");
}

TEST(Recalculate, CountsAtTheEdgesOfTheRange) {
  // Pitch pi: the count is the nominal diameter's floor.
  const double pitch = orbisk::Pitch(1, 1);
  EXPECT_EQ(orbisk::CrestCount(2147483647.5, pitch), 2147483647);
  EXPECT_EQ(orbisk::CrestCount(-2147483648.0, pitch), -2147483648);
  EXPECT_THROW((void)orbisk::CrestCount(2147483648.0, pitch), CalcError);
  EXPECT_THROW((void)orbisk::CrestCount(-2147483648.5, pitch), CalcError);
}

// The caller's floating-point settings neither change the results nor are
// changed by the calculation.
TEST(Recalculate, IsolatedFromTheCallersRoundingMode) {
  ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
  Boxes boxes;
  boxes.Recalculate({"10", "12", "52.5"});
  const int mode = std::fegetround();
  std::fesetround(FE_TONEAREST);
  EXPECT_EQ(mode, FE_UPWARD);
  EXPECT_EQ(boxes.count, "62");
  EXPECT_EQ(boxes.diameter, "51.667");
}

#if defined(__x86_64__) || defined(__i386__)
// Windows and some of its libraries leave the x87 unit at a 53-bit
// significand; the core computes in 64 bits all the same and puts the
// caller's control word back.
TEST(Recalculate, IsolatedFromTheCallersX87Precision) {
  std::uint16_t saved = 0;
  __asm__ volatile("fnstcw %0" : "=m"(saved));
  const auto doublePrecision = static_cast<std::uint16_t>((saved & ~0x0300) | 0x0200);
  __asm__ volatile("fldcw %0" : : "m"(doublePrecision));
  Boxes perfect;
  Boxes justBelow;
  perfect.Recalculate({"10", "10", "11"});
  justBelow.Recalculate({"10", "12", "52.5"});
  std::uint16_t after = 0;
  __asm__ volatile("fnstcw %0" : "=m"(after));
  __asm__ volatile("fldcw %0" : : "m"(saved));
  EXPECT_EQ(after, doublePrecision);
  EXPECT_EQ(perfect.count, "11");
  EXPECT_EQ(justBelow.count, "62");
}
#endif

TEST(Sentence, AppendsAFullStopAfterCharactersThatSortAfterIt) {
  using orbisk::detail::Sentence;
  EXPECT_EQ(Sentence("Floating point division by zero"), "Floating point division by zero.");
  EXPECT_EQ(Sentence("Done."), "Done.");
  EXPECT_EQ(Sentence("Really!"), "Really!");  // "!" sorts before "."
  EXPECT_EQ(Sentence("Value 5"), "Value 5.");
  EXPECT_EQ(Sentence(""), "");
  EXPECT_EQ(Sentence("Zahl zu gro\xC3\x9F"), "Zahl zu gro\xC3\x9F.");  // ends in byte 0x9F
  EXPECT_EQ(Sentence("teeth: \"5,6\" is not a number; the decimal separator here is '.'"),
            "Teeth: \"5,6\" is not a number; the decimal separator here is '.'");  // "'" sorts before "."
}

}  // namespace
