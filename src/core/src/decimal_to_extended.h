// A decimal number rounded correctly to the 80-bit extended format, with
// nothing but integer arithmetic, so that the reader gives the same value on
// every machine whatever its long double is.
#pragma once

#include <cstdint>
#include <string_view>

namespace orbisk::detail {

// An extended value: (-1)^negative * significand * 2^exponent, or an infinity.
// The significand has at most 64 bits (fewer for the format's denormals); a
// zero significand is a zero of the given sign.
struct ExtendedParts {
  bool negative = false;
  bool infinite = false;
  std::uint64_t significand = 0;
  std::int32_t exponent = 0;
};

// The value of the digits `integerDigits` "." `fractionDigits` times
// 10^exponent, rounded to nearest with ties to even, to the extended format
// with its denormals; past the largest extended value it is an infinity.
// The digit runs hold only the ASCII digits 0 to 9 and may be of any length.
[[nodiscard]] ExtendedParts DecimalToExtended(bool negative, std::string_view integerDigits,
                                              std::string_view fractionDigits,
                                              std::int64_t exponent);

}  // namespace orbisk::detail
