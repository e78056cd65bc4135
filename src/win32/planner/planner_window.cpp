#include "planner_window.h"

#include <commctrl.h>
#include <commdlg.h>
#include <windowsx.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <map>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <utility>

#include "orbisk/catalog.h"
#include "orbisk/guarded.h"
#include "orbisk/keeping.h"
#include "orbisk/separator.h"
#include "orbisk/user_language.h"
#include "orbisk/wheel_file.h"
#include "orbisk/wide.h"
#include "keeping.h"
#include "planner_ids.h"

namespace orbisk::planner {
namespace {

// Messages the window posts itself: the ranking asked for once an answer is
// painted, the saved wheels read after the first answer, the fonts made
// again after a change of density, the pages not yet made once the window
// is first painted.
constexpr UINT kRank = WM_APP + 1;
constexpr UINT kReadWheels = WM_APP + 2;
constexpr UINT kRefont = WM_APP + 3;
constexpr UINT kMakePages = WM_APP + 4;

// The pages in the tabs' order: each one's dialog and the lists it holds.
constexpr std::array kPageDialogs{ORBISK_ROWS_PAGE, ORBISK_RANKING_PAGE, ORBISK_IDENTIFY_PAGE};
constexpr std::array kPageLists{ORBISK_ROWS_LIST, ORBISK_RANKING_LIST, ORBISK_IDENTIFY_LIST};
constexpr UINT_PTR kInputsTimer = 1;  // the inputs kept a moment after they last changed
constexpr UINT_PTR kRankTimer = 2;    // the ranking once the keys typed meanwhile are answered
constexpr UINT kInputsDelay = 1000;   // ms
constexpr std::chrono::milliseconds kRankAtOnce{4};  // a ranking this quick comes with the answer

constexpr std::size_t kWheelsFileLimit = 64U << 20U;  // bytes read of a wheels file at most
constexpr std::size_t kInputsFileLimit = 1U << 20U;
// The keeping folder as a user finds it, where the system gives no path.
constexpr std::string_view kFolderWords = "%APPDATA%\\Orbisk";

// How each box is shown: a list of fixed choices (their values as the
// model names them and the words for them), the marking's editable list of
// standard markings, or an edit box.
enum class Kind : std::uint8_t { Choices, Marking, Edit };

struct Choice {
  const char* value;
  std::string words;
};

struct BoxLayout {
  Kind kind = Kind::Edit;
  std::vector<Choice> choices;
};

BoxLayout LayoutOf(PlannerBox box) {
  switch (box) {
    case PlannerBox::Form:
      return {Kind::Choices,
              {{"pitch", Say("Circular pitch")},
               {"tpi", Say("Teeth per inch (TPI)")},
               {"dp", Say("Diametral pitch (DP)")},
               {"teeth", Say("Wheel diameter and teeth")}}};
    case PlannerBox::Pattern:
      return {Kind::Choices,
              {{"straight", Say("Straight")}, {"diagonal", Say("Diagonal")}, {"diamond", Say("Diamond")}}};
    case PlannerBox::Unit:
      return {Kind::Choices, {{"mm", "mm"}, {"in", "in"}}};
    case PlannerBox::Rows:
      return {Kind::Choices,
              {{"near", Say("Round the work diameter")}, {"range", Say("From one diameter to another")}}};
    case PlannerBox::Decimals:
      return {Kind::Choices, {{"0", "0"}, {"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"}, {"6", "6"}}};
    case PlannerBox::Lie:
      return {Kind::Choices,
              {{"", Say("Not said: both ways")},
               {"straight", Say("No: straight")},
               {"diagonal", Say("Yes: diagonal")},
               {"diamond", Say("Yes: diamond")}}};
    case PlannerBox::Value:
      return {Kind::Marking, {}};
    default:
      return {Kind::Edit, {}};
  }
}

// The window's fixed words, by control (0: the window's title), as the
// dialog's resource has them in English; an ampersand marks the letter
// that Alt takes to the control, or to the box after a label. The labels
// of the model's boxes say what the model's own labels say (which, where
// they differ, are written over these, without a letter).
std::vector<std::pair<int, std::string>> FixedTexts() {
  return {
      {0, Say("Orbisk Planner")},
      {ORBISK_LABEL_FORM, Say("Wheel &given by")},
      {ORBISK_LABEL_VALUE, Say("Circular pitch")},
      {ORBISK_LABEL_TEETH, Say("&Teeth on the wheel")},
      {ORBISK_LABEL_PATTERN, Say("&Pattern")},
      {ORBISK_LABEL_ANGLE, Say("Pattern &angle, degrees")},
      {ORBISK_LABEL_TILT, Say("T&ilt of the knurl's axis, degrees")},
      {ORBISK_LABEL_UNIT, Say("&Unit of the work")},
      {ORBISK_LABEL_NOMINAL, Say("&Work diameter")},
      {ORBISK_LABEL_TOLERANCE, Say("T&olerance")},
      {ORBISK_LABEL_GROWTH, Say("G&rowth allowance")},
      {ORBISK_LABEL_DECIMALS, Say("&Decimals")},
      {ORBISK_LABEL_ROWS, Say("Rows of the ta&ble")},
      {ORBISK_LABEL_FROM, Say("&From diameter")},
      {ORBISK_LABEL_TO, Say("To dia&meter")},
      {ORBISK_IDENTIFY_TITLE, Say("An unmarked wheel")},
      {ORBISK_LABEL_MEASURED, Say("Measured wheel diam&eter")},
      {ORBISK_LABEL_COUNTED, Say("&Counted teeth")},
      {ORBISK_LABEL_LIE, Say("Teeth at &30\u00B0?")},
      {ORBISK_USE_IDENTIFIED, Say("Use this wheel")},
      {ORBISK_FIT_TITLE, Say("What to change")},
      {ORBISK_MORE_ROWS, Say("More rows")},
      {ORBISK_ROWS_PREVIOUS, Say("Previous")},
      {ORBISK_ROWS_NEXT, Say("Next")},
      {ORBISK_CSV, Say("CSV\u2026")},
      {ORBISK_COPY, Say("Copy answer")},
      {ORBISK_WHEELS_TITLE, Say("My wheels")},
      {ORBISK_LABEL_NAME, Say("&Name")},
      {ORBISK_SAVE, Say("&Save")},
      {ORBISK_USE, Say("Use")},
      {ORBISK_RENAME, Say("Rename")},
      {ORBISK_DELETE, Say("Delete")},
      {ORBISK_UNDO, Say("Undo")},
      {ORBISK_REDO, Say("Redo")},
      {ORBISK_IMPORT, Say("Import\u2026")},
      {ORBISK_EXPORT, Say("Export\u2026")},
      {ORBISK_LIST_PREVIOUS, Say("Previous")},
      {ORBISK_LIST_NEXT, Say("Next")},
      {ORBISK_RANKING_TITLE, Say("Which of my wheels tracks here?")},
      {ORBISK_RANKING_PREVIOUS, Say("Previous")},
      {ORBISK_RANKING_NEXT, Say("Next")},
  };
}

// Each box's three controls at their bases plus its place in PlannerBox: a
// box added to the model without its controls in planner_ids.h is found
// here, before the window lays it out in another's place.
static_assert(ORBISK_BOX_LIE == ORBISK_BOX_FORM + static_cast<int>(PlannerBox::Lie) &&
              ORBISK_LABEL_LIE == ORBISK_LABEL_FORM + static_cast<int>(PlannerBox::Lie) &&
              ORBISK_PROBLEM_LIE == ORBISK_PROBLEM_FORM + static_cast<int>(PlannerBox::Lie) &&
              static_cast<std::size_t>(PlannerBox::Lie) + 1 == kPlannerBoxes);
static_assert(ORBISK_BOX_NAME == ORBISK_BOX_FORM + static_cast<int>(PlannerBox::Name) &&
              ORBISK_BOX_COUNTED == ORBISK_BOX_FORM + static_cast<int>(PlannerBox::Counted) &&
              ORBISK_BOX_FORM + static_cast<int>(kPlannerBoxes) <= ORBISK_LABEL_FORM &&
              ORBISK_LABEL_FORM + static_cast<int>(kPlannerBoxes) <= ORBISK_PROBLEM_FORM &&
              ORBISK_PROBLEM_FORM + static_cast<int>(kPlannerBoxes) <= ORBISK_VERDICT);

PlannerBox BoxAt(std::size_t index) { return static_cast<PlannerBox>(index); }
int BoxId(std::size_t index) { return ORBISK_BOX_FORM + static_cast<int>(index); }
int LabelId(std::size_t index) { return ORBISK_LABEL_FORM + static_cast<int>(index); }
int ProblemId(std::size_t index) { return ORBISK_PROBLEM_FORM + static_cast<int>(index); }
std::optional<std::size_t> BoxOfId(int id) {
  if (id < ORBISK_BOX_FORM || id >= ORBISK_BOX_FORM + static_cast<int>(kPlannerBoxes)) return std::nullopt;
  return static_cast<std::size_t>(id - ORBISK_BOX_FORM);
}
bool IsProblemId(int id) { return id >= ORBISK_PROBLEM_FORM && id < ORBISK_PROBLEM_FORM + static_cast<int>(kPlannerBoxes); }

std::wstring WideTextOf(HWND control) {
  const int length = GetWindowTextLengthW(control);
  std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), length + 1)));
  return text;
}

// Writes a control's text where it shows another; an edit box with the
// focus keeps its caret at the end.
void Write(HWND control, std::string_view text) {
  const std::wstring wide = ToUtf16(text);
  if (WideTextOf(control) == wide) return;
  SetWindowTextW(control, wide.c_str());
  if (GetFocus() == control) SendMessageW(control, EM_SETSEL, wide.size(), static_cast<LPARAM>(wide.size()));
}

// Shown as its own style says (IsWindowVisible says false of every
// control while the dialog itself is not yet shown).
void Show(HWND control, bool shown) {
  const bool now = (GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) != 0;
  if (now != shown) ShowWindow(control, shown ? SW_SHOWNA : SW_HIDE);
}
void Enable(HWND control, bool enabled) {
  if ((IsWindowEnabled(control) != 0) == enabled) return;
  // A button that loses its use hands the focus on first, so that the
  // keyboard keeps a place in the window.
  if (!enabled && GetFocus() == control) SendMessageW(GetAncestor(control, GA_ROOT), WM_NEXTDLGCTL, 0, FALSE);
  EnableWindow(control, enabled ? TRUE : FALSE);
}

// The edit box inside a combo box (whose id is the combo box's own).
bool InComboBox(HWND control) {
  std::array<wchar_t, 16> kind{};
  HWND parent = GetParent(control);
  return parent != nullptr && GetClassNameW(parent, kind.data(), static_cast<int>(kind.size())) > 0 &&
         _wcsicmp(kind.data(), L"ComboBox") == 0;
}

// Lines of text as one control shows them.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    if (!text.empty()) text += "\r\n";
    text += line;
  }
  return text;
}

// Widths of texts in a control's font: measured once a font and a text, on
// one device context of the screen's for the whole window (a control's own
// costs a round to the system each), kept until the fonts change.
class TextMeasure {
 public:
  explicit TextMeasure(HWND control) : font_(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0))) {}

  [[nodiscard]] int Width(const std::wstring& text) const {
    auto& known = Known();
    const auto found = known.find({font_, text});
    if (found != known.end()) return found->second;
    static HDC context = CreateCompatibleDC(nullptr);
    SIZE size{};
    if (context != nullptr) {
      HGDIOBJ old = font_ != nullptr ? SelectObject(context, font_) : nullptr;
      GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &size);
      if (old != nullptr) SelectObject(context, old);
    }
    known.emplace(std::pair{font_, text}, size.cx);
    return size.cx;
  }
  // After a change of density, whose fonts may come under the same handles.
  static void Forget() { Known().clear(); }

 private:
  static std::map<std::pair<HFONT, std::wstring>, int>& Known() {
    static std::map<std::pair<HFONT, std::wstring>, int> known;
    return known;
  }
  HFONT font_;
};

// Which of the rows `now` differ from those `before` (a row past the end of
// either differs).
template <typename Row, typename Same>
std::vector<bool> ChangedRows(const std::vector<Row>& now, const std::vector<Row>& before, Same same) {
  std::vector<bool> changed(now.size(), true);
  for (std::size_t row = 0; row < now.size() && row < before.size(); ++row) changed[row] = !same(now[row], before[row]);
  return changed;
}

// A list view in virtual mode holding as many rows as `changed`, of which
// only the band from the first that changed in view to the last is painted
// again; the whole list where the count of its rows changed.
void SetRows(HWND list, const std::vector<bool>& changed) {
  const std::size_t count = changed.size();
  if (static_cast<std::size_t>(ListView_GetItemCount(list)) != count) {
    SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(count), LVSICF_NOSCROLL);
    return;
  }
  const int top = std::max(ListView_GetTopIndex(list), 0);
  const int last = std::min(top + ListView_GetCountPerPage(list) + 1, static_cast<int>(count));
  int first = -1;
  int end = -1;
  for (int row = top; row < last; ++row) {
    if (!changed[static_cast<std::size_t>(row)]) continue;
    if (first < 0) first = row;
    end = row;
  }
  if (first < 0) return;
  RECT from{};
  RECT to{};
  if (ListView_GetItemRect(list, first, &from, LVIR_BOUNDS) == FALSE ||
      ListView_GetItemRect(list, end, &to, LVIR_BOUNDS) == FALSE) {
    InvalidateRect(list, nullptr, FALSE);
    return;
  }
  RECT client{};
  GetClientRect(list, &client);
  const RECT band{client.left, from.top, client.right, to.bottom};
  InvalidateRect(list, &band, FALSE);
}

bool SameRow(const ScreenRow& x, const ScreenRow& y) {
  return x.row.crests == y.row.crests && x.row.diameter == y.row.diameter && x.row.difference == y.row.difference &&
         x.row.blank == y.row.blank && x.row.growth == y.row.growth && x.row.share == y.row.share &&
         x.row.verdict == y.row.verdict && x.roleText == y.roleText;
}

bool SameRanked(const ScreenRankedWheel& x, const ScreenRankedWheel& y) {
  return x.index == y.index && x.name == y.name && x.ranked.ranked == y.ranked.ranked &&
         x.ranked.nearest.crests == y.ranked.nearest.crests && x.ranked.nearest.diameter == y.ranked.nearest.diameter &&
         x.ranked.nearest.difference == y.ranked.nearest.difference &&
         x.ranked.nearest.growth == y.ranked.nearest.growth && x.ranked.share == y.ranked.share &&
         x.ranked.verdict == y.ranked.verdict && x.ranked.reason == y.ranked.reason;
}

bool SameEntry(const std::pair<std::string, std::string>& x, const std::pair<std::string, std::string>& y) {
  return x == y;
}

// What the scale draws, as one text: drawn again only where it changed.
std::string ScaleDrawn(const PlannerAnswer& plan) {
  if (plan.outcome != Outcome::Answered) return {};
  const CheckAnswer& check = plan.check;
  std::string drawn = check.scale + '\n' + check.marker + '\n';
  for (const double at : {check.blankAt, check.toleranceBand, check.generalBand, check.preciseBand}) {
    drawn += std::to_string(at);
    drawn += ' ';
  }
  for (const PlanRow& row : check.around) {
    drawn += std::to_string(row.count);
    drawn += ' ';
    drawn += row.diameter;
    drawn += '\n';
  }
  return drawn;
}

// The CR LF line ends of Windows' clipboard and text files.
std::wstring WithCrLf(std::string_view text) {
  std::string lines;
  lines.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) lines += '\r';
    lines += text[i];
  }
  return ToUtf16(lines);
}

}  // namespace

PlannerWindow::PlannerWindow(HINSTANCE instance)
    : instance_(instance),
      language_(LanguageToSpeak(UserLanguages())),
      spoken_(language_),
      separator_(DecimalSeparatorFromEnvironment()),
      folder_(KeepingFolder()) {
  if (!folder_) folderWhy_ = SystemWords(GetLastError());
  keys_ = LoadAcceleratorsW(instance_, MAKEINTRESOURCEW(ORBISK_PLANNER_KEYS));
  marked_ = CreateSolidBrush(RGB(255, 228, 225));
  window_ = CreateDialogParamW(instance_, MAKEINTRESOURCEW(ORBISK_PLANNER_DIALOG), nullptr, &PlannerWindow::Procedure,
                               reinterpret_cast<LPARAM>(this));
  if (window_ == nullptr) throw std::runtime_error("The planning window could not be made.");
  FitToScreen();
  ShowWindow(window_, SW_SHOW);
  UpdateWindow(window_);
  PostMessageW(window_, kReadWheels, 0, 0);
}

PlannerWindow::~PlannerWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
  if (bold_ != nullptr) DeleteObject(bold_);
  if (marked_ != nullptr) DeleteObject(marked_);
}

bool PlannerWindow::Take(MSG& message) noexcept {
  if (window_ == nullptr || IsWindow(window_) == 0) return false;
  if (keys_ != nullptr && TranslateAcceleratorW(window_, keys_, &message) != 0) return true;
  const bool taken = IsDialogMessageW(window_, &message) != 0;
  if (scrolled_ && (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN || message.message == WM_SYSCHAR)) {
    // A key that moved the focus to a control out of view scrolls it in.
    HWND focus = GetFocus();
    if (focus != focus_) {
      focus_ = focus;
      ShowFocus(focus);
    }
  }
  return taken;
}

void PlannerWindow::FitToScreen() {
  RECT full{0, 0, kDialogWidth, kDialogHeight};
  MapDialogRect(window_, &full);
  full_ = {full.right, full.bottom};
  RECT outer{};
  RECT client{};
  GetWindowRect(window_, &outer);
  GetClientRect(window_, &client);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor) == 0) return;
  const RECT& work = monitor.rcWork;
  const LONG frameX = (outer.right - outer.left) - (client.right - client.left);
  const LONG frameY = (outer.bottom - outer.top) - (client.bottom - client.top);
  const LONG roomX = work.right - work.left - frameX;
  const LONG roomY = work.bottom - work.top - frameY;
  const int barX = GetSystemMetrics(SM_CXVSCROLL);
  const int barY = GetSystemMetrics(SM_CYHSCROLL);
  bool across = full_.cx > roomX;
  bool down = full_.cy > roomY;
  // A scroll bar takes room from the other way.
  if (across && !down) down = full_.cy + barY > roomY;
  if (down && !across) across = full_.cx + barX > roomX;
  scrolled_ = across || down;
  if (!scrolled_) return;
  LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
  if (across) style |= WS_HSCROLL;
  if (down) style |= WS_VSCROLL;
  SetWindowLongPtrW(window_, GWL_STYLE, style);
  const LONG width = std::min(full_.cx + (down ? barX : 0), roomX) + frameX;
  const LONG height = std::min(full_.cy + (across ? barY : 0), roomY) + frameY;
  SetWindowPos(window_, nullptr, work.left, work.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  GetClientRect(window_, &client);
  for (const auto& [bar, whole, page] : {std::tuple{SB_HORZ, full_.cx, client.right}, std::tuple{SB_VERT, full_.cy, client.bottom}}) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = static_cast<int>(whole) - 1;
    info.nPage = static_cast<UINT>(std::max(page, 0L));
    SetScrollInfo(window_, bar, &info, TRUE);
  }
}

void PlannerWindow::Scroll(int bar, int code) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  if (GetScrollInfo(window_, bar, &info) == 0) return;
  const int line = bar == SB_HORZ ? DialogUnits(12) : DialogUnits(12) / 2;
  int at = info.nPos;
  switch (code) {
    case SB_LINEUP: at -= line; break;
    case SB_LINEDOWN: at += line; break;
    case SB_PAGEUP: at -= static_cast<int>(info.nPage); break;
    case SB_PAGEDOWN: at += static_cast<int>(info.nPage); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: at = info.nTrackPos; break;
    case SB_TOP: at = info.nMin; break;
    case SB_BOTTOM: at = info.nMax; break;
    default: return;
  }
  ScrollTo(bar, at);
}

void PlannerWindow::ScrollTo(int bar, int at) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  if (GetScrollInfo(window_, bar, &info) == 0) return;
  at = std::clamp(at, info.nMin, std::max(info.nMin, info.nMax - static_cast<int>(info.nPage) + 1));
  LONG& now = bar == SB_HORZ ? scroll_.x : scroll_.y;
  if (at == now) return;
  const int by = static_cast<int>(now) - at;
  now = at;
  SetScrollPos(window_, bar, at, TRUE);
  ScrollWindowEx(window_, bar == SB_HORZ ? by : 0, bar == SB_VERT ? by : 0, nullptr, nullptr, nullptr, nullptr,
                 SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}

void PlannerWindow::ShowFocus(HWND focus) {
  if (focus == nullptr || IsChild(window_, focus) == 0) return;
  if (InComboBox(focus)) focus = GetParent(focus);
  RECT place{};
  GetWindowRect(focus, &place);
  MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&place), 2);
  RECT client{};
  GetClientRect(window_, &client);
  const int margin = DialogUnits(7);
  const auto x = static_cast<int>(scroll_.x);
  const auto y = static_cast<int>(scroll_.y);
  if (place.right > client.right) ScrollTo(SB_HORZ, x + static_cast<int>(place.right - client.right) + margin);
  if (place.left < 0) ScrollTo(SB_HORZ, x + static_cast<int>(place.left) - margin);
  if (place.bottom > client.bottom) ScrollTo(SB_VERT, y + static_cast<int>(place.bottom - client.bottom) + margin);
  if (place.top < 0) ScrollTo(SB_VERT, y + static_cast<int>(place.top) - margin);
}

INT_PTR CALLBACK PlannerWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  if (message == WM_INITDIALOG) SetWindowLongPtrW(window, DWLP_USER, lParam);
  auto* self = reinterpret_cast<PlannerWindow*>(GetWindowLongPtrW(window, DWLP_USER));
  if (self == nullptr) return FALSE;
  if (message == WM_INITDIALOG) self->window_ = window;
  INT_PTR result = FALSE;
  RunGuarded([&] { result = self->Receive(message, wParam, lParam); },
             [window](const char* text) {
               MessageBoxW(window, ToUtf16(text).c_str(), L"Orbisk Planner", MB_OK | MB_ICONSTOP);
             });
  return result;
}

INT_PTR CALLBACK PlannerWindow::PageProcedure(HWND page, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(page, DWLP_USER, lParam);
    return FALSE;  // the focus stays where it is
  }
  auto* self = reinterpret_cast<PlannerWindow*>(GetWindowLongPtrW(page, DWLP_USER));
  if (self == nullptr || self->window_ == nullptr) return FALSE;
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_DRAWITEM: break;
    default: return FALSE;
  }
  INT_PTR result = FALSE;
  HWND window = self->window_;
  RunGuarded([&] { result = self->Receive(message, wParam, lParam); },
             [window](const char* text) {
               MessageBoxW(window, ToUtf16(text).c_str(), L"Orbisk Planner", MB_OK | MB_ICONSTOP);
             });
  return result;
}

INT_PTR PlannerWindow::Receive(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      Start();
      return TRUE;  // the focus in the first box of the tab order
    case WM_COMMAND:
      Command(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      return TRUE;
    case WM_NOTIFY:
      Notify(*reinterpret_cast<const NMHDR*>(lParam), lParam);
      return TRUE;
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item.CtlID != ORBISK_SCALE) return FALSE;
      DrawScale(item);
      return TRUE;
    }
    case WM_CTLCOLOREDIT: {
      // A box whose text does not read is marked by its background.
      HWND control = reinterpret_cast<HWND>(lParam);
      if (InComboBox(control)) control = GetParent(control);
      const auto box = BoxOfId(GetDlgCtrlID(control));
      if (!box || !problems_.at(*box)) return FALSE;
      SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 228, 225));
      return reinterpret_cast<INT_PTR>(marked_);
    }
    case WM_CTLCOLORSTATIC: {
      const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
      if (id == ORBISK_VERDICT && screen_.plan.outcome == Outcome::Answered) {
        // The verdict in its class's colour: the trade's classes green, the
        // tolerance's own calls amber, double tracking red.
        const Verdict verdict = screen_.plan.check.verdict;
        const COLORREF colour = verdict == Verdict::Precise   ? RGB(27, 122, 52)
                                : verdict == Verdict::General ? RGB(46, 105, 40)
                                : verdict == Verdict::DoubleTracking ? RGB(176, 0, 32)
                                                                     : RGB(156, 94, 0);
        auto* context = reinterpret_cast<HDC>(wParam);
        SetTextColor(context, colour);
        SetBkColor(context, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
      }
      const bool why = IsProblemId(id) || id == ORBISK_KEEP_STATUS ||
                       (id == ORBISK_SUMMARY && screen_.plan.outcome != Outcome::Answered);
      if (!why) return FALSE;
      auto* context = reinterpret_cast<HDC>(wParam);
      SetTextColor(context, RGB(176, 0, 32));
      SetBkColor(context, GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case kRank:
      // Keys typed meanwhile come first: a timer's message comes only once
      // no other is waiting.
      if (HIWORD(GetQueueStatus(QS_KEY | QS_MOUSEBUTTON)) != 0) {
        SetTimer(window_, kRankTimer, USER_TIMER_MINIMUM, nullptr);
        return TRUE;
      }
      rankAsked_ = false;
      if (!screen_.wheels.ranked) LayOut(Rank());
      return TRUE;
    case kReadWheels:
      ReadWheels();
      return TRUE;
    case WM_PAINT:
      if (!pagesAsked_) {
        pagesAsked_ = true;
        PostMessageW(window_, kMakePages, 0, 0);
      }
      return FALSE;
    case kMakePages:
      // The window painted whole first (the controls paint after it); its
      // icons after it too.
      RedrawWindow(window_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
      SetIcons();
      for (std::size_t page = 0; page < pages_.size(); ++page) MakePage(page);
      return TRUE;
    case kRefont:
      TextMeasure::Forget();
      MakeFonts();
      FitControls(window_);
      for (HWND page : pages_) {
        if (page != nullptr) FitControls(page);
      }
      SetColumns();
      stackedFor_.reset();
      StackBoxes();
      FitToScreen();
      PlacePages();
      return TRUE;
    case WM_DPICHANGED:
      // The system lays the dialog out again for the new density; the
      // window's own fonts and the columns follow once it has, from the
      // dialog's first place.
      ScrollTo(SB_HORZ, 0);
      ScrollTo(SB_VERT, 0);
      PostMessageW(window_, kRefont, 0, 0);
      return FALSE;
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (lParam != 0) return FALSE;  // a control's own scroll bar
      Scroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
      return TRUE;
    case WM_SETTINGCHANGE: {
      std::string separator = DecimalSeparatorFromEnvironment();
      if (separator != separator_) {
        separator_ = std::move(separator);
        Run({PlannerAction::Separator, PlannerBox::Nominal, separator_});
      }
      return FALSE;
    }
    case WM_TIMER:
      KillTimer(window_, wParam);
      if (wParam == kInputsTimer) KeepInputs();
      if (wParam == kRankTimer) {
        rankAsked_ = false;
        if (!screen_.wheels.ranked) LayOut(Rank());
      }
      return TRUE;
    case WM_CLOSE:
      KeepInputs();
      DestroyWindow(window_);
      return TRUE;
    case WM_DESTROY:
      window_ = nullptr;
      PostQuitMessage(0);
      return TRUE;
    default:
      return FALSE;
  }
}

void PlannerWindow::SetIcons() {
  SendMessageW(window_, WM_SETICON, ICON_BIG,
               reinterpret_cast<LPARAM>(LoadImageW(instance_, L"MAINICON", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE)));
  SendMessageW(window_, WM_SETICON, ICON_SMALL,
               reinterpret_cast<LPARAM>(LoadImageW(instance_, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                   GetSystemMetrics(SM_CYSMICON), 0)));
}

void PlannerWindow::Start() {
  tabs_ = Item(ORBISK_PAGES);
  int tab = 0;
  for (const std::string& words : {Say("Rows"), Say("Ranking"), Say("Unmarked wheel")}) {
    std::wstring title = ToUtf16(words);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = title.data();
    TabCtrl_InsertItem(tabs_, tab++, &item);
  }
  SetFixedTexts(window_);
  MakeFonts();

  std::string kept;
  if (folder_) {
    FileText inputs = ReadWholeFile(*folder_ + L"\\planner.json", kInputsFileLimit);
    if (inputs.text) kept = std::move(*inputs.text);
  }
  lastInputs_ = kept;
  if (!folder_) keepStatus_ = WheelsFolderNotWritableText(kFolderWords, folderWhy_);
  model_.emplace(PlannerStart{separator_, kept, {}, {}, language_});
  LayOut(model_->Screen());
  // The rows' page made with the first answer, so that it is written once.
  MakePage(0);
}

HWND PlannerWindow::Item(int id) const {
  if (HWND control = GetDlgItem(window_, id)) return control;
  for (HWND page : pages_) {
    if (page == nullptr) continue;
    if (HWND control = GetDlgItem(page, id)) return control;
  }
  return nullptr;
}

void PlannerWindow::MakePage(std::size_t page) {
  if (pages_.at(page) != nullptr) return;
  HWND made = CreateDialogParamW(instance_, MAKEINTRESOURCEW(kPageDialogs.at(page)), window_,
                                 &PlannerWindow::PageProcedure, reinterpret_cast<LPARAM>(this));
  if (made == nullptr) throw std::runtime_error("The planning window could not be made.");
  pages_.at(page) = made;
  PlacePages();
  SetFixedTexts(made);
  HWND list = GetDlgItem(made, kPageLists.at(page));
  ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  SetColumns(page);
  // What the page shows of the screen: its controls are new to what the
  // window remembers having written, so each is written.
  layingOut_ = true;
  try {
    LayOutBoxes();
    LayOutAnswer();
    LayOutWheels();
    const std::size_t rows = page == 0   ? screen_.rows.size()
                             : page == 1 ? screen_.wheels.ranking.size()
                                         : screen_.identify.entries.size();
    SetRows(list, std::vector<bool>(rows, true));
  } catch (...) {
    layingOut_ = false;
    throw;
  }
  layingOut_ = false;
  if (TabCtrl_GetCurSel(tabs_) == static_cast<int>(page)) ShowWindow(made, SW_SHOWNA);
}

void PlannerWindow::PlacePages() {
  // Each page over the tabs' place, above the tabs in the windows' order.
  RECT place = PlaceOf(tabs_);
  SendMessageW(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&place));
  HWND above = GetWindow(tabs_, GW_HWNDPREV);
  for (HWND page : pages_) {
    if (page == nullptr) continue;
    SetWindowPos(page, above != nullptr ? above : HWND_TOP, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOACTIVATE);
    above = page;
  }
}

void PlannerWindow::ShowPage(std::size_t page) {
  MakePage(page);
  if (TabCtrl_GetCurSel(tabs_) != static_cast<int>(page)) TabCtrl_SetCurSel(tabs_, static_cast<int>(page));
  HWND focus = GetFocus();
  for (std::size_t other = 0; other < pages_.size(); ++other) {
    HWND shown = pages_.at(other);
    if (shown == nullptr || other == page) continue;
    // The keys' place moves to the tabs where it was on the page now hidden.
    if (focus != nullptr && IsChild(shown, focus) != 0) {
      SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(tabs_), TRUE);
      focus = tabs_;
    }
    ShowWindow(shown, SW_HIDE);
  }
  ShowWindow(pages_.at(page), SW_SHOWNA);
}

void PlannerWindow::MakeFonts() {
  auto* font = reinterpret_cast<HFONT>(SendMessageW(window_, WM_GETFONT, 0, 0));
  LOGFONTW look{};
  if (font == nullptr || GetObjectW(font, sizeof look, &look) == 0) return;
  look.lfWeight = FW_BOLD;
  look.lfHeight = MulDiv(look.lfHeight, 5, 4);
  HFONT bold = CreateFontIndirectW(&look);
  if (bold == nullptr) return;
  for (int id : {ORBISK_ACTION, ORBISK_VERDICT})
    SendDlgItemMessageW(window_, id, WM_SETFONT, reinterpret_cast<WPARAM>(bold), TRUE);
  if (bold_ != nullptr) DeleteObject(bold_);
  bold_ = bold;
}

void PlannerWindow::SetFixedTexts(HWND scope) {
  for (const auto& [id, words] : FixedTexts()) {
    const std::wstring wide = ToUtf16(words);
    if (id == 0) {
      if (scope == window_) SetWindowTextW(window_, wide.c_str());
    } else if (HWND control = GetDlgItem(scope, id)) {
      Write(control, words);
      written_[id] = words;
    }
  }
  for (std::size_t index = 0; index < kPlannerBoxes; ++index) {
    HWND box = GetDlgItem(scope, BoxId(index));
    if (box == nullptr) continue;
    for (const Choice& choice : LayoutOf(BoxAt(index)).choices) {
      const std::wstring words = ToUtf16(choice.words);
      SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(words.c_str()));
    }
  }
  FitControls(scope);
}

RECT PlannerWindow::PlaceOf(HWND control) {
  RECT place{};
  GetWindowRect(control, &place);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

int PlannerWindow::DialogUnits(int units) const {
  RECT length{0, 0, units, 0};
  MapDialogRect(window_, &length);
  return static_cast<int>(length.right);
}

void PlannerWindow::FitControls(HWND scope) {
  // A list whose choices are wider than its box made wide enough for them,
  // into the room of the line beside it (whose sentence the verdict line
  // shows whole too), and its drop-down as wide as the widest. The room: to
  // the right edge of planner.rc's first column, or of a page less its
  // margin.
  RECT client{};
  GetClientRect(scope, &client);
  const int room = scope == window_ ? DialogUnits(260) : static_cast<int>(client.right) - DialogUnits(4);
  const int pad = DialogUnits(6);
  for (std::size_t index = 0; index < kPlannerBoxes; ++index) {
    if (LayoutOf(BoxAt(index)).kind != Kind::Choices) continue;
    HWND box = GetDlgItem(scope, BoxId(index));
    HWND problem = GetDlgItem(scope, ProblemId(index));
    if (box == nullptr || problem == nullptr) continue;
    int widest = 0;
    const TextMeasure measure(box);
    const auto count = static_cast<WPARAM>(std::max<LRESULT>(SendMessageW(box, CB_GETCOUNT, 0, 0), 0));
    for (WPARAM item = 0; item < count; ++item) {
      std::wstring words(static_cast<std::size_t>(std::max<LRESULT>(SendMessageW(box, CB_GETLBTEXTLEN, item, 0), 0)) + 1,
                         L'\0');
      words.resize(static_cast<std::size_t>(
          std::max<LRESULT>(SendMessageW(box, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(words.data())), 0)));
      widest = std::max(widest, measure.Width(words));
    }
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    const RECT place = PlaceOf(box);
    const int button = GetComboBoxInfo(box, &parts) != 0 ? static_cast<int>(parts.rcButton.right - parts.rcButton.left)
                                                         : GetSystemMetrics(SM_CXVSCROLL);
    const int needed = widest + button + pad;
    SendMessageW(box, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(needed), 0);
    if (needed <= place.right - place.left) continue;
    const int wide = std::min(needed, static_cast<int>(room - place.left));
    SetWindowPos(box, nullptr, 0, 0, wide, place.bottom - place.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const RECT beside = PlaceOf(problem);
    const int left = static_cast<int>(place.left) + wide + pad / 2;
    SetWindowPos(problem, nullptr, left, beside.top, std::max(0, static_cast<int>(beside.right) - left),
                 beside.bottom - beside.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The rows of buttons: each as the resource has it where its words fit,
  // else all of the row as wide as their words need and the row's room
  // shared among them; the rows' buttons from the left, the answer's two
  // from the right.
  if (scope != window_) {
    FitButtons({ORBISK_MORE_ROWS, ORBISK_ROWS_PREVIOUS, ORBISK_ROWS_NEXT}, false);
    FitButtons({ORBISK_CSV, ORBISK_COPY}, true);
    FitButtons({ORBISK_USE_IDENTIFIED}, false);
    FitButtons({ORBISK_RANKING_PREVIOUS, ORBISK_RANKING_NEXT}, false);
    return;
  }
  FitButtons({ORBISK_SAVE, ORBISK_USE, ORBISK_RENAME, ORBISK_DELETE}, false);
  const RECT undo = PlaceOf(Item(ORBISK_UNDO));
  const RECT exportButton = PlaceOf(Item(ORBISK_EXPORT));
  const std::pair row{static_cast<int>(undo.left), static_cast<int>(exportButton.right)};
  const bool oneLine = PlaceOf(Item(ORBISK_IMPORT)).top == undo.top;  // not yet broken
  if (oneLine && !FitButtons({ORBISK_UNDO, ORBISK_REDO, ORBISK_IMPORT, ORBISK_EXPORT}, false, row, true)) {
    // Too wide for one line: Import and Export on a line of their own under
    // Undo and Redo, the list of wheels that much lower.
    const int line = static_cast<int>(undo.top - PlaceOf(Item(ORBISK_SAVE)).top);
    for (const int id : {ORBISK_IMPORT, ORBISK_EXPORT}) {
      HWND button = Item(id);
      const RECT place = PlaceOf(button);
      SetWindowPos(button, nullptr, place.left, place.top + line, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    HWND list = Item(ORBISK_WHEELS_LIST);
    const RECT place = PlaceOf(list);
    SetWindowPos(list, nullptr, place.left, place.top + line, place.right - place.left,
                 place.bottom - place.top - line, SWP_NOZORDER | SWP_NOACTIVATE);
    FitButtons({ORBISK_UNDO, ORBISK_REDO}, false, row);
    FitButtons({ORBISK_IMPORT, ORBISK_EXPORT}, false, row);
  }
  FitButtons({ORBISK_LIST_PREVIOUS, ORBISK_LIST_NEXT}, false);
}

bool PlannerWindow::FitButtons(std::initializer_list<int> ids, bool fromRight, std::optional<std::pair<int, int>> room,
                               bool onlyIfFits) {
  struct Button {
    HWND control;
    RECT place;
    int needed;
  };
  std::vector<Button> buttons;
  const int pad = DialogUnits(6);
  bool fits = true;
  int needed = 0;
  for (const int id : ids) {
    HWND control = Item(id);
    if (control == nullptr) return true;  // on a page not made yet
    const RECT place = PlaceOf(control);
    std::wstring words = WideTextOf(control);
    words.erase(std::remove(words.begin(), words.end(), L'&'), words.end());
    const int width = TextWidth(control, words) + pad;
    fits = fits && width <= place.right - place.left;
    needed += width;
    buttons.push_back({control, place, width});
  }
  if (buttons.empty()) return true;
  // The row's room, unless given from its first button's left to its
  // last's right: each button its words' width and a share of what is
  // left; where that is not enough, the row runs on past its room (to the
  // left, from the right), or is left as it is (onlyIfFits) for the caller
  // to lay it out otherwise.
  const int gap = DialogUnits(3);
  const auto count = static_cast<int>(buttons.size());
  const auto [left, right] =
      room.value_or(std::pair{static_cast<int>(buttons.front().place.left), static_cast<int>(buttons.back().place.right)});
  needed += gap * (count - 1);
  if (needed > right - left && onlyIfFits) return false;
  if (fits) return true;
  const int share = std::max(0, right - left - needed) / count;
  int x = left;
  if (fromRight && needed > right - left) x -= needed - (right - left);
  for (const Button& button : buttons) {
    const int width = button.needed + share;
    SetWindowPos(button.control, nullptr, x, button.place.top, width, button.place.bottom - button.place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    x += width + gap;
  }
  return needed <= right - left;
}

int PlannerWindow::TextWidth(HWND control, const std::wstring& text) const {
  return TextMeasure(control).Width(text);
}

namespace {

// The lists with columns, in the order of PlannerWindow::columnWidths_.
constexpr std::array kColumnLists{ORBISK_ROWS_LIST, ORBISK_RANKING_LIST, ORBISK_IDENTIFY_LIST};

std::size_t ColumnListPlace(int list) {
  return static_cast<std::size_t>(std::find(kColumnLists.begin(), kColumnLists.end(), list) - kColumnLists.begin());
}

// Room beside a cell's or a heading's text, in dialog units; a heading's
// text this far in from its left.
constexpr int kCellPad = 8;
constexpr int kHeadingInset = 3;

constexpr UINT_PTR kTallHeader = 1;
constexpr UINT_PTR kHeadingsDrawn = 2;

int LineHeight(HWND control) {
  HDC context = GetDC(control);
  if (context == nullptr) return 0;
  auto* font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  HGDIOBJ old = font != nullptr ? SelectObject(context, font) : nullptr;
  TEXTMETRICW metrics{};
  GetTextMetricsW(context, &metrics);
  if (old != nullptr) SelectObject(context, old);
  ReleaseDC(control, context);
  return metrics.tmHeight;
}

// A list's heading one line (`line` pixels) taller than the list makes it,
// so that each heading's words may take two lines.
LRESULT CALLBACK TallHeader(HWND header, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                            DWORD_PTR line) {
  if (message == HDM_LAYOUT) {
    const LRESULT laid = DefSubclassProc(header, message, wParam, lParam);
    auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
    if (laid != 0 && layout != nullptr && layout->pwpos != nullptr && layout->prc != nullptr) {
      layout->pwpos->cy += static_cast<int>(line);
      layout->prc->top += static_cast<int>(line);
    }
    return laid;
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(header, &TallHeader, kTallHeader);
  return DefSubclassProc(header, message, wParam, lParam);
}

// A heading's words, broken between words where they are wider than the
// column, in the middle of its height.
void DrawHeading(const DRAWITEMSTRUCT& item) {
  std::array<wchar_t, 256> text{};
  HDITEMW heading{};
  heading.mask = HDI_TEXT;
  heading.pszText = text.data();
  heading.cchTextMax = static_cast<int>(text.size());
  if (Header_GetItem(item.hwndItem, static_cast<int>(item.itemID), &heading) == FALSE) return;
  HDC context = item.hDC;
  auto* font = reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0));
  HGDIOBJ old = font != nullptr ? SelectObject(context, font) : nullptr;
  SetBkMode(context, TRANSPARENT);
  SetTextColor(context, GetSysColor(COLOR_BTNTEXT));
  RECT inset{0, 0, kHeadingInset, 0};
  MapDialogRect(GetParent(GetParent(item.hwndItem)), &inset);
  RECT place = item.rcItem;
  place.left += inset.right;
  RECT measured = place;
  DrawTextW(context, text.data(), -1, &measured, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
  place.top += std::max(0L, (place.bottom - place.top - (measured.bottom - measured.top)) / 2);
  DrawTextW(context, text.data(), -1, &place, DT_WORDBREAK | DT_NOPREFIX);
  if (old != nullptr) SelectObject(context, old);
}

// A list that draws its heading's items (HDF_OWNERDRAW, which the heading
// asks of the list).
LRESULT CALLBACK HeadingsDrawn(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                               DWORD_PTR /*data*/) {
  if (message == WM_DRAWITEM) {
    const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (item.CtlType == ODT_HEADER) {
      DrawHeading(item);
      return TRUE;
    }
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(list, &HeadingsDrawn, kHeadingsDrawn);
  return DefSubclassProc(list, message, wParam, lParam);
}

}  // namespace

namespace {

// The width of a heading in at most two lines: its words broken where the
// wider line is the narrowest.
int HeadingWidth(const TextMeasure& measure, const std::wstring& words) {
  int best = measure.Width(words);
  for (std::size_t space = words.find(L' '); space != std::wstring::npos; space = words.find(L' ', space + 1)) {
    best = std::min(best, std::max(measure.Width(words.substr(0, space)), measure.Width(words.substr(space + 1))));
  }
  return best;
}

}  // namespace

// The lists' columns: each as wide as its heading and the fixed words it
// may show (every verdict), in the list's font; the rows' cells widen it
// further as they come (FitColumns). A column shown only for a growth, or
// for a blank to turn, has no width else. A heading whose words are wider
// than its column breaks them over two lines (the heading two lines tall
// where one does).
void PlannerWindow::SetColumns(std::optional<std::size_t> only) {
  struct Column {
    std::string words;
    bool shown = true;
    bool verdicts = false;  // may show any verdict
  };
  const std::array<std::vector<Column>, kColumnLists.size()> lists = {{
      {{Say("Crests")},
       {Say("Tracking diameter")},
       {Say("Work \u2212 tracking")},
       {Say("Blank diameter"), blankRows_},
       {Say("Growth"), growthRows_},
       {Say("% of the pitch")},
       {Say("Verdict"), true, true},
       {Say("Place")}},
      {{Say("Wheel")},
       {Say("Crests")},
       {Say("Nearest tracking diameter")},
       {Say("Work \u2212 tracking")},
       {Say("Growth"), growthRanking_},
       {Say("% of the pitch")},
       {Say("Verdict"), true, true}},
      {{Say("What")}, {Say("Value")}},
  }};
  RECT pad{0, 0, kCellPad, 0};
  MapDialogRect(window_, &pad);
  for (std::size_t place = 0; place < kColumnLists.size(); ++place) {
    if (only && place != *only) continue;
    HWND list = Item(kColumnLists.at(place));
    if (list == nullptr) {
      columnWidths_.at(place).clear();  // on a page not made yet
      continue;
    }
    HWND header = ListView_GetHeader(list);
    const int present = header != nullptr ? Header_GetItemCount(header) : 0;
    const std::vector<Column>& columns = lists.at(place);
    std::vector<int>& widths = columnWidths_.at(place);
    widths.assign(columns.size(), 0);
    const TextMeasure headings(header != nullptr ? header : list);
    const TextMeasure cells(list);
    bool tall = false;
    for (std::size_t index = 0; index < columns.size(); ++index) {
      const Column& shown = columns[index];
      std::wstring words = ToUtf16(shown.words);
      if (shown.shown) {
        int width = HeadingWidth(headings, words);
        const int wide = headings.Width(words);
        if (shown.verdicts) {
          for (const Verdict verdict : {Verdict::Precise, Verdict::General, Verdict::DoubleTracking,
                                        Verdict::WithinTolerance, Verdict::BeyondTolerance})
            width = std::max(width, cells.Width(ToUtf16(VerdictText(verdict))));
        }
        tall = tall || width < wide;
        widths[index] = width + static_cast<int>(pad.right);
      }
      LVCOLUMNW column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
      column.cx = widths[index];
      column.pszText = words.data();
      column.iSubItem = static_cast<int>(index);
      if (static_cast<int>(index) < present) {
        ListView_SetColumn(list, static_cast<int>(index), &column);
      } else {
        ListView_InsertColumn(list, static_cast<int>(index), &column);
      }
    }
    if (header != nullptr) {
      // Where a heading breaks, the list draws them all and its heading is
      // two lines tall; the list laid out again for it.
      for (std::size_t index = 0; index < columns.size(); ++index) {
        HDITEMW heading{};
        heading.mask = HDI_FORMAT;
        if (Header_GetItem(header, static_cast<int>(index), &heading) == FALSE) continue;
        const int format = tall ? heading.fmt | HDF_OWNERDRAW : heading.fmt & ~HDF_OWNERDRAW;
        if (format == heading.fmt) continue;
        heading.fmt = format;
        Header_SetItem(header, static_cast<int>(index), &heading);
      }
      if (tall) {
        SetWindowSubclass(list, &HeadingsDrawn, kHeadingsDrawn, 0);
        SetWindowSubclass(header, &TallHeader, kTallHeader, static_cast<DWORD_PTR>(LineHeight(header)));
      } else {
        RemoveWindowSubclass(list, &HeadingsDrawn, kHeadingsDrawn);
        RemoveWindowSubclass(header, &TallHeader, kTallHeader);
      }
      // The list lays its heading out again as for a new size.
      RECT area{};
      GetClientRect(list, &area);
      SendMessageW(list, WM_SIZE, SIZE_RESTORED, MAKELPARAM(area.right, area.bottom));
    }
    FitColumns(kColumnLists.at(place), place == 0   ? screen_.rows.size()
                                        : place == 1 ? screen_.wheels.ranking.size()
                                                     : screen_.identify.entries.size());
  }
}

void PlannerWindow::FitColumns(int list, std::size_t rows) {
  std::vector<int>& widths = columnWidths_.at(ColumnListPlace(list));
  HWND control = Item(list);
  if (control == nullptr) return;
  const TextMeasure measure(control);
  RECT pad{0, 0, kCellPad, 0};
  MapDialogRect(window_, &pad);
  for (std::size_t index = 0; index < widths.size(); ++index) {
    if (widths[index] == 0) continue;  // a column not shown
    // The widest cells are among the longest: those measured only.
    std::vector<std::wstring> cells;
    std::size_t longest = 0;
    for (std::size_t row = 0; row < rows; ++row) {
      std::wstring cell = ToUtf16(Cell(list, row, static_cast<int>(index)));
      longest = std::max(longest, cell.size());
      cells.push_back(std::move(cell));
    }
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    int widest = 0;
    for (const std::wstring& cell : cells)
      if (cell.size() + 3 >= longest) widest = std::max(widest, measure.Width(cell) + static_cast<int>(pad.right));
    if (widest <= widths[index]) continue;
    widths[index] = widest;
    ListView_SetColumnWidth(control, static_cast<int>(index), widest);
  }
}

void PlannerWindow::Command(int id, int code, HWND control) {
  if (layingOut_ || !model_) return;
  if (const auto box = BoxOfId(id)) {
    const BoxLayout layout = LayoutOf(BoxAt(*box));
    std::string text;
    const bool typed = (layout.kind == Kind::Edit && code == EN_CHANGE) ||
                       (layout.kind == Kind::Marking && code == CBN_EDITCHANGE);
    if (typed) {
      text = ToUtf8(WideTextOf(control));
    } else if (layout.kind == Kind::Marking && code == CBN_SELCHANGE) {
      const auto chosen = SendMessageW(control, CB_GETCURSEL, 0, 0);
      if (chosen < 0 || static_cast<std::size_t>(chosen) >= markings_.size()) return;
      text = markings_[static_cast<std::size_t>(chosen)];
    } else if (layout.kind == Kind::Choices && code == CBN_SELCHANGE) {
      const auto chosen = SendMessageW(control, CB_GETCURSEL, 0, 0);
      if (chosen < 0 || static_cast<std::size_t>(chosen) >= layout.choices.size()) return;
      text = layout.choices[static_cast<std::size_t>(chosen)].value;
    } else {
      return;
    }
    Run({PlannerAction::Set, BoxAt(*box), text});
    return;
  }
  if (code == LBN_SELCHANGE && id == ORBISK_WHEELS_LIST) {
    const auto chosen = SendMessageW(control, LB_GETCURSEL, 0, 0);
    if (chosen >= 0 && static_cast<std::size_t>(chosen) < listPage_.size())
      Run({PlannerAction::Pick, PlannerBox::Name, {}, listPage_[static_cast<std::size_t>(chosen)].first});
    return;
  }
  if (code == LBN_DBLCLK && id == ORBISK_WHEELS_LIST) {
    Run({PlannerAction::Use});
    return;
  }
  // Buttons (BN_CLICKED, 0) and the accelerators (1).
  if (code != BN_CLICKED && code != 1) return;
  switch (id) {
    case ORBISK_MORE_ROWS: Run({PlannerAction::MoreRows}); break;
    case ORBISK_ROWS_PREVIOUS: Run({PlannerAction::PreviousRows}); break;
    case ORBISK_ROWS_NEXT: Run({PlannerAction::NextRows}); break;
    case ORBISK_RANKING_PREVIOUS: Run({PlannerAction::PreviousRanking}); break;
    case ORBISK_RANKING_NEXT: Run({PlannerAction::NextRanking}); break;
    case ORBISK_LIST_PREVIOUS: Run({PlannerAction::PreviousList}); break;
    case ORBISK_LIST_NEXT: Run({PlannerAction::NextList}); break;
    case ORBISK_USE: Run({PlannerAction::Use}); break;
    case ORBISK_USE_IDENTIFIED: Run({PlannerAction::UseIdentified}); break;
    case ORBISK_SAVE: ChangeWheels({PlannerAction::Save}); break;
    case ORBISK_RENAME: ChangeWheels({PlannerAction::Rename}); break;
    case ORBISK_DELETE: ChangeWheels({PlannerAction::Delete}); break;
    case ORBISK_UNDO:
    case ORBISK_KEY_UNDO:
      if (!screen_.wheels.undo.empty()) ChangeWheels({PlannerAction::Undo});
      break;
    case ORBISK_REDO:
    case ORBISK_KEY_REDO:
      if (!screen_.wheels.redo.empty()) ChangeWheels({PlannerAction::Redo});
      break;
    case ORBISK_IMPORT:
    case ORBISK_KEY_IMPORT: Import(); break;
    case ORBISK_EXPORT:
    case ORBISK_KEY_EXPORT: Export(); break;
    case ORBISK_CSV: SaveCsv(); break;
    case ORBISK_KEY_NEXT_PAGE:
    case ORBISK_KEY_PREVIOUS_PAGE: {
      const auto count = static_cast<int>(pages_.size());
      const int step = id == ORBISK_KEY_NEXT_PAGE ? 1 : count - 1;
      ShowPage(static_cast<std::size_t>((std::max(TabCtrl_GetCurSel(tabs_), 0) + step) % count));
      break;
    }
    case ORBISK_COPY: CopyAnswer(); break;
    case ORBISK_KEY_COPY: {
      // Text selected in a box is copied as text is; else the answer.
      HWND focus = GetFocus();
      DWORD start = 0;
      DWORD end = 0;
      std::array<wchar_t, 16> kind{};
      GetClassNameW(focus, kind.data(), static_cast<int>(kind.size()));
      if (focus != nullptr && _wcsicmp(kind.data(), L"Edit") == 0) {
        SendMessageW(focus, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        if (start != end) {
          SendMessageW(focus, WM_COPY, 0, 0);
          break;
        }
      }
      CopyAnswer();
      break;
    }
    default: break;
  }
}

void PlannerWindow::Notify(const NMHDR& header, LPARAM lParam) {
  const int list = static_cast<int>(header.idFrom);
  if (header.code == TCN_SELCHANGE && header.hwndFrom == tabs_) {
    ShowPage(static_cast<std::size_t>(std::max(TabCtrl_GetCurSel(tabs_), 0)));
    return;
  }
  if (header.code == LVN_GETDISPINFOW) {
    auto& item = reinterpret_cast<NMLVDISPINFOW*>(lParam)->item;
    if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0 || item.iItem < 0) return;
    const std::wstring text = ToUtf16(Cell(list, static_cast<std::size_t>(item.iItem), item.iSubItem));
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(item.cchTextMax - 1));
    std::wmemcpy(item.pszText, text.data(), length);
    item.pszText[length] = L'\0';
    return;
  }
  if (header.code == LVN_ITEMACTIVATE && list == ORBISK_RANKING_LIST) {
    const int row = reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem;
    if (row >= 0 && static_cast<std::size_t>(row) < screen_.wheels.ranking.size())
      Run({PlannerAction::Use, PlannerBox::Name, {}, screen_.wheels.ranking[static_cast<std::size_t>(row)].index});
  }
}

std::string PlannerWindow::Cell(int list, std::size_t row, int column) const {
  if (list == ORBISK_ROWS_LIST) {
    if (row >= screen_.rows.size()) return {};
    const ScreenRow& shown = screen_.rows[row];
    switch (column) {
      case 0: return shown.row.crests;
      case 1: return shown.row.diameter;
      case 2: return shown.row.difference;
      case 3: return shown.row.blank;
      case 4: return shown.row.growth;
      case 5: return shown.row.share;
      case 6: return shown.row.share.empty() ? std::string() : std::string(VerdictText(shown.row.verdict));
      case 7: return shown.roleText;
      default: return {};
    }
  }
  if (list == ORBISK_RANKING_LIST) {
    if (row >= screen_.wheels.ranking.size()) return {};
    const ScreenRankedWheel& wheel = screen_.wheels.ranking[row];
    if (column == 0) return wheel.name;
    if (!wheel.ranked.ranked) return column == 6 ? wheel.ranked.reason : std::string();
    switch (column) {
      case 1: return wheel.ranked.nearest.crests;
      case 2: return wheel.ranked.nearest.diameter;
      case 3: return wheel.ranked.nearest.difference;
      case 4: return wheel.ranked.nearest.growth;
      case 5: return wheel.ranked.share;
      case 6: return std::string(VerdictText(wheel.ranked.verdict));
      default: return {};
    }
  }
  if (list == ORBISK_IDENTIFY_LIST) {
    if (row >= screen_.identify.entries.size()) return {};
    return column == 0 ? screen_.identify.entries[row].first : screen_.identify.entries[row].second;
  }
  return {};
}

PlannerScreen PlannerWindow::Execute(const PlannerCommand& command) {
  PlannerScreen screen = model_->Apply(command);
  if (screen.keepWheels && command.action != PlannerAction::NotKept) {
    // What could not be kept is not claimed saved: the model takes it back
    // and says why in the window's words.
    if (const auto why = KeepWheels(*screen.keepWheels))
      screen = model_->Apply({PlannerAction::NotKept, PlannerBox::Name, *why});
  }
  return screen;
}

void PlannerWindow::ChangeWheels(const PlannerCommand& command) {
  ReadWheels();
  Run(command);
}

void PlannerWindow::ReadWheels() {
  if (!folder_ || !wheelsFileKept_) return;
  const std::wstring path = *folder_ + L"\\wheels.json";
  FileText file = ReadWholeFile(path, kWheelsFileLimit);
  if (file.missing || (file.text && *file.text == lastWheels_)) return;
  const WheelFileAnswer read =
      file.text ? ReadWheelFile(*file.text, {separator_}) : WheelFileAnswer{};
  if (!file.text || read.outcome != Outcome::Answered) {
    // Never written over: set aside, and the list goes on without it.
    const std::string reason = file.text ? read.message : FileNotReadText(ToUtf8(path), SystemWords(file.error));
    if (const auto aside = SetAside(path)) {
      keepStatus_ = WheelsSetAsideText(reason, ToUtf8(FileName(*aside)));
    } else {
      wheelsFileKept_ = false;
      keepStatus_ = WheelsLeftAsTheyAreText(reason, ToUtf8(path));
    }
    lastWheels_.clear();
    LayOutWheels();
    return;
  }
  lastWheels_ = *file.text;
  Run({PlannerAction::WheelsKept, PlannerBox::Name, lastWheels_});
}

std::optional<std::string> PlannerWindow::KeepWheels(const std::string& text) {
  // Where nothing can be kept, the window says so already (keepStatus_).
  if (!folder_) return WheelsFolderNotWritableText(kFolderWords, folderWhy_);
  if (!wheelsFileKept_) return keepStatus_;
  const std::wstring path = *folder_ + L"\\wheels.json";
  unsigned long error = 0;
  if (!WriteWholeFile(path, text, &error)) return WheelsNotWrittenText(ToUtf8(path), SystemWords(error));
  lastWheels_ = text;
  return std::nullopt;
}

void PlannerWindow::KeepInputs() {
  if (!folder_ || !model_ || screen_.keepInputs == lastInputs_) return;
  if (WriteWholeFile(*folder_ + L"\\planner.json", screen_.keepInputs)) lastInputs_ = screen_.keepInputs;
}

std::optional<std::wstring> PlannerWindow::AskFile(FileAsked asked) {
  const bool csv = asked == FileAsked::Csv;
  const bool save = asked != FileAsked::Import;
  // "Wheels files (*.json)", then its pattern; "All files (*.*)", then its.
  std::wstring filters = ToUtf16(csv ? Say("CSV files (*.csv)") : Say("Wheels files (*.json)"));
  filters += L'\0';
  filters += csv ? L"*.csv" : L"*.json";
  filters += L'\0';
  filters += ToUtf16(Say("All files (*.*)"));
  filters += L'\0';
  filters += L"*.*";
  filters += L'\0';
  const std::wstring title = ToUtf16(asked == FileAsked::Import   ? Say("Import wheels")
                                     : asked == FileAsked::Export ? Say("Export wheels")
                                                                  : Say("Save the rows as CSV"));
  std::wstring path(MAX_PATH * 4, L'\0');
  if (save) {
    const std::wstring_view start = csv ? L"tracking-diameters.csv" : L"wheels.json";
    std::wmemcpy(path.data(), start.data(), start.size());
  }
  OPENFILENAMEW ask{};
  ask.lStructSize = sizeof ask;
  ask.hwndOwner = window_;
  ask.lpstrFilter = filters.c_str();
  ask.lpstrFile = path.data();
  ask.nMaxFile = static_cast<DWORD>(path.size());
  ask.lpstrTitle = title.c_str();
  ask.lpstrDefExt = csv ? L"csv" : L"json";
  ask.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | (save ? OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST : OFN_FILEMUSTEXIST);
  // The file dialogs' library, loaded the first time a file is asked for
  // rather than with the window: it brings much of the shell with it.
  using AskFunction = BOOL(WINAPI*)(OPENFILENAMEW*);
  static HMODULE dialogs = LoadLibraryExW(L"comdlg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  const FARPROC found = dialogs != nullptr ? GetProcAddress(dialogs, save ? "GetSaveFileNameW" : "GetOpenFileNameW") : nullptr;
  if (found == nullptr) throw std::runtime_error("The file dialog could not be opened.");
  // Through the function type that converts to any other without a warning.
  const auto ask_for = reinterpret_cast<AskFunction>(reinterpret_cast<void (*)()>(found));
  const BOOL chosen = ask_for(&ask);
  if (chosen == 0) return std::nullopt;
  path.resize(std::wcslen(path.c_str()));
  return path;
}

void PlannerWindow::Import() {
  const auto path = AskFile(FileAsked::Import);
  if (!path) return;
  FileText file = ReadWholeFile(*path, kWheelsFileLimit);
  if (!file.text) {
    keepStatus_ = FileNotReadText(ToUtf8(*path), SystemWords(file.error));
    LayOutWheels();
    return;
  }
  const std::string name = ToUtf8(FileName(*path));
  keepStatus_.clear();
  ChangeWheels({PlannerAction::Import, PlannerBox::Name, *file.text, std::nullopt, name});
}

void PlannerWindow::Export() {
  const auto path = AskFile(FileAsked::Export);
  if (!path) return;
  if (unsigned long error = 0; !WriteWholeFile(*path, model_->ExportText(), &error)) {
    keepStatus_ = FileNotWrittenText(ToUtf8(*path), SystemWords(error));
    LayOutWheels();
    return;
  }
  keepStatus_.clear();
  Run({PlannerAction::Exported});
}

void PlannerWindow::SaveCsv() {
  const auto path = AskFile(FileAsked::Csv);
  if (!path) return;
  if (unsigned long error = 0; !WriteWholeFile(*path, model_->CsvText(), &error)) {
    keepStatus_ = FileNotWrittenText(ToUtf8(*path), SystemWords(error));
    LayOutWheels();
  }
}

void PlannerWindow::CopyAnswer() {
  const std::wstring text = WithCrLf(model_->AnswerText());
  if (OpenClipboard(window_) == 0) return;
  EmptyClipboard();
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory != nullptr) {
    void* there = GlobalLock(memory);
    if (there != nullptr) {
      std::memcpy(there, text.c_str(), bytes);
      GlobalUnlock(memory);
      if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
    } else {
      GlobalFree(memory);
    }
  }
  CloseClipboard();
}

PlannerScreen PlannerWindow::Rank() {
  const auto start = std::chrono::steady_clock::now();
  PlannerScreen screen = model_->Rank();
  rankTook_ = std::chrono::steady_clock::now() - start;
  return screen;
}

void PlannerWindow::LayOut(PlannerScreen screen) {
  // A ranking that came quickly the last time is made at once, and laid out
  // and painted with the answer; a slow one after the answer is painted.
  if (!screen.wheels.ranked && rankTook_ <= kRankAtOnce) screen = Rank();
  const std::vector<bool> rowsChanged = ChangedRows(screen.rows, screen_.rows, SameRow);
  const std::vector<bool> rankingChanged = ChangedRows(screen.wheels.ranking, screen_.wheels.ranking, SameRanked);
  const std::vector<bool> identifyChanged = ChangedRows(screen.identify.entries, screen_.identify.entries, SameEntry);
  const auto any = [](const std::vector<bool>& changed) {
    return std::find(changed.begin(), changed.end(), true) != changed.end();
  };
  screen_ = std::move(screen);
  // The growth's columns only where some row, or ranked wheel, assumed one;
  // the blank's where some row has one to turn.
  const bool growthRows = std::any_of(screen_.rows.begin(), screen_.rows.end(),
                                      [](const ScreenRow& shown) { return !shown.row.growth.empty(); });
  const bool blankRows = std::any_of(screen_.rows.begin(), screen_.rows.end(),
                                     [](const ScreenRow& shown) { return !shown.row.blank.empty(); });
  const bool growthRanking =
      std::any_of(screen_.wheels.ranking.begin(), screen_.wheels.ranking.end(),
                  [](const ScreenRankedWheel& wheel) { return !wheel.ranked.nearest.growth.empty(); });
  if (growthRows != growthRows_ || growthRanking != growthRanking_ || blankRows != blankRows_) {
    growthRows_ = growthRows;
    blankRows_ = blankRows;
    growthRanking_ = growthRanking;
    SetColumns();
  }
  layingOut_ = true;
  try {
    LayOutBoxes();
    StackBoxes();
    LayOutAnswer();
    LayOutWheels();
    if (any(rowsChanged)) FitColumns(ORBISK_ROWS_LIST, screen_.rows.size());
    if (any(rankingChanged)) FitColumns(ORBISK_RANKING_LIST, screen_.wheels.ranking.size());
    if (any(identifyChanged)) FitColumns(ORBISK_IDENTIFY_LIST, screen_.identify.entries.size());
    SetRows(Item(ORBISK_ROWS_LIST), rowsChanged);
    SetRows(Item(ORBISK_RANKING_LIST), rankingChanged);
    SetRows(Item(ORBISK_IDENTIFY_LIST), identifyChanged);
  } catch (...) {
    layingOut_ = false;
    throw;
  }
  layingOut_ = false;
  if (screen_.keepInputs != lastInputs_) SetTimer(window_, kInputsTimer, kInputsDelay, nullptr);
  if (!screen_.wheels.ranked && !rankAsked_) {
    // The answer painted first; the ranking after it.
    RedrawWindow(window_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    rankAsked_ = true;
    PostMessageW(window_, kRank, 0, 0);
  }
}

void PlannerWindow::LayOutBoxes() {
  for (std::size_t index = 0; index < kPlannerBoxes; ++index) {
    const BoxScreen& shown = screen_.boxes.at(index);
    const BoxLayout layout = LayoutOf(BoxAt(index));
    const int box = BoxId(index);
    if (Item(box) == nullptr) continue;  // on a page not made yet
    const auto known = written_.find(box);
    if (known == written_.end() || known->second != shown.text) {
      HWND control = Item(box);
      if (layout.kind == Kind::Choices) {
        const auto found = std::find_if(layout.choices.begin(), layout.choices.end(),
                                        [&](const Choice& choice) { return shown.text == choice.value; });
        const auto place = found == layout.choices.end() ? -1 : static_cast<int>(found - layout.choices.begin());
        if (SendMessageW(control, CB_GETCURSEL, 0, 0) != place)
          SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(place), 0);
      } else {
        Write(control, shown.text);
      }
      written_[box] = shown.text;
    }
    if (layout.kind == Kind::Marking && screen_.markings != markings_) {
      markings_ = screen_.markings;
      HWND control = Item(box);
      SendMessageW(control, CB_RESETCONTENT, 0, 0);
      for (const std::string& marking : markings_) {
        const std::wstring words = ToUtf16(marking);
        SendMessageW(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(words.c_str()));
      }
      Write(control, shown.text);
    }
    // The model's label, where it words it otherwise than the window's own
    // (which also marks the letter that Alt takes to its box).
    std::string words = written_[LabelId(index)];
    words.erase(std::remove(words.begin(), words.end(), '&'), words.end());
    if (!shown.label.empty() && shown.label != words) Put(LabelId(index), shown.label);
    std::string why = shown.problem;
    if (why.empty() && screen_.message.box && *screen_.message.box == BoxAt(index)) why = screen_.message.text;
    if (why.empty() && screen_.identify.problem.box && *screen_.identify.problem.box == BoxAt(index))
      why = screen_.identify.problem.text;
    Put(ProblemId(index), why);
    if (problems_.at(index) != !why.empty()) {
      problems_.at(index) = !why.empty();
      HWND control = Item(box);
      InvalidateRect(control, nullptr, TRUE);
      if (HWND inner = GetWindow(control, GW_CHILD)) InvalidateRect(inner, nullptr, TRUE);
    }
    for (const int id : {box, LabelId(index)}) ShowControl(id, shown.shown);
    ShowControl(ProblemId(index), shown.shown && !why.empty());
  }
}

void PlannerWindow::Put(int id, std::string_view text) {
  const auto known = written_.find(id);
  if (known != written_.end() && known->second == text) return;
  HWND control = Item(id);
  if (control == nullptr) return;  // on a page not made yet
  Write(control, text);
  written_[id] = std::string(text);
}

void PlannerWindow::PutLine(int id, std::string_view text) {
  Put(id, text);
  ShowControl(id, !text.empty());
}

void PlannerWindow::ShowControl(int id, bool shown) { SetState(shownAs_, id, shown, Show); }

void PlannerWindow::EnableControl(int id, bool enabled) { SetState(enabledAs_, id, enabled, Enable); }

void PlannerWindow::SetState(std::unordered_map<int, bool>& last, int id, bool state, void (*set)(HWND, bool)) {
  const auto known = last.find(id);
  if (known != last.end() && known->second == state) return;
  HWND control = Item(id);
  if (control == nullptr) return;  // on a page not made yet
  set(control, state);
  last[id] = state;
}

void PlannerWindow::StackBoxes() {
  // The rows of planner.rc's first column, in its order: each box 17 dialog
  // units below the one before, from 7 down; its label 2 lower. Under them
  // the saved wheels, from their title down to their list, which reaches
  // down to the lines under it as the resource has them.
  constexpr std::array kStacked{PlannerBox::Form,      PlannerBox::Value,  PlannerBox::Teeth,    PlannerBox::Pattern,
                                PlannerBox::Angle,     PlannerBox::Tilt,   PlannerBox::Unit,     PlannerBox::Nominal,
                                PlannerBox::Tolerance, PlannerBox::Growth, PlannerBox::Decimals, PlannerBox::Rows,
                                PlannerBox::From,      PlannerBox::To};
  constexpr std::array kWheels{ORBISK_WHEELS_TITLE, ORBISK_LABEL_NAME, ORBISK_BOX_NAME, ORBISK_PROBLEM_NAME,
                               ORBISK_SAVE,         ORBISK_USE,        ORBISK_RENAME,   ORBISK_DELETE,
                               ORBISK_UNDO,         ORBISK_REDO,       ORBISK_IMPORT,   ORBISK_EXPORT};
  constexpr int kTop = 7;
  constexpr int kPitch = 17;
  constexpr int kLabelDrop = 2;
  constexpr int kTwoLinesDrop = -2;  // a label of two lines, centred on its box
  constexpr int kWheelsGap = 3;    // above the saved wheels' title
  constexpr int kWheelsTop = 250;  // the title's, as planner.rc has it
  bool moved = false;
  // Puts the control's top at `top` dialog units, and its height at
  // `height` where one is given.
  const auto place = [&](int id, int top, int height) {
    HWND control = Item(id);
    RECT want{0, top, 0, top + std::max(height, 0)};
    MapDialogRect(window_, &want);
    OffsetRect(&want, 0, -scroll_.y);
    RECT now{};
    GetWindowRect(control, &now);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&now), 2);
    const bool sized = height >= 0 && now.bottom - now.top != want.bottom - want.top;
    if (now.top == want.top && !sized) return;
    SetWindowPos(control, nullptr, now.left, want.top, now.right - now.left,
                 height >= 0 ? want.bottom - want.top : now.bottom - now.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    moved = true;
  };
  // Whether a label's words take two lines of its width.
  const auto twoLines = [&](std::size_t index) {
    HWND label = Item(LabelId(index));
    std::wstring words = ToUtf16(written_[LabelId(index)]);
    words.erase(std::remove(words.begin(), words.end(), L'&'), words.end());
    const RECT area = PlaceOf(label);
    return TextMeasure(label).Width(words) > area.right - area.left;
  };
  StackedFor stacked{};
  for (std::size_t index = 0; index < kPlannerBoxes; ++index) stacked.shown.at(index) = screen_.boxes.at(index).shown;
  for (const PlannerBox box : kStacked) {
    const auto index = static_cast<std::size_t>(box);
    stacked.twoLines.at(index) = stacked.shown.at(index) && twoLines(index);
  }
  if (stackedFor_ == stacked) return;
  stackedFor_ = stacked;
  const auto stack = [&](PlannerBox box, int top) {
    const auto index = static_cast<std::size_t>(box);
    place(LabelId(index), top + (stacked.twoLines.at(index) ? kTwoLinesDrop : kLabelDrop), -1);
    place(BoxId(index), top, -1);
    place(ProblemId(index), top, -1);
  };
  int top = kTop;
  for (const PlannerBox box : kStacked) {
    if (!screen_.boxes.at(static_cast<std::size_t>(box)).shown) continue;
    stack(box, top);
    top += kPitch;
  }
  // The saved wheels as far up as the boxes leave room, their list the
  // taller for it; moved by the change from where they were.
  RECT shift{0, 0, 0, std::min(top + kWheelsGap, kWheelsTop) - kWheelsTop};
  RECT before{0, 0, 0, wheelsShift_};
  MapDialogRect(window_, &shift);
  MapDialogRect(window_, &before);
  if (const LONG by = shift.bottom - before.bottom; by != 0) {
    wheelsShift_ = std::min(top + kWheelsGap, kWheelsTop) - kWheelsTop;
    for (const int id : kWheels) {
      HWND control = Item(id);
      const RECT now = PlaceOf(control);
      SetWindowPos(control, nullptr, now.left, now.top + by, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    }
    HWND list = Item(ORBISK_WHEELS_LIST);
    const RECT now = PlaceOf(list);
    SetWindowPos(list, nullptr, now.left, now.top + by, now.right - now.left, now.bottom - now.top - by,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    moved = true;
  }
  if (moved) RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void PlannerWindow::LayOutAnswer() {
  const PlannerAnswer& plan = screen_.plan;
  const bool answered = plan.outcome == Outcome::Answered;
  // What to do first, over the verdict that says why.
  Put(ORBISK_ACTION, answered ? plan.action : std::string());
  Put(ORBISK_VERDICT, answered ? std::string(VerdictText(plan.check.verdict)) : screen_.waiting);
  Put(ORBISK_VERDICT_SHARE, answered ? screen_.verdictShare : std::string());
  // Unanswered, the sentence under the verdict line says why, whole (beside
  // its box it may be cut).
  Put(ORBISK_SUMMARY, answered ? plan.check.summary : screen_.message.text);
  Put(ORBISK_SETUP, plan.setup);
  std::vector<std::string> notes{answered ? plan.round.sentence : std::string(), screen_.patternNote};
  notes.insert(notes.end(), plan.notes.begin(), plan.notes.end());
  Put(ORBISK_NOTES, Lines(notes));
  std::vector<std::string> fit;
  if (answered && plan.fit.tracks) fit.push_back(plan.fit.already);
  if (answered && !plan.fit.tracks) {
    for (const FitRow& row : plan.fit.rows) fit.insert(fit.end(), row.sentences.begin(), row.sentences.end());
    for (const WheelSuggestion& wheel : plan.fit.wheels) fit.push_back(wheel.sentence);
  }
  if (answered) fit.insert(fit.end(), plan.fit.notes.begin(), plan.fit.notes.end());
  Put(ORBISK_FIT, Lines(fit));
  // The scale's text is what it shows, in words, for a screen reader.
  Put(ORBISK_SCALE, answered ? plan.check.scale : std::string());
  if (std::string drawn = ScaleDrawn(plan); drawn != scaleDrawn_) {
    scaleDrawn_ = std::move(drawn);
    InvalidateRect(Item(ORBISK_SCALE), nullptr, FALSE);
  }
  Put(ORBISK_TABLE_TITLE, screen_.tableTitle);
  EnableControl(ORBISK_MORE_ROWS, screen_.moreRows);
  const PagePlace& rows = screen_.rowsPlace;
  ShowControl(ORBISK_ROWS_PREVIOUS, rows.shown);
  ShowControl(ORBISK_ROWS_NEXT, rows.shown);
  EnableControl(ORBISK_ROWS_PREVIOUS, rows.previous);
  EnableControl(ORBISK_ROWS_NEXT, rows.next);
  PutLine(ORBISK_ROWS_PLACE, rows.shown ? rows.place : std::string());

  const IdentifyScreen& identify = screen_.identify;
  std::vector<std::string> identifyNotes = identify.notes;
  // The problem whole here too: beside its box it may be cut.
  identifyNotes.insert(identifyNotes.begin(), identify.problem.text);
  PutLine(ORBISK_IDENTIFY_NOTES, Lines(identifyNotes));
  EnableControl(ORBISK_USE_IDENTIFIED, identify.usable);
}

void PlannerWindow::LayOutWheels() {
  const WheelsScreen& wheels = screen_.wheels;
  HWND list = Item(ORBISK_WHEELS_LIST);
  if (wheels.page != listPage_) {
    listPage_ = wheels.page;
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const auto& wheel : listPage_) {
      const std::wstring name = ToUtf16(wheel.second);
      SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
  }
  int picked = -1;
  for (std::size_t place = 0; place < listPage_.size(); ++place)
    if (wheels.picked && listPage_[place].first == *wheels.picked) picked = static_cast<int>(place);
  if (SendMessageW(list, LB_GETCURSEL, 0, 0) != picked) SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(picked), 0);
  for (int button : {ORBISK_USE, ORBISK_RENAME, ORBISK_DELETE}) EnableControl(button, wheels.picked.has_value());
  if (!wheels.undo.empty()) Put(ORBISK_UNDO, wheels.undo);
  if (!wheels.redo.empty()) Put(ORBISK_REDO, wheels.redo);
  EnableControl(ORBISK_UNDO, !wheels.undo.empty());
  EnableControl(ORBISK_REDO, !wheels.redo.empty());
  const PagePlace& page = wheels.listPlace;
  ShowControl(ORBISK_LIST_PREVIOUS, page.shown);
  ShowControl(ORBISK_LIST_NEXT, page.shown);
  EnableControl(ORBISK_LIST_PREVIOUS, page.previous);
  EnableControl(ORBISK_LIST_NEXT, page.next);
  PutLine(ORBISK_LIST_PLACE, page.shown ? page.place : std::string());
  PutLine(ORBISK_WHEELS_STATUS, wheels.status);
  PutLine(ORBISK_KEEP_STATUS, keepStatus_);
  PutLine(ORBISK_RANKING_EMPTY, wheels.emptyRanking);
  const PagePlace& ranking = wheels.rankingPlace;
  ShowControl(ORBISK_RANKING_PREVIOUS, ranking.shown);
  ShowControl(ORBISK_RANKING_NEXT, ranking.shown);
  EnableControl(ORBISK_RANKING_PREVIOUS, ranking.previous);
  EnableControl(ORBISK_RANKING_NEXT, ranking.next);
  PutLine(ORBISK_RANKING_PLACE, ranking.shown ? ranking.place : std::string());
}

// The scale: from the first tracking diameter round the work to the last,
// the bands of 4 % and 8 % of the pitch and the tolerance round each, the
// work diameter's marker with its label, each tracking diameter's count
// and diameter below it. Every place is one of the check's fractions.
void PlannerWindow::DrawScale(const DRAWITEMSTRUCT& item) const {
  HDC context = item.hDC;
  const RECT area = item.rcItem;
  FillRect(context, &area, GetSysColorBrush(COLOR_WINDOW));
  const CheckAnswer& check = screen_.plan.check;
  if (screen_.plan.outcome != Outcome::Answered || check.around.empty()) return;
  auto* font = reinterpret_cast<HFONT>(SendMessageW(window_, WM_GETFONT, 0, 0));
  HGDIOBJ oldFont = SelectObject(context, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(context, &metrics);
  const int line = metrics.tmHeight;
  const int width = area.right - area.left;
  const int left = area.left + width / 8;
  const int right = area.right - width / 8;
  const int axis = area.top + line + line / 2 + 4;
  const int bandTop = axis - line / 2;
  const int bandBottom = axis + line / 2;
  const auto at = [&](double fraction) {
    return left + static_cast<int>(std::lround(fraction * static_cast<double>(right - left)));
  };
  const std::size_t count = check.around.size();
  const auto placeOf = [&](std::size_t index) {
    return count > 1 ? static_cast<double>(index) / static_cast<double>(count - 1) : 0.5;
  };
  const auto band = [&](double half, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    for (std::size_t index = 0; index < count; ++index) {
      const double middle = placeOf(index);
      RECT shade{std::max(at(middle - half), static_cast<int>(area.left)), bandTop,
                 std::min(at(middle + half), static_cast<int>(area.right)), bandBottom};
      FillRect(context, &shade, brush);
    }
    DeleteObject(brush);
  };
  band(check.toleranceBand, RGB(222, 235, 250));
  band(check.generalBand, RGB(200, 230, 201));
  band(check.preciseBand, RGB(129, 199, 132));
  HPEN pen = CreatePen(PS_SOLID, std::max(1, line / 12), GetSysColor(COLOR_WINDOWTEXT));
  HGDIOBJ oldPen = SelectObject(context, pen);
  MoveToEx(context, left, axis, nullptr);
  LineTo(context, right, axis);
  SetBkMode(context, TRANSPARENT);
  SetTextColor(context, GetSysColor(COLOR_WINDOWTEXT));
  for (std::size_t index = 0; index < count; ++index) {
    const int x = at(placeOf(index));
    MoveToEx(context, x, bandTop - 2, nullptr);
    LineTo(context, x, bandBottom + 2);
    const PlanRow& row = check.around[index];
    for (const auto& [text, top] : {std::pair{CrestsText(row.count), bandBottom + 3},
                                    std::pair{row.diameter, bandBottom + 3 + line}}) {
      const std::wstring wide = ToUtf16(text);
      RECT place{x - width / 4, top, x + width / 4, top + line};
      DrawTextW(context, wide.c_str(), static_cast<int>(wide.size()), &place, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  }
  SelectObject(context, oldPen);
  DeleteObject(pen);
  const int marker = at(check.blankAt);
  HPEN red = CreatePen(PS_SOLID, std::max(2, line / 6), RGB(198, 40, 40));
  oldPen = SelectObject(context, red);
  MoveToEx(context, marker, bandTop - 4, nullptr);
  LineTo(context, marker, bandBottom + 4);
  SelectObject(context, oldPen);
  DeleteObject(red);
  const std::wstring label = ToUtf16(check.marker);
  RECT place{marker - width / 3, area.top + 1, marker + width / 3, area.top + 1 + line};
  SetTextColor(context, RGB(198, 40, 40));
  DrawTextW(context, label.c_str(), static_cast<int>(label.size()), &place, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(context, oldFont);
}

}  // namespace orbisk::planner
