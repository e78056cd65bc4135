// How a fuzzer's bytes become the calculation's inputs: the first byte picks
// the regional decimal separator ("," and "'" stand for themselves, a control
// character for a two-byte one, anything else for "."), the rest is the text (for the
// recalculation, three texts split at line ends).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

/// The bytes as `count` texts split at line ends; the last takes the rest.
inline std::vector<std::string> SplitFields(const std::uint8_t* data, std::size_t size, std::size_t count) {
  std::vector<std::string> fields(count);
  std::size_t field = 0;
  for (std::size_t k = 0; k < size; ++k) {
    if (data[k] == '\n' && field + 1 < fields.size()) {
      ++field;
    } else {
      fields[field] += static_cast<char>(data[k]);
    }
  }
  return fields;
}

}  // namespace model
