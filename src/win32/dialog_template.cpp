/*
 * Turns the bytes of a dialog template resource into a FormDescription. LoadFormDescription finds
 * the resource and hands its bytes to ReadFormDescription, which pulls the fields through one
 * TemplateReader. The reader's position only moves forward, so the order of the calls is the
 * format itself: dropping or swapping one shifts what the later ones read. Bytes that run out end
 * in std::runtime_error.
 */
#include "dialog_template.h"

#include <algorithm>
#include <stdexcept>

namespace orbisk {
namespace {

// Reads the fields of a dialog template in order.
class TemplateReader {
 public:
  explicit TemplateReader(std::string_view bytes) : bytes_(bytes) {}

  std::uint16_t Word() { return static_cast<std::uint16_t>(Bytes(2)); }
  std::uint32_t DoubleWord() { return static_cast<std::uint32_t>(Bytes(4)); }
  // Coordinates are signed: 0xFFFF reads as -1, not 65535.
  int Short() { return static_cast<std::int16_t>(Word()); }
  std::uint8_t Byte() { return static_cast<std::uint8_t>(Bytes(1)); }

  // A null-terminated UTF-16 string.
  std::wstring String() {
    std::wstring text;
    for (std::uint16_t unit = Word(); unit != 0; unit = Word()) text += static_cast<wchar_t>(unit);
    return text;
  }

  // Nothing, a predefined class or resource number, or a string.
  std::wstring StringOrOrdinal() {
    // The first word decides: 0 means absent, 0xFFFF announces a number in the next word, and
    // anything else is already the first character of a string.
    const std::uint16_t first = Word();
    if (first == 0) return {};
    if (first == 0xFFFF) {
      switch (Word()) {
        case 0x0080: return L"BUTTON";
        case 0x0081: return L"EDIT";
        case 0x0082: return L"STATIC";
        case 0x0083: return L"LISTBOX";
        case 0x0084: return L"SCROLLBAR";
        case 0x0085: return L"COMBOBOX";
        default: throw std::runtime_error("The form description names an unknown control class.");
      }
    }
    // Keeps the character already consumed; String reads on up to the null.
    std::wstring text(1, static_cast<wchar_t>(first));
    return text + String();
  }

  void Skip(std::size_t count) { position_ += Check(count); }
  void AlignToDoubleWord() { position_ = std::min(bytes_.size(), (position_ + 3) & ~std::size_t{3}); }

 private:
  [[nodiscard]] std::size_t Check(std::size_t count) const {
    // Compares with what is left instead of adding to position_, so a huge count cannot overflow
    // the test.
    if (count > bytes_.size() - position_) throw std::runtime_error("The form description is cut short.");
    return count;
  }
  std::uint64_t Bytes(std::size_t count) {
    std::uint64_t value = 0;
    for (std::size_t k = 0; k < Check(count); ++k)
      value |= std::uint64_t{static_cast<unsigned char>(bytes_[position_ + k])} << (8 * k);
    position_ += count;
    return value;
  }

  std::string_view bytes_;
  std::size_t position_ = 0;
};

}  // namespace

FormDescription ReadFormDescription(std::string_view bytes) {
  TemplateReader in(bytes);
  // An extended template opens with version 1, then the mark 0xFFFF; || reads the two words in
  // that order.
  if (in.Word() != 1 || in.Word() != 0xFFFF) throw std::runtime_error("The form description is not a dialog template.");
  FormDescription form;
  in.DoubleWord();  // help context
  form.exStyle = in.DoubleWord();
  form.style = in.DoubleWord();
  const std::uint16_t count = in.Word();
  form.left = in.Short();
  form.top = in.Short();
  form.width = in.Short();
  form.height = in.Short();
  if (!in.StringOrOrdinal().empty()) throw std::runtime_error("A form has no menu.");
  form.className = in.StringOrOrdinal();
  form.caption = in.String();
  // Without this style the font fields are absent, and the description keeps height 0, normal
  // weight and an empty name.
  if ((form.style & DS_SETFONT) != 0) {  // also part of DS_SHELLFONT
    form.fontHeight = in.Word();
    form.fontWeight = in.Word();
    in.Byte();  // italic
    in.Byte();  // character set
    form.fontName = in.String();
  }
  for (std::uint16_t k = 0; k < count; ++k) {
    // The strings before it can end two bytes off a four-byte boundary, while each control starts
    // on one.
    in.AlignToDoubleWord();
    ControlDescription control;
    in.DoubleWord();  // help context
    control.exStyle = in.DoubleWord();
    control.style = in.DoubleWord();
    control.left = in.Short();
    control.top = in.Short();
    control.width = in.Short();
    control.height = in.Short();
    control.id = in.DoubleWord();
    control.className = in.StringOrOrdinal();
    control.text = in.StringOrOrdinal();
    // The inner call reads the byte count, the outer one steps over that many bytes.
    in.Skip(in.Word());  // creation data
    form.controls.push_back(std::move(control));
  }
  return form;
}

FormDescription LoadFormDescription(const wchar_t* name) {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC resource = FindResourceW(module, name, MAKEINTRESOURCEW(5));  // RT_DIALOG
  HGLOBAL loaded = resource != nullptr ? LoadResource(module, resource) : nullptr;
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (data == nullptr) throw std::runtime_error("The form description is missing.");
  return ReadFormDescription({static_cast<const char*>(data), SizeofResource(module, resource)});
}

}  // namespace orbisk
