// The main window: three input boxes (wheel diameter, teeth, nominal work
// diameter) and two output boxes (number of crests, perfect work diameter).
// Its controls, texts and tab order come from tamsel.ui; the start texts of
// the inputs are written with the user's decimal separator. The window's first
// showing and every text change of Edit1, Edit2 and Edit3 run Edit1Change,
// which recalculates both outputs from the three texts. Nothing reads the
// output boxes; writing them triggers nothing.
#pragma once

#include <QWidget>

#include "ui_tamsel.h"

class TTamselForm : public QWidget, public Ui::TTamselForm {
  Q_OBJECT

 public:
  explicit TTamselForm(QWidget* parent = nullptr);

  /// Writes the crest count into Edit4, then the perfect diameter into
  /// Edit5. A fault shows the error box, the boxes not yet written left as
  /// they were.
  void Edit1Change();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void WriteStartTextsWithTheUsersSeparator();
  void PaintOutputsOnButtonFace();
};

/// The main window, created by the application at start-up.
extern TTamselForm* TamselForm;
