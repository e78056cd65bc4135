#include "form.h"

#include <cstring>
#include <cwchar>
#include <stdexcept>

#include "application.h"
#include "orbisk/wide.h"

namespace orbisk {
namespace {

bool FontExists(const std::wstring& name) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  if (name.size() >= LF_FACESIZE) return false;
  std::wmemcpy(wanted.lfFaceName, name.c_str(), name.size() + 1);
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(
      screen, &wanted,
      [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM result) -> int {
        *reinterpret_cast<bool*>(result) = true;
        return 0;
      },
      reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

constexpr UINT kDescriptionDpi = 96;  // the density the description's pixels are meant for

// A length of `from` dpi at `to` dpi, rounded to the nearest pixel.
int Scaled(int pixels, UINT from, UINT to) { return MulDiv(pixels, static_cast<int>(to), static_cast<int>(from)); }

// A function of user32 that older systems lack, looked up when it is first
// needed so that the program still starts without it; null where missing.
template <class Function>
Function FromUser32(const char* name) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  const FARPROC found = user32 != nullptr ? GetProcAddress(user32, name) : nullptr;
  // Through the function type that converts to any other without a warning.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

// The density Windows gives the whole session (the primary monitor's when
// the session started).
UINT SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : kDescriptionDpi;
}

// The density of the monitor the window is on (Windows 10 1607 on); the
// session's where that cannot be asked.
UINT DpiOf(HWND window) {
  static const auto getDpiForWindow = FromUser32<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
  const UINT dpi = getDpiForWindow != nullptr ? getDpiForWindow(window) : 0;
  return dpi != 0 ? dpi : SystemDpi();
}

// How much wider and taller than its client area a window of this style is
// at `dpi`: its borders and caption as Windows draws them at that density
// (Windows 10 1607 on), or the session's scaled where that cannot be asked.
SIZE FrameAt(UINT dpi, DWORD style, DWORD exStyle) {
  static const auto adjustForDpi =
      FromUser32<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
  RECT frame{};
  if (adjustForDpi != nullptr && adjustForDpi(&frame, style, FALSE, exStyle, dpi) != 0)
    return {frame.right - frame.left, frame.bottom - frame.top};
  frame = {};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  const UINT system = SystemDpi();
  return {Scaled(frame.right - frame.left, system, dpi), Scaled(frame.bottom - frame.top, system, dpi)};
}

// The description's font at its pixel height scaled to `dpi`; the system's
// UI font at that height where the named one is missing.
HFONT CreateFormFont(const FormDescription& form, UINT dpi) {
  LOGFONTW font{};
  if (!FontExists(form.fontName)) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    font = metrics.lfMessageFont;
  } else {
    std::wmemcpy(font.lfFaceName, form.fontName.c_str(), form.fontName.size() + 1);
  }
  font.lfHeight = -Scaled(form.fontHeight, kDescriptionDpi, dpi);
  font.lfWidth = 0;
  font.lfWeight = form.fontWeight;
  font.lfItalic = FALSE;
  font.lfCharSet = DEFAULT_CHARSET;
  return CreateFontIndirectW(&font);
}

// The size of a label's caption in the font: labels size themselves to it,
// whatever the font's widths.
SIZE TextSize(HWND label, HFONT font, const std::wstring& text) {
  HDC dc = GetDC(label);
  HGDIOBJ previous = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, previous);
  ReleaseDC(label, dc);
  return size;
}

void RegisterFormClass(const std::wstring& name, WNDPROC procedure) {
  HINSTANCE module = GetModuleHandleW(nullptr);
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(module, name.c_str(), &existing)) return;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.hInstance = module;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = name.c_str();
  windowClass.hIcon = static_cast<HICON>(LoadImageW(module, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                                    GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
  windowClass.hIconSm = static_cast<HICON>(LoadImageW(module, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                      GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  windowClass.lpfnWndProc = procedure;
  if (RegisterClassExW(&windowClass) == 0) throw std::runtime_error("Cannot register the form's window class.");
}

}  // namespace

Form::Form(const wchar_t* descriptionName)
    : description_(LoadFormDescription(descriptionName)),
      style_(description_.style & ~static_cast<DWORD>(WS_VISIBLE | DS_SHELLFONT)),
      exStyle_(description_.exStyle) {
  const std::wstring className = description_.className.empty() ? descriptionName : description_.className;
  RegisterFormClass(className, &WindowProcedure);
  window_ = CreateWindowExW(exStyle_, className.c_str(), description_.caption.c_str(), style_, description_.left,
                            description_.top, description_.width, description_.height, nullptr, nullptr,
                            GetModuleHandleW(nullptr), this);
  if (window_ == nullptr) throw std::runtime_error("Cannot create the form's window.");
  // The description's client area, its outer size less the frame at 96 dpi,
  // scaled to the monitor's density, in the frame at that density.
  dpi_ = DpiOf(window_);
  const SIZE frame = FrameAt(kDescriptionDpi, style_, exStyle_);
  const SIZE outer = OuterSize({description_.width - frame.cx, description_.height - frame.cy}, kDescriptionDpi, dpi_);
  SetWindowPos(window_, nullptr, Scaled(description_.left, kDescriptionDpi, dpi_),
               Scaled(description_.top, kDescriptionDpi, dpi_), outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  CreateControls();
  LayOutControls();
}

Form::~Form() {
  if (IsWindow(window_)) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  if (font_ != nullptr) DeleteObject(font_);
}

void Form::CreateControls() {
  HINSTANCE module = GetModuleHandleW(nullptr);
  for (const ControlDescription& control : description_.controls) {
    HWND child = CreateWindowExW(control.exStyle, control.className.c_str(), control.text.c_str(),
                                 control.style | WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window_,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(control.id)), module, nullptr);
    if (child == nullptr) throw std::runtime_error("Cannot create the form's controls.");
    // No limit on the length of a text: a long pasted text reads as a whole.
    if (_wcsicmp(control.className.c_str(), L"EDIT") == 0) SendMessageW(child, EM_SETLIMITTEXT, 0, 0);
    controls_[static_cast<int>(control.id)] = child;
  }
}

SIZE Form::OuterSize(SIZE client, UINT clientDpi, UINT dpi) const {
  const SIZE frame = FrameAt(dpi, style_, exStyle_);
  return {Scaled(client.cx, clientDpi, dpi) + frame.cx, Scaled(client.cy, clientDpi, dpi) + frame.cy};
}

void Form::LayOutControls() {
  HFONT previous = font_;
  font_ = CreateFormFont(description_, dpi_);
  for (const ControlDescription& control : description_.controls) {
    HWND child = Control(static_cast<int>(control.id));
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    // Edges scaled rather than sizes, so that neighbours stay as far apart.
    const int left = Scaled(control.left, kDescriptionDpi, dpi_);
    const int top = Scaled(control.top, kDescriptionDpi, dpi_);
    SIZE size{Scaled(control.left + control.width, kDescriptionDpi, dpi_) - left,
              Scaled(control.top + control.height, kDescriptionDpi, dpi_) - top};
    if (_wcsicmp(control.className.c_str(), L"STATIC") == 0) size = TextSize(child, font_, control.text);
    SetWindowPos(child, nullptr, left, top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (previous != nullptr) DeleteObject(previous);
}

void Form::Rescale(UINT dpi, const RECT& suggested) {
  dpi_ = dpi;
  LayOutControls();
  SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND Form::Control(int id) const {
  const auto found = controls_.find(id);
  if (found == controls_.end()) throw std::runtime_error("The form description lacks a control.");
  return found->second;
}

void Form::OnChange(HWND edit, Handler handler) { onChange_[edit] = std::move(handler); }

void Form::Show() {
  RECT frame{};
  GetWindowRect(window_, &frame);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromRect(&frame, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  const LONG width = frame.right - frame.left;
  const LONG height = frame.bottom - frame.top;
  SetWindowPos(window_, nullptr, work.left + (work.right - work.left - width) / 2,
               work.top + (work.bottom - work.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  focus_ = GetNextDlgTabItem(window_, nullptr, FALSE);
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
  if (GetActiveWindow() == window_ && focus_ != nullptr) SetFocus(focus_);
}

LRESULT CALLBACK Form::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  if (message == WM_NCCREATE) {
    auto* created = static_cast<Form*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
    created->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
  }
  auto* form = reinterpret_cast<Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (form == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return form->Receive(message, wParam, lParam);
}

LRESULT Form::Receive(UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) == EN_CHANGE) {
        const auto bound = onChange_.find(reinterpret_cast<HWND>(lParam));
        if (bound != onChange_.end()) Dispatch(bound->second);
        return 0;
      }
      break;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window_, focus)) focus_ = focus;
        return 0;
      }
      if (focus_ != nullptr) SetFocus(focus_);
      if (!activated_) {
        activated_ = true;
        if (onActivate_) Dispatch(onActivate_);
      }
      return 0;
    case WM_CTLCOLOREDIT:
      for (HWND edit : buttonFace_) {
        if (reinterpret_cast<HWND>(lParam) != edit) continue;
        const auto dc = reinterpret_cast<HDC>(wParam);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      }
      break;
    case WM_GETDPISCALEDSIZE: {
      // The client area scaled exactly by the ratio of the densities (Windows
      // would scale the outer size, with the borders and caption in it).
      RECT client{};
      GetClientRect(window_, &client);
      *reinterpret_cast<SIZE*>(lParam) = OuterSize({client.right, client.bottom}, dpi_, static_cast<UINT>(wParam));
      return TRUE;
    }
    case WM_DPICHANGED: {
      // Moved to a monitor of another density, or the user changed the
      // scaling: into the suggested rectangle, laid out anew.
      const UINT dpi = HIWORD(wParam);
      const RECT suggested = *reinterpret_cast<const RECT*>(lParam);
      Dispatch([this, dpi, suggested] { Rescale(dpi, suggested); });
      return 0;
    }
    case WM_SETTINGCHANGE:
      if (lParam != 0 && std::wcscmp(reinterpret_cast<const wchar_t*>(lParam), L"intl") == 0)
        Dispatch([] { Application::Instance().ReadDecimalSeparator(); });
      break;
    case WM_DESTROY:
      if (window_ == Application::Instance().MainWindow()) PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

std::string TextOf(HWND control) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return ToUtf8(text);
}

void SetText(HWND control, std::string_view text) {
  SetWindowTextW(control, ToUtf16(text).c_str());
  // The beginning of a long text in view, not its tail.
  SendMessageW(control, EM_SETSEL, 0, 0);
  SendMessageW(control, EM_SCROLLCARET, 0, 0);
}

}  // namespace orbisk
