// window-texts CLASS CAPTION: prints what a user sees of the top-level window
// of that class and caption: the caption of its owner, then each visible
// control's class (marked when it shows an icon) and text, one per line (a
// text past 40 characters is cut, with its length). Status 1 when there is no such window. For the window's
// test under Wine: the error box's text, and whether a long paste arrived.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// Asked with WM_GETTEXT: GetWindowText does not ask a control of another
// process for its text.
std::wstring TextOf(HWND window) {
  const auto length = static_cast<std::size_t>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
  std::wstring text(length + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(text.size()), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

std::string Utf8(const std::wstring& text) {
  const int size = static_cast<int>(text.size());
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

BOOL CALLBACK PrintControl(HWND control, LPARAM /*unused*/) {
  if (!IsWindowVisible(control)) return TRUE;
  std::wstring className(64, L'\0');
  className.resize(static_cast<std::size_t>(GetClassNameW(control, className.data(), 64)));
  std::wstring text = TextOf(control);
  if (text.size() > 40) text = text.substr(0, 40) + L"... (" + std::to_wstring(text.size()) + L" characters)";
  const bool icon = _wcsicmp(className.c_str(), L"Static") == 0 &&
                    (GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
  std::printf("%s%s: %s\n", Utf8(className).c_str(), icon ? " (icon)" : "", Utf8(text).c_str());
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  HWND window = FindWindowW(argv[1], argv[2]);
  if (window == nullptr) return 1;
  HWND owner = GetWindow(window, GW_OWNER);
  std::printf("owner: %s\n", owner != nullptr ? Utf8(TextOf(owner)).c_str() : "(none)");
  EnumChildWindows(window, PrintControl, 0);
  return 0;
}
