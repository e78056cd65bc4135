// The core against an independent model of the knurl calculation, on a
// million generated cases per run: every reading, every step's value or
// fault, and the texts written into the boxes must agree bit for bit. On x86
// the core's software rounding runs beside the x87 unit and must agree too.
//
// ORBISK_DIFFERENTIAL_CASES sets the number of cases (default 1000000);
// each run takes a new seed and prints it, and ORBISK_DIFFERENTIAL_SEED
// replays one (differential_run.h), e.g. for a longer sweep by hand:
//   ORBISK_DIFFERENTIAL_CASES=100000000 ORBISK_DIFFERENTIAL_SEED=7 build/tests/model/differential_test
#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "cases.h"
#include "core_paths.h"
#include "differential_run.h"
#include "model.h"

namespace model {
namespace {

std::vector<const CorePath*> Cores() {
  std::vector<const CorePath*> cores = {&kProductCore};
#ifdef KNURL_HAS_PORTABLE_CORE
  cores.push_back(&kPortableCore);
#endif
  return cores;
}

std::string Describe(const Inputs& in) {
  return "\"" + in.wheel + "\" \"" + in.teeth + "\" \"" + in.work + "\" separator \"" + in.separator + "\"";
}

// Compares every core with the model on one case; returns false on a
// disagreement, after reporting the first few.
bool Agree(const Inputs& in, int& reported) {
  const Trace expected = model::Recalculate(in);
  bool same = true;
  for (const CorePath* core : Cores()) {
    const Trace got = core->trace(in);
    const std::string diff = Difference(expected, got);
    if (diff.empty()) continue;
    same = false;
    if (++reported <= 20) {
      ADD_FAILURE() << core->name << " differs from the model on " << Describe(in) << "\n  " << diff
                    << "\n  model: " << Format(expected) << "\n  core:  " << Format(got);
    }
  }
  return same;
}

// The fixed rows and `count` generated cases; returns the disagreements.
std::uint64_t CompareCases(std::uint64_t count, std::uint64_t seed) {
  int reported = 0;
  std::uint64_t compared = 0, disagreements = 0;
  for (const Inputs& in : CaseGenerator::FixedRows()) {
    ++compared;
    if (!Agree(in, reported)) ++disagreements;
  }
  CaseGenerator generator(seed);
  for (std::uint64_t k = 0; k < count; ++k) {
    ++compared;
    if (!Agree(generator.Next(), reported)) ++disagreements;
  }
  std::printf("compared %llu cases (seed %llu) on %zu core build(s): %llu disagreements\n",
              static_cast<unsigned long long>(compared), static_cast<unsigned long long>(seed),
              Cores().size(), static_cast<unsigned long long>(disagreements));
  return disagreements;
}

TEST(Differential, CoreAgreesWithTheModel) {
  EXPECT_EQ(CompareCases(DifferentialCases(), DifferentialSeed()), 0U) << "seed " << DifferentialSeed();
}

// The window runs under the user's locale (the GUI library sets it), whose
// decimal point may be ","; the core must not follow the C library's locale.
TEST(Differential, CoreIgnoresTheProcessLocale) {
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "scripts/install-deps.sh makes this locale";
  EXPECT_EQ(CompareCases(DifferentialCases() / 10, DifferentialSeed() + 1), 0U) << "seed " << DifferentialSeed();
  for (const CorePath* core : Cores()) {
    EXPECT_EQ(core->write(1e21, 3, "."), "1.00000000000000E+21") << core->name;
    EXPECT_EQ(core->write(-0.0625, 3, ","), "-0,063") << core->name;
  }
  std::setlocale(LC_ALL, saved.c_str());
}

// The model itself on the documented rows, so that an agreement above means
// agreement with the expected texts and not a shared mistake.
TEST(Differential, ModelGivesTheDocumentedRows) {
  struct Row {
    Inputs in;
    const char* count;
    const char* diameter;
    Outcome fault;
  };
  const Row rows[] = {
      {{"19.05", "56", "10"}, "29", "9.865", Outcome::Value},
      {{"19.05", "54", "10"}, "28", "9.878", Outcome::Value},
      {{"", "56", "10"}, "29", "9.891", Outcome::Value},
      {{"19.05", "56", "12.7"}, "37", "12.587", Outcome::Value},
      {{"25.4", "50", "100"}, "196", "99.568", Outcome::Value},
      {{"20", "40", "50"}, "100", "50.000", Outcome::Value},
      {{"10", "10", "11"}, "11", "11.000", Outcome::Value},
      {{"10", "10", "15"}, "15", "15.000", Outcome::Value},
      {{"10", "12", "52.5"}, "62", "51.667", Outcome::Value},
      {{"19.05", "56", "0.3"}, "0", "0.000", Outcome::Value},
      {{"19.05", "-56", "10"}, "-30", "10.205", Outcome::Value},
      {{"19.05", "56", "10", ","}, "29", "9,891", Outcome::Value},
      {{"19.05", "0", "10"}, nullptr, nullptr, Outcome::DivisionByZero},
      {{"0", "56", "10"}, nullptr, nullptr, Outcome::DivisionByZero},
      {{"0", "0", "10"}, nullptr, nullptr, Outcome::InvalidOperation},
      {{"0", "56", "0"}, nullptr, nullptr, Outcome::InvalidOperation},
      {{"19.05", "56", "1e308"}, nullptr, nullptr, Outcome::Overflow},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(Describe(r.in));
    const Trace t = model::Recalculate(r.in);
    EXPECT_EQ(t.fault, r.fault);
    EXPECT_EQ(t.countText.value_or("unwritten"), r.count ? r.count : "unwritten");
    EXPECT_EQ(t.diameterText.value_or("unwritten"), r.diameter ? r.diameter : "unwritten");
  }
  // Two readings where the extended rounding decides; the direct rounding
  // to double gives the other neighbour.
  for (const char* text : {"2.211043080585956", "89.069566184448"}) {
    const double through = model::Read(text, ".").value_or(0);
    EXPECT_NE(through, std::strtod(text, nullptr)) << text;
  }
  EXPECT_EQ(model::Read("1e-400", "."), 0.0);
  EXPECT_FALSE(model::Read("1e400", "."));
  EXPECT_FALSE(model::Read("1e-5000", "."));
  EXPECT_EQ(model::Read(".", "."), 0.0);
}

// The writer on its own, for every count of decimals, over doubles the
// recalculation rarely produces: exact halves at the last decimal kept,
// values a hair below a half, the 13- to 15-digit integer parts where fewer
// decimals are kept, values just below a power of ten (the rounding carries
// into one more integer digit), and the scientific texts from 10^15 on.
TEST(Differential, WriterAgreesWithTheModel) {
  std::uint64_t state = DifferentialSeed();
  const auto next = [&] {  // splitmix64
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  };
  constexpr int kMostDecimals = 15;
  int reported = 0;
  std::uint64_t disagreements = 0;
  const std::uint64_t count = DifferentialCases() / 5;
  for (std::uint64_t k = 0; k < count; ++k) {
    const auto decimals = static_cast<int>(k % (kMostDecimals + 1));
    double v = 0;
    switch (next() % 5) {
      case 0:  // an odd multiple of 2^-(decimals + 1): an exact half at the last decimal
        v = std::ldexp(static_cast<double>(2 * (next() % (1ULL << 40)) + 1), -(decimals + 1));
        break;
      case 1: {  // 2^-10 to 2^53, fraction bits to spare
        const auto significand = static_cast<double>(next() >> 11);
        v = std::ldexp(significand, -static_cast<int>(next() % 64));
        break;
      }
      case 2:  // the double nearest to a decimal half at the last decimal
        v = (static_cast<double>(next() % 100'000'000) + 0.5) / std::pow(10.0, decimals);
        break;
      case 3: {  // a few units in the last place below a power of ten
        const double power = std::pow(10.0, static_cast<int>(next() % 17));
        v = power - static_cast<double>(next() % 4) * std::ldexp(power, -53);
        break;
      }
      default:
        do {
          v = std::bit_cast<double>(next());
        } while (!std::isfinite(v));
    }
    if ((next() & 1) != 0) v = -v;
    const char* separator = (next() & 1) != 0 ? "." : ",";
    const std::string expected = model::WriteFixed(v, decimals, separator);
    for (const CorePath* core : Cores()) {
      const std::string got = core->write(v, decimals, separator);
      if (got == expected) continue;
      ++disagreements;
      if (++reported <= 20) {
        ADD_FAILURE() << core->name << " writes " << got << ", the model " << expected << " for "
                      << std::hexfloat << v << " with " << decimals << " decimals";
      }
    }
  }
  EXPECT_EQ(disagreements, 0U) << "seed " << DifferentialSeed();
}

// The model's writer on named values, so that agreement above is agreement
// with the rule and not a shared mistake.
TEST(Differential, ModelWriterGivesTheDocumentedTexts) {
  struct Row {
    double value;
    int decimals;
    const char* text;
  };
  const Row rows[] = {
      {9.8651785714285722, 3, "9.865"},
      {1e11, 12, "100000000000.000000000000"},
      {123.45678901234568, 15, "123.456789012346000"},
      {99.99999999999999, 15, "100.000000000000000"},
      {0.0625, 3, "0.063"},
      {2.5, 0, "3"},
      {999999999999999.9, 3, "1.00000000000000E+15"},
  };
  for (const Row& r : rows) EXPECT_EQ(model::WriteFixed(r.value, r.decimals, "."), r.text) << r.text;
}

}  // namespace
}  // namespace model
