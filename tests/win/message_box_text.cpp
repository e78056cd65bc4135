// message-box-text CAPTION: prints, for the message box captioned CAPTION
// (a dialog of the system's class "#32770"), the caption of its owner, its
// text and its buttons, one per line, so that a test can read what a user
// sees; status 1 when there is no such box.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

void Print(const char* what, const std::wstring& text) {
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), bytes, nullptr, nullptr);
  std::printf("%s: %s\n", what, utf8.c_str());
}

BOOL CALLBACK PrintButton(HWND child, LPARAM /*unused*/) {
  std::wstring className(64, L'\0');
  className.resize(static_cast<std::size_t>(GetClassNameW(child, className.data(), 64)));
  if (_wcsicmp(className.c_str(), L"Button") == 0 && IsWindowVisible(child)) Print("button", TextOf(child));
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  HWND box = FindWindowW(L"#32770", argv[1]);
  if (box == nullptr) return 1;
  HWND owner = GetWindow(box, GW_OWNER);
  Print("owner", owner != nullptr ? TextOf(owner) : L"(none)");
  Print("text", TextOf(GetDlgItem(box, 0xFFFF)));  // the message's static control
  EnumChildWindows(box, PrintButton, 0);
  return 0;
}
