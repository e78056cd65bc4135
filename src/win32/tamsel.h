// The main window: three input boxes (wheel diameter, teeth, nominal work
// diameter) and two output boxes (number of crests, perfect work diameter).
// Its controls, texts and tab order come from the form description
// TTamselForm in tamsel.rc; the inputs' start texts are written with the
// user's decimal separator. The form's first activation and every text
// change of Edit1, Edit2 and Edit3 run Edit1Change, which recalculates both
// outputs from the three texts. Nothing reads the output boxes; writing them
// triggers nothing.
#pragma once

#include "form.h"

class TTamselForm : public orbisk::Form {
 public:
  TTamselForm();

  /// Writes the crest count into Edit4, then the perfect diameter into
  /// Edit5. A fault shows the error box, the boxes not yet written left as
  /// they were.
  void Edit1Change();

  HWND Label1, Label2, Label3, Label4, Label5;
  HWND Edit1, Edit2, Edit3, Edit4, Edit5;
};

/// The main window, created by the application at start-up.
extern TTamselForm* TamselForm;
