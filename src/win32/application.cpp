#include "application.h"

#include <commctrl.h>

#include <stdexcept>

#include "orbisk/recalc.h"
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
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Tab and Shift+Tab move between the boxes.
    if (IsWindow(main) && IsDialogMessageW(main, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

void Application::ShowException(const std::exception& error) noexcept {
  std::wstring text;
  try {
    text = ToUtf16(ErrorText(error.what()));
  } catch (...) {
    text = L"Out of memory.";
  }
  MessageBoxW(MainWindow(), text.c_str(), title_.c_str(), MB_OK | MB_ICONSTOP);
}

void Dispatch(const Handler& handler) noexcept {
  try {
    handler();
  } catch (const std::exception& error) {
    Application::Instance().ShowException(error);
  } catch (...) {
    Application::Instance().ShowException(std::runtime_error("Unexpected error"));
  }
}

}  // namespace orbisk
