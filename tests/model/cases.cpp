#include "cases.h"

#include <gmp.h>
#include <mpfr.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace model {
namespace {

// A decimal text of `x` with `digits` significant digits, rounded as `mode`.
std::string Printed(mpfr_ptr x, int digits, mpfr_rnd_t mode) {
  char* text = nullptr;
  mpfr_asprintf(&text, "%.*R*e", digits - 1, mode, x);
  std::string s(text);
  mpfr_free_str(text);
  return s;
}

std::string Shortest(double d) {
  char buf[64];
  const auto end = std::to_chars(buf, buf + sizeof buf, d).ptr;
  return {buf, end};
}

// True when the text's nearest extended value is exactly `target`.
bool ReadsExactlyAs(const std::string& text, mpfr_ptr target) {
  mpfr_t x;
  mpfr_init2(x, 64);
  mpfr_strtofr(x, text.c_str(), nullptr, 10, MPFR_RNDN);
  const bool same = mpfr_equal_p(x, target) != 0;
  mpfr_clear(x);
  return same;
}

// The midpoint between a positive double and the next one up.
void Midpoint(mpfr_ptr m, double d) {
  mpfr_set_d(m, d, MPFR_RNDN);
  mpfr_t next;
  mpfr_init2(next, 53);
  mpfr_set_d(next, std::nextafter(d, INFINITY), MPFR_RNDN);
  mpfr_add(m, m, next, MPFR_RNDN);  // exact at 64 bits
  mpfr_div_2ui(m, m, 1, MPFR_RNDN);
  mpfr_clear(next);
}

}  // namespace

CaseGenerator::CaseGenerator(std::uint64_t seed) : state_(seed) {
  // Short texts (15 to 17 digits) whose nearest extended value is a tie
  // between two doubles: the second rounding then goes to the even one,
  // which reading straight into a double may not. Found by search.
  mpfr_t m;
  mpfr_init2(m, 64);
  for (int attempt = 0; attempt < 60000 && shortMidpoints_.size() < 64; ++attempt) {
    const double d = std::ldexp(1.0 + static_cast<double>(Below(1ULL << 52)) * 0x1p-52,
                                static_cast<int>(Below(24)) - 4);
    Midpoint(m, d);
    const int digits = 15 + static_cast<int>(Below(3));
    const std::string text = Printed(m, digits, MPFR_RNDN);
    if (ReadsExactlyAs(text, m)) shortMidpoints_.push_back(text);
  }
  mpfr_clear(m);
}

std::uint64_t CaseGenerator::Bits() {  // splitmix64
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

std::string CaseGenerator::Separator() {
  const auto r = Below(100);
  if (r < 80) return ".";
  if (r < 95) return ",";
  return "\xC2\xB7";  // a two-byte separator, so that no code can assume one byte
}

std::string CaseGenerator::WithSeparator(std::string text) const {
  const auto dot = text.find('.');
  if (dot != std::string::npos) text.replace(dot, 1, separator_);
  return text;
}

std::string CaseGenerator::Digits(std::size_t count) {
  std::string s;
  for (std::size_t k = 0; k < count; ++k) s += static_cast<char>('0' + Below(10));
  return s;
}

std::string CaseGenerator::Decimal(std::uint64_t maxInteger, int maxDecimals) {
  std::string s = std::to_string(Below(maxInteger + 1));
  const auto decimals = Below(static_cast<std::uint64_t>(maxDecimals) + 1);
  if (decimals > 0) s += separator_ + Digits(decimals);
  return s;
}

// What a person types: wheels of a few to some tens of millimetres, tens of
// teeth, work diameters from fractions to hundreds.
std::string CaseGenerator::Realistic(int slot) {
  switch (slot) {
    case 0: return Decimal(Chance(90) ? 40 : 2000, 3);
    case 1: {
      if (Chance(85)) return std::to_string(3 + Below(150));
      std::string t = Decimal(200, 2);
      return Chance(40) ? "-" + t : t;
    }
    default: {
      std::string w = Decimal(Chance(90) ? 300 : 100000, 3);
      return Chance(4) ? "-" + w : w;
    }
  }
}

// A nominal diameter that holds exactly k pitches in exact arithmetic,
// D_n = k * D_w / T, written as a short terminating decimal: only the
// roundings of the steps decide between k and k - 1 crests.
void CaseGenerator::Perfect(Inputs& in) {
  __extension__ using Wide = unsigned __int128;
  const std::uint64_t a = 100 + Below(99900);  // wheel diameter a / 10^i
  const int i = static_cast<int>(Below(4));
  const std::uint64_t teeth = 3 + Below(198);
  std::uint64_t odd = teeth;  // teeth without their factors 2 and 5
  while (odd % 2 == 0) odd /= 2;
  while (odd % 5 == 0) odd /= 5;
  const std::uint64_t k = (1 + Below(Chance(80) ? 60 : 3000)) * (odd / std::gcd(a, odd));
  std::uint64_t pow10 = 1;
  for (int n = 0; n < i; ++n) pow10 *= 10;
  Wide num = static_cast<Wide>(k) * a, den = static_cast<Wide>(teeth) * pow10;
  const auto g = std::gcd(static_cast<std::uint64_t>(num % den), static_cast<std::uint64_t>(den));
  if (g != 0) {
    num /= g;
    den /= g;
  }
  int decimals = 0;  // den is 2^x 5^y: scale up to a power of ten
  Wide scale = 1;
  while ((scale * num) % den != 0) {
    scale *= 10;
    ++decimals;
  }
  const Wide value = scale * num / den;
  std::string digits;
  for (Wide v = value; v != 0 || digits.empty(); v /= 10) digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
  if (digits.size() <= static_cast<std::size_t>(decimals))
    digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
  std::string work = digits;
  if (decimals > 0) work.insert(work.size() - static_cast<std::size_t>(decimals), separator_);
  std::string wheel = std::to_string(a);
  if (i > 0) {
    wheel.insert(0, static_cast<std::size_t>(i + 1 > static_cast<int>(wheel.size()) ? i + 1 - static_cast<int>(wheel.size()) : 0), '0');
    wheel.insert(wheel.size() - static_cast<std::size_t>(i), separator_);
  }
  in.wheel = wheel;
  in.teeth = std::to_string(teeth);
  in.work = work;
  if (Chance(10)) {  // the same numbers written another way
    in.work += "e0";
    in.teeth = "+" + in.teeth;
  }
}

// Values at the edges of the double range and beyond: random bit patterns
// over every exponent (denormals included), and texts past the range.
std::string CaseGenerator::Extreme() {
  static const char* const kTexts[] = {
      "1e308", "1.7976931348623157e308", "1.7976931348623158e308", "1.797693134862315807937e308",
      "1.797693134862315708145274237317043567981e308", "1e-320", "4.9e-324", "4.940656458412465441765687928682213723651e-324",
      "2.4703282292062327e-324", "2.4703282292062328e-324", "2.470328229206232720882538e-324",
      "2.2250738585072011e-308", "2.2250738585072014e-308", "1e400", "-1e400", "1e-400", "-1e-400",
      "1e-5000", "1e4932", "1.18973149535723176502e4932", "1.18973149535723176509e4932", "1e4933",
      "1e-4951", "3.6e-4951", "1.8e-4951", "1e-4950", "1e499", "1e4999", "0e4999", "0.0000001e-499", "1e-1000",
      "123456789012345678901234567890", "1e30", "1e300", "-1e300", "1e-300", "1e-310",
  };
  const auto r = Below(100);
  if (r < 30) return WithSeparator(kTexts[Below(std::size(kTexts))]);
  double d = 0;
  do {
    d = std::bit_cast<double>(Bits());
  } while (!std::isfinite(d));
  if (r < 70) return WithSeparator(Shortest(d));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", static_cast<int>(Below(25)), d);
  return WithSeparator(buf);
}

// Texts near a tie: between two doubles (where reading through extended
// lands on the tie and the second rounding goes to even), or between two
// extended values (where the first rounding itself is decided).
std::string CaseGenerator::NearMidpoint() {
  if (!shortMidpoints_.empty() && Chance(25)) return WithSeparator(shortMidpoints_[Below(shortMidpoints_.size())]);
  mpfr_t m;
  mpfr_init2(m, 70);
  const bool wide = Chance(15);
  const int exponent = wide ? static_cast<int>(Below(2040)) - 1070 : static_cast<int>(Below(30)) - 10;
  if (Chance(60)) {
    Midpoint(m, std::ldexp(1.0 + static_cast<double>(Below(1ULL << 52)) * 0x1p-52, exponent));
  } else {  // an extended value and a half unit of its last place
    mpfr_set_ui_2exp(m, Bits() | (1ULL << 63), exponent - 63, MPFR_RNDN);
    mpfr_t half;
    mpfr_init2(half, 8);
    mpfr_set_ui_2exp(half, 1, exponent - 64, MPFR_RNDN);
    mpfr_add(m, m, half, MPFR_RNDN);  // exact at 70 bits
    mpfr_clear(half);
  }
  const mpfr_rnd_t modes[] = {MPFR_RNDN, MPFR_RNDZ, MPFR_RNDU};
  const int digits = Chance(10) ? 120 : 16 + static_cast<int>(Below(25));
  std::string text = Printed(m, digits, modes[Below(3)]);
  mpfr_clear(m);
  return WithSeparator(text);
}

// Many digits, the separator anywhere, an exponent or not.
std::string CaseGenerator::LongMantissa() {
  const std::size_t length = Chance(2) ? 200 + Below(1500) : 20 + Below(40);
  std::string digits = (Chance(30) ? std::string(Below(30), '0') : "") + Digits(length);
  std::string text = digits;
  const auto point = Below(digits.size() + 1);
  if (Chance(80)) text = digits.substr(0, point) + separator_ + digits.substr(point);
  if (Chance(50)) text += "e" + std::to_string(static_cast<std::int64_t>(Below(80)) - 50);
  return text;
}

// A number written in the ways the grammar allows or nearly allows.
std::string CaseGenerator::Decorated(std::string text) {
  switch (Below(16)) {
    case 0: return std::string(Below(4), ' ') + text + std::string(Below(4), ' ');
    case 1: return "+" + text;
    case 2: return "-" + text;
    case 3: return text + (Chance(50) ? "e" : "E");
    case 4: return text + "e" + (Chance(50) ? "+" : "-") + Digits(1 + Below(3));
    case 5: return text + "e" + std::string(Below(20), '0') + Digits(1 + Below(4));
    case 6: return text + "e-" + std::to_string(490 + Below(20)) + Digits(Below(2));
    case 7: return "\t" + text;
    case 8: return text + "\t";
    case 9: return text.insert(Below(text.size() + 1), " ");
    case 10: return text + (separator_ == "." ? "," : ".") + Digits(Below(3));
    case 11: return Chance(50) ? separator_ : (Chance(50) ? "-" + separator_ : "+" + separator_ + "e5");
    case 12: return Chance(50) ? "" : (Chance(50) ? "-" : "+");
    case 13: return separator_ + Digits(1 + Below(5));
    case 14: return text + "x";
    default: return text + "e" + (Chance(50) ? "" : "-") + Digits(1 + Below(5));
  }
}

std::string CaseGenerator::Junk() {
  static const char* const kPieces[] = {" ", "+", "-", ".", ",", "e", "E", "0", "1", "5", "9", "\t", "\xC2\xB7", "\xC2", "x", "00"};
  std::string s;
  for (auto n = Below(10); n > 0; --n) s += kPieces[Below(std::size(kPieces))];
  return s;
}

Inputs CaseGenerator::Next() {
  Inputs in;
  separator_ = Separator();
  in.separator = separator_;
  in.wheel = Realistic(0);
  in.teeth = Realistic(1);
  in.work = Realistic(2);
  std::string* slots[] = {&in.wheel, &in.teeth, &in.work};
  std::string& slot = *slots[Below(3)];
  const auto r = Below(100);
  if (r < 30) {
    // realistic as it is
  } else if (r < 55) {
    Perfect(in);
  } else if (r < 67) {
    for (auto* s : slots) {
      if (Chance(50)) *s = Extreme();
    }
  } else if (r < 80) {
    slot = NearMidpoint();
  } else if (r < 86) {
    slot = LongMantissa();
  } else if (r < 96) {
    slot = Decorated(slot);
  } else {
    slot = Junk();
  }
  return in;
}

std::vector<Inputs> CaseGenerator::FixedRows() {
  std::vector<Inputs> rows = {
      {"19.05", "56", "10", "."},   {"19.05", "54", "10", "."},     {"", "56", "10", "."},
      {"19.05", "56", "12.7", "."}, {"25.4", "50", "100", "."},     {"20", "40", "50", "."},
      {"10", "10", "11", "."},      {"10", "10", "15", "."},        {"10", "12", "52.5", "."},
      {"19.05", "56", "0.3", "."},  {"19.05", "-56", "10", "."},    {"19.05", "0", "10", "."},
      {"0", "56", "10", "."},       {"0", "0", "10", "."},          {"0", "56", "0", "."},
      {"19.05", "56", "1e308", "."}, {"19.05", "56", "10", ","},    {"19,05", "56", "10", ","},
      {"19.05", ".", "10", "."},    {"19.05", "-", "10", "."},
      // Read through extended, these differ from a direct rounding to double.
      {"2.211043080585956", "56", "10", "."}, {"19.05", "56", "89.069566184448", "."},
      {"1e-320", "1e300", "10", "."},  // the pitch underflows to 0
      {"1e300", "1e-10", "1e-300", "."},  // the pitch overflows
      {"19.05", "56", "1e300", "."},  // the count leaves the 32-bit range
  };
  return rows;
}

}  // namespace model
