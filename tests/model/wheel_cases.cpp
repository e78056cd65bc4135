#include "wheel_cases.h"

#include <cmath>
#include <limits>
#include <string>

#include "model.h"

namespace knurl {

std::uint64_t WheelCaseGenerator::Bits() {  // splitmix64
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// A decimal up to `max` with up to `maxDecimals` decimals, read as typed.
double WheelCaseGenerator::Decimal(double max, int maxDecimals) {
  const auto decimals = static_cast<int>(Below(static_cast<std::uint64_t>(maxDecimals) + 1));
  std::uint64_t scale = 1;
  for (int k = 0; k < decimals; ++k) scale *= 10;
  const std::uint64_t units = Below(static_cast<std::uint64_t>(max * static_cast<double>(scale)) + 1);
  std::string text = std::to_string(units / scale);
  if (decimals > 0) {
    std::string fraction = std::to_string(units % scale);
    text += "." + std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0') + fraction;
  }
  return model::Read(text, ".").value_or(0);
}

double WheelCaseGenerator::Pick(std::initializer_list<double> values) {
  return values.begin()[Below(values.size())];
}

// The value itself or a few units in the last place beside it.
double WheelCaseGenerator::Nudged(double value) {
  for (auto steps = Below(4); steps > 0 && Chance(50); --steps)
    value = std::nextafter(value, Chance(50) ? 0.0 : std::numeric_limits<double>::infinity());
  return value;
}

double WheelCaseGenerator::Helix() {
  const auto r = Below(100);
  if (r < 25) return static_cast<double>(Below(90));
  if (r < 45) return std::fmin(Decimal(89.999, 3), 89.999);
  if (r < 65) return Uniform() * 90;
  if (r < 75) {  // near 90
    const double h = 90 - std::ldexp(1 + Uniform(), -static_cast<int>(Below(50)));
    return h < 90 && h >= 0 ? h : 89.5;
  }
  if (r < 85) return std::ldexp(1 + Uniform(), -static_cast<int>(Below(1070)));  // near 0
  return Nudged(Pick({45, 60, 30, 1, 89}));
}

WheelInputs WheelCaseGenerator::Next() {
  WheelInputs in;
  in.kind = static_cast<WheelKind>(Below(4));
  const bool trade = Chance(60);
  switch (in.kind) {
    case WheelKind::DiameterAndTeeth:
      in.value = Decimal(Chance(90) ? 40 : 2000, 3);
      in.teeth = Chance(85) ? static_cast<double>(3 + Below(150)) : Decimal(200, 2);
      break;
    case WheelKind::CircularPitch:
      in.value = trade ? Pick({0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 1, 1.2, 1.25, 1.5, 1.6, 2, 2.5}) : Decimal(5, 3);
      break;
    case WheelKind::TeethPerInch:
      in.value = trade ? Pick({10, 12, 14, 16, 20, 21, 25, 30, 33, 35, 40, 47, 50, 80}) : Decimal(100, 2);
      break;
    case WheelKind::DiametralPitch:
      in.value = trade ? Pick({32, 48, 64, 80, 96, 128, 160, 192}) : Decimal(300, 2);
      break;
  }
  if (in.kind != WheelKind::DiameterAndTeeth) {
    const auto r = Below(100);
    in.helix = r < 40 ? 0 : r < 65 ? 30 : r < 72 ? 45 : r < 80 ? 60 : Helix();
  }

  // The nominal diameter: on or beside a tracking diameter, typed, or large.
  const auto r = Below(100);
  const double count = static_cast<double>(1 + Below(Chance(80) ? 400 : 100000));
  if (r < 40) {
    const double cosine = std::cos(in.helix * M_PI / 180);
    double perUnit = 0;
    switch (in.kind) {
      case WheelKind::DiameterAndTeeth: perUnit = in.teeth / in.value; break;
      case WheelKind::CircularPitch: perUnit = M_PI * cosine / in.value; break;
      case WheelKind::TeethPerInch: perUnit = in.value * M_PI * cosine; break;
      case WheelKind::DiametralPitch: perUnit = in.value * (in.helix == 60 ? 0.5 : cosine); break;
    }
    in.nominal = Nudged(count / perUnit);
  } else if (r < 90) {
    in.nominal = Decimal(Chance(90) ? 200 : 100000, 4);
  } else if (r < 95) {
    in.nominal = Nudged(Pick({2147483647, 2147483648.0, 2147483646.5, 1e10, 1e300}) / (in.kind == WheelKind::DiametralPitch ? in.value : 1));
  } else {
    in.nominal = Pick({0, 5e-324, 1e-300, 1e-9});
  }
  if (!std::isfinite(in.nominal) || in.nominal < 0) in.nominal = 1;

  in.from = Chance(50) ? in.nominal : in.nominal * Uniform();
  in.to = Chance(5) ? 1e300 : Chance(20) ? in.from : Nudged(in.from + Uniform() * 5);
  const auto g = Below(100);
  in.growth = g < 40 ? 0 : g < 80 ? Decimal(0.05, 4) : g < 95 ? in.nominal + Uniform() : -Decimal(0.01, 3);

  // Input no wheel has, and values at the edges of the double range.
  if (Chance(3)) in.value = Pick({0, -1, -0.0, 5e-324, 1e-300, 1e300, 1.7976931348623157e308});
  if (Chance(2)) in.teeth = Pick({0, -56, 1e-300, 1e300});
  if (Chance(2)) in.helix = Pick({-1, 90, 90.5, -0.0, std::nextafter(90.0, 0.0), std::numeric_limits<double>::quiet_NaN()});
  if (in.kind == WheelKind::DiameterAndTeeth && in.value > 0 && in.teeth > 0 &&
      in.value * M_PI / in.teeth < 1e-290) {
    in.value = 19.05;  // a pitch that underflows to 0 is the window's fault case, not a wheel's
  }
  return in;
}

std::vector<WheelInputs> WheelCaseGenerator::FixedRows() {
  using K = WheelKind;
  return {
      {K::DiametralPitch, 96, 0, 0, 0.5, 0.5, 0.5, 0.004},
      {K::DiametralPitch, 96, 0, 30, 0.75, 0.5, 1, 0},
      {K::CircularPitch, 1, 0, 0, 12, 10, 11, 0.1},
      {K::CircularPitch, 1, 0, 30, 12, 10, 11, 0.1},
      {K::TeethPerInch, 21, 0, 0, 0.25, 0.25, 1, 0.01},
      {K::DiameterAndTeeth, 10, 12, 0, 52.5, 52.5, 52.5, 0},
      {K::DiameterAndTeeth, 19.05, 56, 0, 10, 9, 11, 0},
      {K::DiametralPitch, 1, 0, 0, 2147483647, 2147483640, 1e12, 0},
      {K::DiametralPitch, 0, 0, 0, 1, 1, 1, 0},
      {K::CircularPitch, 1, 0, 90, 1, 1, 1, 0},
  };
}

}  // namespace knurl
