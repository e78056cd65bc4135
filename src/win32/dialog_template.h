// A form's stored description: a dialog template (DLGTEMPLATEEX) in the
// program's resources, read into plain fields. Its numbers are pixels at 96
// dpi (see form.h).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orbisk {

struct ControlDescription {
  std::uint32_t id = 0;
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  int left = 0, top = 0, width = 0, height = 0;
  std::wstring className;
  std::wstring text;
};

// In pixels at 96 dpi.
struct FormDescription {
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  int left = 0, top = 0, width = 0, height = 0;  // outer size
  std::wstring className;
  std::wstring caption;
  std::wstring fontName;
  int fontHeight = 0;  // pixels
  int fontWeight = FW_NORMAL;
  std::vector<ControlDescription> controls;  // in tab order
};

/// Reads a dialog template (DLGTEMPLATEEX) from its bytes. Throws
/// std::runtime_error when they do not hold one.
[[nodiscard]] FormDescription ReadFormDescription(std::string_view bytes);

/// Reads the dialog template resource `name` of this program.
[[nodiscard]] FormDescription LoadFormDescription(const wchar_t* name);

}  // namespace orbisk
