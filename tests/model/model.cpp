#include "model.h"
#include "real.h"

#include <gmp.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace model::model {
namespace {

// Exponent ranges in MPFR's convention (significand in [1/2, 1)): with
// these, mpfr_subnormalize gives the formats' denormals.
constexpr mpfr_exp_t kExtendedMin = -16444;  // least denormal 2^-16445
constexpr mpfr_exp_t kExtendedMax = 16384;    // values below 2^16384
constexpr mpfr_exp_t kDoubleMin = -1073;      // least denormal 2^-1074
constexpr mpfr_exp_t kDoubleMax = 1024;

void UseExtendedRange() {
  mpfr_set_emin(kExtendedMin);
  mpfr_set_emax(kExtendedMax);
}

// An extended value: 64-bit significand, with the extended range.
class Ext : public Real {
 public:
  Ext() : Real(64) {}
  explicit Ext(double d) : Real(64) { mpfr_set_d(get(), d, MPFR_RNDN); }  // exact
  // Brings a result of `ternary` into the format's range and denormals.
  void Settle(int ternary) {
    ternary = mpfr_check_range(get(), ternary, MPFR_RNDN);
    mpfr_subnormalize(get(), ternary, MPFR_RNDN);
  }
};

void Product(Ext& r, Ext& a, Ext& b) { r.Settle(mpfr_mul(r.get(), a.get(), b.get(), MPFR_RNDN)); }
void Quotient(Ext& r, Ext& a, Ext& b) { r.Settle(mpfr_div(r.get(), a.get(), b.get(), MPFR_RNDN)); }

// An extended value rounded to double (an infinity past the double range).
double ToDouble(Ext& x) {
  Real d(53);
  int ternary = mpfr_set(d.get(), x.get(), MPFR_RNDN);
  mpfr_set_emin(kDoubleMin);
  mpfr_set_emax(kDoubleMax);
  ternary = mpfr_check_range(d.get(), ternary, MPFR_RNDN);
  mpfr_subnormalize(d.get(), ternary, MPFR_RNDN);
  const double result = mpfr_get_d(d.get(), MPFR_RNDN);  // exact now
  UseExtendedRange();
  return result;
}

// The text split by the grammar; nothing when it does not follow it.
struct Parsed {
  bool negative = false;
  std::string digitsBefore, digitsAfter;
  long exponent = 0;
};

std::optional<Parsed> Parse(std::string_view s, std::string_view separator) {
  if (separator.empty()) separator = ".";
  Parsed p;
  std::size_t k = 0;
  const auto at = [&](char c) { return k < s.size() && s[k] == c; };
  const auto digit = [&] { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
  while (at(' ')) ++k;
  if (at('-')) {
    p.negative = true;
    ++k;
  } else if (at('+')) {
    ++k;
  }
  while (digit()) p.digitsBefore += s[k++];
  bool point = false;
  if (s.substr(k, separator.size()) == separator) {
    point = true;
    k += separator.size();
    while (digit()) p.digitsAfter += s[k++];
  }
  if (p.digitsBefore.empty() && !point) return std::nullopt;
  if (at('e') || at('E')) {
    ++k;
    bool minus = false;
    if (at('-')) {
      minus = true;
      ++k;
    } else if (at('+')) {
      ++k;
    }
    while (digit() && p.exponent < 500) p.exponent = p.exponent * 10 + (s[k++] - '0');
    if (minus) p.exponent = -p.exponent;
  }
  while (at(' ')) ++k;
  if (k != s.size()) return std::nullopt;
  return p;
}

// The decimal digits of a non-negative integer-valued MPFR number.
std::string IntegerDigits(mpfr_ptr x) {
  mpz_t z;
  mpz_init(z);
  mpfr_get_z(z, x, MPFR_RNDN);
  std::string digits(mpz_sizeinbase(z, 10) + 2, '\0');
  mpz_get_str(digits.data(), 10, z);
  digits.resize(digits.find('\0'));
  mpz_clear(z);
  return digits;
}

// |value| * 10^decimals rounded to an integer, halves away from zero.
std::string ScaledDigits(double magnitude, int decimals) {
  Real x(200);
  mpfr_set_d(x.get(), magnitude, MPFR_RNDN);
  for (int k = 0; k < decimals; ++k) mpfr_mul_ui(x.get(), x.get(), 10, MPFR_RNDN);  // exact at 200 bits
  mpfr_round(x.get(), x.get());  // nearest integer, halves away from zero
  return IntegerDigits(x.get());
}

std::string Scientific(bool negative, double magnitude, std::string_view separator) {
  std::string digits = ScaledDigits(magnitude, 3);  // exact: a multiple of 1/8
  int exponent = static_cast<int>(digits.size()) - 4;
  const bool up = digits[15] >= '5';
  digits.resize(15);
  if (up) {
    int k = 14;
    for (; k >= 0 && digits[static_cast<std::size_t>(k)] == '9'; --k) digits[static_cast<std::size_t>(k)] = '0';
    if (k < 0) {
      digits.insert(digits.begin(), '1');
      digits.resize(15);
      ++exponent;
    } else {
      ++digits[static_cast<std::size_t>(k)];
    }
  }
  return (negative ? "-" : "") + digits.substr(0, 1) + std::string(separator) + digits.substr(1) + "E+" +
         std::to_string(exponent);
}

}  // namespace

std::optional<double> Read(std::string_view text, std::string_view separator) {
  const auto parsed = Parse(text, separator);
  if (!parsed) return std::nullopt;
  UseExtendedRange();
  const std::string number = std::string(parsed->negative ? "-" : "") + "0" + parsed->digitsBefore + "." +
                             parsed->digitsAfter + "0e" + std::to_string(parsed->exponent);
  Ext x;
  char* end = nullptr;
  x.Settle(mpfr_strtofr(x.get(), number.c_str(), &end, 10, MPFR_RNDN));
  if (end != number.c_str() + number.size()) return std::nullopt;  // cannot happen
  if (mpfr_inf_p(x.get())) return std::nullopt;
  const double d = ToDouble(x);
  if (std::isinf(d)) return std::nullopt;
  return d;
}

std::string WriteFixed(double value, int decimals, std::string_view separator) {
  if (separator.empty()) separator = ".";
  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  if (magnitude >= 1e15) return Scientific(negative, magnitude, separator);
  // Digits of the integer part, then the decimals that keep 15 significant
  // digits at most; when the rounding carries into one more integer digit,
  // round again with one decimal less.
  Real whole(64);
  mpfr_set_d(whole.get(), magnitude, MPFR_RNDN);
  mpfr_trunc(whole.get(), whole.get());
  const std::string integer = IntegerDigits(whole.get());
  int integerDigits = integer == "0" ? 0 : static_cast<int>(integer.size());
  std::string digits;
  int kept = decimals;
  for (;;) {
    kept = std::min(decimals, 15 - integerDigits);
    digits = ScaledDigits(magnitude, kept);
    if (digits.size() < static_cast<std::size_t>(kept) + 1)
      digits.insert(0, static_cast<std::size_t>(kept) + 1 - digits.size(), '0');
    const std::string before = digits.substr(0, digits.size() - static_cast<std::size_t>(kept));
    const int roundedDigits = before == "0" ? 0 : static_cast<int>(before.size());
    if (roundedDigits <= integerDigits) break;
    integerDigits = roundedDigits;
  }
  const std::string before = digits.substr(0, digits.size() - static_cast<std::size_t>(kept));
  if (before.size() > 15) return Scientific(negative, magnitude, separator);
  std::string after = digits.substr(before.size());
  after.append(static_cast<std::size_t>(decimals - kept), '0');
  const bool zero = digits.find_first_not_of('0') == std::string::npos;
  return (negative && !zero ? "-" : "") + before + (decimals > 0 ? std::string(separator) + after : "");
}

std::string WriteDiameter(double value, std::string_view separator) { return WriteFixed(value, 3, separator); }

Trace Recalculate(const Inputs& in) {
  Trace t;
  t.wheel = Read(in.wheel, in.separator);
  t.teeth = Read(in.teeth, in.separator);
  t.work = Read(in.work, in.separator);
  const double wheel = t.wheel.value_or(19.1);
  const double teeth = t.teeth.value_or(56);
  const double work = t.work.value_or(10);

  UseExtendedRange();
  const double pi = 3.141592653589793;
  Ext piExt(pi), one(1.0), inversePi;
  Quotient(inversePi, one, piExt);

  // The pitch: wheel circumference, rounded to double, over the teeth.
  Ext wheelExt(wheel), teethExt(teeth);
  Ext circumferenceExt;
  Product(circumferenceExt, wheelExt, piExt);
  const double circumference = ToDouble(circumferenceExt);
  if (std::isinf(circumference)) {
    t.pitchOutcome = Outcome::Overflow;
  } else if (teeth == 0) {
    t.pitchOutcome = circumference == 0 ? Outcome::InvalidOperation : Outcome::DivisionByZero;
  } else {
    Ext c(circumference), q;
    Quotient(q, c, teethExt);
    t.pitch = ToDouble(q);
    t.pitchOutcome = std::isinf(t.pitch) ? Outcome::Overflow : Outcome::Value;
  }

  // The count: the work circumference, kept in extended, over the pitch.
  if (t.pitchOutcome == Outcome::Value) {
    Ext workExt(work), pitchExt(t.pitch), workCircumference;
    Product(workCircumference, workExt, piExt);
    if (t.pitch == 0) {
      t.countOutcome =
          mpfr_zero_p(workCircumference.get()) ? Outcome::InvalidOperation : Outcome::DivisionByZero;
    } else {
      Ext crests;
      Quotient(crests, workCircumference, pitchExt);
      const double q = ToDouble(crests);
      if (std::isinf(q)) {
        t.countOutcome = Outcome::Overflow;
      } else {
        Real floor(64);
        mpfr_set_d(floor.get(), q, MPFR_RNDN);
        mpfr_floor(floor.get(), floor.get());
        if (mpfr_cmp_si(floor.get(), INT32_MIN) < 0 || mpfr_cmp_si(floor.get(), INT32_MAX) > 0) {
          t.countOutcome = Outcome::CountOutOfRange;
        } else {
          t.count = static_cast<std::int32_t>(mpfr_get_si(floor.get(), MPFR_RNDN));
          t.countOutcome = Outcome::Value;
        }
      }
    }
  }

  // The perfect diameter: count times pitch times the extended 1/pi.
  if (t.countOutcome == Outcome::Value) {
    Ext countExt(static_cast<double>(t.count)), pitchExt(t.pitch), length, diameter;
    Product(length, countExt, pitchExt);
    Product(diameter, length, inversePi);
    t.diameter = ToDouble(diameter);
    t.diameterOutcome = std::isinf(t.diameter) ? Outcome::Overflow : Outcome::Value;
  }

  // The boxes: the count is written before the diameter is computed.
  if (t.pitchOutcome != Outcome::Value) {
    t.fault = t.pitchOutcome;
  } else if (t.countOutcome != Outcome::Value) {
    t.fault = t.countOutcome;
  } else {
    t.countText = std::to_string(t.count);
    if (t.diameterOutcome != Outcome::Value) {
      t.fault = t.diameterOutcome;
    } else {
      t.diameterText = WriteDiameter(t.diameter, in.separator);
    }
  }
  return t;
}

}  // namespace model::model
