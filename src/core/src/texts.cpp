/*
 * Turns raw text, messages and numbers into the short strings a user sees. The functions share no
 * state and build on one another: Shown defers to Sentence, and Signed asks IsZeroText whether a
 * sign belongs. The trimming functions return views into the caller's text, which must outlive
 * them.
 */
#include "texts.h"

#include "numtext.h"
#include "orbisk/catalog.h"

namespace orbisk {

std::string Quoted(std::string_view text) {
  const bool cut = text.size() > kQuotedLength;
  if (cut) {
    // text[end] is the first byte dropped, and it exists because the text is longer than the
    // limit. If a two-byte character straddles the limit, that byte is a continuation, so end
    // moves back one and the whole character goes.
    std::size_t end = kQuotedLength;
    // Back off the continuation bytes of a character that the cut would split.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text = text.substr(0, end);
  }
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += {'\\', c};
    } else if (byte < 0x20 || byte == 0x7F) {
      constexpr std::string_view kHex = "0123456789abcdef";
      // A newline, 0x0A, splits into 0 and 10 and comes out as \x0a.
      quoted += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
    } else {
      quoted += c;
    }
  }
  quoted += '"';
  if (cut) quoted += "...";
  return quoted;
}

namespace detail {

std::string_view TrimmedAtEnd(std::string_view text) noexcept {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string_view Trimmed(std::string_view text) noexcept {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return TrimmedAtEnd(text);
}

std::string Sentence(std::string_view message) {
  std::string text(message);
  if (!text.empty() && text.front() >= 'a' && text.front() <= 'z') {
    text.front() = static_cast<char>(text.front() - 'a' + 'A');
  }
  // As unsigned bytes, so that a message ending in a non-ASCII character
  // gets its full stop whatever the signedness of char.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) text += '.';
  return text;
}

std::string Shown(std::string_view message, Audience audience) {
  return audience == Audience::CommandLine ? std::string(message) : Sentence(message);
}

bool IsZeroText(std::string_view number) noexcept { return number.find_first_of("123456789") == std::string_view::npos; }

std::string Signed(double value, int decimals, std::string_view separator) {
  std::string text = FloatToFixedStr(value, decimals, separator);
  // Judged on the rounded text, not on value: 0.0004 at three decimals reads 0.000 and gets no
  // plus.
  if (!IsZeroText(text) && text.front() != '-') text.insert(text.begin(), '+');
  return text;
}

std::string Crests(std::int32_t count) { return SayCount("{n} crest", "{n} crests", count); }

}  // namespace detail
}  // namespace orbisk
