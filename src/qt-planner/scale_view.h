// The verdict's scale: the span from the tracking diameter at or below the
// work diameter to the one above it, the 4 % and 8 % bands and the
// tolerance round each end, and the marker where the work diameter lies,
// from the check's drawing fractions and labels. It draws what it is given
// and works nothing out.
#pragma once

#include <QString>
#include <QWidget>
#include <vector>

namespace orbisk {
struct CheckAnswer;
}

class ScaleView : public QWidget {
  Q_OBJECT

 public:
  explicit ScaleView(QWidget* parent = nullptr);

  /// The check's scale; an unanswered check (or one with fewer than two
  /// tracking diameters round it) draws an empty span.
  void SetScale(const orbisk::CheckAnswer& check, bool answered);

  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct End {
    QString crests;
    QString diameter;
  };
  bool drawn_ = false;
  std::vector<End> ends_;
  double blankAt_ = 0;
  double preciseBand_ = 0;
  double generalBand_ = 0;
  double toleranceBand_ = 0;
  QString marker_;
  QString verdict_;
};
