#include "tamsel.h"

#include <string>

#include "application.h"
#include "orbisk/numtext.h"
#include "orbisk/recalc.h"
#include "tamsel_ids.h"

TTamselForm* TamselForm = nullptr;

namespace {

// The two output boxes as the recalculation writes them.
class OutputBoxes final : public orbisk::OutputBoxes {
 public:
  OutputBoxes(HWND count, HWND perfectDiameter) : count_(count), perfectDiameter_(perfectDiameter) {}
  void SetCount(std::string text) override { orbisk::SetText(count_, text); }
  void SetPerfectDiameter(std::string text) override { orbisk::SetText(perfectDiameter_, text); }

 private:
  HWND count_;
  HWND perfectDiameter_;
};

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
  const std::string& separator = orbisk::Application::Instance().DecimalSeparator();
  for (HWND input : {Edit1, Edit2, Edit3})
    orbisk::SetText(input, orbisk::WithSeparator(orbisk::TextOf(input), separator));
  const auto recalculate = [this] { Edit1Change(); };
  OnActivate(recalculate);
  for (HWND input : {Edit1, Edit2, Edit3}) OnChange(input, recalculate);
  for (HWND output : {Edit4, Edit5}) OnButtonFace(output);
}

void TTamselForm::Edit1Change() {
  const std::string wheelDiameter = orbisk::TextOf(Edit1);
  const std::string teeth = orbisk::TextOf(Edit2);
  const std::string workDiameter = orbisk::TextOf(Edit3);
  OutputBoxes outputs(Edit4, Edit5);
  orbisk::Recalculate({wheelDiameter, teeth, workDiameter}, orbisk::Application::Instance().DecimalSeparator(),
                      outputs);
}
