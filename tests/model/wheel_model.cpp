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

// 64-bit significand; the results here lie far inside the extended range.
class Ext : public Real {
 public:
  Ext() : Real(64) {}
  explicit Ext(double d) : Real(64) { mpfr_set_d(get(), d, MPFR_RNDN); }
};

void Product(Ext& r, Ext& a, Ext& b) { mpfr_mul(r.get(), a.get(), b.get(), MPFR_RNDN); }
void Quotient(Ext& r, Ext& a, Ext& b) { mpfr_div(r.get(), a.get(), b.get(), MPFR_RNDN); }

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

std::string Fault(const char* name) { return std::string("fault:") + name; }
std::string Error(const char* text) { return std::string("error:") + text; }

struct ModelWheel {
  bool window = false;
  double pitch = 0;  // the window's wheel
  Ext perUnit;       // the pitch forms: crests per unit of work diameter

  // The tracking diameter of `count` (0 to 2^31), +infinity past the range.
  double Tracking(std::int64_t count) {
    Ext n(static_cast<double>(count)), result;
    if (window) {
      Ext p(pitch), length, pi(3.141592653589793), one(1.0), inversePi;
      Quotient(inversePi, one, pi);
      Product(length, n, p);
      Product(result, length, inversePi);
    } else {
      Quotient(result, n, perUnit);
    }
    return ToDouble(result);
  }

  // The largest count from 0 to 2^31 whose tracking diameter is at or below
  // (or, when `strictly`, below) `d`, by bisection.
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

// The wheel or what stops it being made.
std::optional<std::string> Make(const WheelInputs& in, ModelWheel& wheel) {
  const auto positive = [](double v) { return v > 0 && !std::isinf(v); };
  if (in.kind == WheelKind::DiameterAndTeeth) {
    if (!positive(in.value)) return Error("the wheel diameter must be positive");
    if (!positive(in.teeth)) return Error("the number of teeth must be positive");
    Ext d(in.value), pi(3.141592653589793), circumference;
    Product(circumference, d, pi);
    const double c = ToDouble(circumference);
    if (std::isinf(c)) return Fault("Overflow");
    Ext cExt(c), t(in.teeth), p;
    Quotient(p, cExt, t);
    wheel.pitch = ToDouble(p);
    if (std::isinf(wheel.pitch)) return Fault("Overflow");
    wheel.window = true;
    return std::nullopt;
  }
  static const char* const kMessages[] = {"", "the pitch must be positive", "the teeth per inch must be positive",
                                          "the diametral pitch must be positive"};
  if (!positive(in.value)) return Error(kMessages[static_cast<int>(in.kind)]);
  if (!(in.helix >= 0 && in.helix < 90)) return Error("the helix angle must be at least 0 and below 90 degrees");
  const Cosine c = CosineOfDegrees(in.helix);
  Ext cosine, pi, value(in.value), step;
  static_assert(sizeof(unsigned long) == 8);
  mpfr_set_ui_2exp(cosine.get(), c.significand, c.exponent, MPFR_RNDN);  // exact
  mpfr_const_pi(pi.get(), MPFR_RNDN);
  switch (in.kind) {
    case WheelKind::CircularPitch:  // (pi x c) / p
      Product(step, pi, cosine);
      Quotient(wheel.perUnit, step, value);
      break;
    case WheelKind::TeethPerInch:  // (TPI x pi) x c
      Product(step, value, pi);
      Product(wheel.perUnit, step, cosine);
      break;
    default:  // DP x c
      Product(wheel.perUnit, value, cosine);
  }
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

  // The wheel's own count: the window's for the window's wheel.
  if (wheel.window) {
    Ext d(in.nominal), pi(3.141592653589793), p(wheel.pitch), circumference, crests;
    Product(circumference, d, pi);
    Quotient(crests, circumference, p);
    const double q = ToDouble(crests);
    if (std::isinf(q)) {
      t.Add("count", Fault("Overflow"));
    } else if (std::floor(q) < -2147483648.0 || std::floor(q) > 2147483647.0) {
      t.Add("count", Fault("CountOutOfRange"));
    } else {
      t.Add("count", std::to_string(static_cast<long long>(std::floor(q))));
    }
  } else if (in.nominal < 0) {
    t.Add("count", Error("the work diameter must not be negative"));
  } else {
    const std::int64_t n = wheel.Search(in.nominal, false);
    t.Add("count", n > kMaxCount ? Fault("CountOutOfRange") : std::to_string(n));
  }

  // The lines round the nominal diameter, and the blank for the one below
  // (or above, when there is none below).
  std::optional<double> line;
  const std::int64_t below = wheel.Search(in.nominal, false);
  if (below >= kMaxCount) {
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

  if (!line) {
    t.Add("blank", "-");
  } else if (std::isnan(in.growth) || in.growth < 0) {
    t.Add("blank", Error("the growth must not be negative"));
  } else if (!(in.growth < *line)) {
    t.Add("blank", Error("the growth must be below the tracking diameter"));
  } else {
    Real a(53), g(53), r(53);
    mpfr_set_d(a.get(), *line, MPFR_RNDN);
    mpfr_set_d(g.get(), in.growth, MPFR_RNDN);
    mpfr_sub(r.get(), a.get(), g.get(), MPFR_RNDN);  // never below the double's normal range here
    t.Add("blank", Exact(mpfr_get_d(r.get(), MPFR_RNDN)));
  }
  return t;
}

}  // namespace knurl::model
