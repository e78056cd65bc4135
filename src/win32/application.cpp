/*
 * Keeps one global pointer to the application, set by the constructor and cleared by the
 * destructor; Instance dereferences it, so it may be called only between the two. Run shows the
 * first form and pumps messages until that form's destruction posts a quit.
 */
#include "application.h"

#include <commctrl.h>


#include "orbisk/guarded.h"
#include "orbisk/separator.h"
#include "orbisk/wide.h"

namespace orbisk {
namespace {

Application* instance = nullptr;

}  // namespace

Application::Application() : separator_(DecimalSeparatorFromEnvironment()) {
  // The visual style's edit boxes and labels (common controls 6, which the
  // manifest asks for).
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  instance = this;
}

Application::~Application() {
  // The forms go while the pointer is still set, since their code may ask for Instance.
  forms_.clear();
  instance = nullptr;
}

Application& Application::Instance() { return *instance; }

void Application::ReadDecimalSeparator() { separator_ = DecimalSeparatorFromEnvironment(); }

HWND Application::MainWindow() const noexcept {
  return forms_.empty() ? nullptr : forms_.front()->Handle();
}

int Application::Run() {
  if (forms_.empty()) return 0;
  HWND main = forms_.front()->Handle();
  forms_.front()->Show();
  MSG message{};
  // Ends on WM_QUIT (0) and on an error (-1) alike.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Tab and Shift+Tab move between the boxes.
    if (IsWindow(main) && IsDialogMessageW(main, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

void Application::ShowError(const std::string& text) noexcept {
  std::wstring wide;
  try {
    wide = ToUtf16(text);
  } catch (...) {
    // Nothing may leave this noexcept function, so a failed conversion falls back to a fixed text.
    wide = L"Out of memory.";
  }
  MessageBoxW(MainWindow(), wide.c_str(), title_.c_str(), MB_OK | MB_ICONSTOP);
}

void Dispatch(const Handler& handler) noexcept {
  RunGuarded(handler, [](const char* message) { Application::Instance().ShowError(message); });
}

}  // namespace orbisk
