/*
 * Converts texts between UTF-16 and UTF-8 through the Windows API. Each direction checks the
 * length, asks for the output size, then calls again to fill a string of that size.
 */
#include <windows.h>

#include <limits>
#include <stdexcept>

#include "orbisk/wide.h"

namespace orbisk {
namespace {

int Length(std::size_t size) {
  // The API counts in int, so a longer text throws before the cast could change its length.
  if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    throw std::length_error("text too long to convert");
  return static_cast<int>(size);
}

}  // namespace

std::string ToUtf8(std::wstring_view text) {
  // The API rejects a zero length as an error.
  if (text.empty()) return {};
  const int length = Length(text.size());
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

std::wstring ToUtf16(std::string_view text) {
  if (text.empty()) return {};
  const int length = Length(text.size());
  const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  std::wstring utf16(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), length, utf16.data(), units);
  return utf16;
}

}  // namespace orbisk
