// The core's wheels against the model's, on generated cases: every tracking
// diameter, count, nearest line, range and blank diameter, share of the
// pitch, angle and marking that make a blank track and identified wheel bit
// for bit, every refusal word for word; the texts of lengths read the same;
// and the cosine of an angle on its own over many more angles. On x86 the software rounding build of the core runs beside
// the x87 one. The run's size and seed: differential_run.h.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "differential_run.h"
#include "wheel_cases.h"
#include "wheel_core_paths.h"
#include "wheel_model.h"

namespace model {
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
  std::uint64_t disagreements = 0, tilted = 0, angles = 0, identified = 0;
  std::map<std::string, std::uint64_t> byField;
  for (std::uint64_t k = 0; k < total; ++k) {
    const WheelInputs in = k < cases.size() ? cases[k] : generator.Next();
    if (in.tilt != 0) ++tilted;
    const WheelTrace expected = model::RunWheel(in);
    for (const auto& [name, value] : expected.fields) {
      if (name == "fit" && value.find(",-,") == std::string::npos) ++angles;
      if (name == "identify" && value.starts_with("0x")) ++identified;
    }
    bool same = true;
    for (const WheelCorePath* core : Cores()) {
      const WheelTrace got = core->trace(in);
      const std::string diff = Difference(expected, got);
      if (diff.empty()) continue;
      // The first differing field's name, as the difference starts with it.
      if (same) ++byField[diff.substr(0, diff.find_first_of("= "))];
      same = false;
      if (++reported <= 20) {
        ADD_FAILURE() << core->name << " differs from the model on " << Describe(in) << "\n  " << diff
                      << "\n  model: " << Format(expected) << "\n  core:  " << Format(got) << "\n  seed " << seed;
      }
    }
    if (!same) ++disagreements;
  }
  std::printf("compared %llu wheel cases (%llu tilted, %llu angles that make a blank track, %llu wheels "
              "identified; seed %llu) on %zu core build(s): %llu disagreements\n",
              static_cast<unsigned long long>(total), static_cast<unsigned long long>(tilted),
              static_cast<unsigned long long>(angles), static_cast<unsigned long long>(identified),
              static_cast<unsigned long long>(seed), Cores().size(), static_cast<unsigned long long>(disagreements));
  for (const auto& [field, count] : byField)
    std::printf("  first differing at %s: %llu\n", field.c_str(), static_cast<unsigned long long>(count));
  EXPECT_EQ(disagreements, 0U) << "seed " << seed;
}

// The texts of lengths, inch fractions among them: each reads to the same
// double and unit, or is refused for the same reason.
TEST(WheelDifferential, LengthTextsAgreeWithTheModel) {
  const std::uint64_t seed = DifferentialSeed();
  const std::vector<LengthText> fixed = WheelCaseGenerator::FixedLengths();
  WheelCaseGenerator generator(seed + 3);
  const std::uint64_t total = DifferentialCases() / 10 + fixed.size();
  int reported = 0;
  std::uint64_t disagreements = 0;
  std::map<std::string, std::uint64_t> outcomes;
  for (std::uint64_t k = 0; k < total; ++k) {
    const LengthText in = k < fixed.size() ? fixed[k] : generator.NextLength();
    const std::string expected = model::LengthTrace(in);
    ++outcomes[expected.substr(0, expected.starts_with("value:") ? 5 : expected.size())];
    for (const WheelCorePath* core : Cores()) {
      const std::string got = core->length(in);
      if (got == expected) continue;
      ++disagreements;
      if (++reported <= 20) {
        ADD_FAILURE() << core->name << " reads " << Describe(in) << " as " << got << ", the model as " << expected
                      << " (seed " << seed << ")";
      }
    }
  }
  std::printf("compared %llu length texts (seed %llu):", static_cast<unsigned long long>(total),
              static_cast<unsigned long long>(seed));
  for (const auto& [outcome, count] : outcomes)
    std::printf(" %s %llu;", outcome.c_str(), static_cast<unsigned long long>(count));
  std::printf(" %llu disagreements\n", static_cast<unsigned long long>(disagreements));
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

  // Will 0.495 in track on 96 DP? 0.005 in off 0.500, 15.3 % of the pitch
  // 1/96 x pi; 47 crests at a tilt of 8.484 degrees (cos = 47 / 47.52) or
  // 94.949 DP; 48 at 96.970 DP (the last rows but one).
  const WheelTrace check = model::RunWheel(rows[rows.size() - 2]);
  EXPECT_NEAR(Number(Field(check, "share")), 15.279, 1e-3);
  std::vector<std::string> fits;
  for (const auto& [n, v] : check.fields) {
    if (n == "fit") fits.push_back(v);
  }
  ASSERT_EQ(fits.size(), 3U);
  EXPECT_EQ(fits[0].substr(0, 3), "47,");
  EXPECT_NEAR(Number(fits[0].substr(3)), 8.484, 5e-4);
  EXPECT_NEAR(Number(fits[0].substr(fits[0].rfind(',') + 1)), 94.949, 5e-4);
  EXPECT_EQ(fits[1].substr(0, 5), "48,-,");  // more than the straight wheel rolls
  EXPECT_NEAR(Number(fits[1].substr(5)), 96.970, 5e-4);
  // The angle that makes a blank track is the tilt that gives its count:
  // 96 DP at 30 degrees on 0.75 in, 62.35 crests; 62 at 30.43 degrees.
  const model::WheelModel tilted(rows[1]);
  EXPECT_NEAR(*tilted.AngleThatTracks(0.75, 62), std::acos(62 / 72.0) * 180 / M_PI, 1e-12);
  EXPECT_EQ(*tilted.AngleThatTracks(1, 48), 60);  // cos = 1/2, exactly
  EXPECT_EQ(*tilted.AngleThatTracks(0.5, 48), 0);
  EXPECT_FALSE(tilted.AngleThatTracks(0.5, 49));
  EXPECT_FALSE(tilted.AngleThatTracks(0, 1));
  // A 0.75 in wheel of 72 teeth: 0.0327 in (0.8312 mm) round the rim,
  // 30.5577 TPI, 96 DP; nearest 0.8 mm (+3.9 %), 96 DP (0.0 %) and, of the
  // common TPI, 30 (+1.9 %).
  const auto id = model::WheelModel(rows.back()).Identify(U::Inch);
  ASSERT_TRUE(id);
  EXPECT_NEAR(id->pitchInches, 0.0327, 5e-5);
  EXPECT_NEAR(id->pitchMillimetres, 0.8312, 5e-5);
  EXPECT_NEAR(id->teethPerInch, 30.5577, 5e-5);
  EXPECT_EQ(id->diametralPitch, 96);
  EXPECT_EQ(id->nearest[0].standard, 0.8);
  EXPECT_NEAR(id->nearest[0].percent, 3.9, 0.05);
  EXPECT_EQ(id->nearest[1].standard, 96);
  EXPECT_EQ(id->nearest[1].percent, 0);
  EXPECT_EQ(id->nearest[2].standard, 30);
  EXPECT_NEAR(id->nearest[2].percent, 1.9, 0.05);
  // Read with its teeth at 30 degrees: 0.0327 x cos 30 = 0.0283 in, 35.2850
  // TPI, nearest 35 (+0.8 %); the DP counted round the rim, 96 still.
  const model::Identity angled = model::AtPatternAngle(*id);
  EXPECT_NEAR(angled.teethPerInch, 35.2850, 5e-5);
  EXPECT_EQ(angled.nearest[2].standard, 35);
  EXPECT_NEAR(angled.nearest[2].percent, 0.8, 0.05);
  EXPECT_EQ(angled.diametralPitch, 96);
  // 12 mm, 41 teeth at 30 degrees: 0.7963 mm, a 0.8 mm wheel (-0.5 %).
  const auto twelve =
      model::WheelModel({.kind = K::DiameterAndTeeth, .value = 12, .teeth = 41}).Identify(U::Millimetre);
  ASSERT_TRUE(twelve);
  EXPECT_NEAR(model::AtPatternAngle(*twelve).pitchMillimetres, 0.7963, 5e-5);
  EXPECT_EQ(model::AtPatternAngle(*twelve).nearest[0].standard, 0.8);
  // The same wheel measured in millimetres: 19.05 mm is 0.75 in exactly.
  const auto metric = model::WheelModel({.kind = K::DiameterAndTeeth, .value = 19.05, .teeth = 72}).Identify(U::Millimetre);
  ASSERT_TRUE(metric);
  EXPECT_NEAR(metric->diametralPitch, 96, 1e-12);

  // Inch fractions: the exact value rounded once; a zero denominator and a
  // term past 2^53 refused; a unit only where one is taken.
  const auto length = [](const char* text, bool unit = false) { return model::LengthTrace({text, ".", unit}); };
  EXPECT_EQ(length("1/2"), "value:" + Exact(0.5));
  EXPECT_EQ(length("3/8"), "value:" + Exact(0.375));
  EXPECT_EQ(length("1-1/4"), "value:" + Exact(1.25));
  EXPECT_EQ(length(" -1 1/4 "), "value:" + Exact(-1.25));
  EXPECT_EQ(length("1/3"), "value:" + Exact(1.0 / 3));
  EXPECT_EQ(length("-0/5"), "value:" + Exact(-0.0));
  EXPECT_EQ(length("1/0"), "refused:zero");
  EXPECT_EQ(length("3/"), "refused:number");
  EXPECT_EQ(length("9007199254740991/1"), "value:" + Exact(9007199254740991.0));
  EXPECT_EQ(length("9007199254740992/1"), "refused:large");
  EXPECT_EQ(length("1 9007199254740990/9007199254740991"), "refused:large");
  EXPECT_EQ(length("1/2in", true), "value:" + Exact(0.5) + ",in");
  EXPECT_EQ(length("1/2in"), "refused:unit");
  EXPECT_EQ(length("3/4\"", true), "value:" + Exact(0.75) + ",in");
  EXPECT_EQ(length("0.8"), "value:" + Exact(0.8));

  // Angles where they do not count; a helix and a tilt together multiply:
  // 0.8 mm at 30 degrees tilted 5 rolls pi x 20 x cos 30 x cos 5 / 0.8 =
  // 67.76 crests on 20 mm, a tracking diameter every 0.2952 mm; the tilt
  // that makes 20 mm track on 67 crests is 9.903 degrees (cos = 67 / 68.017).
  EXPECT_EQ(Field(model::RunWheel({.kind = K::DiametralPitch, .value = 96, .helix = 30}), "make").substr(0, 30),
            "error:a diametral pitch is cou");
  const WheelInputs both{.kind = K::CircularPitch, .value = 0.8, .helix = 30, .tilt = 5,
                                .workUnit = U::Millimetre, .nominal = 20};
  EXPECT_EQ(Field(model::RunWheel(both), "make"), "ok");
  EXPECT_NEAR(Number(Field(model::RunWheel(both), "t1")),
              0.8 / (M_PI * std::cos(M_PI / 6) * std::cos(5 * M_PI / 180)), 1e-15);
  EXPECT_NEAR(*model::WheelModel(both).AngleThatTracks(20, 67),
              std::acos(67 / (20 * M_PI * std::cos(M_PI / 6) / 0.8)) * 180 / M_PI, 1e-12);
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
}  // namespace model
