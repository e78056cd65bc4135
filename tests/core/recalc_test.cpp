#include "orbisk/recalc.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using orbisk::CalcError;
using orbisk::Fault;

// Output boxes that keep what was last written, starting from "old" texts.
struct Boxes final : orbisk::OutputBoxes {
  std::string count = "old count";
  std::string diameter = "old diameter";
  void SetCount(std::string text) override { count = std::move(text); }
  void SetPerfectDiameter(std::string text) override { diameter = std::move(text); }
};

struct Row {
  const char *wheel, *teeth, *work, *count, *diameter;
};

void ExpectRows(const std::vector<Row>& rows, const std::string& separator) {
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.wheel) + " | " + r.teeth + " | " + r.work);
    Boxes boxes;
    orbisk::Recalculate({r.wheel, r.teeth, r.work}, separator, boxes);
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
      {"19.05", "0", "10", Fault::DivisionByZero, "Floating point division by zero"},
      {"19.05", ".", "10", Fault::DivisionByZero, "Floating point division by zero"},
      {"0", "56", "10", Fault::DivisionByZero, "Floating point division by zero"},
      {"1e-320", "1e300", "10", Fault::DivisionByZero, "Floating point division by zero"},
      {"0", "0", "10", Fault::InvalidOperation, "Invalid floating point operation"},
      {"0", "56", "0", Fault::InvalidOperation, "Invalid floating point operation"},
      {"19.05", "56", "1e308", Fault::Overflow, "Floating point overflow"},
      {"1e308", "56", "10", Fault::Overflow, "Floating point overflow"},
      {"1e300", "1e-300", "10", Fault::Overflow, "Floating point overflow"},
      {"19.05", "56", "1e10", Fault::CountOutOfRange, "Number of crests is out of range"},
      {"19.05", "56", "-1e10", Fault::CountOutOfRange, "Number of crests is out of range"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.wheel) + " | " + r.teeth + " | " + r.work);
    Boxes boxes;
    try {
      orbisk::Recalculate({r.wheel, r.teeth, r.work}, ".", boxes);
      ADD_FAILURE() << "no fault";
    } catch (const CalcError& e) {
      EXPECT_EQ(e.fault(), r.fault);
      EXPECT_STREQ(e.what(), r.message);
    }
    EXPECT_EQ(boxes.count, "old count");
    EXPECT_EQ(boxes.diameter, "old diameter");
  }
}

// The largest nominal diameter, whose crest count rounds up to a whole number:
// the count fits, but its perfect diameter lies just past the double range.
// The new count stays beside the old diameter.
TEST(Recalculate, AFaultOfTheLastStepKeepsTheNewCount) {
  Boxes boxes;
  EXPECT_THROW(
      orbisk::Recalculate({"1.6741951548809428e+299", "1", "1.7976931348623157e308"}, ".", boxes),
      CalcError);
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
  orbisk::Recalculate({"10", "12", "52.5"}, ".", boxes);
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
  orbisk::Recalculate({"10", "10", "11"}, ".", perfect);
  orbisk::Recalculate({"10", "12", "52.5"}, ".", justBelow);
  std::uint16_t after = 0;
  __asm__ volatile("fnstcw %0" : "=m"(after));
  __asm__ volatile("fldcw %0" : : "m"(saved));
  EXPECT_EQ(after, doublePrecision);
  EXPECT_EQ(perfect.count, "11");
  EXPECT_EQ(justBelow.count, "62");
}
#endif

TEST(ErrorText, AppendsAFullStopAfterCharactersThatSortAfterIt) {
  EXPECT_EQ(orbisk::ErrorText("Floating point division by zero"), "Floating point division by zero.");
  EXPECT_EQ(orbisk::ErrorText("Done."), "Done.");
  EXPECT_EQ(orbisk::ErrorText("Really!"), "Really!");  // "!" sorts before "."
  EXPECT_EQ(orbisk::ErrorText("Value 5"), "Value 5.");
  EXPECT_EQ(orbisk::ErrorText(""), "");
  EXPECT_EQ(orbisk::ErrorText("Zahl zu gro\xC3\x9F"), "Zahl zu gro\xC3\x9F.");  // ends in byte 0x9F
}

}  // namespace
