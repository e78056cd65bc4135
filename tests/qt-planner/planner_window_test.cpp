// Widget tests of the planning window on Qt's offscreen platform, through
// its own boxes and buttons. Each test keeps its wheels and inputs in XDG
// folders of its own; the error box goes to a hook, so no test waits on a
// modal box.
#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>
#include <memory>

#include "application.h"
#include "orbisk/separator.h"
#include "orbisk/wheel_file.h"
#include "planner_style.h"
#include "planner_window.h"
#include "table_models.h"
#include "tamsel.h"
#include "window_language.h"

class PlannerWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void unitSwitchKeepsTheWheelAndTheVerdict();
  void aMessageMarksItsBox_data();
  void aMessageMarksItsBox();
  void saveUndoRedo();
  void aFileThatDoesNotReadIsSetAside_data();
  void aFileThatDoesNotReadIsSetAside();
  void aFolderThatCannotBeWrittenIsSaidAtOnce();
  void twoWindowsSavingInTurnLoseNothing();
  void theInputsOfTheLastSessionComeBack();
  void aKeystrokeRewritesOnlyWhatItChanged();
  void exportImportAndCopy();
  void everyControlHasAnAccessibleName();
  void separatorChangedWhileRunning();
  void whatToDoHeadsTheVerdict();
  void theTeethAt30BoxReadsTheUnmarkedWheel();
  void aGrowthAsAShareShowsEachRowsGrowth();
  void theAcceleratorsAreUnique();
  void aGermanSessionEndsOnTheEnglishNumbers();
  void theTabKeyGoesThroughTheBoxesInOrder();
  void thePlannerStyleLooksAsFusion_data();
  void thePlannerStyleLooksAsFusion();

 private:  // NOLINT(readability-redundant-access-specifiers): the slots above are the tests
  [[nodiscard]] std::unique_ptr<PlannerWindow> Open() const;
  [[nodiscard]] QString WheelsPath() const;
  [[nodiscard]] std::vector<std::string> SavedNames() const;

  std::unique_ptr<QTemporaryDir> home_;
  std::vector<QString> errorBoxes_;
};

namespace {

template <typename Control>
Control* Find(const QWidget& window, const char* name) {
  auto* control = window.findChild<Control*>(QString::fromLatin1(name));
  if (control == nullptr) qFatal("no control %s", name);
  return control;
}

QString LabelText(const QWidget& window, const char* name) { return Find<QLabel>(window, name)->text(); }

// Types over the box's text, as a user who selects it all first.
void TypeOver(const QWidget& window, const char* box, const QString& text) {
  auto* edit = window.findChild<QLineEdit*>(QString::fromLatin1(box));
  if (edit == nullptr) edit = Find<QComboBox>(window, box)->lineEdit();
  edit->setFocus();
  edit->selectAll();
  if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Delete);
  else QTest::keyClicks(edit, text);
}

// Chooses an item of a list as the user does: the combo box announces it.
void Choose(const QWidget& window, const char* box, const QString& item) {
  auto* combo = Find<QComboBox>(window, box);
  const int index = combo->findText(item);
  QVERIFY2(index >= 0, qPrintable(item));
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

void Click(const QWidget& window, const char* button) {
  auto* control = Find<QAbstractButton>(window, button);
  QVERIFY2(control->isEnabled(), button);
  control->click();
}

QStringList ListShown(const QWidget& window) {
  QStringList names;
  const QAbstractItemModel* model = Find<QListView>(window, "wheelsView")->model();
  for (int row = 0; row < model->rowCount(); ++row) names << model->index(row, 0).data().toString();
  return names;
}

void Save(const QWidget& window, const QString& name) {
  TypeOver(window, "nameBox", name);
  Click(window, "saveButton");
}

}  // namespace

void PlannerWindowTest::initTestCase() {
  orbisk::Application::Instance().SetErrorBoxHook([this](QMessageBox& box) { errorBoxes_.push_back(box.text()); });
}

void PlannerWindowTest::init() {
  home_ = std::make_unique<QTemporaryDir>();
  QVERIFY(home_->isValid());
  qputenv("XDG_DATA_HOME", QFile::encodeName(home_->filePath(QStringLiteral("data"))));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_->filePath(QStringLiteral("config"))));
  errorBoxes_.clear();
}

void PlannerWindowTest::cleanup() {
  QCOMPARE(errorBoxes_, std::vector<QString>{});
  home_.reset();
}

std::unique_ptr<PlannerWindow> PlannerWindowTest::Open() const {
  auto window = std::make_unique<PlannerWindow>();
  // The saved wheels and the ranking come after the first answer.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  return window;
}

QString PlannerWindowTest::WheelsPath() const { return home_->filePath(QStringLiteral("data/orbisk/wheels.json")); }

std::vector<std::string> PlannerWindowTest::SavedNames() const {
  QFile file(WheelsPath());
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray text = file.readAll();
  std::vector<std::string> names;
  for (const orbisk::SavedWheel& wheel : orbisk::ReadWheelFile(text.toStdString(), {}).wheels)
    names.push_back(wheel.name);
  return names;
}

// 0.8 mm pitch on 12 mm work, switched to inches: the wheel stays a 0.8 mm
// wheel and the verdict and its share stay as they were.
void PlannerWindowTest::unitSwitchKeepsTheWheelAndTheVerdict() {
  const auto window = Open();
  Choose(*window, "formBox", QStringLiteral("Circular pitch"));
  TypeOver(*window, "valueBox", QStringLiteral("0.8"));
  TypeOver(*window, "nominalBox", QStringLiteral("12"));
  const QString verdict = LabelText(*window, "verdictLabel");
  const QString share = LabelText(*window, "shareLabel");
  QCOMPARE(verdict, QStringLiteral("precise"));
  QCOMPARE(share, QStringLiteral("3.9 % of the pitch"));
  // The scale's words are the check's.
  QCOMPARE(Find<QWidget>(*window, "scaleView")->accessibleDescription().toStdString(),
           window->Screen().plan.check.scale);

  Choose(*window, "unitBox", QStringLiteral("in"));
  QCOMPARE(Find<QComboBox>(*window, "valueBox")->currentText(), QStringLiteral("0.8mm"));
  QCOMPARE(Find<QLineEdit>(*window, "nominalBox")->text(), QStringLiteral("0.4724"));
  const QString setup = LabelText(*window, "setupLabel");
  QVERIFY2(!setup.contains(QStringLiteral("0.8 in pitch")), qPrintable(setup));
  QVERIFY2(setup.contains(QStringLiteral("0.8 mm pitch")), qPrintable(setup));
  QCOMPARE(LabelText(*window, "verdictLabel"), verdict);
  QCOMPARE(LabelText(*window, "shareLabel"), share);
}

void PlannerWindowTest::aMessageMarksItsBox_data() {
  QTest::addColumn<QByteArray>("first");  // a box typed into before, where the message needs one
  QTest::addColumn<QByteArray>("box");
  QTest::addColumn<QString>("text");
  QTest::newRow("work diameter") << QByteArray() << QByteArray("nominalBox") << QStringLiteral("abc");
  QTest::newRow("marking") << QByteArray() << QByteArray("valueBox") << QStringLiteral("x");
  QTest::newRow("tilt") << QByteArray() << QByteArray("tiltBox") << QStringLiteral("95");
  QTest::newRow("counted teeth") << QByteArray("measuredBox") << QByteArray("countedBox") << QStringLiteral("5.5");
}

// The box's message beside it, in its accessible description, the box
// marked; the verdict line says what it waits for; mending the box takes
// the mark away.
void PlannerWindowTest::aMessageMarksItsBox() {
  QFETCH(QByteArray, first);
  QFETCH(QByteArray, box);
  QFETCH(QString, text);
  const auto window = Open();
  if (!first.isEmpty()) TypeOver(*window, first.constData(), QStringLiteral("19"));
  auto* edit = window->findChild<QLineEdit*>(QString::fromLatin1(box));
  if (edit == nullptr) edit = Find<QComboBox>(*window, box.constData())->lineEdit();
  const QString before = edit->text();
  TypeOver(*window, box.constData(), text);

  const QString name = QString::fromLatin1(box).chopped(3);  // "nominalBox": the problem label "nominalProblem"
  const auto* problem = Find<QLabel>(*window, qPrintable(name + QStringLiteral("Problem")));
  QVERIFY(!problem->text().isEmpty());
  QVERIFY(!problem->isHidden());
  QCOMPARE(edit->accessibleDescription(), problem->text());
  QCOMPARE(edit->property("problem").toBool(), true);
  QVERIFY(edit->palette().color(QPalette::Base) != window->palette().color(QPalette::Base));
  QVERIFY(!LabelText(*window, "verdictLabel").isEmpty());

  TypeOver(*window, box.constData(), first.isEmpty() ? before : QStringLiteral("56"));
  QVERIFY(problem->isHidden());
  QCOMPARE(edit->property("problem").toBool(), false);
  QCOMPARE(edit->accessibleDescription(), QString());
  QCOMPARE(LabelText(*window, "verdictLabel"), QStringLiteral("precise"));
}

// Saved, undone and done again, through the buttons and the standard keys:
// the list and the file follow each change.
void PlannerWindowTest::saveUndoRedo() {
  const auto window = Open();
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  Save(*window, QStringLiteral("Shop 0.8"));
  QCOMPARE(ListShown(*window), QStringList{QStringLiteral("Shop 0.8")});
  QCOMPARE(SavedNames(), std::vector<std::string>{"Shop 0.8"});
  QTRY_COMPARE(Find<QAbstractItemView>(*window, "rankingView")->model()->rowCount(), 1);

  Click(*window, "undoButton");
  QCOMPARE(ListShown(*window), QStringList{});
  QCOMPARE(SavedNames(), std::vector<std::string>{});
  Click(*window, "redoButton");
  QCOMPARE(ListShown(*window), QStringList{QStringLiteral("Shop 0.8")});
  QCOMPARE(SavedNames(), std::vector<std::string>{"Shop 0.8"});

  // The keys, where no box takes them for its own text.
  auto* list = Find<QListView>(*window, "wheelsView");
  list->setFocus();
  QTest::keySequence(list, QKeySequence::Undo);
  QCOMPARE(SavedNames(), std::vector<std::string>{});
  QTest::keySequence(list, QKeySequence::Redo);
  QCOMPARE(SavedNames(), std::vector<std::string>{"Shop 0.8"});
  QVERIFY(!LabelText(*window, "statusLabel").isEmpty());
}

void PlannerWindowTest::aFileThatDoesNotReadIsSetAside_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::newRow("damaged") << QByteArray(R"({"format":"orbisk-wheels","version":1,"wheels":[{"name":)");
  QTest::newRow("later version") << QByteArray(R"({"format":"orbisk-wheels","version":99,"wheels":[]})");
}

// Never written over: renamed aside, the window says why, the list starts
// empty and the next save makes a new file.
void PlannerWindowTest::aFileThatDoesNotReadIsSetAside() {
  QFETCH(QByteArray, text);
  QVERIFY(QDir().mkpath(QFileInfo(WheelsPath()).path()));
  QFile file(WheelsPath());
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(text);
  file.close();

  const auto window = Open();
  const QStringList aside = QFileInfo(WheelsPath()).dir().entryList({QStringLiteral("wheels.json.damaged-*")});
  QCOMPARE(aside.size(), 1);
  QFile kept(QFileInfo(WheelsPath()).dir().filePath(aside.front()));
  QVERIFY(kept.open(QIODevice::ReadOnly));
  QCOMPARE(kept.readAll(), text);
  const QString notice = LabelText(*window, "fileNoticeLabel");
  QVERIFY2(notice.contains(aside.front()), qPrintable(notice));
  QVERIFY(!QFileInfo::exists(WheelsPath()));
  QCOMPARE(ListShown(*window), QStringList{});

  Save(*window, QStringLiteral("New"));
  QCOMPARE(SavedNames(), std::vector<std::string>{"New"});
}

// Where the folder cannot be made (a file stands in its place, which even
// root cannot write into) the window says so at once, and a save is taken
// back: nothing is claimed saved.
void PlannerWindowTest::aFolderThatCannotBeWrittenIsSaidAtOnce() {
  QFile blocker(home_->filePath(QStringLiteral("data")));
  QVERIFY(blocker.open(QIODevice::WriteOnly));
  blocker.close();

  const auto window = Open();
  const QString notice = LabelText(*window, "fileNoticeLabel");
  QVERIFY2(notice.startsWith(QStringLiteral("Wheels cannot be saved")), qPrintable(notice));

  Save(*window, QStringLiteral("Lost"));
  QCOMPARE(ListShown(*window), QStringList{});
  QVERIFY(!LabelText(*window, "fileNoticeLabel").isEmpty());
  // The save taken back in the desktop's words, not a browser's.
  const QString status = LabelText(*window, "statusLabel");
  QVERIFY2(status.startsWith(QStringLiteral("The saved wheels could not be written")), qPrintable(status));
  QVERIFY(!Find<QAbstractButton>(*window, "undoButton")->isEnabled());
}

// Two windows open at once: each reads the file again before it changes the
// list, so neither writes over what the other saved.
void PlannerWindowTest::twoWindowsSavingInTurnLoseNothing() {
  const auto first = Open();
  const auto second = Open();
  Save(*first, QStringLiteral("A"));
  Save(*second, QStringLiteral("B"));
  Save(*first, QStringLiteral("C"));
  QCOMPARE(SavedNames(), (std::vector<std::string>{"A", "B", "C"}));
  QCOMPARE(ListShown(*first), (QStringList{"A", "B", "C"}));
  // Each shows what the other saved, once the folder has changed.
  QTRY_COMPARE(ListShown(*second), (QStringList{"A", "B", "C"}));
  Find<QListView>(*second, "wheelsView")->setCurrentIndex(Find<QListView>(*second, "wheelsView")->model()->index(0, 0));
  Click(*second, "deleteButton");
  QCOMPARE(SavedNames(), (std::vector<std::string>{"B", "C"}));
}

void PlannerWindowTest::theInputsOfTheLastSessionComeBack() {
  {
    const auto window = Open();
    Choose(*window, "unitBox", QStringLiteral("in"));
    TypeOver(*window, "nominalBox", QStringLiteral("1/2"));
  }
  QVERIFY(QFileInfo::exists(home_->filePath(QStringLiteral("config/orbisk/planner.json"))));
  const auto window = Open();
  QCOMPARE(Find<QComboBox>(*window, "unitBox")->currentText(), QStringLiteral("in"));
  QCOMPARE(Find<QLineEdit>(*window, "nominalBox")->text(), QStringLiteral("1/2"));
}

// Typing a wheel's name changes no row of the table or the ranking: their
// views are told nothing.
void PlannerWindowTest::aKeystrokeRewritesOnlyWhatItChanged() {
  const auto window = Open();
  Save(*window, QStringLiteral("A"));
  QCoreApplication::processEvents();
  const QAbstractItemModel* rows = Find<QAbstractItemView>(*window, "rowsView")->model();
  const QAbstractItemModel* ranking = Find<QAbstractItemView>(*window, "rankingView")->model();
  QSignalSpy rowsReset(rows, &QAbstractItemModel::modelReset);
  QSignalSpy rowsChanged(rows, &QAbstractItemModel::dataChanged);
  QSignalSpy rankingReset(ranking, &QAbstractItemModel::modelReset);
  QSignalSpy rankingChanged(ranking, &QAbstractItemModel::dataChanged);
  TypeOver(*window, "nameBox", QStringLiteral("Another name"));
  QCoreApplication::processEvents();
  QCOMPARE(rowsReset.count() + rowsChanged.count() + rankingReset.count() + rankingChanged.count(), 0);

  // A new work diameter of as many rows changes them in place.
  TypeOver(*window, "nominalBox", QStringLiteral("13"));
  QCOMPARE(rowsReset.count(), 0);
  QVERIFY(rowsChanged.count() > 0);
}

// Export writes the model's wheels file, an import of it into another
// window's empty list brings the wheels, and the answer copies as text.
void PlannerWindowTest::exportImportAndCopy() {
  const QString exported = home_->filePath(QStringLiteral("exported.json"));
  {
    const auto window = Open();
    Save(*window, QStringLiteral("A"));
    window->ExportTo(exported);
    QFile file(exported);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().toStdString(), window->Model().ExportText());
    window->findChild<QAction*>(QStringLiteral("actionCopyAnswer"))->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text().toStdString(), window->Model().AnswerText());
  }
  QVERIFY(QFile::remove(WheelsPath()));
  const auto window = Open();
  QCOMPARE(ListShown(*window), QStringList{});
  window->ImportFrom(exported);
  QCOMPARE(ListShown(*window), QStringList{QStringLiteral("A")});
  QCOMPARE(SavedNames(), std::vector<std::string>{"A"});
  window->ImportFrom(home_->filePath(QStringLiteral("missing.json")));
  QVERIFY(LabelText(*window, "fileNoticeLabel").contains(QStringLiteral("missing.json")));
}

void PlannerWindowTest::everyControlHasAnAccessibleName() {
  const auto window = Open();
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  for (QWidget* control : window->findChildren<QWidget*>()) {
    if (control->focusPolicy() == Qt::NoFocus || !control->isVisibleTo(window.get()) ||
        qobject_cast<QAbstractScrollArea*>(control->parentWidget()) != nullptr)
      continue;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY(accessible != nullptr);
    QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), qPrintable(control->objectName()));
  }
}

// The platform's separator switched to "," while the window runs (as Qt
// announces a change of locale): the numbers are written with it.
void PlannerWindowTest::separatorChangedWhileRunning() {
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) QSKIP("no de_DE.UTF-8 locale");
  std::setlocale(LC_NUMERIC, "C");
  const auto window = Open();
  TypeOver(*window, "nominalBox", QStringLiteral("12.5"));
  const QByteArray before = qgetenv("LC_ALL");
  qputenv("LC_ALL", "de_DE.UTF-8");
  QEvent change(QEvent::LocaleChange);
  QCoreApplication::sendEvent(qApp, &change);
  qputenv("LC_ALL", before);
  QCOMPARE(Find<QLineEdit>(*window, "nominalBox")->text(), QStringLiteral("12,5"));
  QCOMPARE(Find<QComboBox>(*window, "valueBox")->currentText(), QStringLiteral("0,8"));
  QVERIFY2(LabelText(*window, "shareLabel").contains(QLatin1Char(',')), qPrintable(LabelText(*window, "shareLabel")));
}

// What to do heads the verdict's group, above the verdict, in its own
// words; with no answer it says nothing.
void PlannerWindowTest::whatToDoHeadsTheVerdict() {
  const auto window = Open();
  window->resize(1024, 768);
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  TypeOver(*window, "nominalBox", QStringLiteral("12.4"));
  auto* action = Find<QLabel>(*window, "actionLabel");
  const std::string& said = window->Screen().plan.action;
  QVERIFY(!said.empty());
  QCOMPARE(action->text().toStdString(), said);
  QVERIFY(action->isVisible());
  QVERIFY(action->font().bold());
  const QWidget* verdict = Find<QLabel>(*window, "verdictLabel");
  QVERIFY(action->mapTo(window.get(), QPoint(0, action->height())).y() <= verdict->mapTo(window.get(), QPoint()).y());
  QCOMPARE(action->accessibleName(), action->text());
  TypeOver(*window, "nominalBox", QStringLiteral("abc"));
  QVERIFY(!action->isVisible());
}

// 12 mm, 41 teeth: read both ways, the 30° reading matches a 0.8 mm pitch;
// said straight, no 30° lines; the box is in the tab order after the
// counted teeth, with its name.
void PlannerWindowTest::theTeethAt30BoxReadsTheUnmarkedWheel() {
  const auto window = Open();
  TypeOver(*window, "measuredBox", QStringLiteral("12"));
  TypeOver(*window, "countedBox", QStringLiteral("41"));
  const auto entries = [&] {
    QStringList lines;
    const QTableWidget* table = Find<QTableWidget>(*window, "identifyEntries");
    for (int row = 0; row < table->rowCount(); ++row)
      lines << table->item(row, 0)->text() + QStringLiteral(": ") + table->item(row, 1)->text();
    return lines;
  };
  QVERIFY2(entries().contains(QStringLiteral("Matches: 0.8 mm pitch at 30°, -0.5 %")), qPrintable(entries().join('\n')));
  auto* lie = Find<QComboBox>(*window, "lieBox");
  QCOMPARE(lie->accessibleName(), QStringLiteral("Teeth at 30°?"));
  QCOMPARE(Find<QLineEdit>(*window, "countedBox")->nextInFocusChain(), lie);
  Choose(*window, "lieBox", QStringLiteral("No: straight"));
  QCOMPARE(window->Screen().boxes.at(static_cast<std::size_t>(orbisk::PlannerBox::Lie)).text, std::string("straight"));
  QVERIFY2(entries().filter(QStringLiteral("30°")).isEmpty(), qPrintable(entries().join('\n')));
  QVERIFY(entries().contains(QStringLiteral("Matches: none within 2 %")));
  Choose(*window, "lieBox", QStringLiteral("Not said: both ways"));
  QVERIFY(entries().contains(QStringLiteral("Matches: 0.8 mm pitch at 30°, -0.5 %")));
}

// A growth of half the pitch: the rows' growth column is shown with each
// row's growth, and hidden again without a growth.
void PlannerWindowTest::aGrowthAsAShareShowsEachRowsGrowth() {
  const auto window = Open();
  auto* rows = Find<QTableView>(*window, "rowsView");
  // Without a growth the blank's and the growth's columns are empty in
  // every row, and not shown.
  constexpr int kBlank = 3;
  constexpr int kGrowth = 4;
  QVERIFY(rows->isColumnHidden(kBlank) && rows->isColumnHidden(kGrowth));
  TypeOver(*window, "growthBox", QStringLiteral("50 %"));
  QVERIFY(!rows->isColumnHidden(kBlank) && !rows->isColumnHidden(kGrowth));
  QCOMPARE(rows->model()->headerData(kGrowth, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Growth"));
  QCOMPARE(rows->model()->index(0, kGrowth).data().toString(), QStringLiteral("0.400"));
  TypeOver(*window, "growthBox", QString());
  QVERIFY(rows->isColumnHidden(kBlank) && rows->isColumnHidden(kGrowth));
}

// Each accelerator (&) of the window's own level is one control's, in the
// language it speaks: the menus' titles, the buttons, the tabs, and the
// labels that carry one.
void PlannerWindowTest::theAcceleratorsAreUnique() {
  const auto window = Open();
  QStringList texts;
  for (const QAction* menu : window->menuBar()->actions()) texts << menu->text();
  for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) texts << button->text();
  for (const QLabel* label : window->findChildren<QLabel*>()) texts << label->text();
  for (const QGroupBox* group : window->findChildren<QGroupBox*>()) texts << group->title();
  const auto* tabs = Find<QTabWidget>(*window, "answerTabs");
  for (int tab = 0; tab < tabs->count(); ++tab) texts << tabs->tabText(tab);
  QMap<QChar, QString> taken;
  for (const QString& text : texts) {
    const qsizetype at = text.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
    if (at < 0) continue;
    const QChar key = text.at(at + 1).toLower();
    QVERIFY2(!taken.contains(key), qPrintable(taken.value(key) + QStringLiteral(" / ") + text));
    taken.insert(key, text);
  }
  QVERIFY(taken.size() >= 6);
}

// A German user (LANGUAGE=de): the form, the model's texts and the
// window's own in German, and a session ending on the numbers of the same
// session in English, only the words differing. The classic window keeps
// its English.
void PlannerWindowTest::aGermanSessionEndsOnTheEnglishNumbers() {
  if (WindowLanguage::Spoken() != "de") QSKIP("not a German user");
  const auto window = Open();
  QCOMPARE(Find<QGroupBox>(*window, "wheelGroup")->title(), QStringLiteral("Rändelrad"));
  QCOMPARE(Find<QAbstractButton>(*window, "saveButton")->text(), QStringLiteral("Rändelrad &speichern"));
  QCOMPARE(window->findChild<QAction*>(QStringLiteral("actionImport"))->text(),
           QStringLiteral("Rändelräder &importieren…"));
  QCOMPARE(LabelText(*window, "nominalLabel"), QStringLiteral("Werkstückdurchmesser"));
  auto* rows = Find<QTableView>(*window, "rowsView");
  QCOMPARE(rows->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Spitzen"));
  window->ImportFrom(home_->filePath(QStringLiteral("missing.json")));
  const QString notice = LabelText(*window, "fileNoticeLabel");
  QVERIFY2(notice.contains(QStringLiteral("missing.json\" ließ sich nicht lesen")), qPrintable(notice));

  const std::string separator = orbisk::DecimalSeparatorFromEnvironment();
  const QString comma = QString::fromStdString(separator);
  Choose(*window, "formBox", QStringLiteral("Teilung"));
  TypeOver(*window, "valueBox", QStringLiteral("0") + comma + QStringLiteral("8"));
  TypeOver(*window, "nominalBox", QStringLiteral("12"));
  QCOMPARE(LabelText(*window, "verdictLabel"), QStringLiteral("sauber (bis 4 %)"));
  QCOMPARE(LabelText(*window, "shareLabel"), QStringLiteral("3") + comma + QStringLiteral("9 % der Teilung"));

  orbisk::PlannerStart start;
  start.separator = separator;
  orbisk::PlannerModel english(start);
  const std::string pitch = "0" + separator + "8";
  english.Apply({.action = orbisk::PlannerAction::Set, .box = orbisk::PlannerBox::Form, .text = "pitch"});
  english.Apply({.action = orbisk::PlannerAction::Set, .box = orbisk::PlannerBox::Value, .text = pitch});
  const orbisk::PlannerScreen answer =
      english.Apply({.action = orbisk::PlannerAction::Set, .box = orbisk::PlannerBox::Nominal, .text = "12"});
  QCOMPARE(answer.verdictShare, "3" + separator + "9 % of the pitch");
  RowsModel englishRows;
  englishRows.SetRows(answer.rows);
  QCOMPARE(rows->model()->rowCount(), englishRows.rowCount());
  QVERIFY(englishRows.rowCount() > 0);
  const int verdictColumn = englishRows.columnCount() - 1;  // its words differ
  for (int row = 0; row < englishRows.rowCount(); ++row) {
    for (int column = 0; column < verdictColumn; ++column)
      QCOMPARE(rows->model()->index(row, column).data().toString(), englishRows.index(row, column).data().toString());
  }

  // What the verdict waits for, a longer sentence in German, goes on to a
  // second line rather than widening the window beyond 1024 px.
  Choose(*window, "formBox", QStringLiteral("Ø und Zähnezahl"));
  TypeOver(*window, "valueBox", QString());
  QCOMPARE(LabelText(*window, "verdictLabel"), QStringLiteral("Der Befund wartet auf einen lesbaren Rändelraddurchmesser."));
  QVERIFY2(window->minimumSizeHint().width() <= 1024, qPrintable(QString::number(window->minimumSizeHint().width())));

  const TTamselForm classic;
  QCOMPARE(classic.Label1->text(), QStringLiteral("Diameter of Knurl Wheel"));
}

// Tab goes from box to box down the inputs, through the unmarked wheel's
// boxes, the rows, the saved wheels and the ranking, and on to the pages'
// tabs, in a window shown at once as the program shows it.
void PlannerWindowTest::theTabKeyGoesThroughTheBoxesInOrder() {
  const auto window = std::make_unique<PlannerWindow>();
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  QTRY_VERIFY(window->findChild<QWidget*>(QStringLiteral("nextRankingButton")) != nullptr);
  QWidget* first = Find<QWidget>(*window, "formBox");
  QStringList order;
  QWidget* control = first;
  do {
    // The window's own controls, not the parts Qt makes of them.
    const QString name = control->objectName();
    if ((control->focusPolicy() & Qt::TabFocus) != 0 && !name.isEmpty() && !name.startsWith(QStringLiteral("qt_")) &&
        qobject_cast<QTabBar*>(control->parentWidget()) == nullptr)
      order << name;
    control = control->nextInFocusChain();
  } while (control != first && order.size() < 100);
  const QStringList expected = {
      QStringLiteral("formBox"), QStringLiteral("valueBox"), QStringLiteral("teethBox"),
      QStringLiteral("patternBox"), QStringLiteral("angleBox"), QStringLiteral("tiltBox"),
      QStringLiteral("unitBox"), QStringLiteral("nominalBox"), QStringLiteral("toleranceBox"),
      QStringLiteral("growthBox"), QStringLiteral("decimalsBox"), QStringLiteral("nearButton"),
      QStringLiteral("rangeButton"), QStringLiteral("fromBox"), QStringLiteral("toBox"),
      QStringLiteral("measuredBox"), QStringLiteral("countedBox"), QStringLiteral("lieBox"),
      QStringLiteral("identifyEntries"), QStringLiteral("useIdentifiedButton"), QStringLiteral("rowsView"),
      QStringLiteral("previousRowsButton"), QStringLiteral("nextRowsButton"), QStringLiteral("moreRowsButton"),
      QStringLiteral("nameBox"), QStringLiteral("wheelsView"), QStringLiteral("previousListButton"),
      QStringLiteral("nextListButton"), QStringLiteral("saveButton"), QStringLiteral("useButton"),
      QStringLiteral("renameButton"), QStringLiteral("deleteButton"), QStringLiteral("undoButton"),
      QStringLiteral("redoButton"), QStringLiteral("importButton"), QStringLiteral("exportButton"),
      QStringLiteral("rankingView"), QStringLiteral("previousRankingButton"), QStringLiteral("nextRankingButton"),
      QStringLiteral("answerTabs")};
  QCOMPARE(order, expected);
}

void PlannerWindowTest::thePlannerStyleLooksAsFusion_data() {
  QTest::addColumn<QString>("title");
  QTest::addColumn<bool>("checkable");
  QTest::addColumn<QSize>("size");
  QTest::newRow("titled") << QStringLiteral("Work") << false << QSize(360, 200);
  QTest::newRow("titled, large") << QStringLiteral("Verdict for this blank") << false << QSize(640, 300);
  QTest::newRow("no title") << QString() << false << QSize(200, 120);
  QTest::newRow("check box, no title") << QString() << true << QSize(200, 120);
  QTest::newRow("small") << QStringLiteral("W") << false << QSize(14, 30);
}

// The planner's style draws a group box, its frame smoothed or not, and
// gives the menu bar's icon for menus that do not fit, either way round,
// pixel for pixel as Fusion does.
void PlannerWindowTest::thePlannerStyleLooksAsFusion() {
  QFETCH(QString, title);
  QFETCH(bool, checkable);
  QFETCH(QSize, size);
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
  PlannerStyle planner(QStyleFactory::create(QStringLiteral("fusion")));
  const auto shot = [&](QStyle* style, bool smooth) {
    QGroupBox box(title);
    box.setCheckable(checkable);
    box.setStyle(style);
    box.resize(size);
    QImage image(size, QImage::Format_RGB32);
    image.fill(box.palette().window().color());
    box.render(&image);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    QStyleOptionFrame frame;
    frame.initFrom(&box);
    frame.rect = QRect(QPoint(2, 3), size - QSize(4, 5));  // a frame not at the box's corner
    style->drawPrimitive(QStyle::PE_FrameGroupBox, &frame, &painter, &box);
    return image;
  };
  for (const bool smooth : {false, true}) QVERIFY(shot(fusion.get(), smooth) == shot(&planner, smooth));

  for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    QStyleOption option;
    option.direction = direction;
    const QIcon expected = fusion->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &option);
    const QIcon icon = planner.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &option);
    QCOMPARE(icon.availableSizes(), expected.availableSizes());
    for (const QSize& each : expected.availableSizes())
      QVERIFY(icon.pixmap(each).toImage() == expected.pixmap(each).toImage());
  }
}

int main(int argc, char** argv) {
  orbisk::Application application(argc, argv);
  const WindowLanguage language;  // as the program makes it: the user's
  application.SetTitle(QStringLiteral("Orbisk Planner"));
  PlannerWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "planner_window_test.moc"
