// JSON text written as it goes (json_text.h).
#include "orbisk/json_text.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "numtext.h"

namespace orbisk {
namespace {

// The length of the well-formed UTF-8 sequence at `at`, or 0 where there
// is none (a stray continuation byte, an overlong or surrogate form, a
// sequence cut short or past U+10FFFF).
std::size_t Utf8Length(std::string_view text, std::size_t at) {
  // Plain char may be signed, so without the cast a byte such as 0xE2 could turn into a huge
  // unsigned value and match none of the ranges below.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned lead = byte(at);
  std::size_t length = 0;
  // These bounds hold for the second byte only. Four lead bytes narrow them: ED A0 80, which would
  // be the surrogate U+D800, fails because A0 is above 9F.
  unsigned low = 0x80;
  unsigned high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // This comes before any continuation byte is read, so a sequence cut short at the end is not
  // read past the text.
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(at + k) < 0x80 || byte(at + k) > 0xBF) return 0;
  }
  return length;
}

void AppendEscaped(std::string& out, std::string_view text) {
  static constexpr std::string_view kHex = "0123456789abcdef";
  out += '"';
  for (std::size_t at = 0; at < text.size();) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c >= 0x80) {
      const std::size_t length = Utf8Length(text, at);
      if (length == 0) {
        out += "\xEF\xBF\xBD";
        // Only one byte is skipped, so the next one is judged afresh: C3 41 gives U+FFFD and then
        // "A".
        ++at;
      } else {
        out.append(text.substr(at, length));
        at += length;
      }
      continue;
    }
    ++at;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4U];
          out += kHex[c & 0xFU];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

}  // namespace

// A negative indent_ keeps everything on one line, while 0 still breaks lines but adds no spaces.
void JsonText::NewLine() {
  if (indent_ < 0) return;
  text_ += '\n';
  text_.append(static_cast<std::size_t>(indent_) * static_cast<std::size_t>(depth_), ' ');
}

// A comma and a new line before every item but an object's or list's
// first; none after a field's name.
void JsonText::BeforeValue() {
  if (named_) {
    named_ = false;
    return;
  }
  // A value outside any object or list has no neighbours, so it gets neither comma nor line break.
  if (filled_.empty()) return;
  if (filled_.back() == '1') text_ += ',';
  filled_.back() = '1';
  NewLine();
}

// BeforeValue runs before depth_ grows, so the bracket is laid out as an item of the enclosing
// level. The '0' pushed marks the new level as still empty.
JsonText& JsonText::Begin(char bracket) {
  BeforeValue();
  text_ += bracket;
  ++depth_;
  filled_.push_back('0');
  return *this;
}

// Needs an earlier Begin that is still open, since filled_ is read and popped. The depth drops
// first, so the closing bracket lines up with the line that opened it; an empty level stays as {}
// or [].
JsonText& JsonText::End(char bracket) {
  --depth_;
  if (filled_.back() == '1') NewLine();
  filled_.pop_back();
  text_ += bracket;
  return *this;
}

JsonText& JsonText::Open() { return Begin('{'); }
JsonText& JsonText::Close() { return End('}'); }
JsonText& JsonText::OpenList() { return Begin('['); }
JsonText& JsonText::CloseList() { return End(']'); }

// The name takes the comma and the line break, and named_ then lets its value follow the colon
// directly.
JsonText& JsonText::Name(std::string_view name) {
  BeforeValue();
  AppendEscaped(text_, name);
  text_ += indent_ < 0 ? ":" : ": ";
  named_ = true;
  return *this;
}

JsonText& JsonText::Text(std::string_view text) {
  BeforeValue();
  AppendEscaped(text_, text);
  return *this;
}

JsonText& JsonText::Whole(std::int64_t number) {
  BeforeValue();
  text_ += WholeToStr(number);
  return *this;
}

JsonText& JsonText::Number(double number) {
  BeforeValue();
  constexpr int kLayoutDecimals = 9;
  // JSON has no NaN or infinity, so both become null. The point is passed explicitly, and trailing
  // zeros stay: 0.5 is written 0.500000000.
  text_ += std::isfinite(number) ? FloatToFixedStr(number, kLayoutDecimals, ".") : "null";
  return *this;
}

JsonText& JsonText::Truth(bool value) {
  BeforeValue();
  text_ += value ? "true" : "false";
  return *this;
}

JsonText& JsonText::Field(std::string_view name, const std::vector<std::string>& texts) {
  Name(name).OpenList();
  for (const std::string& text : texts) Text(text);
  return CloseList();
}

}  // namespace orbisk
