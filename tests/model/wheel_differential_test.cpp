// The core's wheels against the model's, on generated cases: every tracking
// diameter, count, nearest line, range and blank diameter bit for bit, and
// the helix cosine on its own over many more angles. On x86 the software
// rounding build of the core runs beside the x87 one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "wheel_cases.h"
#include "wheel_core_paths.h"
#include "wheel_model.h"

namespace knurl {
namespace {

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::strtoull(v, nullptr, 10) : fallback;
}

std::uint64_t Cases() { return FromEnvironment("ORBISK_DIFFERENTIAL_CASES", 1'000'000); }
std::uint64_t Seed() { return FromEnvironment("ORBISK_DIFFERENTIAL_SEED", 20'261'215); }

std::vector<const WheelCorePath*> Cores() {
  std::vector<const WheelCorePath*> cores = {&kProductCoreWheel};
#ifdef KNURL_HAS_PORTABLE_CORE
  cores.push_back(&kPortableCoreWheel);
#endif
  return cores;
}

TEST(WheelDifferential, CoreAgreesWithTheModel) {
  std::vector<WheelInputs> cases = WheelCaseGenerator::FixedRows();
  WheelCaseGenerator generator(Seed());
  const std::uint64_t count = Cases() / 10;
  int reported = 0;
  std::uint64_t disagreements = 0;
  for (std::uint64_t k = 0; k < count + cases.size(); ++k) {
    const WheelInputs in = k < cases.size() ? cases[k] : generator.Next();
    const WheelTrace expected = model::RunWheel(in);
    for (const WheelCorePath* core : Cores()) {
      const WheelTrace got = core->trace(in);
      const std::string diff = Difference(expected, got);
      if (diff.empty()) continue;
      ++disagreements;
      if (++reported <= 20) {
        ADD_FAILURE() << core->name << " differs from the model on " << Describe(in) << "\n  " << diff
                      << "\n  model: " << Format(expected) << "\n  core:  " << Format(got);
      }
    }
  }
  std::printf("compared %llu wheel cases (seed %llu): %llu disagreements\n",
              static_cast<unsigned long long>(count + cases.size()), static_cast<unsigned long long>(Seed()),
              static_cast<unsigned long long>(disagreements));
  EXPECT_EQ(disagreements, 0U);
}

TEST(WheelDifferential, HelixCosineAgreesWithTheModel) {
  WheelCaseGenerator generator(Seed() + 2);
  const std::uint64_t count = Cases() / 4;
  int reported = 0;
  std::uint64_t disagreements = 0;
  for (std::uint64_t k = 0; k < count; ++k) {
    const double helix = generator.Helix();
    const model::Cosine expected = model::CosineOfDegrees(helix);
    for (const WheelCorePath* core : Cores()) {
      model::Cosine got;
      core->cosine(helix, got.significand, got.exponent);
      if (got == expected) continue;
      ++disagreements;
      if (++reported <= 20) {
        ADD_FAILURE() << core->name << " cos " << Exact(helix) << ": " << std::hex << got.significand << " "
                      << std::dec << got.exponent << ", the model " << std::hex << expected.significand << " "
                      << std::dec << expected.exponent;
      }
    }
  }
  EXPECT_EQ(disagreements, 0U);
}

// The model on the trade's answers, so that agreement above is agreement
// with them and not a shared mistake.
TEST(WheelDifferential, ModelGivesTheTradesAnswers) {
  const auto field = [](const WheelTrace& t, const std::string& name) {
    for (const auto& [n, v] : t.fields) {
      if (n == name) return v;
    }
    return std::string("(none)");
  };
  using K = WheelKind;
  const WheelTrace dp96 = model::RunWheel({K::DiametralPitch, 96, 0, 0, 0.5, 0.5, 0.5, 0.004});
  EXPECT_EQ(field(dp96, "count"), "48");
  EXPECT_EQ(field(dp96, "near").substr(0, 11), "48,0x1p-1;4");
  EXPECT_EQ(field(dp96, "range"), "48,48,0");
  EXPECT_EQ(field(dp96, "blank"), Exact(0.496));
  EXPECT_EQ(field(model::RunWheel({K::DiametralPitch, 96, 0, 30, 0.75, 0, 0, 0}), "count"), "62");
  EXPECT_EQ(field(model::RunWheel({K::CircularPitch, 1, 0, 0, 10, 10, 11, 0}), "range"), "32,34,0");
  EXPECT_EQ(field(model::RunWheel({K::DiameterAndTeeth, 10, 12, 0, 52.5, 0, 0, 0}), "near").substr(0, 3), "63,");
  EXPECT_EQ(model::CosineOfDegrees(60), (model::Cosine{std::uint64_t{1} << 63, -64}));
}

}  // namespace
}  // namespace knurl
