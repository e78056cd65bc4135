// The planning window: a dialog (planner.rc) that holds one PlannerModel,
// hands it every edit and button as a command, and lays out the screen the
// model answers with, writing a control only where what it shows changed.
// The ranking of the saved wheels is asked for once the answer is painted;
// the saved wheels and the inputs are kept in files (keeping.h), the saved
// wheels read again before each change so that two windows lose nothing.
// Every handler runs guarded: nothing it throws leaves the dialog
// procedure.
#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "orbisk/planner_model.h"

namespace orbisk::planner {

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
  INT_PTR Receive(UINT message, WPARAM wParam, LPARAM lParam);
  void Start();
  void Command(int id, int code, HWND control);
  void Notify(const NMHDR& header, LPARAM lParam);

  // The model's answer to a command, its wheels kept where it changed them.
  PlannerScreen Execute(const PlannerCommand& command);
  // A change of the saved wheels: the file read again and merged first.
  void ChangeWheels(const PlannerCommand& command);
  void Run(const PlannerCommand& command) { LayOut(Execute(command)); }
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
  std::optional<std::wstring> AskFile(bool save, int filter, int name);

  void LayOut(PlannerScreen screen);
  void LayOutBoxes();
  // The wheel's and the work's boxes one under the other, those shown
  // only, so that a hidden box leaves no gap.
  void StackBoxes();
  void LayOutAnswer();
  void LayOutWheels();
  void SetColumns();
  void MakeFonts();
  void DrawScale(const DRAWITEMSTRUCT& item) const;
  [[nodiscard]] std::string Cell(int list, std::size_t row, int column) const;

  HINSTANCE instance_;
  HWND window_ = nullptr;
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
  std::array<bool, kPlannerBoxes> problems_{};
  std::vector<std::string> markings_;
  std::vector<std::pair<std::size_t, std::string>> listPage_;
  std::string lastWheels_;    // the saved wheels' file as last read or written
  bool wheelsFileKept_ = true;  // false: a damaged file that could not be set aside is never written over
  std::string keepStatus_;
  std::string lastInputs_;  // planner.json as last written
  bool growthRows_ = false;     // the rows' growth column shown
  bool growthRanking_ = false;  // and the ranking's
};

}  // namespace orbisk::planner
