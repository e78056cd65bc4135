// A form: a top-level window built from its stored description, a dialog
// template in the program's resources named after the form's class
// (dialog_template.h reads it). The template's numbers are pixels: the
// window's position and outer size, each control's position and size in the
// client area, and the font's character height, all at 96 dpi. The form scales them by dpi/96 for the density of its
// monitor when it is built and again when Windows announces another one
// (WM_DPICHANGED), so that it keeps its proportions and stays sharp. A form
// binds its events to handlers that run through Dispatch, so that no
// exception ever leaves the window procedure.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "dialog_template.h"

namespace orbisk {

using Handler = std::function<void()>;

class Form {
 public:
  /// Creates the window and its controls from the description named
  /// `descriptionName`, hidden, with the start texts, laid out for the
  /// density of the monitor the window is on.
  explicit Form(const wchar_t* descriptionName);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  [[nodiscard]] HWND Handle() const noexcept { return window_; }
  [[nodiscard]] HWND Control(int id) const;

  /// Shows the form centred on the work area of its monitor, with the
  /// keyboard focus in the first control of the tab order.
  void Show();

  /// Runs the handler on every change of the edit box's text.
  void OnChange(HWND edit, Handler handler);
  /// Runs the handler once, when the form is first activated.
  void OnActivate(Handler handler) { onActivate_ = std::move(handler); }
  /// Paints the edit box on the button-face colour.
  void OnButtonFace(HWND edit) { buttonFace_.push_back(edit); }

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
  LRESULT Receive(UINT message, WPARAM wParam, LPARAM lParam) noexcept;
  void CreateControls();
  // The window's outer size at `dpi` for a client area of `client` pixels at
  // `clientDpi`, scaled by dpi/clientDpi.
  [[nodiscard]] SIZE OuterSize(SIZE client, UINT clientDpi, UINT dpi) const;
  // The font and every control's position and size at dpi_.
  void LayOutControls();
  // Takes on another density: the font and the controls at `dpi`, the
  // window in the rectangle Windows suggests for it.
  void Rescale(UINT dpi, const RECT& suggested);

  FormDescription description_;
  DWORD style_ = 0;  // the window's style and extended style
  DWORD exStyle_ = 0;
  UINT dpi_ = 96;  // the density the form is laid out for
  HWND window_ = nullptr;
  HFONT font_ = nullptr;
  HWND focus_ = nullptr;  // the control that had the focus when the form was left
  bool activated_ = false;
  std::map<int, HWND> controls_;
  std::map<HWND, Handler> onChange_;
  Handler onActivate_;
  std::vector<HWND> buttonFace_;
};

/// The text of a control, in UTF-8.
[[nodiscard]] std::string TextOf(HWND control);
/// Sets the text of a control from UTF-8 and shows its beginning.
void SetText(HWND control, std::string_view text);

}  // namespace orbisk
