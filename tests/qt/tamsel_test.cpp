// Widget tests of the main window on Qt's offscreen platform. The platform
// and the locale are pinned per test in CMake; every error box goes to a hook
// instead of being shown, so no test can wait on a modal box.
#include <QAccessible>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QtTest>
#include <memory>
#include <vector>

#include "application.h"
#include "tamsel.h"

namespace {

// What a test checks of an error box, copied out while the hook has the box, so that it can be
// compared after the hook has returned.
struct ErrorBox {
  QString caption;
  QMessageBox::Icon icon;
  QString text;
  QMessageBox::StandardButtons buttons;
};

}  // namespace

// Qt Test runs the private slots in the order declared. initTestCase runs once; init and cleanup
// run round every test and, where a slot ending in _data supplies rows, round every row, so each
// row starts with a new form and no recorded errors. Most tests show the form, put marker texts in
// the outputs, change an input and then see whether the markers were replaced.
class TamselFormTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void startUp();
  void startUpUnderCommaLocale();
  void formDescription();
  void recalculatesOnEveryChange_data();
  void recalculatesOnEveryChange();
  void faults_data();
  void faults();
  void everyWayInKeepsTheFirstLine_data();
  void everyWayInKeepsTheFirstLine();
  void aLongTextReadsWhole();
  void outputsShowTheBeginningOfTheirText();
  void textTypedIntoAnOutputStaysUntilTheNextChange();
  void comingBackToTheWindowDoesNotRecalculate();
  void resizingMovesNoControl();

 private:  // NOLINT(readability-redundant-access-specifiers): the slots above are the tests
  [[nodiscard]] QLineEdit* Box(int number) const;
  void ShowActive();
  // Sets the wheel diameter and the teeth without a change event, then the
  // work diameter with one: a single recalculation from all three texts.
  void SetInputs(const QString& wheel, const QString& teeth, const QString& work);
  void SetOutputs(const QString& count, const QString& diameter);
  void CompareOutputs(const QString& count, const QString& diameter) const;

  std::unique_ptr<TTamselForm> form_;
  std::vector<ErrorBox> errorBoxes_;
};

void TamselFormTest::initTestCase() {
  // Set once for the whole run: the hook belongs to the application, not to a form, and the test
  // object it captures lives until the end of main.
  orbisk::Application::Instance().SetErrorBoxHook([this](QMessageBox& box) {
    errorBoxes_.push_back({box.windowTitle(), box.icon(), box.text(), box.standardButtons()});
  });
}

void TamselFormTest::init() {
  // Emptied before the form is made, so that an error raised while making it would be recorded
  // too.
  errorBoxes_.clear();
  form_ = std::make_unique<TTamselForm>();
}

void TamselFormTest::cleanup() { form_.reset(); }

QLineEdit* TamselFormTest::Box(int number) const {
  // The number is the one in the box's name, 1 to 5; it is not checked, and any other reads
  // outside the array.
  return std::array{form_->Edit1, form_->Edit2, form_->Edit3, form_->Edit4,
                    form_->Edit5}[static_cast<std::size_t>(number - 1)];
}

// Showing the form for the first time also brings the first results, so tests that put markers in
// the outputs do it after this call. Keys and focus need the active window, hence the wait. A
// QVERIFY that fails here returns from this helper only: the test is marked as failed but its
// caller runs on.
void TamselFormTest::ShowActive() {
  form_->show();
  form_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void TamselFormTest::SetInputs(const QString& wheel, const QString& teeth, const QString& work) {
  {
    // The three boxes stay silent until the closing brace, so no recalculation sees a mixture of
    // old and new inputs.
    const QSignalBlocker wheelBlocker(form_->Edit1), teethBlocker(form_->Edit2), workBlocker(form_->Edit3);
    form_->Edit1->setText(wheel);
    form_->Edit2->setText(teeth);
    // Setting a text equal to the present one signals no change. Several rows of faults() ask for
    // "10", which the box holds from the start; this filler makes the last setText a change in
    // every case.
    form_->Edit3->setText(QStringLiteral("(before the change)"));
  }
  form_->Edit3->setText(work);
}

// Writing to the outputs does not recalculate, so the texts stay as markers: a recalculation that
// succeeds replaces both, one that fails at an early step leaves both.
void TamselFormTest::SetOutputs(const QString& count, const QString& diameter) {
  form_->Edit4->setText(count);
  form_->Edit5->setText(diameter);
}

void TamselFormTest::CompareOutputs(const QString& count, const QString& diameter) const {
  QCOMPARE(form_->Edit4->text(), count);
  QCOMPARE(form_->Edit5->text(), diameter);
}

void TamselFormTest::startUp() {
  QCOMPARE(orbisk::Application::Instance().DecimalSeparator(), ".");
  CompareOutputs("", "");  // created, not yet shown
  ShowActive();
  QCOMPARE(form_->Edit1->text(), "19.05");
  QCOMPARE(form_->Edit2->text(), "56");
  QCOMPARE(form_->Edit3->text(), "10");
  // 10 x 56 / 19.05 = 29.396, so 29 whole crests fit, and 29 x 19.05 / 56 = 9.865 is the diameter
  // they fit exactly.
  CompareOutputs("29", "9.865");
  QCOMPARE(QApplication::focusWidget(), form_->Edit1);
  QVERIFY(errorBoxes_.empty());
  // Centred before the frame is known: off by at most the frame's margins.
  const QPoint offCentre = form_->frameGeometry().center() - form_->screen()->geometry().center();
  // frameGeometry() takes in the window's frame and size() does not, so the difference is the
  // margin allowed.
  const QSize frame = form_->frameGeometry().size() - form_->size();
  QVERIFY2(std::abs(offCentre.x()) <= frame.width() && std::abs(offCentre.y()) <= frame.height(),
           qPrintable(QStringLiteral("off centre by %1, %2").arg(offCentre.x()).arg(offCentre.y())));
}

// Run by its own ctest entry under LC_ALL=de_DE.UTF-8. The form's "19.05"
// is "19,05" before the first recalculation, which reads it; undo does not
// bring the form's own text back. Reading is as strict as ever: "19.05" typed
// under "," does not read, and the wheel diameter falls back to 19.1.
void TamselFormTest::startUpUnderCommaLocale() {
  // startUp demands "." and this test ",", so one run of the program can carry out only one of
  // them; the skip keeps this one from failing under other locales.
  if (orbisk::Application::Instance().DecimalSeparator() != ",")
    QSKIP("needs a locale whose decimal separator is \",\"");
  QCOMPARE(form_->Edit1->text(), "19,05");
  CompareOutputs("", "");  // created, not yet shown
  ShowActive();
  QCOMPARE(form_->Edit2->text(), "56");
  QCOMPARE(form_->Edit3->text(), "10");
  CompareOutputs("29", "9,865");
  QVERIFY(!form_->Edit1->isUndoAvailable());
  QVERIFY(errorBoxes_.empty());

  // Both wheels give 29 crests, so the diameter tells them apart: 29 x 19.1 / 56 = 9.891 when the
  // text does not read, 29 x 19.05 / 56 = 9.865 when it does.
  const std::pair<QString, QString> typed[] = {{"19.05", "9,891"}, {"19,05", "9,865"}};
  form_->Edit1->setFocus();
  for (const auto& [wheel, diameter] : typed) {
    QTest::keyClick(form_->Edit1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form_->Edit1, wheel);
    CompareOutputs("29", diameter);
  }
  // Each key typed is a change of its own, so this also covers the texts on the way, such as "1"
  // and "19,".
  QVERIFY(errorBoxes_.empty());
}

void TamselFormTest::formDescription() {
  QCOMPARE(form_->windowTitle(), "Orbisk");
  QCOMPARE(QApplication::applicationDisplayName(), "Orbisk");
  QCOMPARE(QApplication::applicationVersion(), ORBISK_VERSION);
  QVERIFY(!QApplication::windowIcon().availableSizes().isEmpty());
  const Qt::WindowFlags flags = form_->windowFlags();
  QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
  QVERIFY(flags & Qt::WindowMinimizeButtonHint);
  QVERIFY(flags & Qt::WindowCloseButtonHint);
  QCOMPARE(form_->font().pixelSize(), 13);

  // Tab order Edit1 ... Edit5, then round again.
  QWidget* widget = form_->Edit1;
  for (int number : {2, 3, 4, 5, 1}) {
    // The focus chain holds every widget of the window, labels included, so those that Tab does
    // not stop at are stepped over. The last step, from Edit5 to Edit1, closes the ring.
    do widget = widget->nextInFocusChain();
    while (!(widget->focusPolicy() & Qt::TabFocus));
    QCOMPARE(widget, Box(number));
  }

  // Each box is announced by its label; outputs are ordinary boxes on the
  // button face, inputs keep the palette's base.
  const QStringList names = {"Diameter of Knurl Wheel", "Number of teeth on Knurl",
                             "Nominal Diameter of work", "Number of Crests",
                             "Perfect Work Diameter"};
  const QColor buttonFace = form_->palette().color(QPalette::Button);
  for (int number = 1; number <= 5; ++number) {
    QLineEdit* box = Box(number);
    QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name),
             names[number - 1]);
    QVERIFY(!box->isReadOnly());
    // Compared both ways: boxes 4 and 5 must have the button colour, and boxes 1 to 3 must not.
    QCOMPARE(box->palette().color(QPalette::Base) == buttonFace, number >= 4);
  }

  // The output boxes follow the button face when the palette changes.
  const QPalette original = QApplication::palette();
  QPalette changed = original;
  changed.setColor(QPalette::Button, QColor(0x12, 0x34, 0x56));
  // The palette belongs to the whole application and outlives this form, so it is put back below,
  // which also checks that the boxes follow it a second time. The waiting comparisons leave time
  // for the change to reach them.
  QApplication::setPalette(changed);
  QTRY_COMPARE(form_->Edit5->palette().color(QPalette::Base), QColor(0x12, 0x34, 0x56));
  QApplication::setPalette(original);
  QTRY_COMPARE(form_->Edit5->palette().color(QPalette::Base), buttonFace);
}

// Each row gives the box's number, the clipboard text (empty when unused), the keys, then what is
// expected: the box's text, the two outputs and the last error's text. The values must follow the
// order of the columns. Boxes not named keep their first texts, 19.05, 56 and 10, and the same
// stand in for a text that does not read, except that the wheel falls back to 19.1.
void TamselFormTest::recalculatesOnEveryChange_data() {
  QTest::addColumn<int>("box");
  QTest::addColumn<QString>("clipboard");
  QTest::addColumn<QTestEventList>("events");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("count");
  QTest::addColumn<QString>("diameter");
  QTest::addColumn<QString>("error");

  const auto selectAll = [] {
    QTestEventList events;
    events.addKeyClick(Qt::Key_A, Qt::ControlModifier);
    return events;
  };
  const auto typeOver = [&](const QString& text) {
    QTestEventList events = selectAll();
    events.addKeyClicks(text);
    return events;
  };
  // Everything is selected first, so Delete, cut and paste act on the whole text.
  const auto key = [&](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTestEventList events = selectAll();
    events.addKeyClick(k, modifiers);
    return events;
  };
  // Without a selection, so that only the last digit goes: "56" becomes "5".
  QTestEventList backspace;
  backspace.addKeyClick(Qt::Key_End);
  backspace.addKeyClick(Qt::Key_Backspace);
  QTestEventList undo = typeOver("12.7");
  undo.addKeyClick(Qt::Key_Z, Qt::ControlModifier);
  const QTestEventList paste = key(Qt::Key_V, Qt::ControlModifier);
  // Puts the cursor between the digits of "56", so that a pasted 4 makes "546".
  QTestEventList pasteBeforeTheLastDigit;
  pasteBeforeTheLastDigit.addKeyClick(Qt::Key_End);
  pasteBeforeTheLastDigit.addKeyClick(Qt::Key_Left);
  pasteBeforeTheLastDigit.addKeyClick(Qt::Key_V, Qt::ControlModifier);
  QTestEventList pasteUndone = paste;
  pasteUndone.addKeyClick(Qt::Key_Z, Qt::ControlModifier);

  // The outputs hold "stale" before each row, so even a change that leaves
  // the results as they were shows that it recalculated.
  QTest::newRow("wheel: typed") << 1 << "" << typeOver("20") << "20" << "28" << "10.000" << "";
  QTest::newRow("wheel: pasted") << 1 << "25.4" << key(Qt::Key_V, Qt::ControlModifier) << "25.4"
                                 << "22" << "9.979" << "";
  QTest::newRow("wheel: deleted, reads as 19.1") << 1 << "" << key(Qt::Key_Delete) << ""
                                                 << "29" << "9.891" << "";
  QTest::newRow("teeth: typed") << 2 << "" << typeOver("54") << "54" << "28" << "9.878" << "";
  // 10 x 5 / 19.05 = 2.62 gives 2 crests, not 3: the count is rounded down, not to the nearest.
  // The diameter is then 2 x 19.05 / 5 = 7.620.
  QTest::newRow("teeth: backspace") << 2 << "" << backspace << "5" << "2" << "7.620" << "";
  // Down means towards minus infinity: -29.396 becomes -30, not -29, and -30 x 19.05 / -56 =
  // 10.205 lies above the nominal diameter.
  QTest::newRow("teeth: pasted") << 2 << "-56" << key(Qt::Key_V, Qt::ControlModifier) << "-56"
                                 << "-30" << "10.205" << "";
  // A single-line box keeps the first line of a pasted text; what stays of it
  // reads as typed, a tab or a space inside included.
  QTest::newRow("teeth: pasted with a line break") << 2 << "54\n" << paste << "54" << "28"
                                                   << "9.878" << "";
  QTest::newRow("teeth: pasted lines, CR LF") << 2 << "54\r\n60\r\n" << paste << "54" << "28"
                                              << "9.878" << "";
  // The tab stays in the box and stops the text from reading, so the results are those of 56; the
  // spaces in the next row do not, and 54 counts.
  QTest::newRow("teeth: pasted with a tab, reads as 56") << 2 << "54\t\n" << paste << "54\t"
                                                         << "29" << "9.865" << "";
  QTest::newRow("teeth: pasted with spaces") << 2 << " 54 \n" << paste << " 54 " << "28"
                                             << "9.878" << "";
  // 10 x 546 / 19.05 = 286.6, so 286 crests, and 286 x 19.05 / 546 = 9.979.
  QTest::newRow("teeth: pasted inside, the text after stays") << 2 << "4\n9"
                                                              << pasteBeforeTheLastDigit << "546"
                                                              << "286" << "9.979" << "";
  QTest::newRow("teeth: pasted with a line break, undone") << 2 << "54\n" << pasteUndone << "56"
                                                           << "29" << "9.865" << "";
  QTest::newRow("teeth: lone sign reads as 56") << 2 << "" << typeOver("-") << "-" << "29"
                                                << "9.865" << "";
  // Unlike a lone sign, a lone separator reads as a number, so the recalculation runs into the
  // zero and both outputs keep their markers.
  QTest::newRow("teeth: lone separator reads as 0") << 2 << "" << typeOver(".") << "." << "stale"
                                                    << "stale" << "Floating point division by zero.";
  QTest::newRow("work: typed") << 3 << "" << typeOver("12.7") << "12.7" << "37" << "12.587" << "";
  QTest::newRow("work: cut, reads as 10") << 3 << "" << key(Qt::Key_X, Qt::ControlModifier) << ""
                                          << "29" << "9.865" << "";
  QTest::newRow("work: undone") << 3 << "" << undo << "10" << "29" << "9.865" << "";
}

void TamselFormTest::recalculatesOnEveryChange() {
  QFETCH(int, box);
  QFETCH(QString, clipboard);
  QFETCH(QTestEventList, events);
  QFETCH(QString, text);
  QFETCH(QString, count);
  QFETCH(QString, diameter);
  QFETCH(QString, error);

  ShowActive();
  if (!clipboard.isEmpty()) QGuiApplication::clipboard()->setText(clipboard);
  // After ShowActive, since the first showing writes results of its own and would wipe the
  // markers.
  SetOutputs("stale", "stale");
  QVERIFY(errorBoxes_.empty());
  Box(box)->setFocus();
  events.simulate(Box(box));
  QCOMPARE(Box(box)->text(), text);
  CompareOutputs(count, diameter);
  // Only the last error counts here; with none recorded, the null string equals the row's empty
  // one.
  QCOMPARE(errorBoxes_.empty() ? QString() : errorBoxes_.back().text, error);
}

void TamselFormTest::faults_data() {
  QTest::addColumn<QString>("wheel");
  QTest::addColumn<QString>("teeth");
  QTest::addColumn<QString>("work");
  QTest::addColumn<QString>("count");
  QTest::addColumn<QString>("error");

  const QString divisionByZero = "Floating point division by zero.";
  const QString invalid = "Invalid floating point operation.";
  const QString overflow = "Floating point overflow.";
  // The expected texts fit two divisions in turn, wheel by teeth for the pitch and then work by
  // pitch. Here the first is 19.05 / 0; in the next row it gives 0 and the second, 10 / 0, fails.
  QTest::newRow("no teeth") << "19.05" << "0" << "10" << "old" << divisionByZero;
  QTest::newRow("no wheel") << "0" << "56" << "10" << "old" << divisionByZero;
  // Zero over zero is invalid rather than a division by zero: at the first division here, at the
  // second in the next row.
  QTest::newRow("no wheel, no teeth") << "0" << "0" << "10" << "old" << invalid;
  QTest::newRow("no wheel, no work") << "0" << "56" << "0" << "old" << invalid;
  // 1e308 x 56 / 19.05 is about 2.94e308, past the largest double, about 1.80e308.
  QTest::newRow("work too large") << "19.05" << "56" << "1e308" << "old" << overflow;
  // About 29.4 thousand million crests: a fine double, but too many for a 32-bit count.
  QTest::newRow("count out of range") << "19.05" << "56" << "1e10" << "old"
                                      << "Number of crests is out of range.";
  // A fault of the last step: the new count stays beside the old diameter.
  QTest::newRow("perfect diameter too large") << "1.6741951548809428e+299" << "1"
                                              << "1.7976931348623157e308" << "1073765582"
                                              << overflow;
}

void TamselFormTest::faults() {
  QFETCH(QString, wheel);
  QFETCH(QString, teeth);
  QFETCH(QString, work);
  QFETCH(QString, count);
  QFETCH(QString, error);

  ShowActive();
  SetOutputs("old", "old");
  SetInputs(wheel, teeth, work);
  CompareOutputs(count, "old");
  // Exactly one, because SetInputs causes a single recalculation however many texts it sets.
  QCOMPARE(errorBoxes_.size(), 1u);
  QCOMPARE(errorBoxes_[0].caption, "Orbisk");
  QCOMPARE(errorBoxes_[0].icon, QMessageBox::Critical);
  QCOMPARE(errorBoxes_[0].text, error);
  QCOMPARE(errorBoxes_[0].buttons, QMessageBox::Ok);

  // After the box the window carries on: the next change recalculates.
  SetInputs("19.05", "56", "10");
  CompareOutputs("29", "9.865");
  // Still the first box: the good recalculation added none.
  QCOMPARE(errorBoxes_.size(), 1u);
}

// Besides the paste key: the context menu's Paste, the box's paste() and
// insert() (as a middle-click inserts), a drop, and a text set by the
// program; in every box, outputs included.
void TamselFormTest::everyWayInKeepsTheFirstLine_data() {
  QTest::addColumn<int>("box");
  QTest::addColumn<QString>("way");
  for (int box = 1; box <= 5; ++box) {
    // Five ways for each of five boxes, 25 rows, each with its own form.
    for (const char* way : {"context menu", "paste", "insert", "drop", "setText"})
      QTest::addRow("Edit%d: %s", box, way) << box << QString::fromLatin1(way);
  }
}

void TamselFormTest::everyWayInKeepsTheFirstLine() {
  QFETCH(int, box);
  QFETCH(QString, way);
  ShowActive();
  QLineEdit* edit = Box(box);
  // With the cursor before the "1", an insertion gives "541", which shows both that the second
  // line was dropped and that the text already there was kept. setText replaces everything and
  // leaves "54".
  edit->setText("1");
  edit->setCursorPosition(0);
  const QString incoming = "54\n60";
  if (way == "context menu") {
    QGuiApplication::clipboard()->setText(incoming);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), edit->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(edit, &event);
    // The menu opens without blocking, so it can be fetched as the active popup once the event has
    // been sent.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    const QList<QAction*> actions = menu->actions();
    const auto paste = std::find_if(actions.cbegin(), actions.cend(), [](const QAction* action) {
      // Only the beginning is compared, since the shortcut may follow the name in the action's
      // text.
      return action->text().startsWith("&Paste");
    });
    QVERIFY(paste != actions.cend());
    (*paste)->trigger();
    menu->close();
  } else if (way == "paste") {
    QGuiApplication::clipboard()->setText(incoming);
    edit->paste();
  } else if (way == "insert") {
    edit->insert(incoming);
  } else if (way == "drop") {
    QMimeData data;
    data.setText(incoming);
    // A drop lands where the pointer is, not at the cursor, so the pointer is aimed at the
    // cursor's own rectangle to put the text before the "1".
    const QRectF cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
    const QPoint at = cursor.center().toPoint();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // A drag in its natural order; the box has to accept the enter and move before the drop.
    for (QEvent* event : std::initializer_list<QEvent*>{&enter, &move, &drop})
      QApplication::sendEvent(edit, event);
  } else {
    edit->setText(incoming);
  }
  QCOMPARE(edit->text(), way == "setText" ? "54" : "541");
  if (way == "context menu") {  // a paste as the paste keys make it: undo takes it back
    // A text set by setText cannot be undone, so the "1" is where undo ends.
    edit->undo();
    QCOMPARE(edit->text(), "1");
  }
}

// Qt's boxes hold 32767 characters unless told otherwise; the window's boxes
// take a text of any length, and read it as orbisk-calc does.
void TamselFormTest::aLongTextReadsWhole() {
  ShowActive();
  // The digits that count come last: cut at 32767 characters the text would be all zeros and read
  // as 0, not as 12.7, which gives 37 crests.
  const QString text = QString(100'000, u'0') + "12.7";
  QGuiApplication::clipboard()->setText(text);
  form_->Edit3->setFocus();
  QTest::keyClick(form_->Edit3, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(form_->Edit3, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(form_->Edit3->text().size(), text.size());
  CompareOutputs("37", "12.587");
}

// A result wider than its box shows its leading digits after each write.
void TamselFormTest::outputsShowTheBeginningOfTheirText() {
  ShowActive();
  // 5e21 x 3 / 1.2345678901234567e20 = 121.5 gives 121 crests, and 5.1e21 gives 123. The second
  // round writes over a long text already shown, so the view has to return to the beginning, not
  // merely start there.
  const std::pair<QString, QString> rounds[] = {{"5e21", "4.97942382349794E+21"},
                                               {"5.1e21", "5.06172834950617E+21"}};
  for (const auto& [work, diameter] : rounds) {
    SetInputs("1.2345678901234567e20", "3", work);
    QCOMPARE(form_->Edit5->text(), diameter);
    const QLineEdit& box = *form_->Edit5;
    // Makes sure the text really is too wide; one that fitted would show its beginning anyway.
    QVERIFY(box.fontMetrics().horizontalAdvance(box.text()) > box.width());
    QCOMPARE(form_->Edit4->cursorPosition(), 0);
    QCOMPARE(box.cursorPosition(), 0);
    form_->Edit5->repaint();  // the view follows the cursor as the box is drawn
    const int cursorX = box.inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    // A view scrolled to the end would put the cursor's place at or beyond the left edge or leave
    // it elsewhere than at 0; together with the position checked above, this ties the first digit
    // to the left part of the box.
    QVERIFY2(cursorX < box.width() / 4, qPrintable(QStringLiteral("cursor drawn at x = %1").arg(cursorX)));
  }
}

void TamselFormTest::textTypedIntoAnOutputStaysUntilTheNextChange() {
  ShowActive();
  for (QLineEdit* output : {form_->Edit4, form_->Edit5}) {
    output->setFocus();
    // The form leaves the cursor of an output at the beginning, so End is needed to type after the
    // result.
    QTest::keyClick(output, Qt::Key_End);
    QTest::keyClicks(output, " typed");
  }
  CompareOutputs("29 typed", "9.865 typed");
  // Work goes from "10" to "1": 1 x 56 / 19.05 = 2.94 gives 2 crests, and 2 x 19.05 / 56 = 0.680.
  // Both typed texts are replaced.
  QTest::keyClick(form_->Edit3, Qt::Key_Backspace);
  CompareOutputs("2", "0.680");
}

void TamselFormTest::comingBackToTheWindowDoesNotRecalculate() {
  ShowActive();
  // The first showing has already recalculated, so from here on a lost marker means that a later
  // return to the window did so again.
  SetOutputs("kept", "kept");
  QWidget other;
  other.show();
  other.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&other));
  form_->showMinimized();
  form_->showNormal();
  form_->hide();
  form_->show();
  ShowActive();
  CompareOutputs("kept", "kept");
}

void TamselFormTest::resizingMovesNoControl() {
  ShowActive();
  QList<QRect> before;
  for (QWidget* child : form_->findChildren<QWidget*>()) before << child->geometry();
  form_->resize(form_->width() + 150, form_->height() + 90);
  // Waits until the new width has taken effect; geometries read earlier would match without
  // proving anything.
  QTRY_COMPARE(form_->width() >= 348 + 150, true);
  QList<QRect> after;
  for (QWidget* child : form_->findChildren<QWidget*>()) after << child->geometry();
  // findChildren goes through nested widgets too and in the same order both times, so the lists
  // compare widget by widget.
  QCOMPARE(after, before);
}

int main(int argc, char** argv) {
  // Must exist before any widget. It is declared before the test object and so is destroyed after
  // it, along with any form the test still holds.
  orbisk::Application application(argc, argv);
  // Set before the tests run, since they expect this title on the window and on the error boxes.
  application.SetTitle(QStringLiteral("Orbisk"));
  TamselFormTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "tamsel_test.moc"
