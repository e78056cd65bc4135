// The software extended arithmetic and the exact decimal reader against the
// x87 unit and the C library's long double reader, on random operands with
// all 64 significand bits in use (the calculation itself only ever feeds
// doubles, crest counts and powers of ten, which are kinder).
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "decimal_to_extended.h"
#include "soft_extended.h"

namespace {

using orbisk::detail::SoftExtended;

static_assert(LDBL_MANT_DIG == 64, "the reference is the x87 long double");

struct Random {
  std::uint64_t state;
  std::uint64_t operator()() {  // splitmix64
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  int Between(int low, int high) { return low + static_cast<int>((*this)() % static_cast<std::uint64_t>(high - low + 1)); }
};

// The same value in software form (a finite or infinite long double).
SoftExtended Soft(long double x) {
  if (std::isinf(x)) return SoftExtended::Infinity(std::signbit(x));
  int exponent = 0;
  const long double fraction = std::frexp(std::fabs(x), &exponent);  // [1/2, 1)
  const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  return SoftExtended::FromParts(std::signbit(x), significand, exponent - 64);
}

// `n` scaled as the differential test's case count is (ORBISK_DIFFERENTIAL_CASES
// against its default of a million): the sanitizer build runs fewer.
int Scaled(int n) {
  const char* v = std::getenv("ORBISK_DIFFERENTIAL_CASES");
  if (v == nullptr || *v == '\0') return n;
  const double share = std::strtod(v, nullptr) / 1e6;
  return share >= 1 ? n : std::max(1000, static_cast<int>(n * share));
}

long double Hard(Random& r, int low, int high) {
  const long double x = std::ldexp(static_cast<long double>(r() | (1ULL << 63)), r.Between(low, high) - 63);
  return (r() & 1) != 0 ? -x : x;
}

TEST(SoftExtended, MultipliesAndDividesAsTheX87Unit) {
  Random r{1};
  for (int k = 0, n = Scaled(400'000); k < n; ++k) {
    const long double a = Hard(r, -60, 60), b = Hard(r, -60, 60);
    ASSERT_EQ(orbisk::detail::Mul(Soft(a), Soft(b)), Soft(a * b)) << std::hexfloat << a << " * " << b;
    ASSERT_EQ(orbisk::detail::Div(Soft(a), Soft(b)), Soft(a / b)) << std::hexfloat << a << " / " << b;
  }
  // Operands whose product or quotient sits exactly on a tie or next to one.
  for (int k = 0, n = Scaled(100'000); k < n; ++k) {
    const long double a = std::ldexp(static_cast<long double>((r() >> 32) | (1ULL << 31)), r.Between(-40, 40));
    const long double b = std::ldexp(static_cast<long double>(r() | (1ULL << 63) | 1), -63);
    ASSERT_EQ(orbisk::detail::Mul(Soft(a), Soft(b)), Soft(a * b)) << std::hexfloat << a << " * " << b;
    ASSERT_EQ(orbisk::detail::Div(Soft(a * b), Soft(b)), Soft((a * b) / b));
  }
}

TEST(SoftExtended, RoundsToDoubleAsTheX87Unit) {
  Random r{2};
  for (int k = 0, n = Scaled(400'000); k < n; ++k) {
    long double x = Hard(r, -1140, 1030);
    if (k % 4 == 0) {  // a tie or a near tie at the double's last place
      const auto bits = (r() | (1ULL << 63)) & ~0x7FFULL;
      x = std::ldexp(static_cast<long double>(bits | (r() % 3 == 0 ? 0x400 : 0x3FF + r() % 3)), r.Between(-1090, 1030) - 63);
    }
    const double expected = static_cast<double>(x);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(orbisk::detail::ToDouble(Soft(x))), std::bit_cast<std::uint64_t>(expected))
        << std::hexfloat << x;
  }
}

TEST(DecimalToExtended, RoundsAsTheCLibrary) {
  std::setlocale(LC_NUMERIC, "C");
  Random r{3};
  for (int k = 0, n = Scaled(100'000); k < n; ++k) {
    std::string digits;
    const int length = r.Between(1, k % 50 == 0 ? 400 : 30);
    for (int d = 0; d < length; ++d) digits += static_cast<char>('0' + r() % 10);
    int exponent = r.Between(-30, 30);
    switch (k % 32) {  // huge exponents, sparingly: they make big integers
      case 0: exponent = r.Between(-5000, 5000); break;
      case 1: exponent = r.Between(-4980, -4920); break;  // the extended denormals
      case 2: exponent = r.Between(4900, 4935) - length; break;  // the top of the range
      default: break;
    }
    const auto point = static_cast<std::size_t>(r.Between(0, length));
    const std::string before = digits.substr(0, point), after = digits.substr(point);
    const std::string text = before + "." + after + "e" + std::to_string(exponent);
    const long double expected = std::strtold(text.c_str(), nullptr);
    const auto parts = orbisk::detail::DecimalToExtended(false, before, after, exponent);
    const SoftExtended got = parts.infinite ? SoftExtended::Infinity(false)
                                            : SoftExtended::FromParts(false, parts.significand, parts.exponent);
    ASSERT_EQ(got, Soft(expected)) << text;
  }
}

}  // namespace
