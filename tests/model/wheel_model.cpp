#include "wheel_model.h"
#include "real.h"

#include <gmp.h>
#include <mpfr.h>

#include <cmath>
#include <optional>
#include <string>

namespace knurl::model {
namespace {

constexpr std::int64_t kBeyond = std::int64_t{1} << 31;
constexpr std::int64_t kMaxCount = kBeyond - 1;
// The double nearest to pi: the window's wheel multiplies by it.
constexpr double kWindowPi = 3.141592653589793;

// 64-bit significand. MPFR's exponent range is far wider than the extended
// format's, and no value here comes near the extended format's ends: k lies
// between about 1e-341 (a denormal DP over 25.4, times the cosine of a tilt
// a hair below 90 degrees) and about 1e325, N / k below about 1e351.
class Ext : public Real {
 public:
  Ext() : Real(64) {}
  explicit Ext(double d) : Real(64) { mpfr_set_d(get(), d, MPFR_RNDN); }
};

void Product(Ext& r, Ext& a, Ext& b) { mpfr_mul(r.get(), a.get(), b.get(), MPFR_RNDN); }
void Quotient(Ext& r, Ext& a, Ext& b) { mpfr_div(r.get(), a.get(), b.get(), MPFR_RNDN); }

// x times or over 25.4 exactly (254 / 10), rounded once to 64 bits.
void TimesInch(Ext& x) {
  Real exact(64 + 8);
  mpfr_mul_ui(exact.get(), x.get(), 254, MPFR_RNDN);  // exact: 8 more bits hold it
  mpfr_div_ui(x.get(), exact.get(), 10, MPFR_RNDN);
}
void OverInch(Ext& x) {
  Real exact(64 + 4);
  mpfr_mul_ui(exact.get(), x.get(), 10, MPFR_RNDN);  // exact: 4 more bits hold it
  mpfr_div_ui(x.get(), exact.get(), 254, MPFR_RNDN);
}

// To double, with the double's range and denormals; an infinity past it.
double ToDouble(Ext& x) {
  Real d(53);
  const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
  int ternary = mpfr_set(d.get(), x.get(), MPFR_RNDN);
  mpfr_set_emin(-1073);
  mpfr_set_emax(1024);
  ternary = mpfr_check_range(d.get(), ternary, MPFR_RNDN);
  mpfr_subnormalize(d.get(), ternary, MPFR_RNDN);
  const double result = mpfr_get_d(d.get(), MPFR_RNDN);
  mpfr_set_emin(emin);
  mpfr_set_emax(emax);
  return result;
}

void SetCosine(Ext& x, double degrees) {
  const Cosine c = CosineOfDegrees(degrees);
  static_assert(sizeof(unsigned long) == 8);
  mpfr_set_ui_2exp(x.get(), c.significand, c.exponent, MPFR_RNDN);  // exact
}

std::string Fault(const char* name) { return std::string("fault:") + name; }
std::string Error(const char* text) { return std::string("error:") + text; }

struct ModelWheel {
  bool window = false;  // given by diameter and teeth
  double pitch = 0;     // the window's wheel: (D_w x pi) / T
  Ext tiltCosine;       // the window's wheel
  Ext perUnit;          // the marked forms: k

  // The tracking diameter of `count` (0 to 2^31), +infinity past the range.
  double Tracking(std::int64_t count) {
    Ext n(static_cast<double>(count)), result;
    if (window) {  // the window's perfect diameter, (N x p) x (1/pi), over c_tau
      Ext p(pitch), length, pi(kWindowPi), one(1.0), inversePi, perfect;
      Quotient(inversePi, one, pi);
      Product(length, n, p);
      Product(perfect, length, inversePi);
      Quotient(result, perfect, tiltCosine);  // exact for an untilted wheel: c_tau = 1
    } else {
      Quotient(result, n, perUnit);
    }
    return ToDouble(result);
  }

  // The largest count from 0 to 2^31 whose tracking diameter is at or below
  // (or, when `strictly`, below) `d`, by bisection; -1 when strictly and
  // none is. The tracking diameters never fall as the count rises.
  std::int64_t Search(double d, bool strictly) {
    const auto fits = [&](std::int64_t n) {
      const double t = Tracking(n);
      return strictly ? t < d : t <= d;
    };
    if (!fits(0)) return strictly ? -1 : 0;
    if (fits(kBeyond)) return kBeyond;
    std::int64_t low = 0, high = kBeyond;
    while (high - low > 1) {
      const std::int64_t mid = low + (high - low) / 2;
      (fits(mid) ? low : high) = mid;
    }
    return low;
  }
};

// The wheel or what stops it being made: the marking, then the angles, then
// the angles that do not go with the marking or with each other.
std::optional<std::string> Make(const WheelInputs& in, ModelWheel& wheel) {
  const auto positive = [](double v) { return v > 0 && !std::isinf(v); };
  const auto angle = [](double v) { return v >= 0 && v < 90; };
  static const char* const kMessages[] = {"the wheel diameter must be positive", "the pitch must be positive",
                                          "the teeth per inch must be positive",
                                          "the diametral pitch must be positive"};
  if (!positive(in.value)) return Error(kMessages[static_cast<int>(in.kind)]);
  if (in.kind == WheelKind::DiameterAndTeeth && !positive(in.teeth)) {
    return Error("the number of teeth must be positive");
  }
  if (!angle(in.helix)) return Error("the helix angle must be at least 0 and below 90 degrees");
  if (!angle(in.tilt)) return Error("the tilt must be at least 0 and below 90 degrees");
  // A DP or a wheel's teeth are counted round its rim: a helix of its teeth
  // does not change what it rolls.
  if (in.helix != 0 && in.kind == WheelKind::DiametralPitch) {
    return Error(
        "a diametral pitch is counted round the wheel's rim, so its helix does not change the tracking "
        "diameters; a knurl whose axis is set at an angle takes a tilt");
  }
  if (in.helix != 0 && in.kind == WheelKind::DiameterAndTeeth) {
    return Error(
        "a wheel given by its diameter and teeth is counted round its rim, so its helix does not change the "
        "tracking diameters; a knurl whose axis is set at an angle takes a tilt");
  }
  if (in.helix != 0 && in.tilt != 0) {
    return Error("give the helix of the teeth or the tilt of the knurl's axis, not both");
  }

  Ext tiltCosine;
  SetCosine(tiltCosine, in.tilt);
  if (in.kind == WheelKind::DiameterAndTeeth) {  // the window's pitch, each step rounded to double
    Ext d(in.value), pi(kWindowPi), circumference;
    Product(circumference, d, pi);
    const double c = ToDouble(circumference);
    if (std::isinf(c)) return Fault("Overflow");
    Ext cExt(c), t(in.teeth), p;
    Quotient(p, cExt, t);
    wheel.pitch = ToDouble(p);
    if (std::isinf(wheel.pitch)) return Fault("Overflow");
    wheel.window = true;
    mpfr_set(wheel.tiltCosine.get(), tiltCosine.get(), MPFR_RNDN);
    return std::nullopt;
  }

  // k in the marking's own unit, measured normal to the teeth where the
  // marking is a pitch: (pi x c_psi) / p, (TPI x pi) x c_psi; a DP as it is.
  Ext helixCosine, pi, value(in.value), step;
  SetCosine(helixCosine, in.helix);
  mpfr_const_pi(pi.get(), MPFR_RNDN);
  Unit marking = Unit::Inch;
  switch (in.kind) {
    case WheelKind::CircularPitch:
      Product(step, pi, helixCosine);
      Quotient(wheel.perUnit, step, value);
      marking = in.pitchUnit;
      break;
    case WheelKind::TeethPerInch:
      Product(step, value, pi);
      Product(wheel.perUnit, step, helixCosine);
      break;
    default: mpfr_set(wheel.perUnit.get(), value.get(), MPFR_RNDN);
  }
  // Then in the work's unit: 25.4 times fewer crests per millimetre than
  // per inch. An unnamed unit on either side converts nothing.
  if (marking != Unit::Unnamed && in.workUnit != Unit::Unnamed && marking != in.workUnit) {
    if (marking == Unit::Inch) {
      OverInch(wheel.perUnit);
    } else {
      TimesInch(wheel.perUnit);
    }
  }
  // A tilt of the knurl's axis, last.
  Ext tilted;
  Product(tilted, wheel.perUnit, tiltCosine);
  mpfr_set(wheel.perUnit.get(), tilted.get(), MPFR_RNDN);
  return std::nullopt;
}

// The window's count, floor((D_n x pi) / p), for the untilted window's wheel.
std::string WindowCount(double nominal, double pitch) {
  Ext d(nominal), pi(kWindowPi), p(pitch), circumference, crests;
  Product(circumference, d, pi);
  Quotient(crests, circumference, p);
  const double q = ToDouble(crests);
  if (std::isinf(q)) return Fault("Overflow");
  if (std::floor(q) < -2147483648.0 || std::floor(q) > 2147483647.0) return Fault("CountOutOfRange");
  return std::to_string(static_cast<long long>(std::floor(q)));
}

// Why a nominal diameter has no count, if it has none.
std::optional<std::string> Refused(double nominal) {
  if (std::isnan(nominal)) return Error("the work diameter is not a number");
  if (nominal < 0) return Error("the work diameter must not be negative");
  return std::nullopt;
}

}  // namespace

Cosine CosineOfDegrees(double degrees) {
  Real theta(400), cosine(64);
  mpfr_const_pi(theta.get(), MPFR_RNDN);
  mpfr_mul_d(theta.get(), theta.get(), degrees, MPFR_RNDN);
  mpfr_div_ui(theta.get(), theta.get(), 180, MPFR_RNDN);
  mpfr_cos(cosine.get(), theta.get(), MPFR_RNDN);
  Cosine c;
  mpz_t z;
  mpz_init(z);
  const mpfr_exp_t exponent = mpfr_get_z_2exp(z, cosine.get());
  c.significand = mpz_get_ui(z);
  c.exponent = static_cast<std::int32_t>(exponent);
  mpz_clear(z);
  return c;
}

WheelTrace RunWheel(const WheelInputs& in) {
  WheelTrace t;
  ModelWheel wheel;
  if (const auto failure = Make(in, wheel)) {
    t.Add("make", *failure);
    return t;
  }
  t.Add("make", "ok");
  for (std::size_t k = 0; k < std::size(kTracedCounts); ++k) {
    const double d = wheel.Tracking(kTracedCounts[k]);
    t.Add(kTracedNames[k], std::isinf(d) ? Fault("Overflow") : Exact(d));
  }

  // The wheel's own count: the window's for the untilted window's wheel.
  if (!CountAsked(in)) {
    t.Add("count", kCountNotAsked);
  } else if (wheel.window && in.tilt == 0) {
    t.Add("count", WindowCount(in.nominal, wheel.pitch));
  } else if (const auto refused = Refused(in.nominal)) {
    t.Add("count", *refused);
  } else {
    const std::int64_t n = wheel.Search(in.nominal, false);
    t.Add("count", n > kMaxCount ? Fault("CountOutOfRange") : std::to_string(n));
  }

  // The lines round the nominal diameter, and the blank for the one below
  // (or above, when there is none below).
  std::optional<double> line;
  if (const auto refused = Refused(in.nominal)) {
    t.Add("near", *refused);
  } else if (const std::int64_t below = wheel.Search(in.nominal, false); below >= kMaxCount) {
    t.Add("near", Fault("CountOutOfRange"));
  } else {
    const double above = wheel.Tracking(below + 1);
    if (std::isinf(above)) {
      t.Add("near", Fault("Overflow"));
    } else {
      const double belowDiameter = below >= 1 ? wheel.Tracking(below) : 0;
      t.Add("near", (below >= 1 ? std::to_string(below) + "," + Exact(belowDiameter) : "-") + ";" +
                        std::to_string(below + 1) + "," + Exact(above));
      line = below >= 1 ? belowDiameter : above;
    }
  }

  // The counts whose tracking diameters lie within [from, to]: none for a
  // range below 0 or one that ends below its start.
  if (std::isnan(in.from) || std::isnan(in.to)) {
    t.Add("range", Error("the work diameter is not a number"));
  } else {
    const std::int64_t last = wheel.Search(in.to, false);
    std::int64_t first = wheel.Search(in.from, true) + 1;
    if (first < 1) first = 1;
    const bool beyond = last >= kBeyond;
    if (first > kMaxCount || first > last) {
      t.Add("range", "empty," + std::to_string(beyond));
    } else {
      t.Add("range", std::to_string(first) + "," + std::to_string(last > kMaxCount ? kMaxCount : last) + "," +
                         std::to_string(beyond));
    }
  }

  if (!line) {
    t.Add("blank", "-");
  } else if (std::isnan(in.growth) || in.growth < 0) {
    t.Add("blank", Error("the growth must not be negative"));
  } else if (!(in.growth < *line)) {
    t.Add("blank", Error("the growth must be below the tracking diameter"));
  } else {
    // Exact where it lands among the denormals: a difference of doubles
    // that small is a double.
    Real a(53), g(53), r(53);
    mpfr_set_d(a.get(), *line, MPFR_RNDN);
    mpfr_set_d(g.get(), in.growth, MPFR_RNDN);
    mpfr_sub(r.get(), a.get(), g.get(), MPFR_RNDN);
    t.Add("blank", Exact(mpfr_get_d(r.get(), MPFR_RNDN)));
  }
  return t;
}

}  // namespace knurl::model
