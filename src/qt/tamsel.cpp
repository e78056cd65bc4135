#include "tamsel.h"

#include <QByteArray>
#include <QLabel>
#include <QLineEdit>
#include <optional>
#include <string>
#include <string_view>

#include "application.h"
#include "orbisk/recalc.h"

TTamselForm* TamselForm = nullptr;

namespace {

std::string_view View(const QByteArray& text) {
  return {text.constData(), static_cast<std::size_t>(text.size())};
}

// Shows the beginning of the text, the leading digits of a long number,
// where setting it would leave the cursor, and the view, at its end.
void Write(QLineEdit& box, const std::string& text) {
  box.setText(QString::fromStdString(text));
  box.setCursorPosition(0);
}

// How the core reads the boxes and writes the outputs: with the user's
// separator, each box's fallback for a text that does not read, and the
// error box's texts.
orbisk::Options WindowOptions() {
  return {orbisk::Application::Instance().DecimalSeparator(), std::nullopt, orbisk::Audience::Window,
          orbisk::Strictness::Lenient};
}

}  // namespace

TTamselForm::TTamselForm(QWidget* parent) : QWidget(parent) {
  setupUi(this);
  WriteStartTextsWithTheUsersSeparator();
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  QFont font = this->font();
  font.setPixelSize(13);
  setFont(font);
  for (QLabel* label : {Label1, Label2, Label3, Label4, Label5}) label->adjustSize();
  setBackgroundRole(QPalette::Button);
  PaintOutputsOnButtonFace();
  for (QLineEdit* box : {Edit1, Edit2, Edit3, Edit4, Edit5}) orbisk::KeepFirstLine(box);
  Edit1->setFocus();
  orbisk::CentreOnScreen(this);

  const auto recalculate = [this] { Edit1Change(); };
  orbisk::OnFirstShow(this, recalculate);
  for (QLineEdit* input : {Edit1, Edit2, Edit3}) orbisk::OnChange(input, recalculate);
}

void TTamselForm::Edit1Change() {
  const QByteArray wheelDiameter = Edit1->text().toUtf8();
  const QByteArray teeth = Edit2->text().toUtf8();
  const QByteArray workDiameter = Edit3->text().toUtf8();
  const orbisk::RecalcAnswer answer =
      orbisk::Recalculate({View(wheelDiameter), View(teeth), View(workDiameter)}, WindowOptions());
  if (answer.count) Write(*Edit4, *answer.count);
  if (answer.perfectDiameter) Write(*Edit5, *answer.perfectDiameter);
  if (answer.outcome != orbisk::Outcome::Answered) orbisk::Application::Instance().ShowError(answer.message);
}

// The form writes its start texts with "." ("19.05"); the user reads and
// types numbers with the regional separator, under which "19.05" may not read
// at all. Each input's start text is set again as the user would type it,
// before any handler is bound, so the first recalculation reads the wheel
// diameter the box shows. Setting a text clears the box's undo steps, so undo
// never brings the form's own text back.
void TTamselForm::WriteStartTextsWithTheUsersSeparator() {
  const orbisk::Options options = WindowOptions();
  for (QLineEdit* input : {Edit1, Edit2, Edit3}) {
    const QByteArray text = input->text().toUtf8();
    input->setText(QString::fromStdString(orbisk::StartText(View(text), options)));
  }
}

void TTamselForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) PaintOutputsOnButtonFace();
  QWidget::changeEvent(event);
}

// The output boxes differ from the inputs only in their background, the
// palette's button face; they stay ordinary editable boxes.
void TTamselForm::PaintOutputsOnButtonFace() {
  for (QLineEdit* output : {Edit4, Edit5}) {
    QPalette palette = output->palette();
    palette.setColor(QPalette::Base, this->palette().color(QPalette::Button));
    output->setPalette(palette);
  }
}
