// The planning window: the planner's boxes, its verdict with the scale, the
// rows, the unmarked wheel and the saved wheels, laid out by
// planner_window.ui, over one orbisk::PlannerModel. The pages of the answer
// not shown at start, the ranking (ranking_page.ui) and the unmarked wheel
// (identify_page.ui), are built once the window's first frame is painted,
// so that the window comes up with the first answer sooner; until then
// their tabs are there and the window lays out the rest. So are the
// answer's texts made selectable with the mouse: measured as plain labels,
// they cost the first layout less. The window's backing buffer is made with
// the form and given its memory on a thread of its own, ready for the first
// frame.
//
// The window decides nothing. Every edit of a box is sent to the model as
// PlannerAction::Set with the box and its text as typed, every button as
// its action; the model answers each command with the one screen to show,
// and the window writes into its controls only what differs from the
// screen it showed before, so that a keystroke repaints what it changed.
// An answer made without the ranking of the saved wheels (a keystroke's) is
// followed, once it is painted, by the model's Rank. What the model hands
// out to keep goes to the files of keeper.h: the inputs of the session, and
// the saved wheels, which are read again before each change of them, and
// whenever their folder changes, so that two windows open at once lose
// nothing and each shows what the other saved.
#pragma once

#include <QFileSystemWatcher>
#include <QMainWindow>
#include <QPalette>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "keeper.h"
#include "orbisk/planner_model.h"
#include "ui_identify_page.h"
#include "ui_planner_window.h"
#include "ui_ranking_page.h"

class QFormLayout;
class QLabel;
class RankingModel;
class RowsModel;
class WheelListModel;

class PlannerWindow : public QMainWindow {
  Q_OBJECT

 public:
  /// The window, its wheels and inputs kept in the given folders (none
  /// given: the XDG folders of keeper.h), the numbers read and written with
  /// the platform's decimal separator.
  explicit PlannerWindow(const QString& dataFolder = {}, const QString& configFolder = {},
                         QWidget* parent = nullptr);
  ~PlannerWindow() override;
  PlannerWindow(const PlannerWindow&) = delete;
  PlannerWindow& operator=(const PlannerWindow&) = delete;

  /// What the menu's Import…, Export… and CSV entries do with the file the
  /// user chose.
  void ImportFrom(const QString& path);
  void ExportTo(const QString& path);
  void SaveRowsTo(const QString& path);
  /// The platform's decimal separator changed while the window runs.
  void SeparatorChanged(const std::string& separator);

  /// The screen as laid out last.
  [[nodiscard]] const orbisk::PlannerScreen& Screen() const { return screen_; }
  [[nodiscard]] const orbisk::PlannerModel& Model() const { return model_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  struct BoxControls {
    QWidget* field = nullptr;   // the control the user edits
    QLabel* label = nullptr;    // its label, none for the rows' choice
    QLabel* problem = nullptr;  // the message shown beside it
    QFormLayout* form = nullptr;
  };

  void Bind();
  /// The widest of the boxes' labels, as they are now.
  [[nodiscard]] int WidestLabel() const;
  void FitInputs(int englishLabels);
  void BindBox(orbisk::PlannerBox box, QWidget* field, QLabel* label);
  /// Builds the pages not shown at start, binds their controls and lays
  /// them out as the screen stands, and makes the answer's texts
  /// selectable; once only.
  void BuildPages();
  void Send(const orbisk::PlannerCommand& command);
  void Answer(orbisk::PlannerScreen screen, orbisk::PlannerAction action);
  void MergeKeptWheels();
  void Lay(const orbisk::PlannerScreen& screen);
  void LayBox(std::size_t box, const orbisk::PlannerScreen& screen, bool first);
  void LayVerdict(const orbisk::PlannerScreen& screen);
  void LayRows(const orbisk::PlannerScreen& screen);
  void LayIdentify(const orbisk::PlannerScreen& screen, bool first);
  void LayWheels(const orbisk::PlannerScreen& screen);
  void LayRanking(const orbisk::WheelsScreen& wheels, bool first);
  void ShowNotice();
  void KeepInputs();
  void Print();

  Ui::PlannerWindow ui_{};
  Ui::PlannerRankingPage rankingUi_{};    // null until BuildPages
  Ui::PlannerIdentifyPage identifyUi_{};  // null until BuildPages
  bool pagesBuilt_ = false;
  bool painted_ = false;
  std::optional<orbisk::WheelsScreen> unbuiltRanking_;  // the ranking made before its page
  WheelsFile wheelsFile_;
  InputsFile inputsFile_;
  orbisk::PlannerModel model_;
  orbisk::PlannerScreen screen_;
  bool laidOut_ = false;
  bool laying_ = false;  // the window, not the user, is changing its controls
  std::array<BoxControls, orbisk::kPlannerBoxes> boxes_{};
  std::unique_ptr<RowsModel> rows_;
  std::unique_ptr<WheelListModel> wheels_;
  std::unique_ptr<RankingModel> ranking_;
  QFileSystemWatcher watcher_;  // the wheels' folder: another window saved
  QTimer rankTimer_;
  QTimer inputsTimer_;
  QPalette boxPalette_;
};
