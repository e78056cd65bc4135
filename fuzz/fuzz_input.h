// How a fuzzer's bytes become the calculation's inputs: the first byte picks
// the regional decimal separator ("," and "'" stand for themselves, a control
// character for a two-byte one, anything else for "."), the rest is the text (for the
// recalculation, three texts split at line ends).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace model {

inline std::string_view PickSeparator(const std::uint8_t*& data, std::size_t& size) {
  if (size == 0) return ".";
  const std::uint8_t first = data[0];
  ++data;
  --size;
  if (first == ',') return ",";
  if (first == '\'') return "'";
  if (first < 0x20) return "\xC2\xB7";  // a two-byte separator
  return ".";
}

}  // namespace model
