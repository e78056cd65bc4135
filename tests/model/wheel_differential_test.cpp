// The core's wheels against the model's, on generated cases: every tracking
// diameter, count, nearest line, range and blank diameter bit for bit, every
// refusal word for word, and the cosine of an angle on its own over many
// more angles. On x86 the software rounding build of the core runs beside
// the x87 one. The run's size and seed: differential_run.h.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "differential_run.h"
#include "wheel_cases.h"
#include "wheel_core_paths.h"
#include "wheel_model.h"

namespace knurl {
namespace {

std::vector<const WheelCorePath*> Cores() {
  std::vector<const WheelCorePath*> cores = {&kProductCoreWheel};
#ifdef KNURL_HAS_PORTABLE_CORE
  cores.push_back(&kPortableCoreWheel);
#endif
  return cores;
}

TEST(WheelDifferential, CoreAgreesWithTheModel) {
  const std::uint64_t seed = DifferentialSeed();
  std::vector<WheelInputs> cases = WheelCaseGenerator::FixedRows();
  WheelCaseGenerator generator(seed);
  const std::uint64_t total = DifferentialCases() / 10 + cases.size();
  int reported = 0;
  std::uint64_t disagreements = 0, tilted = 0;
  for (std::uint64_t k = 0; k < total; ++k) {
    const WheelInputs in = k < cases.size() ? cases[k] : generator.Next();
    if (in.tilt != 0) ++tilted;
    const WheelTrace expected = model::RunWheel(in);
    bool same = true;
    for (const WheelCorePath* core : Cores()) {
      const WheelTrace got = core->trace(in);
      const std::string diff = Difference(expected, got);
      if (diff.empty()) continue;
      same = false;
      if (++reported <= 20) {
        ADD_FAILURE() << core->name << " differs from the model on " << Describe(in) << "\n  " << diff
                      << "\n  model: " << Format(expected) << "\n  core:  " << Format(got) << "\n  seed " << seed;
      }
    }
    if (!same) ++disagreements;
  }
  std::printf("compared %llu wheel cases (%llu tilted; seed %llu) on %zu core build(s): %llu disagreements\n",
              static_cast<unsigned long long>(total), static_cast<unsigned long long>(tilted),
              static_cast<unsigned long long>(seed), Cores().size(), static_cast<unsigned long long>(disagreements));
  EXPECT_EQ(disagreements, 0U) << "seed " << seed;
}

TEST(WheelDifferential, CosineAgreesWithTheModel) {
  const std::uint64_t seed = DifferentialSeed();
  WheelCaseGenerator generator(seed + 2);
  const std::uint64_t count = DifferentialCases() / 4;
  int reported = 0;
  std::uint64_t disagreements = 0;
  for (std::uint64_t k = 0; k < count; ++k) {
    const double angle = generator.Angle();
    const model::Cosine expected = model::CosineOfDegrees(angle);
    for (const WheelCorePath* core : Cores()) {
      model::Cosine got;
      core->cosine(angle, got.significand, got.exponent);
      if (got == expected) continue;
      ++disagreements;
      if (++reported <= 20) {
        ADD_FAILURE() << core->name << " cos " << Exact(angle) << ": " << std::hex << got.significand << " "
                      << std::dec << got.exponent << ", the model " << std::hex << expected.significand << " "
                      << std::dec << expected.exponent << " (seed " << seed << ")";
      }
    }
  }
  EXPECT_EQ(disagreements, 0U) << "seed " << seed;
}

// The model on the trade's worked answers, so that agreement above is
// agreement with them and not a shared mistake.
std::string Field(const WheelTrace& t, const std::string& name) {
  for (const auto& [n, v] : t.fields) {
    if (n == name) return v;
  }
  return "(none)";
}

double Number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// "near": the count and diameter at or below (0 and 0 for none) and above.
struct Near {
  long below = 0;
  double belowDiameter = 0;
  long above = 0;
  double aboveDiameter = 0;
};
Near ReadNear(const WheelTrace& t) {
  const std::string text = Field(t, "near");
  const auto semicolon = text.find(';');
  const std::string low = text.substr(0, semicolon), high = text.substr(semicolon + 1);
  Near n;
  if (low != "-") {
    n.below = std::strtol(low.c_str(), nullptr, 10);
    n.belowDiameter = Number(low.substr(low.find(',') + 1));
  }
  n.above = std::strtol(high.c_str(), nullptr, 10);
  n.aboveDiameter = Number(high.substr(high.find(',') + 1));
  return n;
}

TEST(WheelDifferential, ModelGivesTheTradesAnswers) {
  using K = WheelKind;
  using U = Unit;
  const std::vector<WheelInputs> rows = WheelCaseGenerator::FixedRows();

  // 96 DP on 1/2 in: 48 teeth, the blank 0.500 less the growth, 49 next at
  // 0.5104 in.
  const WheelTrace dp96 = model::RunWheel(rows[0]);
  EXPECT_EQ(Field(dp96, "count"), "48");
  EXPECT_EQ(Field(dp96, "near"), "48," + Exact(0.5) + ";49," + Exact(49.0 / 96));
  EXPECT_EQ(Field(dp96, "range"), "48,48,0");
  EXPECT_EQ(Field(dp96, "blank"), Exact(0.496));
  // 96 DP tilted 30 degrees on 0.75 in: 0.75 x 96 x cos 30 = 62.35.
  EXPECT_EQ(Field(model::RunWheel(rows[1]), "count"), "62");
  // 1 mm pitch between 10 and 11 mm: 32 at 10.186, 33 at 10.504, 34 at
  // 10.823, every 1/pi mm.
  const WheelTrace mm = model::RunWheel(rows[2]);
  EXPECT_EQ(Field(mm, "range"), "32,34,0");
  const Near round105 = ReadNear(mm);
  EXPECT_EQ(round105.below, 32);
  EXPECT_NEAR(round105.belowDiameter, 10.186, 5e-4);
  EXPECT_EQ(round105.above, 33);
  EXPECT_NEAR(round105.aboveDiameter, 10.504, 5e-4);
  EXPECT_NEAR(Number(Field(mm, "t1")), 0.3183, 5e-5);
  // 20 TPI normal to the teeth of a 30 degree helix: 17.32 TPI round the
  // work, one tooth every 1 / 17.32 in of circumference.
  const double t1 = Number(Field(model::RunWheel(rows[3]), "t1"));
  EXPECT_NEAR(1 / (M_PI * t1), 17.3205, 1e-4);
  EXPECT_NEAR(1 / (M_PI * t1), 20 * std::sqrt(3.0) / 2, 1e-12);
  // A 2 mm wheel on inch stock: a line every 2 / (25.4 pi) in.
  const WheelTrace inch = model::RunWheel(rows[4]);
  EXPECT_NEAR(Number(Field(inch, "t1")), 2 / (25.4 * M_PI), 1e-17);
  EXPECT_NEAR(Number(Field(inch, "t1000")), 2000 / (25.4 * M_PI), 1e-13);
  // 96 DP on 12.7 mm as on 1/2 in, and 64 DP on 3 x 25.4 / 64 mm, each
  // tracking diameter the double its decimal reads as; an inch pitch on
  // millimetre work as a 1.27 mm one.
  EXPECT_EQ(Field(model::RunWheel(rows[5]), "near").substr(0, 3 + Exact(12.7).size()), "48," + Exact(12.7));
  EXPECT_EQ(Field(model::RunWheel(rows[5]), "range"), "48,48,0");
  EXPECT_EQ(Field(model::RunWheel(rows[6]), "near").substr(0, 2 + Exact(1.190625).size()), "3," + Exact(1.190625));
  EXPECT_NEAR(Number(Field(model::RunWheel(rows[7]), "t1")), 1.27 / M_PI, 1e-15);

  // Angles where they do not count or do not go together.
  EXPECT_EQ(Field(model::RunWheel({.kind = K::DiametralPitch, .value = 96, .helix = 30}), "make").substr(0, 30),
            "error:a diametral pitch is cou");
  EXPECT_EQ(Field(model::RunWheel({.kind = K::CircularPitch, .value = 1, .helix = 30, .tilt = 10}), "make"),
            "error:give the helix of the teeth or the tilt of the knurl's axis, not both");
  EXPECT_EQ(Field(model::RunWheel({.kind = K::TeethPerInch, .value = 20, .tilt = 90}), "make"),
            "error:the tilt must be at least 0 and below 90 degrees");

  // Nominal diameters: none below 0 or NaN; no line at or below -0, 0 or
  // a denormal, 1 above; past the 32-bit counts at infinity.
  const auto near = [](double nominal) {
    return Field(model::RunWheel({.kind = K::DiametralPitch, .value = 96, .workUnit = U::Inch, .nominal = nominal}),
                 "near");
  };
  EXPECT_EQ(near(-1), "error:the work diameter must not be negative");
  EXPECT_EQ(near(std::numeric_limits<double>::quiet_NaN()), "error:the work diameter is not a number");
  for (const double tiny : {-0.0, 0.0, 5e-324, 2.2250738585072009e-308})
    EXPECT_EQ(near(tiny), "-;1," + Exact(1.0 / 96)) << tiny;
  EXPECT_EQ(near(std::numeric_limits<double>::infinity()), "fault:CountOutOfRange");

  EXPECT_EQ(model::CosineOfDegrees(60), (model::Cosine{std::uint64_t{1} << 63, -64}));
}

}  // namespace
}  // namespace knurl
