#include "planner_window.h"

#include <QAccessible>
#include <QApplication>
#include <QBackingStore>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStyle>
#include <QTextDocument>
#include <QWindow>
#include <algorithm>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "application.h"
#include "orbisk/catalog.h"
#include "orbisk/keeping.h"
#include "orbisk/planning.h"
#include "orbisk/separator.h"
#include "table_models.h"
#include "window_language.h"

namespace {

using orbisk::PlannerAction;
using orbisk::PlannerBox;

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

std::string Utf8(const QString& text) { return text.toStdString(); }

QString Lines(const std::vector<std::string>& lines) {
  QStringList joined;
  for (const std::string& line : lines) joined << Text(line);
  return joined.join(QLatin1Char('\n'));
}

// The names the model gives the choices of each list, in the order of the
// form's items.
const std::vector<const char*>& Choices(PlannerBox box) {
  static const std::vector<const char*> forms = {"pitch", "tpi", "dp", "teeth"};
  static const std::vector<const char*> patterns = {"straight", "diagonal", "diamond"};
  static const std::vector<const char*> units = {"mm", "in"};
  static const std::vector<const char*> decimals = {"0", "1", "2", "3", "4", "5", "6"};
  static const std::vector<const char*> lies = {"", "straight", "diagonal", "diamond"};
  static const std::vector<const char*> none;
  switch (box) {
    case PlannerBox::Form: return forms;
    case PlannerBox::Pattern: return patterns;
    case PlannerBox::Unit: return units;
    case PlannerBox::Decimals: return decimals;
    case PlannerBox::Lie: return lies;
    default: return none;
  }
}

// The planner starts from the platform's separator, the inputs kept from
// the last session and the language the window speaks.
orbisk::PlannerModel StartModel(const InputsFile& inputs) {
  const std::string separator = orbisk::DecimalSeparatorFromEnvironment();
  const std::string kept = inputs.Load();
  orbisk::PlannerStart start;
  start.separator = separator;
  start.keptInputs = kept;
  start.language = WindowLanguage::Spoken();
  return orbisk::PlannerModel(start);
}

void SetText(QLabel* label, const QString& text) {
  if (label->text() != text) label->setText(text);
  label->setVisible(!text.isEmpty());
}

// A list's pager: its buttons shown while the list has more than a page,
// each enabled where there is a page that way, and the place in words.
void LayPager(const orbisk::PagePlace& place, QAbstractButton* previous, QAbstractButton* next, QLabel* label) {
  previous->setVisible(place.shown);
  next->setVisible(place.shown);
  previous->setEnabled(place.previous);
  next->setEnabled(place.next);
  SetText(label, place.shown ? Text(place.place) : QString());
}

QString Plain(QString label) { return label.remove(QLatin1Char('&')); }

// A row whose text in the last column is too long for it (a verdict in
// German) takes two lines, the others one.
void FitRows(QTableView& view) {
  const QAbstractItemModel& model = *view.model();
  const int last = model.columnCount() - 1;
  const int width = view.columnWidth(last) - 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) -
                    (view.showGrid() ? 1 : 0);
  const int oneLine = view.verticalHeader()->defaultSectionSize();
  for (int row = 0; row < model.rowCount(); ++row) {
    const QModelIndex cell = model.index(row, last);
    const QVariant font = cell.data(Qt::FontRole);
    const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : view.font());
    const bool wraps = metrics.horizontalAdvance(cell.data().toString()) > width;
    const int height = wraps ? oneLine + metrics.lineSpacing() : oneLine;
    if (view.rowHeight(row) != height) view.setRowHeight(row, height);
  }
}

// Every column but the last fitted to its texts; the last takes the rest.
void FitColumns(QTableView& view) {
  for (int column = 0; column + 1 < view.model()->columnCount(); ++column) view.resizeColumnToContents(column);
  FitRows(view);
}

// A table of rows: columns the user may widen, rows as high as a line (two
// for a long last text, fitted again as the last column follows the
// window's width).
void SetUpTable(QTableView& view) {
  view.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 6);
  // The window's models go before its views: a view hidden as the window
  // closes has none left.
  QObject::connect(view.horizontalHeader(), &QHeaderView::sectionResized, &view, [&view](int column) {
    if (view.model() != nullptr && column + 1 == view.model()->columnCount()) FitRows(view);
  });
}

// The window's backing buffer, on X11 a segment of shared memory, is 3 MB
// at the window's first size: the kernel finding and clearing its pages
// one by one as the first frame first writes each took 1.5 ms of that
// frame. Made at once and given its pages (MADV_POPULATE_WRITE, which
// writes nothing) on a thread of its own while the window lays out its
// first answer and is shown, it is ready when Qt paints into it. The
// thread is waited for as the window is first exposed, before anything is
// painted, or as the window goes. (A window given another size before it
// is shown, by a window manager, gets a new buffer; this one was for
// nothing.)
class BufferPages final : public QObject {
 public:
  static void Prepare(QWidget& window) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    (void)window.winId();  // the native window, and with it its backing store
    QBackingStore* store = window.backingStore();
    QWindow* handle = window.windowHandle();
    if (store == nullptr || handle == nullptr) return;
    store->resize(window.size());
    const auto* image = dynamic_cast<const QImage*>(store->paintDevice());
    if (image == nullptr || image->sizeInBytes() <= 0) return;
    const auto start = reinterpret_cast<std::uintptr_t>(image->constBits());
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = start & ~(page - 1);
    const std::size_t length = start + static_cast<std::size_t>(image->sizeInBytes()) - first;
    auto* pages = new BufferPages(&window);
    pages->thread_ = std::thread([first, length] {
      // A kernel without the advice refuses it: the first frame faults
      // the pages in as before.
      madvise(reinterpret_cast<void*>(first), length, MADV_POPULATE_WRITE);  // NOLINT(performance-no-int-to-ptr)
    });
    handle->installEventFilter(pages);
#else
    (void)window;
#endif
  }

  ~BufferPages() override { Join(); }
  BufferPages(const BufferPages&) = delete;
  BufferPages& operator=(const BufferPages&) = delete;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose) {
      Join();
      watched->removeEventFilter(this);
    }
    return false;
  }

 private:
  explicit BufferPages(QObject* parent) : QObject(parent) {}
  void Join() {
    if (thread_.joinable()) thread_.join();
  }

  std::thread thread_;
};

}  // namespace

PlannerWindow::PlannerWindow(const QString& dataFolder, const QString& configFolder, QWidget* parent)
    : QMainWindow(parent),
      wheelsFile_(dataFolder),
      inputsFile_(configFolder),
      model_(StartModel(inputsFile_)),
      rows_(std::make_unique<RowsModel>()),
      wheels_(std::make_unique<WheelListModel>()),
      ranking_(std::make_unique<RankingModel>()) {
  ui_.setupUi(this);
  BufferPages::Prepare(*this);  // at the form's size, while the rest is made
  ui_.rowsView->setModel(rows_.get());
  ui_.wheelsView->setModel(wheels_.get());
  SetUpTable(*ui_.rowsView);
  ui_.answerTabs->setAccessibleName(Text(orbisk::Say("Rows, ranking and unmarked wheel")));
  ui_.rowsView->setAccessibleName(Text(orbisk::Say("Tracking diameters")));
  ui_.wheelsView->setAccessibleName(Text(orbisk::Say("Saved wheels")));
  // Room for a handful of rows in each list; the splitter and the scroll
  // area give the rest.
  const int rowHeight = ui_.rowsView->verticalHeader()->defaultSectionSize();
  ui_.rowsView->setMinimumHeight(rowHeight * 5);
  ui_.wheelsView->setMinimumHeight(rowHeight * 3);
  boxPalette_ = ui_.nominalBox->palette();
  Bind();
  const int englishLabels = WidestLabel();  // the form's own labels are English

  rankTimer_.setSingleShot(true);
  rankTimer_.setInterval(0);
  connect(&rankTimer_, &QTimer::timeout, this,
          [this] { orbisk::Dispatch([this] { Answer(model_.Rank(), PlannerAction::Set); }); });
  inputsTimer_.setSingleShot(true);
  inputsTimer_.setInterval(400);
  connect(&inputsTimer_, &QTimer::timeout, this, [this] { KeepInputs(); });
  qApp->installEventFilter(this);

  orbisk::Dispatch([this, englishLabels] {
    Lay(model_.Screen());
    FitInputs(englishLabels);
    // The saved wheels come once the first answer is shown.
    const std::optional<std::string> kept = wheelsFile_.Load();
    ShowNotice();
    // A save renames a new file over the old one: the folder changes.
    if (watcher_.addPath(QFileInfo(wheelsFile_.Path()).path())) {
      connect(&watcher_, &QFileSystemWatcher::directoryChanged, this,
              [this] { orbisk::Dispatch([this] { MergeKeptWheels(); }); });
    }
    if (kept) {
      QTimer::singleShot(0, this, [this, text = *kept] {
        orbisk::Dispatch([&] {
          Answer(model_.Apply({.action = PlannerAction::WheelsKept, .text = text}), PlannerAction::WheelsKept);
        });
      });
    } else if (!screen_.wheels.ranked) {
      rankTimer_.start();
    }
  });
  ui_.nominalBox->setFocus();

  // The pages not shown at start: after the first frame (paintEvent), or at
  // once for a window not shown by then; and before a page is switched to.
  QTimer::singleShot(0, this, [this] {
    if (!isVisible()) orbisk::Dispatch([this] { BuildPages(); });
  });
  connect(ui_.answerTabs, &QTabWidget::currentChanged, this, [this] { orbisk::Dispatch([this] { BuildPages(); }); });
}

void PlannerWindow::BuildPages() {
  if (pagesBuilt_) return;
  pagesBuilt_ = true;
  // The answer's main texts may be selected with the mouse from here on. A
  // label that may be selected measures its text as a document, twice over
  // for each width its layout asks about; made so after the first frame,
  // the window's first layout measures them as the plain labels they look
  // like, to the same sizes.
  for (QLabel* label : {ui_.actionLabel, ui_.verdictLabel, ui_.summaryLabel, ui_.fitLabel})
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  rankingUi_.setupUi(ui_.rankingPage);
  identifyUi_.setupUi(ui_.identifyPage);
  rankingUi_.rankingView->setModel(ranking_.get());
  SetUpTable(*rankingUi_.rankingView);
  rankingUi_.rankingView->setAccessibleName(Plain(rankingUi_.rankingGroup->title()));
  identifyUi_.identifyEntries->setAccessibleName(Plain(identifyUi_.identifyGroup->title()));
  rankingUi_.rankingView->setMinimumHeight(rankingUi_.rankingView->verticalHeader()->defaultSectionSize() * 5);
  // The pages' controls in the window's Tab order: the unmarked wheel's
  // after the range, the ranking's after the saved wheels' buttons.
  QWidget::setTabOrder(ui_.toBox, identifyUi_.measuredBox);
  QWidget::setTabOrder(identifyUi_.measuredBox, identifyUi_.countedBox);
  QWidget::setTabOrder(identifyUi_.countedBox, identifyUi_.lieBox);
  QWidget::setTabOrder(identifyUi_.lieBox, identifyUi_.identifyEntries);
  QWidget::setTabOrder(identifyUi_.identifyEntries, identifyUi_.useIdentifiedButton);
  QWidget::setTabOrder(ui_.exportButton, rankingUi_.rankingView);
  QWidget::setTabOrder(rankingUi_.rankingView, rankingUi_.previousRankingButton);
  QWidget::setTabOrder(rankingUi_.previousRankingButton, rankingUi_.nextRankingButton);

  BindBox(PlannerBox::Measured, identifyUi_.measuredBox, identifyUi_.measuredLabel);
  BindBox(PlannerBox::Counted, identifyUi_.countedBox, identifyUi_.countedLabel);
  BindBox(PlannerBox::Lie, identifyUi_.lieBox, identifyUi_.lieLabel);
  const auto button = [this](QAbstractButton* control, PlannerAction action) {
    connect(control, &QAbstractButton::clicked, this, [this, action] { Send({.action = action}); });
  };
  button(identifyUi_.useIdentifiedButton, PlannerAction::UseIdentified);
  button(rankingUi_.previousRankingButton, PlannerAction::PreviousRanking);
  button(rankingUi_.nextRankingButton, PlannerAction::NextRanking);
  connect(rankingUi_.rankingView, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    const auto& ranking = screen_.wheels.ranking;
    if (index.row() < static_cast<int>(ranking.size()))
      Send({.action = PlannerAction::Use, .index = ranking[static_cast<std::size_t>(index.row())].index});
  });

  if (!laidOut_) return;  // the first answer lays them out with the rest
  laying_ = true;
  for (const PlannerBox box : {PlannerBox::Measured, PlannerBox::Counted, PlannerBox::Lie})
    LayBox(static_cast<std::size_t>(box), screen_, true);
  LayIdentify(screen_, true);
  if (unbuiltRanking_) LayRanking(*unbuiltRanking_, true);
  unbuiltRanking_.reset();
  laying_ = false;
}

void PlannerWindow::paintEvent(QPaintEvent* event) {
  QMainWindow::paintEvent(event);
  if (painted_) return;
  painted_ = true;
  QTimer::singleShot(0, this, [this] { orbisk::Dispatch([this] { BuildPages(); }); });
}

PlannerWindow::~PlannerWindow() {
  qApp->removeEventFilter(this);
  KeepInputs();
}

int PlannerWindow::WidestLabel() const {
  int widest = 0;
  for (const BoxControls& controls : boxes_) {
    if (controls.label != nullptr)
      widest = std::max(widest, controls.label->fontMetrics().horizontalAdvance(Plain(controls.label->text())));
  }
  return widest;
}

void PlannerWindow::FitInputs(int englishLabels) {
  // The inputs take the room they need, 60 characters with the English
  // labels; the answer takes the rest. Labels of another language that are
  // wider widen the inputs by as much, so that the boxes keep their width.
  const int inputsWidth = fontMetrics().averageCharWidth() * 60 + std::max(0, WidestLabel() - englishLabels);
  for (QWidget* group : {static_cast<QWidget*>(ui_.wheelGroup), static_cast<QWidget*>(ui_.workGroup),
                         static_cast<QWidget*>(ui_.wheelsGroup)})
    group->setMaximumWidth(inputsWidth);
}

void PlannerWindow::BindBox(PlannerBox box, QWidget* field, QLabel* label) {
  BoxControls& controls = boxes_[static_cast<std::size_t>(box)];
  controls.field = field;
  controls.label = label;
  // The form layout that holds the box, and a row below it for its message.
  for (QWidget* parent = field->parentWidget(); parent != nullptr && controls.form == nullptr;
       parent = parent->parentWidget()) {
    for (QFormLayout* form : parent->findChildren<QFormLayout*>()) {
      int row = -1;
      QFormLayout::ItemRole role{};
      form->getWidgetPosition(field, &row, &role);
      if (row < 0) {
        // A field inside a widget of its own (the rows' choice) sits in its
        // parent's row.
        form->getWidgetPosition(field->parentWidget(), &row, &role);
      }
      if (row < 0) continue;
      controls.form = form;
      controls.problem = new QLabel(this);
      controls.problem->setObjectName(QString::fromLatin1(orbisk::PlannerBoxName(box).data()) +
                                      QStringLiteral("Problem"));
      controls.problem->setWordWrap(true);
      controls.problem->setTextInteractionFlags(Qt::TextSelectableByMouse);
      QPalette palette = controls.problem->palette();
      palette.setColor(QPalette::WindowText, QColor(0xb0, 0x1c, 0x1c));
      controls.problem->setPalette(palette);
      controls.problem->hide();
      form->insertRow(row + 1, controls.problem);
      break;
    }
  }
  if (label != nullptr) field->setAccessibleName(Plain(label->text()));

  const auto set = [this, box](const QString& text) {
    const std::string typed = Utf8(text);
    Send({.action = PlannerAction::Set, .box = box, .text = typed});
  };
  if (auto* edit = qobject_cast<QLineEdit*>(field)) {
    orbisk::KeepFirstLine(edit);
    connect(edit, &QLineEdit::textEdited, this, set);
  } else if (auto* combo = qobject_cast<QComboBox*>(field)) {
    const auto& choices = Choices(box);
    for (std::size_t i = 0; i < choices.size() && static_cast<int>(i) < combo->count(); ++i)
      combo->setItemData(static_cast<int>(i), QString::fromLatin1(choices[i]));
    if (combo->isEditable()) {
      orbisk::KeepFirstLine(combo->lineEdit());
      combo->lineEdit()->setAccessibleName(field->accessibleName());
      connect(combo->lineEdit(), &QLineEdit::textEdited, this, set);
      connect(combo, &QComboBox::activated, this, [combo, set](int index) { set(combo->itemText(index)); });
    } else {
      connect(combo, &QComboBox::activated, this,
              [combo, set](int index) { set(combo->itemData(index).toString()); });
    }
  }
}

void PlannerWindow::Bind() {
  BindBox(PlannerBox::Form, ui_.formBox, ui_.formLabel);
  BindBox(PlannerBox::Value, ui_.valueBox, ui_.valueLabel);
  BindBox(PlannerBox::Teeth, ui_.teethBox, ui_.teethLabel);
  BindBox(PlannerBox::Pattern, ui_.patternBox, ui_.patternLabel);
  BindBox(PlannerBox::Angle, ui_.angleBox, ui_.angleLabel);
  BindBox(PlannerBox::Tilt, ui_.tiltBox, ui_.tiltLabel);
  BindBox(PlannerBox::Unit, ui_.unitBox, ui_.unitLabel);
  BindBox(PlannerBox::Nominal, ui_.nominalBox, ui_.nominalLabel);
  BindBox(PlannerBox::Tolerance, ui_.toleranceBox, ui_.toleranceLabel);
  BindBox(PlannerBox::Growth, ui_.growthBox, ui_.growthLabel);
  BindBox(PlannerBox::Decimals, ui_.decimalsBox, ui_.decimalsLabel);
  BindBox(PlannerBox::Rows, ui_.rowsChoiceBox, nullptr);
  BindBox(PlannerBox::From, ui_.fromBox, ui_.fromLabel);
  BindBox(PlannerBox::To, ui_.toBox, ui_.toLabel);
  BindBox(PlannerBox::Name, ui_.nameBox, ui_.nameLabel);
  ui_.rowsChoiceBox->setAccessibleName(Text(orbisk::Say("Rows of the table")));
  const auto rows = [this](const char* choice) {
    Send({.action = PlannerAction::Set, .box = PlannerBox::Rows, .text = choice});
  };
  connect(ui_.nearButton, &QRadioButton::clicked, this, [rows] { rows("near"); });
  connect(ui_.rangeButton, &QRadioButton::clicked, this, [rows] { rows("range"); });

  const auto button = [this](QAbstractButton* control, PlannerAction action) {
    connect(control, &QAbstractButton::clicked, this, [this, action] { Send({.action = action}); });
  };
  button(ui_.previousRowsButton, PlannerAction::PreviousRows);
  button(ui_.nextRowsButton, PlannerAction::NextRows);
  button(ui_.moreRowsButton, PlannerAction::MoreRows);
  button(ui_.previousListButton, PlannerAction::PreviousList);
  button(ui_.nextListButton, PlannerAction::NextList);
  button(ui_.saveButton, PlannerAction::Save);
  button(ui_.useButton, PlannerAction::Use);
  button(ui_.renameButton, PlannerAction::Rename);
  button(ui_.deleteButton, PlannerAction::Delete);
  button(ui_.undoButton, PlannerAction::Undo);
  button(ui_.redoButton, PlannerAction::Redo);
  connect(ui_.nameBox, &QLineEdit::returnPressed, this, [this] { Send({.action = PlannerAction::Save}); });

  connect(ui_.wheelsView->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (laying_ || !current.isValid()) return;
            Send({.action = PlannerAction::Pick,
                  .index = static_cast<std::size_t>(current.data(Qt::UserRole).toULongLong())});
          });
  connect(ui_.wheelsView, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
    Send({.action = PlannerAction::Use, .index = static_cast<std::size_t>(index.data(Qt::UserRole).toULongLong())});
  });

  ui_.actionUndo->setShortcut(QKeySequence::Undo);
  ui_.actionRedo->setShortcut(QKeySequence::Redo);
  ui_.actionImport->setShortcut(QKeySequence::Open);
  ui_.actionExport->setShortcut(QKeySequence::Save);
  ui_.actionPrint->setShortcut(QKeySequence::Print);
  ui_.actionCopyAnswer->setShortcut(QKeySequence::Copy);
  ui_.actionQuit->setShortcut(QKeySequence::Quit);
  ui_.actionUndo->setEnabled(false);
  ui_.actionRedo->setEnabled(false);
  connect(ui_.actionUndo, &QAction::triggered, this, [this] { Send({.action = PlannerAction::Undo}); });
  connect(ui_.actionRedo, &QAction::triggered, this, [this] { Send({.action = PlannerAction::Redo}); });
  connect(ui_.actionCopyAnswer, &QAction::triggered, this,
          [this] { QGuiApplication::clipboard()->setText(Text(model_.AnswerText())); });
  connect(ui_.actionPrint, &QAction::triggered, this, [this] { Print(); });
  connect(ui_.actionQuit, &QAction::triggered, this, &QWidget::close);
  const auto chooseImport = [this] {
    const QString path = QFileDialog::getOpenFileName(this, Plain(ui_.actionImport->text()), {},
                                                      QStringLiteral("JSON (*.json);;* (*)"));
    if (!path.isEmpty()) ImportFrom(path);
  };
  const auto chooseExport = [this] {
    const QString path = QFileDialog::getSaveFileName(this, Plain(ui_.actionExport->text()),
                                                      QStringLiteral("wheels.json"), QStringLiteral("JSON (*.json)"));
    if (!path.isEmpty()) ExportTo(path);
  };
  connect(ui_.actionImport, &QAction::triggered, this, chooseImport);
  connect(ui_.importButton, &QPushButton::clicked, this, chooseImport);
  connect(ui_.actionExport, &QAction::triggered, this, chooseExport);
  connect(ui_.exportButton, &QPushButton::clicked, this, chooseExport);
  connect(ui_.actionCsv, &QAction::triggered, this, [this] {
    const QString path = QFileDialog::getSaveFileName(this, Plain(ui_.actionCsv->text()), QStringLiteral("rows.csv"),
                                                      QStringLiteral("CSV (*.csv)"));
    if (!path.isEmpty()) SaveRowsTo(path);
  });
}

void PlannerWindow::Send(const orbisk::PlannerCommand& command) {
  orbisk::Dispatch([&] {
    switch (command.action) {
      case PlannerAction::Save:
      case PlannerAction::Rename:
      case PlannerAction::Delete:
      case PlannerAction::Undo:
      case PlannerAction::Redo:
      case PlannerAction::Import:
        // A change of the saved wheels starts from the file as it is now.
        MergeKeptWheels();
        break;
      default:
        break;
    }
    Answer(model_.Apply(command), command.action);
  });
}

void PlannerWindow::MergeKeptWheels() {
  if (const std::optional<std::string> kept = wheelsFile_.Reread())
    Answer(model_.Apply({.action = PlannerAction::WheelsKept, .text = *kept}), PlannerAction::WheelsKept);
  ShowNotice();
}

void PlannerWindow::Answer(orbisk::PlannerScreen screen, PlannerAction action) {
  std::optional<std::string> wheels = std::move(screen.keepWheels);
  const bool inputsChanged = screen.keepInputs != screen_.keepInputs;
  Lay(screen);
  if (!screen_.wheels.ranked) rankTimer_.start();
  if (inputsChanged) inputsTimer_.start();
  if (wheels && action != PlannerAction::NotKept) {
    const bool written = wheelsFile_.Write(*wheels);
    ShowNotice();
    // What could not be kept is not claimed saved: the model takes it back.
    if (!written)
      Answer(model_.Apply({.action = PlannerAction::NotKept, .text = wheelsFile_.Notice()}), PlannerAction::NotKept);
  }
}

void PlannerWindow::ShowNotice() { SetText(ui_.fileNoticeLabel, Text(wheelsFile_.Notice())); }

void PlannerWindow::KeepInputs() {
  if (laidOut_) inputsFile_.Write(screen_.keepInputs);
}

void PlannerWindow::Lay(const orbisk::PlannerScreen& screen) {
  laying_ = true;
  const bool first = !laidOut_;
  for (std::size_t box = 0; box < orbisk::kPlannerBoxes; ++box) LayBox(box, screen, first);
  LayVerdict(screen);
  LayRows(screen);
  LayIdentify(screen, first);
  LayWheels(screen);
  screen_ = screen;
  laidOut_ = true;
  laying_ = false;
}

void PlannerWindow::LayBox(std::size_t index, const orbisk::PlannerScreen& screen, bool first) {
  const BoxControls& controls = boxes_[index];
  if (controls.field == nullptr) return;  // a box this window does not show, or not yet
  const orbisk::BoxScreen& box = screen.boxes[index];
  const orbisk::BoxScreen& before = screen_.boxes[index];
  const auto which = static_cast<PlannerBox>(index);

  if (first || box.text != before.text) {
    const QString text = Text(box.text);
    if (auto* edit = qobject_cast<QLineEdit*>(controls.field)) {
      if (edit->text() != text) edit->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(controls.field)) {
      if (combo->isEditable()) {
        if (combo->currentText() != text) combo->setEditText(text);
      } else {
        const int choice = combo->findData(text);
        if (choice >= 0 && choice != combo->currentIndex()) combo->setCurrentIndex(choice);
      }
    } else if (which == PlannerBox::Rows) {
      (box.text == "range" ? ui_.rangeButton : ui_.nearButton)->setChecked(true);
    }
  }
  if (controls.label != nullptr && !box.label.empty() && (first || box.label != before.label)) {
    controls.label->setText(Text(box.label));
    controls.field->setAccessibleName(Text(box.label));
    if (auto* combo = qobject_cast<QComboBox*>(controls.field); combo != nullptr && combo->isEditable())
      combo->lineEdit()->setAccessibleName(Text(box.label));
  }
  if ((first || box.shown != before.shown) && controls.form != nullptr) {
    if (controls.form->indexOf(controls.field) >= 0) controls.form->setRowVisible(controls.field, box.shown);
  }

  // The box's message: its own problem, or the answer's or the unmarked
  // wheel's message where that is about this box.
  const auto problemOf = [which](const orbisk::PlannerScreen& shown) -> const std::string& {
    const orbisk::BoxScreen& own = shown.boxes[static_cast<std::size_t>(which)];
    if (!own.problem.empty()) return own.problem;
    if (shown.message.box == which) return shown.message.text;
    if (shown.identify.problem.box == which) return shown.identify.problem.text;
    return own.problem;
  };
  const std::string& problem = problemOf(screen);
  if (first || problem != problemOf(screen_) || box.shown != before.shown) {
    const QString text = Text(problem);
    if (controls.problem != nullptr) {
      controls.problem->setText(text);
      controls.problem->setVisible(box.shown && !text.isEmpty());
    }
    QWidget* marked = controls.field;
    if (auto* combo = qobject_cast<QComboBox*>(controls.field); combo != nullptr && combo->isEditable())
      marked = combo->lineEdit();
    marked->setProperty("problem", !text.isEmpty());
    QPalette palette = boxPalette_;
    if (!text.isEmpty()) {
      const QColor base = palette.color(QPalette::Base);
      const QColor red(0xd3, 0x2f, 0x2f);
      palette.setColor(QPalette::Base, QColor((base.red() * 3 + red.red()) / 4, (base.green() * 3 + red.green()) / 4,
                                              (base.blue() * 3 + red.blue()) / 4));
    }
    marked->setPalette(palette);
    marked->setAccessibleDescription(text);
    controls.field->setAccessibleDescription(text);
  }

  if (which == PlannerBox::Value && (first || screen.markings != screen_.markings)) {
    auto* combo = ui_.valueBox;
    const QString typed = combo->currentText();
    const int cursor = combo->lineEdit()->cursorPosition();
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const std::string& marking : screen.markings) combo->addItem(Text(marking));
    combo->setEditText(typed);
    combo->lineEdit()->setCursorPosition(cursor);
  }
}

void PlannerWindow::LayVerdict(const orbisk::PlannerScreen& screen) {
  const orbisk::PlannerAnswer& plan = screen.plan;
  const orbisk::PlannerAnswer& before = screen_.plan;
  const bool first = !laidOut_;
  const bool answered = plan.outcome == orbisk::Outcome::Answered;
  const bool wasAnswered = before.outcome == orbisk::Outcome::Answered;
  const orbisk::CheckAnswer& check = plan.check;

  // What to do, said first, over the verdict.
  SetText(ui_.actionLabel, answered ? Text(plan.action) : QString());
  ui_.actionLabel->setAccessibleName(ui_.actionLabel->text());

  // The verdict line never goes blank: where there is no verdict it says
  // what it waits for.
  const QString verdict = answered ? Text(orbisk::VerdictText(check.verdict)) : Text(screen.waiting);
  if (ui_.verdictLabel->text() != verdict) ui_.verdictLabel->setText(verdict);
  // The verdict and its share stand on one line; what it waits for, a
  // sentence, takes the line's width and goes on to the next where it is
  // longer (a German one).
  if (first || answered != wasAnswered) {
    ui_.verdictLabel->setWordWrap(!answered);
    ui_.verdictLine->setStretchFactor(ui_.verdictLabel, answered ? 0 : 1);
  }
  const QString name = answered ? Text(orbisk::VerdictName(check.verdict)) : QString();
  if (first || ui_.verdictLabel->property("verdict").toString() != name) {
    ui_.verdictLabel->setProperty("verdict", name);
    QPalette palette = ui_.verdictGroup->palette();
    if (name == QLatin1String("precise")) palette.setColor(QPalette::WindowText, QColor(0x1b, 0x7f, 0x3b));
    else if (name == QLatin1String("general")) palette.setColor(QPalette::WindowText, QColor(0x8a, 0x6d, 0x00));
    else if (name == QLatin1String("within")) palette.setColor(QPalette::WindowText, QColor(0x1f, 0x5f, 0xa8));
    else if (name == QLatin1String("beyond")) palette.setColor(QPalette::WindowText, QColor(0xb3, 0x5c, 0x00));
    else if (name == QLatin1String("double")) palette.setColor(QPalette::WindowText, QColor(0xb0, 0x1c, 0x1c));
    ui_.verdictLabel->setPalette(palette);
  }
  ui_.verdictLabel->setAccessibleName(verdict);
  SetText(ui_.shareLabel, answered ? Text(screen.verdictShare) : QString());
  ui_.shareLabel->setToolTip(Text(plan.shareMeaning));
  SetText(ui_.setupLabel, Text(plan.setup));
  SetText(ui_.summaryLabel, answered ? Text(check.summary) : QString());
  SetText(ui_.roundLabel, answered ? Text(plan.round.sentence) : QString());
  SetText(ui_.notesLabel, Lines(plan.notes));
  SetText(ui_.messageLabel, screen.message.box ? QString() : Text(screen.message.text));
  SetText(ui_.patternNote, Text(screen.patternNote));

  const bool scaleChanged = first || answered != wasAnswered || check.blankAt != before.check.blankAt ||
                            check.preciseBand != before.check.preciseBand ||
                            check.generalBand != before.check.generalBand ||
                            check.toleranceBand != before.check.toleranceBand || check.marker != before.check.marker ||
                            check.scale != before.check.scale || check.verdict != before.check.verdict;
  if (scaleChanged) ui_.scaleView->SetScale(check, answered);

  const orbisk::FitAnswer& fit = plan.fit;
  std::vector<std::string> change;
  if (answered) {
    if (fit.tracks) {
      change.push_back(fit.already);
    } else {
      for (const orbisk::FitRow& row : fit.rows) change.insert(change.end(), row.sentences.begin(), row.sentences.end());
      for (const orbisk::WheelSuggestion& wheel : fit.wheels) change.push_back(wheel.sentence);
    }
  }
  SetText(ui_.fitLabel, Lines(change));
  ui_.fitTitle->setVisible(!change.empty());
}

void PlannerWindow::LayRows(const orbisk::PlannerScreen& screen) {
  const bool first = !laidOut_;
  if (first || screen.tableTitle != screen_.tableTitle) {
    ui_.tableGroup->setTitle(Text(screen.tableTitle));
    ui_.rowsView->setAccessibleName(Text(screen.tableTitle));
  }
  // The columns fit their texts once for each change of the rows, not once
  // for each row that changed.
  if (rows_->SetRows(screen.rows)) {
    for (int column = 1; column < rows_->columnCount(); ++column)
      ui_.rowsView->setColumnHidden(column, rows_->ColumnEmpty(column));
    FitColumns(*ui_.rowsView);
  }
  LayPager(screen.rowsPlace, ui_.previousRowsButton, ui_.nextRowsButton, ui_.rowsPlaceLabel);
  ui_.moreRowsButton->setVisible(!screen.range);
  ui_.moreRowsButton->setEnabled(screen.moreRows);
}

void PlannerWindow::LayIdentify(const orbisk::PlannerScreen& screen, bool first) {
  if (!pagesBuilt_) return;  // BuildPages lays it out
  const orbisk::IdentifyScreen& identify = screen.identify;
  const orbisk::IdentifyScreen& before = screen_.identify;
  if (first || identify.entries != before.entries || identify.asked != before.asked) {
    QTableWidget* table = identifyUi_.identifyEntries;
    table->setRowCount(static_cast<int>(identify.entries.size()));
    for (std::size_t i = 0; i < identify.entries.size(); ++i) {
      const auto row = static_cast<int>(i);
      for (int column = 0; column < 2; ++column) {
        const std::string& text = column == 0 ? identify.entries[i].first : identify.entries[i].second;
        if (QTableWidgetItem* item = table->item(row, column)) item->setText(Text(text));
        else table->setItem(row, column, new QTableWidgetItem(Text(text)));
      }
    }
    table->resizeColumnToContents(0);
    table->setVisible(identify.asked && !identify.entries.empty());
  }
  SetText(identifyUi_.identifyNotes, identify.asked ? Lines(identify.notes) : QString());
  identifyUi_.useIdentifiedButton->setEnabled(identify.usable);
  // A message of the unmarked wheel about no box of its own is its notes'.
  if (identify.problem.box != PlannerBox::Measured && identify.problem.box != PlannerBox::Counted &&
      identify.problem.box != PlannerBox::Lie &&
      !identify.problem.text.empty())
    SetText(identifyUi_.identifyNotes, Text(identify.problem.text));
}

void PlannerWindow::LayWheels(const orbisk::PlannerScreen& screen) {
  const orbisk::WheelsScreen& wheels = screen.wheels;
  const bool pageChanged = wheels_->SetPage(wheels.page);
  if (pageChanged || !laidOut_ || wheels.picked != screen_.wheels.picked) {
    QItemSelectionModel* selection = ui_.wheelsView->selectionModel();
    const std::optional<int> row = wheels.picked ? wheels_->RowOf(*wheels.picked) : std::nullopt;
    if (row) {
      selection->setCurrentIndex(wheels_->index(*row), QItemSelectionModel::ClearAndSelect);
    } else {
      selection->clearSelection();
      selection->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
    }
  }
  const bool picked = wheels.picked.has_value();
  ui_.useButton->setEnabled(picked);
  ui_.renameButton->setEnabled(picked);
  ui_.deleteButton->setEnabled(picked);
  LayPager(wheels.listPlace, ui_.previousListButton, ui_.nextListButton, ui_.listPlaceLabel);
  SetText(ui_.statusLabel, Text(wheels.status));
  for (auto [button, action, words] : {std::tuple{ui_.undoButton, ui_.actionUndo, &wheels.undo},
                                       std::tuple{ui_.redoButton, ui_.actionRedo, &wheels.redo}}) {
    button->setEnabled(!words->empty());
    action->setEnabled(!words->empty());
    if (!words->empty()) {
      button->setText(Text(*words));
      action->setText(Text(*words));
    }
  }

  // The ranking stays as it was shown until the model makes it again.
  if (wheels.ranked) LayRanking(wheels, false);
}

void PlannerWindow::LayRanking(const orbisk::WheelsScreen& wheels, bool first) {
  if (!pagesBuilt_) {
    unbuiltRanking_ = wheels;  // BuildPages lays it out
    return;
  }
  QTableView* view = rankingUi_.rankingView;
  if (ranking_->SetRanking(wheels.ranking) || first) {
    view->setColumnHidden(RankingModel::kGrowthColumn, !ranking_->Grown());
    FitColumns(*view);
  }
  // Why a wheel is not ranked reads across the columns of its numbers.
  view->clearSpans();
  for (std::size_t row = 0; row < wheels.ranking.size(); ++row) {
    if (!wheels.ranking[row].ranked.ranked) view->setSpan(static_cast<int>(row), 1, 1, ranking_->columnCount() - 1);
  }
  view->setVisible(!wheels.ranking.empty());
  SetText(rankingUi_.emptyRankingLabel, Text(wheels.emptyRanking));
  LayPager(wheels.rankingPlace, rankingUi_.previousRankingButton, rankingUi_.nextRankingButton,
           rankingUi_.rankingPlaceLabel);
}

void PlannerWindow::ImportFrom(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    SetText(ui_.fileNoticeLabel,
            Text(orbisk::FileNotReadText(Utf8(QDir::toNativeSeparators(path)), Utf8(file.errorString()))));
    return;
  }
  const QByteArray bytes = file.readAll();
  const std::string text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  const std::string name = Utf8(QFileInfo(path).fileName());
  Send({.action = PlannerAction::Import, .text = text, .file = name});
}

namespace {

bool WriteFile(const QString& path, const std::string& text, QString& why) {
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly)) {
    file.write(text.data(), static_cast<qint64>(text.size()));
    if (file.commit()) return true;
  }
  why = file.errorString();
  return false;
}

}  // namespace

void PlannerWindow::ExportTo(const QString& path) {
  QString why;
  if (!WriteFile(path, model_.ExportText(), why)) {
    SetText(ui_.fileNoticeLabel, Text(orbisk::FileNotWrittenText(Utf8(QDir::toNativeSeparators(path)), Utf8(why))));
    return;
  }
  Send({.action = PlannerAction::Exported});
}

void PlannerWindow::SaveRowsTo(const QString& path) {
  QString why;
  if (!WriteFile(path, model_.CsvText(), why))
    SetText(ui_.fileNoticeLabel, Text(orbisk::FileNotWrittenText(Utf8(QDir::toNativeSeparators(path)), Utf8(why))));
}

void PlannerWindow::SeparatorChanged(const std::string& separator) {
  Send({.action = PlannerAction::Separator, .text = separator});
}

void PlannerWindow::Print() {
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  QTextDocument document;
  document.setPlainText(Text(model_.AnswerText()));
  document.print(&printer);
}

bool PlannerWindow::eventFilter(QObject* watched, QEvent* event) {
  // The platform's locale changed: the separator is read again, as the
  // classic window reads it.
  if (watched == qApp && event->type() == QEvent::LocaleChange)
    SeparatorChanged(orbisk::DecimalSeparatorFromEnvironment());
  return QMainWindow::eventFilter(watched, event);
}

void PlannerWindow::closeEvent(QCloseEvent* event) {
  KeepInputs();
  QMainWindow::closeEvent(event);
}
