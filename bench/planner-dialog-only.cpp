// The planning window's dialogs alone, for bench/windows-startup.sh: the
// window's dialog and its rows' page made from planner.rc and shown as
// OrbiskPlanner.exe shows them, with none of the window's own work (no
// model, no texts but the line the measurement waits for, no fitting).
// What it takes is what the window's controls cost before the window does
// anything with them.
#include <windows.h>
#include <commctrl.h>

#include <initializer_list>

#include "planner_ids.h"

namespace {

INT_PTR CALLBACK PageProcedure(HWND /*page*/, UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) { return FALSE; }

INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/) {
  if (message == WM_INITDIALOG) {
    HWND tabs = GetDlgItem(window, ORBISK_PAGES);
    for (const wchar_t* title : {L"Rows", L"Ranking", L"Unmarked wheel"}) {
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = const_cast<wchar_t*>(title);
      TabCtrl_InsertItem(tabs, TabCtrl_GetItemCount(tabs), &item);
    }
    HWND page = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ORBISK_ROWS_PAGE), window,
                                   &PageProcedure, 0);
    RECT place{};
    GetWindowRect(tabs, &place);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
    SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&place));
    SetWindowPos(page, GetWindow(tabs, GW_HWNDPREV), place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOACTIVATE);
    ShowWindow(page, SW_SHOWNA);
    SetDlgItemTextW(window, ORBISK_ACTION, L"Nothing to change");
    return TRUE;
  }
  if (message == WM_CLOSE) {
    DestroyWindow(window);
    PostQuitMessage(0);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int /*show*/) {
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&controls);
  HWND window = CreateDialogParamW(instance, MAKEINTRESOURCEW(ORBISK_PLANNER_DIALOG), nullptr, &Procedure, 0);
  if (window == nullptr) return 1;
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(window, &message) == 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return 0;
}
