#include "wheel_cases.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "model.h"

namespace model {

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

double WheelCaseGenerator::Angle() {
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

// A double where a diameter goes, as the planning request may read it:
// below 0, -0, 0, denormal, huge, infinite or not a number.
double WheelCaseGenerator::Edge() {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  switch (Below(12)) {
    case 0: return -Decimal(200, 4);  // typed with a minus, -0 among them
    case 1: return -0.0;
    case 2: return 0;
    case 3: return std::ldexp(static_cast<double>(1 + Below(std::uint64_t{1} << 52)), -1074);  // any denormal
    case 4: return Pick({5e-324, -5e-324, 2.2250738585072009e-308, 2.2250738585072014e-308});
    case 5: return Pick({1e-300, 1e-9, -1e-9});
    case 6: return Pick({1e300, std::numeric_limits<double>::max(), 1e20, 1e15});
    case 7: return kInf;
    case 8: return -kInf;
    case 9: return std::numeric_limits<double>::quiet_NaN();
    case 10: return -Pick({1e300, std::numeric_limits<double>::max(), 2147483648.0});
    default: return std::ldexp(1 + Uniform(), static_cast<int>(Below(2098)) - 1074);  // any positive double
  }
}

namespace {

// About the crests per unit of work diameter, k, in doubles: enough to
// place diameters near tracking diameters. `straight`: with no helix and no
// tilt.
double ApproximatePerUnit(const WheelInputs& in, bool straight) {
  const auto cosine = [&](double degrees) {
    if (straight) return 1.0;
    return degrees == 60 ? 0.5 : std::cos(degrees * M_PI / 180);
  };
  double perUnit = 0;
  Unit marking = Unit::Inch;
  switch (in.kind) {
    case WheelKind::DiameterAndTeeth:
      perUnit = in.teeth / in.value;
      marking = Unit::Unnamed;
      break;
    case WheelKind::CircularPitch:
      perUnit = M_PI * cosine(in.helix) / in.value;
      marking = in.pitchUnit;
      break;
    case WheelKind::TeethPerInch: perUnit = in.value * M_PI * cosine(in.helix); break;
    case WheelKind::DiametralPitch: perUnit = in.value; break;
  }
  if (marking != Unit::Unnamed && in.workUnit != Unit::Unnamed && marking != in.workUnit)
    perUnit = marking == Unit::Inch ? perUnit / 25.4 : perUnit * 25.4;
  return perUnit * cosine(in.tilt);
}

}  // namespace

// A nominal diameter (or blank): on or beside a tracking diameter, between
// two, typed, near the end of the 32-bit counts, or at the edges of the
// double range.
double WheelCaseGenerator::Diameter(const WheelInputs& in) {
  const double perUnit = ApproximatePerUnit(in, false);
  const auto r = Below(100);
  const auto count = [&] { return static_cast<double>(1 + Below(Chance(80) ? 400 : 100000)); };
  if (r < 30) return Nudged(count() / perUnit);
  if (r < 40) return (count() + (Chance(50) ? Uniform() : Uniform() * 0.1)) / perUnit;
  if (r < 70) return Decimal(Chance(90) ? 200 : 100000, 4);
  if (r < 78) return Nudged(Pick({2147483646, 2147483646.5, 2147483647, 2147483647.5, 2147483648.0}) / perUnit);
  return Edge();
}

// A length to take as a share of the pitch: a nominal diameter less a
// tracking diameter near it, a share of the pitch round the work, a typed
// one, or one at the edges of the double range.
double WheelCaseGenerator::Length(const WheelInputs& in) {
  const double perUnit = ApproximatePerUnit(in, false);
  const auto r = Below(100);
  if (r < 30) return in.nominal - std::round(in.nominal * perUnit) / perUnit;
  if (r < 60) return (Chance(50) ? Uniform() : Pick({0.02, 0.04, 0.08, 0.5, 1})) * M_PI / perUnit;
  if (r < 80) return (Chance(30) ? -1 : 1) * Decimal(Chance(80) ? 1 : 1000, 4);
  return Edge();
}

// A count to fit the nominal diameter to: about the count the straight
// wheel rolls there (where the angle is 0 or there is none), any count
// below it (any angle), small ones, and the ends of the 32-bit range.
std::int32_t WheelCaseGenerator::Count(const WheelInputs& in) {
  const double straight = in.nominal * ApproximatePerUnit(in, true);
  const double estimate = std::isfinite(straight) ? std::clamp(std::floor(straight), 0.0, 2147483647.0) : 0;
  const auto r = Below(100);
  double count = 1;
  if (r < 30) {
    count = estimate + static_cast<double>(Below(5)) - 2;
  } else if (r < 60) {
    count = std::floor(estimate * Uniform()) + 1;
  } else if (r < 75) {
    count = static_cast<double>(1 + Below(Chance(50) ? 10 : 1000));
  } else {
    count = Pick({0, -1, 1, 2, 2147483647, -2147483648.0});
  }
  return static_cast<std::int32_t>(std::clamp(count, -2147483648.0, 2147483647.0));
}

WheelInputs WheelCaseGenerator::Next() {
  WheelInputs in;
  in.kind = static_cast<WheelKind>(Below(4));
  in.workUnit = static_cast<Unit>(Below(3));
  in.pitchUnit = static_cast<Unit>(Below(3));
  const bool trade = Chance(60);
  switch (in.kind) {
    case WheelKind::DiameterAndTeeth:
      in.value = Decimal(Chance(90) ? 40 : 2000, 3);
      in.teeth = Chance(85) ? static_cast<double>(3 + Below(150)) : Decimal(200, 2);
      if (Chance(40)) {  // a wheel to identify, its teeth within a few per cent of a standard's
        const bool inches = in.workUnit == Unit::Inch;
        in.value = std::fmax(inches ? Decimal(1.5, 4) : Decimal(40, 3), 0.25);
        const double inchDiameter = inches ? in.value : in.value / 25.4;
        const auto system = Below(3);
        const double teeth = system == 0   ? inchDiameter * Pick({64, 96, 128, 160})
                             : system == 1 ? M_PI * inchDiameter * Pick({14, 16, 20, 21, 25, 30, 33, 35, 40, 47, 50})
                                           : M_PI * inchDiameter * 25.4 / Pick({0.5, 0.6, 0.8, 1.0, 1.2, 1.6});
        in.teeth = std::fmax(1, std::round(teeth * (1 + (Uniform() - 0.5) * 0.06)));
      }
      break;
    case WheelKind::CircularPitch:
      in.value = trade ? Pick({0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 1, 1.2, 1.25, 1.5, 1.6, 2, 2.5, 0.025, 0.05, 0.0625})
                       : Decimal(5, 3);
      break;
    case WheelKind::TeethPerInch:
      in.value = trade ? Pick({10, 12, 14, 16, 20, 21, 25, 30, 33, 35, 40, 47, 50, 80}) : Decimal(100, 2);
      break;
    case WheelKind::DiametralPitch:
      in.value = trade ? Pick({32, 48, 64, 80, 96, 128, 160, 192}) : Decimal(300, 2);
      break;
  }

  // A helix where the marking is normal to the teeth, or a tilt; now and
  // then a helix where it does not count, or both angles.
  const bool helixCounts = in.kind == WheelKind::CircularPitch || in.kind == WheelKind::TeethPerInch;
  const auto tradeAngle = [&] { return Pick({30, 30, 45, 60, 15, 5}); };
  const auto a = Below(100);
  if (helixCounts && a < 40) {
    in.helix = Chance(50) ? tradeAngle() : Angle();
  } else if (a < 75) {
    in.tilt = Chance(40) ? tradeAngle() : Angle();
  }
  if (Chance(3)) in.helix = Chance(50) ? 30 : Angle();
  if (Chance(3)) {
    in.helix = Chance(50) ? 30 : Angle();
    in.tilt = Chance(50) ? tradeAngle() : Angle();
  }

  in.nominal = Diameter(in);
  in.from = Chance(50) ? in.nominal : in.nominal * Uniform();
  in.to = Chance(5) ? 1e300 : Chance(20) ? in.from : Nudged(in.from + Uniform() * 5);
  if (Chance(5)) in.from = Chance(50) ? Edge() : Diameter(in);
  if (Chance(5)) in.to = Chance(50) ? Edge() : Diameter(in);
  const auto g = Below(100);
  in.growth = g < 40   ? 0
              : g < 75 ? Decimal(0.05, 4)
              : g < 90 ? in.nominal + Uniform()
              : g < 96 ? -Decimal(0.01, 3)
                       : Pick({std::numeric_limits<double>::quiet_NaN(), -0.0, 5e-324,
                               std::numeric_limits<double>::infinity()});

  in.length = Length(in);
  in.count = Count(in);

  // Input no wheel has, and values at the edges of the double range.
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double kMax = std::numeric_limits<double>::max();
  if (Chance(3)) in.value = Pick({0, -1, -0.0, 5e-324, 1e-300, 1e300, kMax, kInf, -kInf, nan});
  if (Chance(2)) in.teeth = Pick({0, -56, 1e-300, 1e300, kInf, nan});
  const auto badAngle = [&] {
    return Pick({-1, 90, 90.5, 180, -0.0, 5e-324, -5e-324, std::nextafter(90.0, 0.0), kInf, -kInf, nan});
  };
  if (Chance(2)) in.helix = badAngle();
  if (Chance(2)) in.tilt = badAngle();
  if (in.kind == WheelKind::DiameterAndTeeth && in.value > 0 && in.teeth > 0 &&
      in.value * M_PI / in.teeth < 1e-290) {
    in.value = 19.05;  // a pitch that underflows to 0 is the window's fault case, not a wheel's
  }
  return in;
}

// A whole number's digits: small, about a million, near 2^53 on either
// side, or past it; now and then with leading zeros.
std::string WheelCaseGenerator::WholeNumber() {
  constexpr std::uint64_t kLimit = std::uint64_t{1} << 53;
  std::string digits;
  switch (Below(8)) {
    case 0:
    case 1:
    case 2: digits = std::to_string(Below(20)); break;
    case 3: digits = std::to_string(Below(1000000)); break;
    case 4: digits = std::to_string(Bits() >> Below(64)); break;
    case 5: digits = std::to_string(kLimit - 3 + Below(6)); break;
    case 6: digits = std::to_string(Pick({2, 4, 8, 16, 32, 64, 128, 1000, 1024})); break;
    default:
      for (auto n = 1 + Below(30); n > 0; --n) digits += static_cast<char>('0' + Below(10));
  }
  if (Chance(5)) digits.insert(0, std::string(1 + Below(3), '0'));
  return digits;
}

LengthText WheelCaseGenerator::NextLength() {
  LengthText t;
  t.separator = Chance(80) ? "." : Chance(50) ? "," : "\xC2\xB7";
  t.unitAllowed = Chance(50);
  const auto spaces = [&] { return Chance(70) ? std::string() : std::string(1 + Below(3), ' '); };
  std::string text;
  const auto r = Below(100);
  if (r < 75) {  // a fraction or a mixed number
    const std::string whole = WholeNumber();
    std::string numerator = WholeNumber();
    std::string denominator = Chance(8) ? std::string(Chance(50) ? "0" : "00") : WholeNumber();
    if (denominator.find_first_not_of('0') == std::string::npos && Chance(50)) denominator = "1";
    if (Chance(40)) {
      text = whole + (Chance(50) ? "-" : std::string(1 + Below(3), ' '));
      if (Chance(70)) {  // as inch stock is named: 1-1/4, 2 3/8
        numerator = std::to_string(1 + Below(15));
        denominator = std::to_string(2 << Below(6));
      }
    }
    text += numerator + "/" + denominator;
    if (Chance(25)) text.insert(0, Chance(70) ? "-" : "+");
  } else if (r < 90) {  // almost one: a piece missing or one too many
    static const char* const kBroken[] = {"3/", "/4", "1//2", "1/2/3", "1 - 1/2", "1- 1/2", "1 -1/2", "1--1/2",
                                          "- 1/2", "+-1/2", "1/-2", "1.5/2", "1/2.5", "1,5/2", "1 /2", "1/ 2",
                                          "1 1 1/2", "1-1-1/2", "1\t1/2", "1/2e3", "1/0x10", "-", "/", " ",
                                          "", "1/2 1", "1 1/2-", "1e1/2", "++1/2", "0/0", "00/00", "1/0"};
    text = kBroken[Below(std::size(kBroken))];
  } else {  // a plain number, as typed
    text = std::to_string(Below(1000));
    if (Chance(60)) text += t.separator + std::to_string(Below(10000));
    if (Chance(20)) text += "e" + std::to_string(static_cast<int>(Below(700)) - 350);
    if (Chance(20)) text.insert(0, "-");
    if (Chance(10)) text = Chance(50) ? "1e400" : "1,5";
  }
  text = spaces() + text + spaces();
  if (Chance(20)) text += spaces() + (Chance(50) ? "mm" : "in");
  t.text = text;
  return t;
}

std::vector<LengthText> WheelCaseGenerator::FixedLengths() {
  return {
      {"1/2"}, {"3/8"}, {"1-1/4"}, {"1 1/4"}, {" -1   1/4 "}, {"+3/8"}, {"-0/5"}, {"1/3"}, {"2/3"}, {"1/0"},
      {"0/0"}, {"3/"}, {"/4"}, {"1 /2"}, {"1 - 1/4"},
      // Both terms up to 2^53 - 1, and one past it.
      {"9007199254740991/1"}, {"9007199254740992/1"}, {"1/9007199254740991"}, {"1/9007199254740992"},
      {"1-9007199254740990/9007199254740991"}, {"1 1/9007199254740991"}, {"2-1/4503599627370496"},
      {"99999999999999999999 1/0"}, {"9007199254740993/3"},
      // Units: taken for a pitch, refused elsewhere.
      {"1/2in", ".", true}, {"1 1/4 mm", ".", true}, {"2mm", ".", true}, {"0.05in", ".", true}, {"1/2in"},
      {"1/0in"}, {"in", ".", true}, {"0,8", ",", true}, {"0.8"}, {"0,8"},
  };
}

std::vector<WheelInputs> WheelCaseGenerator::FixedRows() {
  using K = WheelKind;
  using U = Unit;
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  return {
      // The trade's worked answers (wheel_differential_test.cpp checks the
      // model gives them): 96 DP on 1/2 in, 48 teeth; tilted 30 degrees on
      // 0.75 in, 0.75 x 96 x cos 30 = 62.35, so 62; 1 mm pitch between 10
      // and 11 mm, 32, 33, 34; 20 TPI normal at 30 degrees, 17.32 TPI round
      // the work; a 2 mm wheel on inch stock, a line every 2 / (25.4 pi) in.
      {.kind = K::DiametralPitch, .value = 96, .workUnit = U::Inch, .nominal = 0.5, .from = 0.5, .to = 0.5,
       .growth = 0.004},
      {.kind = K::DiametralPitch, .value = 96, .tilt = 30, .workUnit = U::Inch, .nominal = 0.75, .from = 0.5, .to = 1},
      {.kind = K::CircularPitch, .value = 1, .workUnit = U::Millimetre, .pitchUnit = U::Millimetre, .nominal = 10.5,
       .from = 10, .to = 11, .growth = 0.1},
      {.kind = K::TeethPerInch, .value = 20, .helix = 30, .workUnit = U::Inch, .nominal = 1, .from = 0.5, .to = 1},
      {.kind = K::CircularPitch, .value = 2, .workUnit = U::Inch, .pitchUnit = U::Millimetre, .nominal = 0.5,
       .from = 0.45, .to = 0.55},
      // Around them: DP on millimetre work, whose tracking diameters typed
      // as decimals (12.7 mm, 48 crests of 96 DP; 1.190625 mm, 3 of 64 DP)
      // are the very doubles they read as, the inch being 25.4 mm exactly;
      // an inch pitch on millimetre work, units left unnamed, a 30 degree
      // helix, a tilted window's wheel.
      {.kind = K::DiametralPitch, .value = 96, .workUnit = U::Millimetre, .nominal = 12.7, .from = 12.7, .to = 12.7},
      {.kind = K::DiametralPitch, .value = 64, .workUnit = U::Millimetre, .nominal = 1.190625, .from = 1.190625,
       .to = 1.190625},
      {.kind = K::CircularPitch, .value = 0.05, .workUnit = U::Millimetre, .pitchUnit = U::Inch, .nominal = 10,
       .from = 10, .to = 11},
      {.kind = K::CircularPitch, .value = 1, .nominal = 12, .from = 10, .to = 11, .growth = 0.1},
      {.kind = K::CircularPitch, .value = 1, .helix = 30, .workUnit = U::Millimetre, .nominal = 12, .from = 10,
       .to = 11},
      {.kind = K::TeethPerInch, .value = 21, .nominal = 0.25, .from = 0.25, .to = 1, .growth = 0.01},
      {.kind = K::DiameterAndTeeth, .value = 10, .teeth = 12, .nominal = 52.5, .from = 52.5, .to = 52.5},
      {.kind = K::DiameterAndTeeth, .value = 19.05, .teeth = 56, .nominal = 10, .from = 9, .to = 11},
      {.kind = K::DiameterAndTeeth, .value = 19.05, .teeth = 56, .tilt = 30, .nominal = 10, .from = 9, .to = 11},
      // A helix and a tilt together: a 30 degree wheel in a tilted holder.
      {.kind = K::CircularPitch, .value = 1, .helix = 30, .tilt = 10, .nominal = 10},
      {.kind = K::CircularPitch, .value = 0.8, .helix = 30, .tilt = 5, .workUnit = U::Millimetre, .nominal = 20,
       .from = 19, .to = 21},
      // Angles that do not go with the marking.
      {.kind = K::DiametralPitch, .value = 96, .helix = 30, .nominal = 0.5},
      {.kind = K::DiameterAndTeeth, .value = 19.05, .teeth = 56, .helix = 30, .nominal = 10},
      {.kind = K::CircularPitch, .value = 1, .helix = 90, .nominal = 1},
      {.kind = K::DiametralPitch, .value = 96, .tilt = 90, .nominal = 1},
      {.kind = K::DiametralPitch, .value = 0, .nominal = 1, .from = 1, .to = 1},
      // Nominal diameters: the end of the 32-bit counts; no count (below
      // 0, NaN); no line at or below and 1 above (-0, 0, a denormal); past
      // every count (infinity).
      {.kind = K::DiametralPitch, .value = 1, .nominal = 2147483647, .from = 2147483640, .to = 1e12},
      {.kind = K::DiametralPitch, .value = 96, .workUnit = U::Inch, .nominal = -1, .from = -1, .to = 1},
      {.kind = K::DiametralPitch, .value = 96, .nominal = nan, .from = nan, .to = 1},
      {.kind = K::DiametralPitch, .value = 96, .nominal = -0.0, .from = -0.0, .to = -0.0},
      {.kind = K::CircularPitch, .value = 1, .nominal = 0, .from = 0, .to = 0},
      {.kind = K::CircularPitch, .value = 1, .tilt = 45, .nominal = 5e-324, .from = 5e-324, .to = 1},
      {.kind = K::TeethPerInch, .value = 20, .nominal = kInf, .from = 0, .to = kInf},
      {.kind = K::DiameterAndTeeth, .value = 19.05, .teeth = 56, .nominal = nan, .from = 1, .to = nan},
      {.kind = K::DiameterAndTeeth, .value = 19.05, .teeth = 56, .tilt = 10, .nominal = nan, .from = 1, .to = 2},
      {.kind = K::DiameterAndTeeth, .value = 19.05, .teeth = 56, .nominal = -10, .from = -10, .to = -kInf},
      {.kind = K::DiameterAndTeeth, .value = 19.05, .teeth = 56, .tilt = 10, .nominal = -10, .from = 1, .to = 2},
      // Will 0.495 in track on 96 DP? 0.005 in off 0.500 is 15.3 % of the
      // pitch; 47 crests at a tilt of 8.484 degrees, or 94.949 DP; 48 at
      // 96.970 DP. A wheel of 0.75 in and 72 teeth: 0.0327 in (0.8312 mm)
      // pitch, 30.5577 TPI, 96 DP.
      {.kind = K::DiametralPitch, .value = 96, .workUnit = U::Inch, .nominal = 0.495, .from = 0.49, .to = 0.5,
       .length = 0.495 - 0.5, .count = 47},
      {.kind = K::DiameterAndTeeth, .value = 0.75, .teeth = 72, .workUnit = U::Inch, .nominal = 0.75, .from = 0.5,
       .to = 1, .length = 0.001, .count = 72},
  };
}

}  // namespace model
