/*
 * Builds a native window from a dialog template in the program's resources and answers its
 * messages. The constructor reads the resource into a FormDescription through TemplateReader,
 * registers the window class, then makes the window, the font and the controls, in that order.
 * Messages come to WindowProcedure, which finds the Form in the window's user data and passes them
 * to Receive; from there edits and the first activation go to the bound handlers through Dispatch.
 * TextOf and SetText carry box texts between the controls' UTF-16 and the program's UTF-8.
 */
#include "form.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <stdexcept>

#include "application.h"
#include "orbisk/wide.h"

namespace orbisk {
namespace {

// Reads the fields of a dialog template in order.
class TemplateReader {
 public:
  explicit TemplateReader(std::string_view bytes) : bytes_(bytes) {}

  std::uint16_t Word() { return static_cast<std::uint16_t>(Bytes(2)); }
  std::uint32_t DoubleWord() { return static_cast<std::uint32_t>(Bytes(4)); }
  int Short() { return static_cast<std::int16_t>(Word()); }
  std::uint8_t Byte() { return static_cast<std::uint8_t>(Bytes(1)); }

  // A null-terminated UTF-16 string.
  std::wstring String() {
    std::wstring text;
    for (std::uint16_t unit = Word(); unit != 0; unit = Word()) text += static_cast<wchar_t>(unit);
    return text;
  }

  // Nothing, a predefined class or resource number, or a string.
  std::wstring StringOrOrdinal() {
    const std::uint16_t first = Word();
    if (first == 0) return {};
    if (first == 0xFFFF) {
      switch (Word()) {
        case 0x0080: return L"BUTTON";
        case 0x0081: return L"EDIT";
        case 0x0082: return L"STATIC";
        case 0x0083: return L"LISTBOX";
        case 0x0084: return L"SCROLLBAR";
        case 0x0085: return L"COMBOBOX";
        default: throw std::runtime_error("The form description names an unknown control class");
      }
    }
    std::wstring text(1, static_cast<wchar_t>(first));
    return text + String();
  }

  void Skip(std::size_t count) { position_ += Check(count); }
  // Offsets count from the template's first byte: 30 becomes 32, and 32 stays. The cap at the end
  // of the bytes keeps position_ from passing them, which the subtraction in Check relies on.
  void AlignToDoubleWord() { position_ = std::min(bytes_.size(), (position_ + 3) & ~std::size_t{3}); }

 private:
  [[nodiscard]] std::size_t Check(std::size_t count) const {
    if (count > bytes_.size() - position_) throw std::runtime_error("The form description is cut short");
    return count;
  }
  std::uint64_t Bytes(std::size_t count) {
    std::uint64_t value = 0;
    // Lowest byte first: 34 12 gives 0x1234. Check runs before a byte is touched, so a short
    // template throws with position_ unmoved.
    for (std::size_t k = 0; k < Check(count); ++k)
      value |= std::uint64_t{static_cast<unsigned char>(bytes_[position_ + k])} << (8 * k);
    position_ += count;
    return value;
  }

  std::string_view bytes_;
  std::size_t position_ = 0;
};

}  // namespace

FormDescription ReadFormDescription(std::string_view bytes) {
  TemplateReader in(bytes);
  if (in.Word() != 1 || in.Word() != 0xFFFF) throw std::runtime_error("The form description is not a dialog template");
  FormDescription form;
  in.DoubleWord();  // help context
  form.exStyle = in.DoubleWord();
  form.style = in.DoubleWord();
  const std::uint16_t count = in.Word();
  form.left = in.Short();
  form.top = in.Short();
  form.width = in.Short();
  form.height = in.Short();
  if (!in.StringOrOrdinal().empty()) throw std::runtime_error("A form has no menu");
  form.className = in.StringOrOrdinal();
  form.caption = in.String();
  // The font fields are present only under this style; reading them without it would take the
  // first control's bytes for a font.
  if ((form.style & DS_SETFONT) != 0) {  // also part of DS_SHELLFONT
    form.fontHeight = in.Word();
    form.fontWeight = in.Word();
    in.Byte();  // italic
    in.Byte();  // character set
    form.fontName = in.String();
  }
  for (std::uint16_t k = 0; k < count; ++k) {
    in.AlignToDoubleWord();
    ControlDescription control;
    in.DoubleWord();  // help context
    control.exStyle = in.DoubleWord();
    control.style = in.DoubleWord();
    control.left = in.Short();
    control.top = in.Short();
    control.width = in.Short();
    control.height = in.Short();
    control.id = in.DoubleWord();
    control.className = in.StringOrOrdinal();
    control.text = in.StringOrOrdinal();
    in.Skip(in.Word());  // creation data
    form.controls.push_back(std::move(control));
  }
  return form;
}

FormDescription LoadFormDescription(const wchar_t* name) {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC resource = FindResourceW(module, name, MAKEINTRESOURCEW(5));  // RT_DIALOG
  HGLOBAL loaded = resource != nullptr ? LoadResource(module, resource) : nullptr;
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  // A failure at any of the three steps arrives here as null. The resource memory belongs to the
  // module and needs no release; the strings are copied out of it.
  if (data == nullptr) throw std::runtime_error("The form description is missing");
  return ReadFormDescription({static_cast<const char*>(data), SizeofResource(module, resource)});
}

namespace {

bool FontExists(const std::wstring& name) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  // LF_FACESIZE counts the null, so a name this long is no face name and must not reach the copy
  // below.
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

// The description's font at its pixel height; the system's UI font at that
// height where the named one is missing.
HFONT CreateFormFont(const FormDescription& form) {
  LOGFONTW font{};
  if (!FontExists(form.fontName)) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    // Height, width, weight, slant and character set are overwritten below; the face and the
    // remaining fields stay the message font's.
    font = metrics.lfMessageFont;
  } else {
    std::wmemcpy(font.lfFaceName, form.fontName.c_str(), form.fontName.size() + 1);
  }
  // Negative asks for the height of the characters without internal leading: 13 gives -13, while
  // +13 would mean the whole cell.
  font.lfHeight = -form.fontHeight;
  font.lfWidth = 0;
  font.lfWeight = form.fontWeight;
  font.lfItalic = FALSE;
  font.lfCharSet = DEFAULT_CHARSET;
  return CreateFontIndirectW(&font);
}

// Labels size themselves to their captions, whatever the font's widths.
void FitToText(HWND label, HFONT font, const std::wstring& text) {
  HDC dc = GetDC(label);
  // The DC does not bring the control's font with it, so the font is selected for the measurement
  // and the earlier one put back before the release.
  HGDIOBJ previous = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, previous);
  ReleaseDC(label, dc);
  SetWindowPos(label, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void RegisterFormClass(const std::wstring& name, WNDPROC procedure) {
  HINSTANCE module = GetModuleHandleW(nullptr);
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  // A second form of the same class reuses the registration; registering the name twice would
  // fail.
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
  if (RegisterClassExW(&windowClass) == 0) throw std::runtime_error("Cannot register the form's window class");
}

}  // namespace

Form::Form(const wchar_t* descriptionName) {
  const FormDescription description = LoadFormDescription(descriptionName);
  const std::wstring className = description.className.empty() ? descriptionName : description.className;
  RegisterFormClass(className, &WindowProcedure);
  // WS_VISIBLE is taken off so that nothing appears before Show. Passing this lets WindowProcedure
  // tie the object to the window while CreateWindowExW is still running.
  window_ = CreateWindowExW(description.exStyle, className.c_str(), description.caption.c_str(),
                            description.style & ~static_cast<DWORD>(WS_VISIBLE | DS_SHELLFONT), description.left,
                            description.top, description.width, description.height, nullptr, nullptr,
                            GetModuleHandleW(nullptr), this);
  if (window_ == nullptr) throw std::runtime_error("Cannot create the form's window");
  // Before the controls, which are given this font as they are created.
  font_ = CreateFormFont(description);
  CreateControls(description);
}

Form::~Form() {
  // The window is already gone if the user closed it. Otherwise the link to this object is cut
  // first, so the messages DestroyWindow sends take the default path and neither reach a Form
  // being destroyed nor post a quit.
  if (IsWindow(window_)) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  // After the window, since its controls use this font until they are destroyed.
  if (font_ != nullptr) DeleteObject(font_);
}

void Form::CreateControls(const FormDescription& description) {
  HINSTANCE module = GetModuleHandleW(nullptr);
  for (const ControlDescription& control : description.controls) {
    HWND child = CreateWindowExW(
        control.exStyle, control.className.c_str(), control.text.c_str(), control.style | WS_CHILD | WS_VISIBLE,
        control.left, control.top, control.width, control.height, window_,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(control.id)), module, nullptr);
    if (child == nullptr) throw std::runtime_error("Cannot create the form's controls");
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    // No limit on the length of a text, as in the boxes of the original
    // form: a long pasted text reads as a whole.
    if (_wcsicmp(control.className.c_str(), L"EDIT") == 0) SendMessageW(child, EM_SETLIMITTEXT, 0, 0);
    if (_wcsicmp(control.className.c_str(), L"STATIC") == 0) FitToText(child, font_, control.text);
    controls_[static_cast<int>(control.id)] = child;
  }
}

HWND Form::Control(int id) const {
  const auto found = controls_.find(id);
  if (found == controls_.end()) throw std::runtime_error("The form description lacks a control");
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
  // Centred in the work area, which leaves out the task bar: with a width of 1920 from 0, a window
  // 300 wide goes to 810.
  SetWindowPos(window_, nullptr, work.left + (work.right - work.left - width) / 2,
               work.top + (work.bottom - work.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The first tab stop, set before ShowWindow because the activation it causes already moves the
  // focus to focus_.
  focus_ = GetNextDlgTabItem(window_, nullptr, FALSE);
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
  if (GetActiveWindow() == window_ && focus_ != nullptr) SetFocus(focus_);
}

LRESULT CALLBACK Form::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  // This message carries the creation parameter. Receive uses window_ before CreateWindowExW has
  // returned it, so it is set here; messages that come earlier find no Form and take the default
  // path.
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
      // On leaving, the child that has the focus is remembered so that the next activation can
      // give it back.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window_, focus)) focus_ = focus;
        return 0;
      }
      if (focus_ != nullptr) SetFocus(focus_);
      if (!activated_) {
        // Set before the handler runs: an error box it shows deactivates and reactivates the form,
        // and that second WM_ACTIVATE must not run the handler again.
        activated_ = true;
        if (onActivate_) Dispatch(onActivate_);
      }
      // Not passed on, because the default handling would give the focus to the form itself
      // instead of the box.
      return 0;
    case WM_CTLCOLOREDIT:
      for (HWND edit : buttonFace_) {
        if (reinterpret_cast<HWND>(lParam) != edit) continue;
        const auto dc = reinterpret_cast<HDC>(wParam);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        // A brush owned by the system, so it is not deleted. Boxes outside the list leave the loop
        // and get the default colours.
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      }
      break;
    case WM_SETTINGCHANGE:
      if (lParam != 0 && std::wcscmp(reinterpret_cast<const wchar_t*>(lParam), L"intl") == 0)
        Dispatch([] { Application::Instance().ReadDecimalSeparator(); });
      break;
    case WM_DESTROY:
      // Only the main form ends the program; the quit message makes GetMessageW return 0 in Run.
      if (window_ == Application::Instance().MainWindow()) PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

std::string TextOf(HWND control) {
  // One more than the length, for the null that GetWindowTextW writes but does not count: "19.05"
  // takes a buffer of 6 and is cut to 5, and an empty box gives an empty string.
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
