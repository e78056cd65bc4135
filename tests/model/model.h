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

namespace model::model {

// The value of a text under the given decimal separator, or nothing when it
// does not read (or does not fit a double).
[[nodiscard]] std::optional<double> Read(std::string_view text, std::string_view separator);

// Fixed text with `decimals` digits after the separator (0 to 15), rounded
// once, halves away from zero, to that many decimals or to 15 significant
// digits, whichever keeps fewer (the rest padded with zeros); 15-digit
// scientific notation when the integer part needs more than 15 digits.
[[nodiscard]] std::string WriteFixed(double value, int decimals, std::string_view separator);

// The perfect diameter's text: WriteFixed with 3 decimals.
[[nodiscard]] std::string WriteDiameter(double value, std::string_view separator);

// The whole recalculation.
[[nodiscard]] Trace Recalculate(const Inputs& in);

}  // namespace model::model
