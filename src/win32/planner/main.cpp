// OrbiskPlanner.exe: the planning window and its message loop.
#include <windows.h>
#include <commctrl.h>

#include <exception>

#include "orbisk/wide.h"
#include "planner_window.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int /*show*/) {
  // The visual style's controls (common controls 6, which the manifest asks for).
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&controls);
  try {
    orbisk::planner::PlannerWindow window(instance);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (window.Take(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  } catch (const std::exception& error) {
    MessageBoxW(nullptr, orbisk::ToUtf16(error.what()).c_str(), L"Orbisk Planner", MB_OK | MB_ICONSTOP);
  }
  return 0;
}
