#include "numtext.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using orbisk::CountToStr;
using orbisk::FloatToFixedStr;
using orbisk::ReadNumber;
using orbisk::StrToFloatWithFallback;

constexpr double kFallback = 10;
const double kNoValue = std::numeric_limits<double>::quiet_NaN();  // "gives the fallback"

struct ReadCase {
  std::string text;
  double expected;  // kNoValue: the text does not read
};

// Every case is given with "." and read under each separator with "." swapped
// for it, so that a reader with a hard-wired "." cannot pass.
const std::vector<ReadCase> kReadCases = {
    {"", kNoValue},           {"abc", kNoValue},       {"-", kNoValue},
    {"+", kNoValue},          {"5 4", kNoValue},
    {"\t54", kNoValue},       {"54\t", kNoValue},      {"e5", kNoValue},
    {".e", 0},                {"1e5x", kNoValue},      {"1..5", kNoValue},
    {"--5", kNoValue},        {"\xd9\xa5", kNoValue},  // Arabic-Indic five: not an ASCII digit
    {"  54  ", 54},           {"+54", 54},             {"-54", -54},
    {"54.", 54},              {".5", 0.5},             {"+.5", 0.5},
    {"5.4e1", 54},            {"540E-1", 54},          {"54e", 54},
    {"54e-", 54},             {"54E+ ", 54},           {".", 0},
    {"19.05", 19.05},         {"0019.0500", 19.05},    {"1e400", kNoValue},
    {"-1e400", kNoValue},     {"1e-400", 0},           {"1e-1000", 0},
    {"1e-5000", kNoValue},    {"1e4999", kNoValue},    {"1e0000000000002", 100},
    {"1.7976931348623157e308", 1.7976931348623157e308},
    {"4.9406564584124654e-324", 4.9406564584124654e-324},
    {"0.000000000000000000000000000000000000000000001e45", 1},
    {"123456789012345678901234567890", 123456789012345678901234567890.0},
};

std::string WithSeparator(std::string text, const std::string& separator) {
  std::string out;
  for (const char c : text) out += c == '.' ? separator : std::string(1, c);
  return out;
}

TEST(ReadNumber, FollowsTheGrammarUnderEverySeparator) {
  // Windows allows separators of up to three characters.
  for (const std::string separator :
       {".", ",", "\xc2\xb7" /* middle dot */, "::", "\xe2\x80\xa4\xe2\x80\xa4\xe2\x80\xa4" /* 3 dot leaders */}) {
    for (const auto& [text, expected] : kReadCases) {
      const std::string typed = WithSeparator(text, separator);
      SCOPED_TRACE("\"" + typed + "\" under \"" + separator + "\"");
      const double got = StrToFloatWithFallback(typed, kFallback, separator);
      EXPECT_EQ(got, std::isnan(expected) ? kFallback : expected);
    }
  }
}

TEST(ReadNumber, OtherSeparatorsDoNotRead) {
  EXPECT_FALSE(ReadNumber("1,000", "."));  // no thousands separators
  EXPECT_FALSE(ReadNumber("1.000,5", ","));
  EXPECT_FALSE(ReadNumber("19.05", ","));
  EXPECT_FALSE(ReadNumber("19,05", "."));
  EXPECT_FALSE(ReadNumber("19.05", "\xc2\xb7"));
  EXPECT_EQ(ReadNumber("19,05", ","), 19.05);
  EXPECT_EQ(ReadNumber("19.05", ""), 19.05);  // no separator given: "."
}

TEST(ReadNumber, NegativeZeroKeepsItsSign) {
  const auto zero = ReadNumber("-0", ".");
  ASSERT_TRUE(zero);
  EXPECT_TRUE(std::signbit(*zero));
}

// Texts whose nearest extended value, rounded to double, is not the double
// nearest to the text: the reader must round twice.
TEST(ReadNumber, RoundsToExtendedThenToDouble) {
  struct Case {
    const char* text;
    std::uint64_t bits;
  };
  for (const auto& [text, bits] : {Case{"2.211043080585956", 0x4001B0375AC94F68},
                                   Case{"89.069566184448", 0x40564473C5B9C726}}) {
    SCOPED_TRACE(text);
    const auto value = ReadNumber(text, ".");
    ASSERT_TRUE(value);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*value), bits);
    EXPECT_NE(*value, std::strtod(text, nullptr));
  }
}

TEST(ReadNumber, LongTextsTakeTheExactPath) {
  // 40 significant digits, and a text of a hundred thousand digits.
  EXPECT_EQ(ReadNumber("1.000000000000000000000000000000000000001", "."), 1.0);
  EXPECT_EQ(ReadNumber(std::string(100000, '9'), "."), std::nullopt);
  EXPECT_EQ(ReadNumber("0." + std::string(100000, '0') + "1e99999", "."), std::nullopt);
  EXPECT_EQ(ReadNumber("0." + std::string(400, '0') + "1e400", "."), 0.1);
}

// The reasons a text does not read: the grammar, or a value past the double
// range (the grammar's own limit on the exponent makes "1e-5000" a grammar fault).
TEST(ReadNumberOrWhyNot, TellsATextOutOfRangeFromOneThatIsNoNumber) {
  struct Case {
    const char* text;
    orbisk::Reading reading;
  };
  const Case cases[] = {
      {"19.05", orbisk::Reading::Number},     {"1e-400", orbisk::Reading::Number},
      {"", orbisk::Reading::NotANumber},      {"19,05", orbisk::Reading::NotANumber},
      {"1e-5000", orbisk::Reading::NotANumber}, {"1e50000", orbisk::Reading::NotANumber},
      {"1e400", orbisk::Reading::OutOfRange}, {"-1e400", orbisk::Reading::OutOfRange},
      {"1.8e308", orbisk::Reading::OutOfRange}, {"1e4999", orbisk::Reading::OutOfRange},  // past the extended range too
  };
  for (const auto& [text, reading] : cases) {
    SCOPED_TRACE(text);
    const orbisk::NumberReading r = orbisk::ReadNumberOrWhyNot(text, ".");
    EXPECT_EQ(r.reading, reading);
    if (reading == orbisk::Reading::Number) {
      EXPECT_EQ(r.value, ReadNumber(text, "."));
    }
  }
  EXPECT_EQ(orbisk::ReadNumberOrWhyNot(std::string(400, '9'), ".").reading, orbisk::Reading::OutOfRange);
}

struct WriteCase {
  double value;
  int digits;
  const char* expected;
};

TEST(FloatToFixedStr, RoundsOnceHalfAwayFromZero) {
  const std::vector<WriteCase> cases = {
      {9.8651785714285722, 3, "9.865"},
      {0, 3, "0.000"},
      {51.666666666666671, 3, "51.667"},
      {1000000000, 3, "1000000000.000"},
      {-10.205357142857144, 3, "-10.205"},
      {0.0625, 3, "0.063"},         // an exact half rounds away from zero
      {-0.0625, 3, "-0.063"},
      {2.5, 0, "3"},
      {0.0005, 3, "0.001"},         // 0.0005 is just above the half in binary
      {0.0004999, 3, "0.000"},
      {-0.0001, 3, "0.000"},        // rounds to zero: no sign
      {-0.0, 3, "0.000"},
      {4.9406564584124654e-324, 3, "0.000"},
      {999.9995, 3, "1000.000"},    // just above the half: carries
      {1234567890123.4567, 3, "1234567890123.460"},   // 15 significant digits
      {123456789012345.67, 3, "123456789012346.000"},
      {0.1, 15, "0.100000000000000"},
      {999999999999999.9, 3, "1.00000000000000E+15"}, // carries into 16 digits
      {1e15, 3, "1.00000000000000E+15"},
      {-1.2345678901234567e17, 3, "-1.23456789012346E+17"},
      {1.7976931348623157e308, 3, "1.79769313486232E+308"},
      {9999999999999995e4, 3, "1.00000000000000E+20"},
      {std::numeric_limits<double>::infinity(), 3, "INF"},
      {-std::numeric_limits<double>::infinity(), 3, "-INF"},
      {kNoValue, 3, "NAN"},
  };
  for (const auto& [value, digits, expected] : cases) {
    SCOPED_TRACE(expected);
    EXPECT_EQ(FloatToFixedStr(value, digits, "."), expected);
  }
}

// Up to 15 decimals: the exact value scaled past 64 bits, and 15 significant
// digits at most whatever the size of the integer part.
TEST(FloatToFixedStr, EveryCountOfDecimals) {
  const std::vector<WriteCase> cases = {
      {1e11, 12, "100000000000.000000000000"},
      {123.45678901234568, 15, "123.456789012346000"},
      {123.45678901234568, 6, "123.456789"},
      {0.1, 15, "0.100000000000000"},
      {0.1, 4, "0.1000"},
      {1.0 / 3, 15, "0.333333333333333"},
      {2.0 / 3, 15, "0.666666666666667"},
      {1e-15, 15, "0.000000000000001"},
      {4.9999999999999996e-16, 15, "0.000000000000000"},  // just below half the last decimal
      {5.0000000000000004e-16, 15, "0.000000000000001"},
      {4.9406564584124654e-324, 15, "0.000000000000000"},
      {0.9999999999999999, 15, "1.000000000000000"},
      {99.99999999999999, 15, "100.000000000000000"},  // the carry adds an integer digit
      {99.99999999999999, 13, "100.0000000000000"},
      {99.99999999999999, 12, "100.000000000000"},
      {0.0078125, 6, "0.007813"},  // 2^-7: an exact half at the sixth decimal
      {-0.0078125, 6, "-0.007813"},
      {1.00000762939453125, 15, "1.000007629394530"},  // 1 + 2^-17: 15 significant, then zeros
      {0.5, 0, "1"},
      {-0.5, 0, "-1"},
      {-0.49999999999999994, 0, "0"},
      {123456.789, 0, "123457"},
      {4503599627370495.5, 15, "4.50359962737050E+15"},
      {999999999999999.4, 15, "999999999999999.000000000000000"},
      {999999999999999.5, 15, "1.00000000000000E+15"},
      {12345678901234.5, 5, "12345678901234.50000"},
      {1.7976931348623157e308, 15, "1.79769313486232E+308"},
  };
  for (const auto& [value, digits, expected] : cases) {
    SCOPED_TRACE(expected);
    EXPECT_EQ(FloatToFixedStr(value, digits, "."), expected);
  }
}

TEST(FloatToFixedStr, WritesTheSeparatorGiven) {
  EXPECT_EQ(FloatToFixedStr(9.8651785714285722, 3, ","), "9,865");
  EXPECT_EQ(FloatToFixedStr(-10.205357142857144, 3, "\xc2\xb7"), "-10\xc2\xb7" "205");
  EXPECT_EQ(FloatToFixedStr(1e16, 3, ","), "1,00000000000000E+16");
  EXPECT_EQ(FloatToFixedStr(42, 0, ","), "42");
  const std::string threeDotLeaders = "\xe2\x80\xa4\xe2\x80\xa4\xe2\x80\xa4";
  EXPECT_EQ(FloatToFixedStr(-123456789012345.6, 3, threeDotLeaders), "-123456789012346" + threeDotLeaders + "000");
  EXPECT_THROW((void)FloatToFixedStr(1, 3, std::string(13, ':')), std::invalid_argument);
}

// The window's toolkit switches the C library to the user's locale; the
// texts must not follow it, on the slow paths either.
TEST(NumberTexts, IgnoreTheCLibrarysLocale) {
  // The same comma locale by its names on Linux and on Windows.
  const char* comma = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de-DE", "German_Germany.1252"})
    if (comma == nullptr) comma = std::setlocale(LC_ALL, name);
  ASSERT_NE(comma, nullptr);
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  const std::string scientific = FloatToFixedStr(-1.2345678901234567e17, 3, "'");
  const auto longText = ReadNumber("1.000000000000000000000000000001", ".");
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(scientific, "-1'23456789012346E+17");
  EXPECT_EQ(longText, 1.0);
}

TEST(FloatToFixedStr, RejectsDigitsOutOfRange) {
  EXPECT_THROW((void)FloatToFixedStr(1, -1, "."), std::invalid_argument);
  EXPECT_THROW((void)FloatToFixedStr(1, 16, "."), std::invalid_argument);
}

TEST(CountToStr, WritesPlainDecimal) {
  EXPECT_EQ(CountToStr(0), "0");
  EXPECT_EQ(CountToStr(29), "29");
  EXPECT_EQ(CountToStr(-30), "-30");
  EXPECT_EQ(CountToStr(std::numeric_limits<std::int32_t>::min()), "-2147483648");
  EXPECT_EQ(CountToStr(std::numeric_limits<std::int32_t>::max()), "2147483647");
}

}  // namespace

// A start text written for the user's separator reads back as the value it
// stands for, under that separator and no other.
TEST(WithSeparator, AStartTextReadsBackUnderEverySeparator) {
  for (const std::string_view separator : {".", ",", "\xD9\xAB", "abc"}) {
    const std::string text = orbisk::WithSeparator("19.05", separator);
    EXPECT_EQ(orbisk::ReadNumber(text, separator), 19.05) << text;
  }
  EXPECT_EQ(orbisk::WithSeparator("19.05", ","), "19,05");
  EXPECT_EQ(orbisk::WithSeparator("19.05", ""), "19.05");
  EXPECT_EQ(orbisk::WithSeparator("56", ","), "56");
  EXPECT_FALSE(orbisk::ReadNumber(orbisk::WithSeparator("19.05", ","), "."));
}

// A text typed under a separator, written with a point (a link's form), is
// written back under any other as the same value; the sharer's own reads
// it back as typed.
TEST(WithPoint, ALinksTextReadsBackUnderEverySeparator) {
  for (const std::string_view from : {".", ",", "\xD9\xAB", ""}) {
    const std::string typed = orbisk::WithSeparator("0.8", from);
    const std::string linked = orbisk::WithPoint(typed, from);
    EXPECT_EQ(linked, "0.8") << typed;
    for (const std::string_view to : {".", ",", "\xD9\xAB"}) {
      EXPECT_EQ(orbisk::ReadNumber(orbisk::WithSeparator(linked, to), to), 0.8) << typed << " to " << to;
    }
  }
  EXPECT_EQ(orbisk::WithPoint("1-1/4", ","), "1-1/4");
  EXPECT_EQ(orbisk::WithPoint("8,5 %", ","), "8.5 %");
  EXPECT_EQ(orbisk::WithPoint("0,8mm", ","), "0.8mm");
}

// A text that does not read where it was typed ("0.5" under ",") does not
// read wherever its link is opened either: it is not turned into a number.
TEST(WithPoint, ALinksTextThatDidNotReadStillDoesNot) {
  for (const std::string_view from : {".", ",", "\xD9\xAB"}) {
    for (const std::string_view typed : {"0.5", "0,5", "0\xD9\xAB" "5", "1.000,5"}) {
      if (orbisk::ReadNumber(typed, from)) continue;
      const std::string linked = orbisk::WithPoint(typed, from);
      for (const std::string_view to : {".", ",", "\xD9\xAB"}) {
        EXPECT_FALSE(orbisk::ReadNumber(orbisk::WithSeparator(linked, to), to))
            << typed << " from " << from << " to " << to;
      }
    }
  }
  EXPECT_EQ(orbisk::WithPoint("0.5", ","), "0,5");
}
