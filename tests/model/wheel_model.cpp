#include "wheel_model.h"
#include "model.h"
#include "real.h"

#include <gmp.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace model::model {
namespace {

constexpr std::int64_t kBeyond = std::int64_t{1} << 31;
constexpr std::int64_t kMaxCount = kBeyond - 1;
// The double nearest to pi: the window's wheel multiplies by it.
constexpr double kWindowPi = 3.141592653589793;

// 64-bit significand. MPFR's exponent range is far wider than the extended
// format's, and no value here comes near the extended format's ends: k lies
// between about 1e-341 (a denormal DP over 25.4, times the cosine of a tilt
// a hair below 90 degrees) and about 1e325, N / k below about 1e351, a
// blank times k or a length times k within about 1e±680.
class Ext : public Real {
 public:
  Ext() : Real(64) {}
  explicit Ext(double d) : Real(64) { mpfr_set_d(get(), d, MPFR_RNDN); }
};

void Product(Ext& r, Ext& a, Ext& b) { mpfr_mul(r.get(), a.get(), b.get(), MPFR_RNDN); }
void Quotient(Ext& r, Ext& a, Ext& b) { mpfr_div(r.get(), a.get(), b.get(), MPFR_RNDN); }
// r = r x b or r / b.
void Times(Ext& r, Ext& b) { mpfr_mul(r.get(), r.get(), b.get(), MPFR_RNDN); }
void Over(Ext& r, Ext& b) { mpfr_div(r.get(), r.get(), b.get(), MPFR_RNDN); }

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

// The value that `op` rounds into a 53-bit number (returning MPFR's
// ternary value), brought into the double's range and denormals: an
// exact value rounded once to double; an infinity past the range.
template <class Op>
double Once(Op op) {
  Real d(53);
  int ternary = op(d.get());
  const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
  mpfr_set_emin(-1073);
  mpfr_set_emax(1024);
  ternary = mpfr_check_range(d.get(), ternary, MPFR_RNDN);
  mpfr_subnormalize(d.get(), ternary, MPFR_RNDN);
  const double result = mpfr_get_d(d.get(), MPFR_RNDN);  // exact now
  mpfr_set_emin(emin);
  mpfr_set_emax(emax);
  return result;
}

// An extended value rounded to double.
double ToDouble(Ext& x) {
  return Once([&](mpfr_ptr d) { return mpfr_set(d, x.get(), MPFR_RNDN); });
}

void SetCosine(Ext& x, double degrees) {
  const Cosine c = CosineOfDegrees(degrees);
  static_assert(sizeof(unsigned long) == 8);
  mpfr_set_ui_2exp(x.get(), c.significand, c.exponent, MPFR_RNDN);  // exact
}

// arccos(c) in degrees for 0 <= c <= 1, correctly rounded to double: the
// precision is raised until the error bound leaves one rounding. The
// angles whose cosines are rational (0, 60 and 90 degrees) are exact and
// would never settle, so they are answered first.
double ArcCosineDegrees(mpfr_ptr c) {
  if (mpfr_cmp_ui(c, 1) == 0) return 0;
  if (mpfr_zero_p(c)) return 90;
  if (mpfr_cmp_d(c, 0.5) == 0) return 60;
  for (mpfr_prec_t precision = 128; precision <= 8192; precision *= 2) {
    Real angle(precision), pi(precision);
    mpfr_acos(angle.get(), c, MPFR_RNDN);
    mpfr_mul_ui(angle.get(), angle.get(), 180, MPFR_RNDN);
    mpfr_const_pi(pi.get(), MPFR_RNDN);
    mpfr_div(angle.get(), angle.get(), pi.get(), MPFR_RNDN);
    // Four roundings of at most half a unit each: within 2^-(precision - 3)
    // of the angle's magnitude.
    if (mpfr_can_round(angle.get(), precision - 3, MPFR_RNDN, MPFR_RNDZ, 53 + 1)) {
      return Once([&](mpfr_ptr d) { return mpfr_set(d, angle.get(), MPFR_RNDN); });
    }
  }
  return std::nan("");  // never seen: the comparison reports it
}

std::string Fault(const char* name) { return std::string("fault:") + name; }
std::string Error(const char* text) { return std::string("error:") + text; }

bool UnitsDiffer(Unit a, Unit b) { return a != Unit::Unnamed && b != Unit::Unnamed && a != b; }

}  // namespace

struct WheelModel::State {
  WheelInputs in;
  bool window = false;   // given by diameter and teeth
  double pitch = 0;      // the window's wheel: (D_w x pi) / T
  Ext tiltCosine;        // cos tilt; 1 with no tilt
  Ext helixCosine;       // cos helix; 1 with no helix
  Ext perUnit;           // the marked forms: k
  Ext untiltedPerUnit;   // k with its helix and no tilt: pi / p for the window's wheel
  Ext pi;                // pi rounded to extended
};

// The wheel or what stops it being made: the marking, then the angles, then
// the angles that do not go with the marking or with each other.
WheelModel::WheelModel(const WheelInputs& in) : state_(std::make_unique<State>()) {
  State& wheel = *state_;
  wheel.in = in;
  made_ = "ok";
  const auto positive = [](double v) { return v > 0 && !std::isinf(v); };
  const auto angle = [](double v) { return v >= 0 && v < 90; };
  static const char* const kMessages[] = {"the wheel diameter must be positive", "the pitch must be positive",
                                          "the teeth per inch must be positive",
                                          "the diametral pitch must be positive"};
  if (!positive(in.value)) {
    made_ = Error(kMessages[static_cast<int>(in.kind)]);
  } else if (in.kind == WheelKind::DiameterAndTeeth && !positive(in.teeth)) {
    made_ = Error("the number of teeth must be positive");
  } else if (!angle(in.helix)) {
    made_ = Error("the helix angle must be at least 0 and below 90 degrees");
  } else if (!angle(in.tilt)) {
    made_ = Error("the tilt must be at least 0 and below 90 degrees");
  } else if (in.helix != 0 && in.kind == WheelKind::DiametralPitch) {
    // A DP or a wheel's teeth are counted round its rim: a helix of its
    // teeth does not change what it rolls.
    made_ = Error(
        "a diametral pitch is counted round the wheel's rim, so its helix does not change the tracking "
        "diameters; a knurl whose axis is set at an angle takes a tilt");
  } else if (in.helix != 0 && in.kind == WheelKind::DiameterAndTeeth) {
    made_ = Error(
        "a wheel given by its diameter and teeth is counted round its rim, so its helix does not change the "
        "tracking diameters; a knurl whose axis is set at an angle takes a tilt");
  }
  if (!Ok()) return;

  SetCosine(wheel.tiltCosine, in.tilt);
  SetCosine(wheel.helixCosine, in.helix);
  mpfr_const_pi(wheel.pi.get(), MPFR_RNDN);
  if (in.kind == WheelKind::DiameterAndTeeth) {  // the window's pitch, each step rounded to double
    Ext d(in.value), pi(kWindowPi), circumference;
    Product(circumference, d, pi);
    const double c = ToDouble(circumference);
    if (std::isinf(c)) {
      made_ = Fault("Overflow");
      return;
    }
    Ext cExt(c), t(in.teeth), p;
    Quotient(p, cExt, t);
    wheel.pitch = ToDouble(p);
    if (std::isinf(wheel.pitch)) {
      made_ = Fault("Overflow");
      return;
    }
    wheel.window = true;
    Ext pitch(wheel.pitch);
    Quotient(wheel.untiltedPerUnit, pi, pitch);
    return;
  }

  // k in the marking's own unit, measured normal to the teeth where the
  // marking is a pitch: (pi x c_psi) / p, (TPI x pi) x c_psi; a DP as it is.
  // The same with c_psi = 1 is the straight wheel's.
  Ext value(in.value), step;
  Unit marking = Unit::Inch;
  const auto own = [&](Ext& k, Ext& cosine) {
    switch (in.kind) {
      case WheelKind::CircularPitch:
        Product(step, wheel.pi, cosine);
        Quotient(k, step, value);
        break;
      case WheelKind::TeethPerInch:
        Product(step, value, wheel.pi);
        Product(k, step, cosine);
        break;
      default: mpfr_set(k.get(), value.get(), MPFR_RNDN);
    }
    // Then in the work's unit: 25.4 times fewer crests per millimetre than
    // per inch. An unnamed unit on either side converts nothing.
    if (UnitsDiffer(marking, in.workUnit)) {
      if (marking == Unit::Inch) {
        OverInch(k);
      } else {
        TimesInch(k);
      }
    }
  };
  if (in.kind == WheelKind::CircularPitch) marking = in.pitchUnit;
  own(wheel.perUnit, wheel.helixCosine);
  own(wheel.untiltedPerUnit, wheel.helixCosine);
  // A tilt of the knurl's axis, last.
  Times(wheel.perUnit, wheel.tiltCosine);
}

WheelModel::~WheelModel() = default;

double WheelModel::Tracking(std::int64_t count) const {
  State& wheel = *state_;
  Ext n(static_cast<double>(count)), result;
  if (wheel.window) {  // the window's perfect diameter, (N x p) x (1/pi), over c_tau
    Ext p(wheel.pitch), length, pi(kWindowPi), one(1.0), inversePi, perfect;
    Quotient(inversePi, one, pi);
    Product(length, n, p);
    Product(perfect, length, inversePi);
    Quotient(result, perfect, wheel.tiltCosine);  // exact for an untilted wheel: c_tau = 1
  } else {
    Quotient(result, n, wheel.perUnit);
  }
  return ToDouble(result);
}

std::int64_t WheelModel::Search(double d, bool strictly) const {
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

// Per cent of the circular pitch round the work, pi / k: |length| x k / pi
// x 100; for the window's wheel, whose pitch round the work is p / c_tau,
// (|length| x c_tau / p) x 100.
std::optional<double> WheelModel::ShareOfPitch(double length) const {
  State& wheel = *state_;
  Ext share(std::fabs(length)), hundred(100.0);
  if (wheel.window) {
    if (wheel.in.tilt != 0) Times(share, wheel.tiltCosine);
    Ext pitch(wheel.pitch);
    Over(share, pitch);
  } else {
    Times(share, wheel.perUnit);
    Over(share, wheel.pi);
  }
  Times(share, hundred);
  const double result = ToDouble(share);
  if (std::isinf(result)) return std::nullopt;
  return result;
}

// The untilted wheel (its helix kept) rolls blank x k_1 crests on the
// blank; tilted by a it rolls cos a times as many, so cos a = count /
// (blank x k_1).
std::optional<double> WheelModel::AngleThatTracks(double blank, std::int32_t count) const {
  if (!(blank > 0) || count < 1) return std::nullopt;
  State& wheel = *state_;
  Ext b(blank), n(static_cast<double>(count)), crests, cosine;
  Product(crests, b, wheel.untiltedPerUnit);
  Quotient(cosine, n, crests);
  if (mpfr_cmp_ui(cosine.get(), 1) > 0) return std::nullopt;  // more than the straight wheel rolls
  const double degrees = ArcCosineDegrees(cosine.get());
  if (!(degrees < 90)) return std::nullopt;
  return degrees;
}

// The blank as the wheel sees it, x = blank [x c_psi] [x c_tau]; then the
// marking whose k makes x hold `count` crests.
std::optional<double> WheelModel::MarkingThatTracks(double blank, std::int32_t count) const {
  State& wheel = *state_;
  const WheelInputs& in = wheel.in;
  Ext x(blank), n(static_cast<double>(count)), r;
  if (in.helix != 0) Times(x, wheel.helixCosine);
  if (in.tilt != 0) Times(x, wheel.tiltCosine);
  const bool millimetreWork = in.workUnit == Unit::Millimetre;
  switch (in.kind) {
    case WheelKind::DiameterAndTeeth: {  // (x x T) / N
      Ext teeth(in.teeth);
      Product(r, x, teeth);
      Over(r, n);
      break;
    }
    case WheelKind::DiametralPitch:  // N / x, per inch
      Quotient(r, n, x);
      if (millimetreWork) TimesInch(r);
      break;
    case WheelKind::TeethPerInch:  // (N / x) / pi, per inch
      Quotient(r, n, x);
      Over(r, wheel.pi);
      if (millimetreWork) TimesInch(r);
      break;
    case WheelKind::CircularPitch:  // (x x pi) / N, in the pitch's own unit
      Product(r, x, wheel.pi);
      Over(r, n);
      if (UnitsDiffer(in.pitchUnit, in.workUnit)) {
        if (in.pitchUnit == Unit::Millimetre) {
          TimesInch(r);
        } else {
          OverInch(r);
        }
      }
      break;
  }
  const double result = ToDouble(r);
  if (std::isinf(result)) return std::nullopt;
  return result;
}

namespace {

// The trade's standards (KNURLING.md): a wheel is matched against the ones
// sold, not against every whole number.
constexpr std::initializer_list<double> kMetric = {0.5, 0.6, 0.8, 1.0, 1.2, 1.6};
constexpr std::initializer_list<double> kDp = {64, 96, 128, 160};
constexpr std::initializer_list<double> kTpi = {14, 16, 20, 21, 25, 30, 33, 35, 40, 47, 50};

// In doubles, as the product writes it: the difference over the standard,
// in per cent; the least, the first of equals.
Identity::Nearest NearestOf(double value, std::initializer_list<double> standards) {
  const auto off = [](double v, double standard) { return (v - standard) / standard * 100; };
  Identity::Nearest best{*standards.begin(), off(value, *standards.begin())};
  for (const double standard : standards) {
    const double percent = off(value, standard);
    if (std::fabs(percent) < std::fabs(best.percent)) best = {standard, percent};
  }
  return best;
}

}  // namespace

std::optional<Identity> WheelModel::Identify(Unit unit) const {
  State& wheel = *state_;
  const bool inches = unit == Unit::Inch;
  const double p = wheel.pitch;
  Identity id;
  // The other unit's pitch: the exact p x 127 / 5 or p x 5 / 127 (p x 127
  // fits 61 bits), rounded once.
  const auto scaled = [&](unsigned long numerator, unsigned long denominator) {
    return Once([&](mpfr_ptr d) {
      Real exact(64);
      mpfr_set_d(exact.get(), p, MPFR_RNDN);
      mpfr_mul_ui(exact.get(), exact.get(), numerator, MPFR_RNDN);
      return mpfr_div_ui(d, exact.get(), denominator, MPFR_RNDN);
    });
  };
  id.pitchMillimetres = inches ? scaled(127, 5) : p;
  id.pitchInches = inches ? p : scaled(5, 127);
  // The TPI 1 / p_in and the DP T / D_in (D_in rounded to extended on the
  // way), each quotient rounded to extended and then to double, as every
  // figure of the product is.
  {
    Ext one(1.0), pitchInches(id.pitchInches), tpi;
    Quotient(tpi, one, pitchInches);
    id.teethPerInch = ToDouble(tpi);
  }
  Ext diameterInches(wheel.in.value);
  if (!inches) OverInch(diameterInches);
  {
    Ext teeth(wheel.in.teeth), dp;
    Quotient(dp, teeth, diameterInches);
    id.diametralPitch = ToDouble(dp);
  }
  for (const double v : {id.pitchMillimetres, id.pitchInches, id.teethPerInch, id.diametralPitch}) {
    if (std::isinf(v)) return std::nullopt;
  }

  id.nearest[0] = NearestOf(id.pitchMillimetres, kMetric);
  id.nearest[1] = NearestOf(id.diametralPitch, kDp);
  id.nearest[2] = NearestOf(id.teethPerInch, kTpi);
  return id;
}

// A wheel with its teeth at 30 degrees: its pitch measured normal to them,
// the rim pitch (in each unit) x cos 30, each product rounded to extended
// and then to double; the TPI 1 / that pitch in inches; the DP as it is.
Identity AtPatternAngle(const Identity& rim) {
  Identity id = rim;
  Ext cosine, millimetres(rim.pitchMillimetres), inches(rim.pitchInches);
  SetCosine(cosine, 30);
  Times(millimetres, cosine);
  Times(inches, cosine);
  id.pitchMillimetres = ToDouble(millimetres);
  id.pitchInches = ToDouble(inches);
  Ext one(1.0), pitchInches(id.pitchInches), tpi;
  Quotient(tpi, one, pitchInches);
  id.teethPerInch = ToDouble(tpi);
  id.nearest[0] = NearestOf(id.pitchMillimetres, kMetric);
  id.nearest[2] = NearestOf(id.teethPerInch, kTpi);
  return id;
}

double WheelModel::Pitch() const { return state_->pitch; }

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

namespace {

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

WheelTrace RunWheel(const WheelInputs& in) {
  WheelTrace t;
  const WheelModel wheel(in);
  t.Add("make", wheel.Made());
  if (!wheel.Ok()) return t;
  for (std::size_t k = 0; k < std::size(kTracedCounts); ++k) {
    const double d = wheel.Tracking(kTracedCounts[k]);
    t.Add(kTracedNames[k], std::isinf(d) ? Fault("Overflow") : Exact(d));
  }

  // The wheel's own count: the window's for the untilted window's wheel, a
  // work diameter that is not a number refused for every wheel.
  const bool window = in.kind == WheelKind::DiameterAndTeeth;
  if (window && in.tilt == 0 && !std::isnan(in.nominal)) {
    t.Add("count", WindowCount(in.nominal, wheel.Pitch()));
  } else if (const auto refused = Refused(in.nominal)) {
    t.Add("count", *refused);
  } else {
    const std::int64_t n = wheel.Search(in.nominal, false);
    t.Add("count", n > kMaxCount ? Fault("CountOutOfRange") : std::to_string(n));
  }

  // The lines round the nominal diameter, and the blank for the one below
  // (or above, when there is none below).
  std::optional<double> line;
  std::vector<std::int32_t> around;  // their counts, from 1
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
      if (below >= 1) around.push_back(static_cast<std::int32_t>(below));
      around.push_back(static_cast<std::int32_t>(below + 1));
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

  // Will the nominal diameter, as a blank, track?
  const auto share = wheel.ShareOfPitch(in.length);
  t.Add("share", share ? Exact(*share) : Fault("Overflow"));
  around.push_back(in.count);
  for (const std::int32_t count : around) {
    const auto marking = wheel.MarkingThatTracks(in.nominal, count);
    if (!marking) {
      t.Add("fit", Fault("Overflow"));
      continue;
    }
    const auto angle = wheel.AngleThatTracks(in.nominal, count);
    t.Add("fit", std::to_string(count) + "," + (angle ? Exact(*angle) : "-") + "," + Exact(*marking));
  }
  if (window) {
    const auto id = wheel.Identify(in.workUnit);
    if (!id) {
      t.Add("identify", Fault("Overflow"));
    } else {
      t.Add("identify", Exact(id->pitchMillimetres) + "," + Exact(id->pitchInches) + "," +
                            Exact(id->teethPerInch) + "," + Exact(id->diametralPitch));
      std::string standards;
      for (const auto& n : id->nearest) standards += Exact(n.standard) + "," + Exact(n.percent) + ";";
      t.Add("standards", standards);
      const Identity angled = AtPatternAngle(*id);
      t.Add("identify30", Exact(angled.pitchMillimetres) + "," + Exact(angled.pitchInches) + "," +
                              Exact(angled.teethPerInch) + "," + Exact(angled.diametralPitch));
      std::string standards30;
      for (const auto& n : angled.nearest) standards30 += Exact(n.standard) + "," + Exact(n.percent) + ";";
      t.Add("standards30", standards30);
    }
  }
  return t;
}

namespace {

bool AllDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An inch fraction or mixed number split into its whole numbers (the whole
// part empty when there is none), or nothing when the text is not one.
struct FractionParts {
  bool negative = false;
  std::string_view whole, numerator, denominator;
};
std::optional<FractionParts> SplitFraction(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  s = s.substr(first, s.find_last_not_of(' ') - first + 1);
  FractionParts f;
  if (s.front() == '-' || s.front() == '+') {
    f.negative = s.front() == '-';
    s.remove_prefix(1);
  }
  const std::size_t slash = s.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  f.denominator = s.substr(slash + 1);
  std::string_view left = s.substr(0, slash);
  // The numerator: the digits that end the left side.
  const std::size_t nonDigit = left.find_last_not_of("0123456789");
  const std::size_t start = nonDigit == std::string_view::npos ? 0 : nonDigit + 1;
  f.numerator = left.substr(start);
  left = left.substr(0, start);
  if (f.numerator.empty() || f.denominator.empty() || !AllDigits(f.denominator)) return std::nullopt;
  if (!left.empty()) {  // a whole number before it, then one "-" or spaces
    if (left.back() == '-') {
      left.remove_suffix(1);
    } else if (left.back() == ' ') {
      while (!left.empty() && left.back() == ' ') left.remove_suffix(1);
    } else {
      return std::nullopt;
    }
    if (left.empty() || !AllDigits(left)) return std::nullopt;
    f.whole = left;
  }
  return f;
}

// A run of digits as a whole number of any size.
class Whole {
 public:
  explicit Whole(std::string_view digits) {
    mpz_init(z_);
    if (!digits.empty()) mpz_set_str(z_, std::string(digits).c_str(), 10);
  }
  ~Whole() { mpz_clear(z_); }
  Whole(const Whole&) = delete;
  Whole& operator=(const Whole&) = delete;
  mpz_ptr get() { return z_; }

 private:
  mpz_t z_;
};

}  // namespace

LengthReading ReadLength(std::string_view text, std::string_view separator, bool unitAllowed) {
  LengthReading r;
  // A unit at the end, after something ("mm", "in" or the inch mark '"'):
  // the rest is the number.
  std::string_view number = text;
  const std::size_t first = text.find_first_not_of(' ');
  if (first != std::string_view::npos) {
    const std::string_view trimmed = text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (trimmed.size() > 1 && trimmed.ends_with('"')) {  // the inch mark
      r.unit = Unit::Inch;
      number = trimmed.substr(0, trimmed.size() - 1);
    } else if (trimmed.size() > 2 && (trimmed.ends_with("mm") || trimmed.ends_with("in"))) {
      r.unit = trimmed.ends_with("mm") ? Unit::Millimetre : Unit::Inch;
      number = trimmed.substr(0, trimmed.size() - 2);
    }
  }
  if (const auto f = SplitFraction(number)) {
    // Every whole number typed, and the numerator of the fraction as one,
    // whole x denominator + numerator, below 2^53; the denominator not 0.
    Whole whole(f->whole), numerator(f->numerator), denominator(f->denominator), top(""), limit("");
    mpz_ui_pow_ui(limit.get(), 2, 53);
    mpz_mul(top.get(), whole.get(), denominator.get());
    mpz_add(top.get(), top.get(), numerator.get());
    for (Whole* w : {&whole, &numerator, &denominator, &top}) {
      if (mpz_cmp(w->get(), limit.get()) >= 0) {
        r.outcome = "large";
        return r;
      }
    }
    if (mpz_sgn(denominator.get()) == 0) {
      r.outcome = "zero";
      return r;
    }
    r.value = Once([&](mpfr_ptr d) {
      Real t(64), q(64);
      mpfr_set_z(t.get(), top.get(), MPFR_RNDN);  // exact: below 2^53
      mpfr_set_z(q.get(), denominator.get(), MPFR_RNDN);
      return mpfr_div(d, t.get(), q.get(), MPFR_RNDN);
    });
    if (f->negative) r.value = -r.value;
  } else if (const auto v = Read(number, separator)) {
    r.value = *v;
  } else {
    r.outcome = "number";
    return r;
  }
  r.outcome = r.unit != Unit::Unnamed && !unitAllowed ? "unit" : "value";
  return r;
}

std::string LengthTrace(const LengthText& in) {
  const LengthReading r = ReadLength(in.text, in.separator, in.unitAllowed);
  if (r.outcome != "value") return "refused:" + r.outcome;
  return "value:" + Exact(r.value) + (r.unit == Unit::Inch ? ",in" : r.unit == Unit::Millimetre ? ",mm" : "");
}

}  // namespace model::model
