#include "tamsel.h"

#include <optional>
#include <string>

#include "application.h"
#include "orbisk/recalc.h"
#include "tamsel_ids.h"

TTamselForm* TamselForm = nullptr;

namespace {

// How the core reads the boxes and writes the outputs: with the user's
// separator, each box's fallback for a text that does not read, and the
// error box's texts.
orbisk::Options WindowOptions() {
  return {orbisk::Application::Instance().DecimalSeparator(), std::nullopt, orbisk::Audience::Window,
          orbisk::Strictness::Lenient};
}

}  // namespace

TTamselForm::TTamselForm()
    : Form(L"TTamselForm"),
      Label1(Control(ORBISK_LABEL1)),
      Label2(Control(ORBISK_LABEL2)),
      Label3(Control(ORBISK_LABEL3)),
      Label4(Control(ORBISK_LABEL4)),
      Label5(Control(ORBISK_LABEL5)),
      Edit1(Control(ORBISK_EDIT1)),
      Edit2(Control(ORBISK_EDIT2)),
      Edit3(Control(ORBISK_EDIT3)),
      Edit4(Control(ORBISK_EDIT4)),
      Edit5(Control(ORBISK_EDIT5)) {
  // The inputs' start texts ("19.05") as the user would type them, with the
  // separator read at start-up, so that the first recalculation reads them
  // as the numbers they are; before the handlers are bound, so that writing
  // them recalculates nothing.
  const orbisk::Options options = WindowOptions();
  for (HWND input : {Edit1, Edit2, Edit3}) orbisk::SetText(input, orbisk::StartText(orbisk::TextOf(input), options));
  const auto recalculate = [this] { Edit1Change(); };
  OnActivate(recalculate);
  for (HWND input : {Edit1, Edit2, Edit3}) OnChange(input, recalculate);
  for (HWND output : {Edit4, Edit5}) OnButtonFace(output);
}

void TTamselForm::Edit1Change() {
  const std::string wheelDiameter = orbisk::TextOf(Edit1);
  const std::string teeth = orbisk::TextOf(Edit2);
  const std::string workDiameter = orbisk::TextOf(Edit3);
  const orbisk::RecalcAnswer answer = orbisk::Recalculate({wheelDiameter, teeth, workDiameter}, WindowOptions());
  if (answer.count) orbisk::SetText(Edit4, *answer.count);
  if (answer.perfectDiameter) orbisk::SetText(Edit5, *answer.perfectDiameter);
  if (answer.outcome != orbisk::Outcome::Answered) orbisk::Application::Instance().ShowError(answer.message);
}
