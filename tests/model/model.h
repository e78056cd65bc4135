// A second, independent account of the knurl calculation, for the tests
// only: the reading of texts, the steps from wheel diameter, teeth and
// nominal diameter to crest count and perfect diameter, and the writing of
// the perfect diameter, done with MPFR. Every extended-precision step is an
// MPFR operation at 64-bit precision with the extended format's exponent
// range and denormals; every rounding to double is an MPFR rounding to 53
// bits with the double's range and denormals. Texts are written from the
// exact binary value with integer arithmetic.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "trace.h"

namespace knurl::model {

// The value of a text under the given decimal separator, or nothing when it
// does not read (or does not fit a double).
[[nodiscard]] std::optional<double> Read(std::string_view text, std::string_view separator);

// The perfect diameter's text: 3 decimals, or fewer when the integer part
// has 13 or more digits (15 significant at most); halves away from zero;
// 15-digit scientific notation from 10^15 on.
[[nodiscard]] std::string WriteDiameter(double value, std::string_view separator);

// The whole recalculation.
[[nodiscard]] Trace Recalculate(const Inputs& in);

}  // namespace knurl::model
