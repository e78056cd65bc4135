// window-texts CLASS CAPTION: prints what a user sees of the top-level window
// of that class and caption: the caption of its owner, then each visible
// control's class (marked when it shows an icon) and text, one per line (a
// text past 40 characters is cut, with its length).
// window-texts --layout CLASS CAPTION: prints the window's outer size and its
// client size, then each visible control's class, position in the client
// area and size.
// window-texts --controls CLASS CAPTION: prints the id of the control with
// the keyboard focus ("focus ID"), then each visible control's id, class
// and whole text, and under a list box each of its items ("  item: TEXT"),
// under a list view each of its rows, its cells between " | " ("  row: A | B"),
// one per line; for the planning window's test, whose controls are told
// apart by their ids.
// window-texts --dpi-changed DPI WIDTH HEIGHT CLASS CAPTION: tells the window
// that its density is now DPI, suggesting an outer size of WIDTH x HEIGHT at
// its present top-left corner, as Windows does when the window moves to a
// monitor of another density; waits until the window has handled it.
// Status 1 when there is no such window. For the window's test under Wine:
// the error box's text, whether a long paste arrived, the layout at each
// density.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cwchar>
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

BOOL CALLBACK PrintPlace(HWND control, LPARAM /*unused*/) {
  if (!IsWindowVisible(control)) return TRUE;
  std::wstring className(64, L'\0');
  className.resize(static_cast<std::size_t>(GetClassNameW(control, className.data(), 64)));
  RECT place{};
  GetWindowRect(control, &place);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
  std::printf("%s %ld,%ld %ldx%ld\n", Utf8(className).c_str(), place.left, place.top, place.right - place.left,
              place.bottom - place.top);
  return TRUE;
}

// A list view's rows, read in its own process: the item asked for and the
// text written back are in memory of that process.
void PrintRows(HWND list) {
  const auto rows = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
  const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  const auto columns = header != nullptr ? SendMessageW(header, HDM_GETITEMCOUNT, 0, 0) : 1;
  DWORD processId = 0;
  GetWindowThreadProcessId(list, &processId);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
  if (process == nullptr) return;
  constexpr std::size_t kText = 512;
  const std::size_t bytes = sizeof(LVITEMW) + kText * sizeof(wchar_t);
  auto* there = static_cast<char*>(VirtualAllocEx(process, nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  if (there != nullptr) {
    for (LRESULT row = 0; row < rows; ++row) {
      std::string line;
      for (LRESULT column = 0; column < columns; ++column) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iSubItem = static_cast<int>(column);
        item.pszText = reinterpret_cast<LPWSTR>(there + sizeof(LVITEMW));
        item.cchTextMax = static_cast<int>(kText);
        std::wstring text(kText, L'\0');
        if (WriteProcessMemory(process, there, &item, sizeof item, nullptr) != 0) {
          const auto length = SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(there));
          if (length <= 0 ||
              ReadProcessMemory(process, there + sizeof(LVITEMW), text.data(), kText * sizeof(wchar_t), nullptr) == 0)
            text.clear();
          text.resize(std::wcslen(text.c_str()));
        }
        if (column > 0) line += " | ";
        line += Utf8(text);
      }
      std::printf("  row: %s\n", line.c_str());
    }
    VirtualFreeEx(process, there, 0, MEM_RELEASE);
  }
  CloseHandle(process);
}

BOOL CALLBACK PrintControlById(HWND control, LPARAM /*unused*/) {
  if (!IsWindowVisible(control)) return TRUE;
  std::wstring className(64, L'\0');
  className.resize(static_cast<std::size_t>(GetClassNameW(control, className.data(), 64)));
  std::printf("%d %s: %s\n", GetDlgCtrlID(control), Utf8(className).c_str(), Utf8(TextOf(control)).c_str());
  if (_wcsicmp(className.c_str(), L"ListBox") == 0) {
    const auto count = SendMessageW(control, LB_GETCOUNT, 0, 0);
    for (LRESULT item = 0; item < count; ++item) {
      const auto length = SendMessageW(control, LB_GETTEXTLEN, static_cast<WPARAM>(item), 0);
      if (length < 0) continue;
      std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
      SendMessageW(control, LB_GETTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text.data()));
      text.resize(static_cast<std::size_t>(length));
      std::printf("  item: %s\n", Utf8(text).c_str());
    }
  }
  if (_wcsicmp(className.c_str(), L"SysListView32") == 0) PrintRows(control);
  return TRUE;
}

// Sends WM_DPICHANGED with its suggested rectangle. The rectangle is passed
// by address; it is written at one address in both processes, so that the
// window reads it whether or not the message is copied across to it.
int SendDpiChanged(HWND window, UINT dpi, LONG width, LONG height) {
  RECT frame{};
  GetWindowRect(window, &frame);
  frame.right = frame.left + width;
  frame.bottom = frame.top + height;
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
  if (process == nullptr) return 3;
  void* there = VirtualAllocEx(process, nullptr, sizeof frame, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  void* here = there != nullptr ? VirtualAlloc(there, sizeof frame, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE) : nullptr;
  int status = 3;
  if (here == there && here != nullptr && WriteProcessMemory(process, there, &frame, sizeof frame, nullptr) != 0) {
    *static_cast<RECT*>(here) = frame;
    DWORD_PTR result = 0;
    const WPARAM densities = MAKEWPARAM(dpi, dpi);
    if (SendMessageTimeoutW(window, WM_DPICHANGED, densities, reinterpret_cast<LPARAM>(here), SMTO_NORMAL, 10000,
                            &result) != 0)
      status = 0;
  }
  if (here != nullptr) VirtualFree(here, 0, MEM_RELEASE);
  if (there != nullptr) VirtualFreeEx(process, there, 0, MEM_RELEASE);
  CloseHandle(process);
  return status;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring mode = argc > 1 ? argv[1] : L"";
  const int first = mode == L"--layout" || mode == L"--controls" ? 2 : mode == L"--dpi-changed" ? 5 : 1;
  if (argc != first + 2) return 2;
  HWND window = FindWindowW(argv[first], argv[first + 1]);
  if (window == nullptr) return 1;
  if (mode == L"--dpi-changed") {
    return SendDpiChanged(window, static_cast<UINT>(_wtoi(argv[2])), _wtol(argv[3]), _wtol(argv[4]));
  }
  if (mode == L"--layout") {
    RECT outer{};
    GetWindowRect(window, &outer);
    RECT client{};
    GetClientRect(window, &client);
    std::printf("window %ldx%ld\nclient %ldx%ld\n", outer.right - outer.left, outer.bottom - outer.top, client.right,
                client.bottom);
    EnumChildWindows(window, PrintPlace, 0);
    return 0;
  }
  if (mode == L"--controls") {
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    const bool focused = GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread) != 0 &&
                         thread.hwndFocus != nullptr;
    // The focus in a combo box's own edit box is the combo box's.
    HWND focus = focused ? thread.hwndFocus : nullptr;
    if (focus != nullptr && GetParent(focus) != window && GetParent(focus) != nullptr) focus = GetParent(focus);
    std::printf("focus %d\n", focus != nullptr ? GetDlgCtrlID(focus) : 0);
    EnumChildWindows(window, PrintControlById, 0);
    return 0;
  }
  HWND owner = GetWindow(window, GW_OWNER);
  std::printf("owner: %s\n", owner != nullptr ? Utf8(TextOf(owner)).c_str() : "(none)");
  EnumChildWindows(window, PrintControl, 0);
  return 0;
}
