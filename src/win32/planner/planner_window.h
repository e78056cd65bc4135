// The planning window: a dialog (planner.rc) that holds one PlannerModel,
// hands it every edit and button as a command, and lays out the screen the
// model answers with, writing a control only where what it shows changed.
// The rows, the ranking and the unmarked wheel are pages in tabs under the
// answer, each a dialog of its own whose controls send what they say to the
// one procedure here; the rows' page is made with the window, the other two
// once the window is first painted, or when their tab is chosen, and laid
// out then from the screen the window shows.
// The ranking of the saved wheels comes with the answer where it is quick,
// else is asked for once the answer is painted;
// the saved wheels and the inputs are kept in files (keeping.h), the saved
// wheels read again before each change so that two windows lose nothing.
// Every handler runs guarded: nothing it throws leaves the dialog
// procedure.
#pragma once

#include <windows.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "orbisk/catalog.h"
#include "orbisk/planner_model.h"

namespace orbisk::planner {

// The dialog's size in dialog units, as planner.rc has it.
inline constexpr int kDialogWidth = 570;
inline constexpr int kDialogHeight = 440;

class PlannerWindow {
 public:
  /// Creates the window from its dialog, with the inputs of the last
  /// session, shown; the saved wheels follow the first answer.
  explicit PlannerWindow(HINSTANCE instance);
  ~PlannerWindow();
  PlannerWindow(const PlannerWindow&) = delete;
  PlannerWindow& operator=(const PlannerWindow&) = delete;

  [[nodiscard]] HWND Handle() const noexcept { return window_; }
  /// Runs one message of the loop: the accelerators first, then the
  /// dialog's keys (Tab, the labels' letters); false where the message is
  /// for the ordinary dispatch.
  bool Take(MSG& message) noexcept;

 private:
  static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
  // A page's: what its controls send goes to Receive.
  static INT_PTR CALLBACK PageProcedure(HWND page, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
  INT_PTR Receive(UINT message, WPARAM wParam, LPARAM lParam);
  void Start();
  void SetIcons();  // the title bar's and the task bar's, after the first paint
  // Where the dialog is larger than the screen's work area: the window
  // made as large as the work area, at its corner, and the dialog scrolled
  // in it, by its scroll bars or to a control the keys move the focus to.
  void FitToScreen();
  void Scroll(int bar, int code);
  void ScrollTo(int bar, int at);
  void ShowFocus(HWND focus);
  void Command(int id, int code, HWND control);
  // The control with the id, on the window or on a page made; null on a
  // page not made yet.
  [[nodiscard]] HWND Item(int id) const;
  // Makes the page (in the tabs' order) where it is not made yet: its
  // words, its columns, and what it shows of the screen.
  void MakePage(std::size_t page);
  void PlacePages();
  // Shows the page, made first where it is not, and hides the others.
  void ShowPage(std::size_t page);
  void Notify(const NMHDR& header, LPARAM lParam);

  // The model's answer to a command, its wheels kept where it changed them.
  PlannerScreen Execute(const PlannerCommand& command);
  // A change of the saved wheels: the file read again and merged first.
  void ChangeWheels(const PlannerCommand& command);
  void Run(const PlannerCommand& command) { LayOut(Execute(command)); }
  // The model's ranking, its time kept.
  PlannerScreen Rank();
  // Reads the saved wheels' file again; a text it did not know yet goes to
  // the model, a damaged one is set aside.
  void ReadWheels();
  // Writes the saved wheels; where they cannot be, why, in the window's words.
  std::optional<std::string> KeepWheels(const std::string& text);
  void KeepInputs();

  void Import();
  void Export();
  void SaveCsv();
  void CopyAnswer();
  enum class FileAsked : std::uint8_t { Import, Export, Csv };
  std::optional<std::wstring> AskFile(FileAsked asked);

  void LayOut(PlannerScreen screen);
  void LayOutBoxes();
  // A control's text, shown or not, enabled or not: set where it changed
  // from what the window last set (asking a control costs more than
  // remembering it).
  void Put(int id, std::string_view text);
  // A line that says something only at times: shown only with a text.
  void PutLine(int id, std::string_view text);
  void ShowControl(int id, bool shown);
  void EnableControl(int id, bool enabled);
  // ShowControl's and EnableControl's one way: `set` only where `last`
  // holds another state for the control.
  void SetState(std::unordered_map<int, bool>& last, int id, bool state, void (*set)(HWND, bool));
  // The wheel's and the work's boxes one under the other, those shown
  // only, so that a hidden box leaves no gap.
  void StackBoxes();
  void LayOutAnswer();
  void LayOutWheels();
  // The window's own words (labels, buttons, choices) in the user's language.
  void SetFixedTexts(HWND scope);
  // Lists and buttons widened where their words need it, of the window's
  // own controls or of a page's.
  void FitControls(HWND scope);
  // A row of buttons: false where their words need more room than the
  // row's (then, with onlyIfFits, left as they are).
  bool FitButtons(std::initializer_list<int> ids, bool fromRight, std::optional<std::pair<int, int>> room = std::nullopt,
                  bool onlyIfFits = false);
  [[nodiscard]] static RECT PlaceOf(HWND control);  // in its dialog's client area
  [[nodiscard]] int DialogUnits(int units) const;  // in pixels, across
  void SetColumns(std::optional<std::size_t> only = std::nullopt);
  // Widens a list's columns where a cell of its rows is wider than its
  // column; SetColumns sets them for their headings and fixed words.
  void FitColumns(int list, std::size_t rows);
  [[nodiscard]] int TextWidth(HWND control, const std::wstring& text) const;
  void MakeFonts();
  void DrawScale(const DRAWITEMSTRUCT& item) const;
  [[nodiscard]] std::string Cell(int list, std::size_t row, int column) const;

  HINSTANCE instance_;
  std::string language_;   // the catalog the user reads ("" English)
  SpokenLanguage spoken_;  // speaks it on this thread while the window lives
  HWND window_ = nullptr;
  HWND tabs_ = nullptr;
  std::array<HWND, 3> pages_{};  // the rows', the ranking's, the unmarked wheel's; null until made
  bool pagesAsked_ = false;      // the pages not yet made asked for after the first paint
  HACCEL keys_ = nullptr;
  HFONT bold_ = nullptr;
  HBRUSH marked_ = nullptr;
  std::string separator_;
  std::optional<std::wstring> folder_;
  std::string folderWhy_;  // where there is no folder, the system's words for why
  std::optional<PlannerModel> model_;
  PlannerScreen screen_;
  bool layingOut_ = false;
  bool rankAsked_ = false;
  std::chrono::steady_clock::duration rankTook_{};  // the last ranking's time
  std::array<bool, kPlannerBoxes> problems_{};
  std::vector<std::string> markings_;
  std::vector<std::pair<std::size_t, std::string>> listPage_;
  std::string lastWheels_;    // the saved wheels' file as last read or written
  bool wheelsFileKept_ = true;  // false: a damaged file that could not be set aside is never written over
  std::string keepStatus_;
  std::string scaleDrawn_;  // what the scale shows (ScaleDrawn)
  std::unordered_map<int, std::string> written_;  // by control: the text last set, a box's the model's
  std::unordered_map<int, bool> shownAs_;
  std::unordered_map<int, bool> enabledAs_;
  // The boxes shown, and the labels of two lines, when last stacked.
  struct StackedFor {
    std::array<bool, kPlannerBoxes> shown{};
    std::array<bool, kPlannerBoxes> twoLines{};
    bool operator==(const StackedFor&) const = default;
  };
  std::optional<StackedFor> stackedFor_;
  int wheelsShift_ = 0;  // dialog units the saved wheels are moved up from planner.rc's place
  bool scrolled_ = false;  // the dialog larger than the screen, scrolled in the window
  SIZE full_{};            // the dialog's size, pixels
  POINT scroll_{};         // how far it is scrolled
  HWND focus_ = nullptr;   // the focus as last seen
  std::string lastInputs_;  // planner.json as last written
  bool growthRows_ = false;     // the rows' growth column shown
  bool growthRanking_ = false;  // and the ranking's
  bool blankRows_ = false;      // the rows' blank column shown
  std::array<std::vector<int>, 3> columnWidths_;  // pixels, of the rows', the ranking's, the unmarked wheel's list
};

}  // namespace orbisk::planner
