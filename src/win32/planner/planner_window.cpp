#include "planner_window.h"

#include <commctrl.h>
#include <commdlg.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "orbisk/catalog.h"
#include "orbisk/guarded.h"
#include "orbisk/keeping.h"
#include "orbisk/separator.h"
#include "orbisk/wheel_file.h"
#include "orbisk/wide.h"
#include "keeping.h"
#include "planner_ids.h"

namespace orbisk::planner {
namespace {

// Messages the window posts itself: the ranking asked for once an answer is
// painted, the saved wheels read after the first answer, the fonts made
// again after a change of density.
constexpr UINT kRank = WM_APP + 1;
constexpr UINT kReadWheels = WM_APP + 2;
constexpr UINT kRefont = WM_APP + 3;
constexpr UINT_PTR kInputsTimer = 1;  // the inputs kept a moment after they last changed
constexpr UINT_PTR kRankTimer = 2;    // the ranking once the keys typed meanwhile are answered
constexpr UINT kInputsDelay = 1000;   // ms

constexpr std::size_t kWheelsFileLimit = 64U << 20U;  // bytes read of a wheels file at most
constexpr std::size_t kInputsFileLimit = 1U << 20U;
// The keeping folder as a user finds it, where the system gives no path.
constexpr std::string_view kFolderWords = "%APPDATA%\\Orbisk";

// How each box is shown: a list of fixed choices (their values as the
// model names them and the resource's words for them), the marking's
// editable list of standard markings, or an edit box.
enum class Kind : std::uint8_t { Choices, Marking, Edit };

struct Choice {
  const char* value;
  int words;
};

struct BoxLayout {
  Kind kind = Kind::Edit;
  std::vector<Choice> choices;
};

BoxLayout LayoutOf(PlannerBox box) {
  switch (box) {
    case PlannerBox::Form:
      return {Kind::Choices,
              {{"pitch", ORBISK_WORDS_FORM_PITCH},
               {"tpi", ORBISK_WORDS_FORM_TPI},
               {"dp", ORBISK_WORDS_FORM_DP},
               {"teeth", ORBISK_WORDS_FORM_TEETH}}};
    case PlannerBox::Pattern:
      return {Kind::Choices,
              {{"straight", ORBISK_WORDS_PATTERN_STRAIGHT},
               {"diagonal", ORBISK_WORDS_PATTERN_DIAGONAL},
               {"diamond", ORBISK_WORDS_PATTERN_DIAMOND}}};
    case PlannerBox::Unit:
      return {Kind::Choices, {{"mm", ORBISK_WORDS_UNIT_MM}, {"in", ORBISK_WORDS_UNIT_IN}}};
    case PlannerBox::Rows:
      return {Kind::Choices, {{"near", ORBISK_WORDS_ROWS_NEAR}, {"range", ORBISK_WORDS_ROWS_RANGE}}};
    case PlannerBox::Decimals:
      return {Kind::Choices, {{"0", 0}, {"1", 0}, {"2", 0}, {"3", 0}, {"4", 0}, {"5", 0}, {"6", 0}}};
    case PlannerBox::Lie:
      return {Kind::Choices,
              {{"", ORBISK_WORDS_LIE_EITHER},
               {"straight", ORBISK_WORDS_LIE_STRAIGHT},
               {"diagonal", ORBISK_WORDS_LIE_DIAGONAL},
               {"diamond", ORBISK_WORDS_LIE_DIAMOND}}};
    case PlannerBox::Value:
      return {Kind::Marking, {}};
    default:
      return {Kind::Edit, {}};
  }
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

// A string of the resource, as UTF-8.
std::string Words(HINSTANCE instance, int id) {
  const wchar_t* text = nullptr;
  const int length = LoadStringW(instance, static_cast<UINT>(id), reinterpret_cast<LPWSTR>(&text), 0);
  return length > 0 ? ToUtf8({text, static_cast<std::size_t>(length)}) : std::string();
}
std::wstring WideWords(HINSTANCE instance, int id) { return ToUtf16(Words(instance, id)); }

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

void Show(HWND control, bool shown) {
  if ((IsWindowVisible(control) != 0) != shown) ShowWindow(control, shown ? SW_SHOWNA : SW_HIDE);
}
void Enable(HWND control, bool enabled) {
  if ((IsWindowEnabled(control) != 0) == enabled) return;
  // A button that loses its use hands the focus on first, so that the
  // keyboard keeps a place in the window.
  if (!enabled && GetFocus() == control) SendMessageW(GetParent(control), WM_NEXTDLGCTL, 0, FALSE);
  EnableWindow(control, enabled ? TRUE : FALSE);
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

// A list view in virtual mode holding `count` rows, repainted where its rows changed.
void SetRows(HWND list, std::size_t count, bool changed) {
  const auto rows = static_cast<WPARAM>(count);
  if (static_cast<std::size_t>(ListView_GetItemCount(list)) != count) {
    SendMessageW(list, LVM_SETITEMCOUNT, rows, LVSICF_NOSCROLL);
  } else if (changed) {
    InvalidateRect(list, nullptr, FALSE);
  }
}

bool SameRows(const std::vector<ScreenRow>& a, const std::vector<ScreenRow>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ScreenRow& x, const ScreenRow& y) {
    return x.row.crests == y.row.crests && x.row.diameter == y.row.diameter &&
           x.row.difference == y.row.difference && x.row.blank == y.row.blank && x.row.growth == y.row.growth &&
           x.row.share == y.row.share &&
           x.row.verdict == y.row.verdict && x.roleText == y.roleText;
  });
}

bool SameRanking(const std::vector<ScreenRankedWheel>& a, const std::vector<ScreenRankedWheel>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ScreenRankedWheel& x, const ScreenRankedWheel& y) {
    return x.index == y.index && x.name == y.name && x.ranked.ranked == y.ranked.ranked &&
           x.ranked.nearest.crests == y.ranked.nearest.crests &&
           x.ranked.nearest.diameter == y.ranked.nearest.diameter &&
           x.ranked.nearest.difference == y.ranked.nearest.difference &&
           x.ranked.nearest.growth == y.ranked.nearest.growth && x.ranked.share == y.ranked.share &&
           x.ranked.verdict == y.ranked.verdict && x.ranked.reason == y.ranked.reason;
  });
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
    : instance_(instance), separator_(DecimalSeparatorFromEnvironment()), folder_(KeepingFolder()) {
  if (!folder_) folderWhy_ = SystemWords(GetLastError());
  keys_ = LoadAcceleratorsW(instance_, MAKEINTRESOURCEW(ORBISK_PLANNER_KEYS));
  marked_ = CreateSolidBrush(RGB(255, 228, 225));
  window_ = CreateDialogParamW(instance_, MAKEINTRESOURCEW(ORBISK_PLANNER_DIALOG), nullptr, &PlannerWindow::Procedure,
                               reinterpret_cast<LPARAM>(this));
  if (window_ == nullptr) throw std::runtime_error("The planning window could not be made.");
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
  return IsDialogMessageW(window_, &message) != 0;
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
      if (GetParent(control) != window_) control = GetParent(control);  // the edit box of a combo box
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
      if (!screen_.wheels.ranked) LayOut(model_->Rank());
      return TRUE;
    case kReadWheels:
      ReadWheels();
      return TRUE;
    case kRefont:
      MakeFonts();
      SetColumns();
      StackBoxes();
      return TRUE;
    case WM_DPICHANGED:
      // The system lays the dialog out again for the new density; the
      // window's own fonts and the columns follow once it has.
      PostMessageW(window_, kRefont, 0, 0);
      return FALSE;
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
        if (!screen_.wheels.ranked) LayOut(model_->Rank());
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

void PlannerWindow::Start() {
  SendMessageW(window_, WM_SETICON, ICON_BIG,
               reinterpret_cast<LPARAM>(LoadImageW(instance_, L"MAINICON", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE)));
  SendMessageW(window_, WM_SETICON, ICON_SMALL,
               reinterpret_cast<LPARAM>(LoadImageW(instance_, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                   GetSystemMetrics(SM_CYSMICON), 0)));
  // The fixed choices, in the resource's words.
  for (std::size_t index = 0; index < kPlannerBoxes; ++index) {
    const BoxLayout layout = LayoutOf(BoxAt(index));
    HWND box = GetDlgItem(window_, BoxId(index));
    for (const Choice& choice : layout.choices) {
      const std::wstring words = choice.words != 0 ? WideWords(instance_, choice.words) : ToUtf16(choice.value);
      SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(words.c_str()));
    }
  }
  for (int list : {ORBISK_ROWS_LIST, ORBISK_RANKING_LIST, ORBISK_IDENTIFY_LIST})
    ListView_SetExtendedListViewStyle(GetDlgItem(window_, list), LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  MakeFonts();
  SetColumns();

  std::string kept;
  if (folder_) {
    FileText inputs = ReadWholeFile(*folder_ + L"\\planner.json", kInputsFileLimit);
    if (inputs.text) kept = std::move(*inputs.text);
  }
  lastInputs_ = kept;
  if (!folder_) keepStatus_ = WheelsFolderNotWritableText(kFolderWords, folderWhy_);
  model_.emplace(PlannerStart{separator_, kept});
  LayOut(model_->Screen());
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

// The lists' columns, their widths in dialog units, so that they scale
// with the font and the density as the dialog does.
void PlannerWindow::SetColumns() {
  struct Column {
    int words;
    int width;
  };
  const std::vector<std::pair<int, std::vector<Column>>> lists = {
      {ORBISK_ROWS_LIST,
       {{ORBISK_COLUMN_CRESTS, 24},
        {ORBISK_COLUMN_DIAMETER, 42},
        {ORBISK_COLUMN_DIFFERENCE, 36},
        {ORBISK_COLUMN_BLANK, 36},
        {ORBISK_COLUMN_GROWTH, growthRows_ ? 30 : 0},
        {ORBISK_COLUMN_SHARE, 28},
        {ORBISK_COLUMN_VERDICT, 64},
        {ORBISK_COLUMN_ROLE, 40}}},
      {ORBISK_RANKING_LIST,
       {{ORBISK_COLUMN_WHEEL, 50},
        {ORBISK_COLUMN_CRESTS, 24},
        {ORBISK_COLUMN_NEAREST, 36},
        {ORBISK_COLUMN_DIFFERENCE, 34},
        {ORBISK_COLUMN_GROWTH, growthRanking_ ? 30 : 0},
        {ORBISK_COLUMN_SHARE, 26},
        {ORBISK_COLUMN_VERDICT, 64}}},
      {ORBISK_IDENTIFY_LIST, {{ORBISK_COLUMN_TERM, 100}, {ORBISK_COLUMN_VALUE, 140}}},
  };
  for (const auto& [id, columns] : lists) {
    HWND list = GetDlgItem(window_, id);
    HWND header = ListView_GetHeader(list);
    const int present = header != nullptr ? Header_GetItemCount(header) : 0;
    for (std::size_t index = 0; index < columns.size(); ++index) {
      RECT width{0, 0, columns[index].width, 8};
      MapDialogRect(window_, &width);
      std::wstring words = WideWords(instance_, columns[index].words);
      LVCOLUMNW column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
      column.cx = width.right;
      column.pszText = words.data();
      column.iSubItem = static_cast<int>(index);
      if (static_cast<int>(index) < present) {
        ListView_SetColumn(list, static_cast<int>(index), &column);
      } else {
        ListView_InsertColumn(list, static_cast<int>(index), &column);
      }
    }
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

std::optional<std::wstring> PlannerWindow::AskFile(bool save, int filter, int name) {
  std::wstring filters = WideWords(instance_, filter);
  std::replace(filters.begin(), filters.end(), L'|', L'\0');
  std::wstring path(MAX_PATH * 4, L'\0');
  if (name != 0) {
    const std::wstring start = WideWords(instance_, name);
    std::wmemcpy(path.data(), start.c_str(), std::min(start.size(), path.size() - 1));
  }
  OPENFILENAMEW ask{};
  ask.lStructSize = sizeof ask;
  ask.hwndOwner = window_;
  ask.lpstrFilter = filters.c_str();
  ask.lpstrFile = path.data();
  ask.nMaxFile = static_cast<DWORD>(path.size());
  ask.lpstrDefExt = filter == ORBISK_FILTER_CSV ? L"csv" : L"json";
  ask.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | (save ? OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST : OFN_FILEMUSTEXIST);
  const BOOL chosen = save ? GetSaveFileNameW(&ask) : GetOpenFileNameW(&ask);
  if (chosen == 0) return std::nullopt;
  path.resize(std::wcslen(path.c_str()));
  return path;
}

void PlannerWindow::Import() {
  const auto path = AskFile(false, ORBISK_FILTER_WHEELS, 0);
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
  const auto path = AskFile(true, ORBISK_FILTER_WHEELS, ORBISK_FILE_WHEELS);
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
  const auto path = AskFile(true, ORBISK_FILTER_CSV, ORBISK_FILE_CSV);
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

void PlannerWindow::LayOut(PlannerScreen screen) {
  const bool rowsChanged = !SameRows(screen.rows, screen_.rows);
  const bool rankingChanged = !SameRanking(screen.wheels.ranking, screen_.wheels.ranking);
  const bool identifyChanged = screen.identify.entries != screen_.identify.entries;
  screen_ = std::move(screen);
  // The growth's columns only where some row, or ranked wheel, assumed one.
  const bool growthRows = std::any_of(screen_.rows.begin(), screen_.rows.end(),
                                      [](const ScreenRow& shown) { return !shown.row.growth.empty(); });
  const bool growthRanking =
      std::any_of(screen_.wheels.ranking.begin(), screen_.wheels.ranking.end(),
                  [](const ScreenRankedWheel& wheel) { return !wheel.ranked.nearest.growth.empty(); });
  if (growthRows != growthRows_ || growthRanking != growthRanking_) {
    growthRows_ = growthRows;
    growthRanking_ = growthRanking;
    SetColumns();
  }
  layingOut_ = true;
  try {
    LayOutBoxes();
    StackBoxes();
    LayOutAnswer();
    LayOutWheels();
    SetRows(GetDlgItem(window_, ORBISK_ROWS_LIST), screen_.rows.size(), rowsChanged);
    SetRows(GetDlgItem(window_, ORBISK_RANKING_LIST), screen_.wheels.ranking.size(), rankingChanged);
    SetRows(GetDlgItem(window_, ORBISK_IDENTIFY_LIST), screen_.identify.entries.size(), identifyChanged);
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
    HWND box = GetDlgItem(window_, BoxId(index));
    HWND label = GetDlgItem(window_, LabelId(index));
    HWND problem = GetDlgItem(window_, ProblemId(index));
    if (box == nullptr || label == nullptr || problem == nullptr) continue;
    if (layout.kind == Kind::Choices) {
      const auto found = std::find_if(layout.choices.begin(), layout.choices.end(),
                                      [&](const Choice& choice) { return shown.text == choice.value; });
      const auto place = found == layout.choices.end() ? -1 : static_cast<int>(found - layout.choices.begin());
      if (SendMessageW(box, CB_GETCURSEL, 0, 0) != place) SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(place), 0);
    } else if (layout.kind == Kind::Marking) {
      if (screen_.markings != markings_) {
        markings_ = screen_.markings;
        SendMessageW(box, CB_RESETCONTENT, 0, 0);
        for (const std::string& marking : markings_) {
          const std::wstring words = ToUtf16(marking);
          SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(words.c_str()));
        }
      }
      Write(box, shown.text);
    } else {
      Write(box, shown.text);
    }
    // The model's label, where it words it otherwise than the resource
    // (whose label also marks the letter that Alt takes to its box).
    std::wstring words = WideTextOf(label);
    words.erase(std::remove(words.begin(), words.end(), L'&'), words.end());
    if (!shown.label.empty() && ToUtf16(shown.label) != words) Write(label, shown.label);
    std::string why = shown.problem;
    if (why.empty() && screen_.message.box && *screen_.message.box == BoxAt(index)) why = screen_.message.text;
    if (why.empty() && screen_.identify.problem.box && *screen_.identify.problem.box == BoxAt(index))
      why = screen_.identify.problem.text;
    Write(problem, why);
    if (problems_.at(index) != !why.empty()) {
      problems_.at(index) = !why.empty();
      InvalidateRect(box, nullptr, TRUE);
      if (HWND inner = GetWindow(box, GW_CHILD)) InvalidateRect(inner, nullptr, TRUE);
    }
    Show(box, shown.shown);
    Show(label, shown.shown);
    Show(problem, shown.shown);
  }
}

void PlannerWindow::StackBoxes() {
  // The rows of planner.rc's first column, in its order: each box 17 dialog
  // units below the one before, from 7 down; its label 2 lower.
  constexpr std::array kStacked{PlannerBox::Form,      PlannerBox::Value,  PlannerBox::Teeth,    PlannerBox::Pattern,
                                PlannerBox::Angle,     PlannerBox::Tilt,   PlannerBox::Unit,     PlannerBox::Nominal,
                                PlannerBox::Tolerance, PlannerBox::Growth, PlannerBox::Decimals, PlannerBox::Rows,
                                PlannerBox::From,      PlannerBox::To};
  constexpr int kTop = 7;
  constexpr int kPitch = 17;
  constexpr int kLabelDrop = 2;
  int row = 0;
  bool moved = false;
  for (const PlannerBox box : kStacked) {
    const auto index = static_cast<std::size_t>(box);
    if (!screen_.boxes.at(index).shown) continue;
    for (const auto& [id, drop] : {std::pair{LabelId(index), kLabelDrop}, std::pair{BoxId(index), 0},
                                   std::pair{ProblemId(index), 0}}) {
      HWND control = GetDlgItem(window_, id);
      RECT place{0, 0, 0, kTop + kPitch * row + drop};
      MapDialogRect(window_, &place);
      RECT now{};
      GetWindowRect(control, &now);
      MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&now), 2);
      if (now.top == place.bottom) continue;
      SetWindowPos(control, nullptr, now.left, place.bottom, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
      moved = true;
    }
    ++row;
  }
  if (moved) RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void PlannerWindow::LayOutAnswer() {
  const PlannerAnswer& plan = screen_.plan;
  const bool answered = plan.outcome == Outcome::Answered;
  // What to do first, over the verdict that says why.
  Write(GetDlgItem(window_, ORBISK_ACTION), answered ? plan.action : std::string());
  Write(GetDlgItem(window_, ORBISK_VERDICT), answered ? std::string(VerdictText(plan.check.verdict)) : screen_.waiting);
  Write(GetDlgItem(window_, ORBISK_VERDICT_SHARE), answered ? screen_.verdictShare : std::string());
  // Unanswered, the sentence under the verdict line says why, whole (beside
  // its box it may be cut).
  Write(GetDlgItem(window_, ORBISK_SUMMARY), answered ? plan.check.summary : screen_.message.text);
  Write(GetDlgItem(window_, ORBISK_SETUP), plan.setup);
  std::vector<std::string> notes{answered ? plan.round.sentence : std::string(), screen_.patternNote};
  notes.insert(notes.end(), plan.notes.begin(), plan.notes.end());
  Write(GetDlgItem(window_, ORBISK_NOTES), Lines(notes));
  std::vector<std::string> fit;
  if (answered && plan.fit.tracks) fit.push_back(plan.fit.already);
  if (answered && !plan.fit.tracks) {
    for (const FitRow& row : plan.fit.rows) fit.insert(fit.end(), row.sentences.begin(), row.sentences.end());
    for (const WheelSuggestion& wheel : plan.fit.wheels) fit.push_back(wheel.sentence);
  }
  if (answered) fit.insert(fit.end(), plan.fit.notes.begin(), plan.fit.notes.end());
  Write(GetDlgItem(window_, ORBISK_FIT), Lines(fit));
  // The scale's text is what it shows, in words, for a screen reader.
  HWND scale = GetDlgItem(window_, ORBISK_SCALE);
  Write(scale, answered ? plan.check.scale : std::string());
  InvalidateRect(scale, nullptr, FALSE);
  Write(GetDlgItem(window_, ORBISK_TABLE_TITLE), screen_.tableTitle);
  Enable(GetDlgItem(window_, ORBISK_MORE_ROWS), screen_.moreRows);
  const PagePlace& rows = screen_.rowsPlace;
  Show(GetDlgItem(window_, ORBISK_ROWS_PREVIOUS), rows.shown);
  Show(GetDlgItem(window_, ORBISK_ROWS_NEXT), rows.shown);
  Enable(GetDlgItem(window_, ORBISK_ROWS_PREVIOUS), rows.previous);
  Enable(GetDlgItem(window_, ORBISK_ROWS_NEXT), rows.next);
  Write(GetDlgItem(window_, ORBISK_ROWS_PLACE), rows.shown ? rows.place : std::string());

  const IdentifyScreen& identify = screen_.identify;
  std::vector<std::string> identifyNotes = identify.notes;
  // The problem whole here too: beside its box it may be cut.
  identifyNotes.insert(identifyNotes.begin(), identify.problem.text);
  Write(GetDlgItem(window_, ORBISK_IDENTIFY_NOTES), Lines(identifyNotes));
  Enable(GetDlgItem(window_, ORBISK_USE_IDENTIFIED), identify.usable);
}

void PlannerWindow::LayOutWheels() {
  const WheelsScreen& wheels = screen_.wheels;
  HWND list = GetDlgItem(window_, ORBISK_WHEELS_LIST);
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
  for (int button : {ORBISK_USE, ORBISK_RENAME, ORBISK_DELETE})
    Enable(GetDlgItem(window_, button), wheels.picked.has_value());
  HWND undo = GetDlgItem(window_, ORBISK_UNDO);
  HWND redo = GetDlgItem(window_, ORBISK_REDO);
  if (!wheels.undo.empty()) Write(undo, wheels.undo);
  if (!wheels.redo.empty()) Write(redo, wheels.redo);
  Enable(undo, !wheels.undo.empty());
  Enable(redo, !wheels.redo.empty());
  const PagePlace& page = wheels.listPlace;
  Show(GetDlgItem(window_, ORBISK_LIST_PREVIOUS), page.shown);
  Show(GetDlgItem(window_, ORBISK_LIST_NEXT), page.shown);
  Enable(GetDlgItem(window_, ORBISK_LIST_PREVIOUS), page.previous);
  Enable(GetDlgItem(window_, ORBISK_LIST_NEXT), page.next);
  Write(GetDlgItem(window_, ORBISK_LIST_PLACE), page.shown ? page.place : std::string());
  Write(GetDlgItem(window_, ORBISK_WHEELS_STATUS), wheels.status);
  Write(GetDlgItem(window_, ORBISK_KEEP_STATUS), keepStatus_);
  Write(GetDlgItem(window_, ORBISK_RANKING_EMPTY), wheels.emptyRanking);
  const PagePlace& ranking = wheels.rankingPlace;
  Show(GetDlgItem(window_, ORBISK_RANKING_PREVIOUS), ranking.shown);
  Show(GetDlgItem(window_, ORBISK_RANKING_NEXT), ranking.shown);
  Enable(GetDlgItem(window_, ORBISK_RANKING_PREVIOUS), ranking.previous);
  Enable(GetDlgItem(window_, ORBISK_RANKING_NEXT), ranking.next);
  Write(GetDlgItem(window_, ORBISK_RANKING_PLACE), ranking.shown ? ranking.place : std::string());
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
