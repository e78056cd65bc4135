/*
 * Draws a check's verdict as a marker on a horizontal axis between two labelled ends. SetScale
 * copies the check's fractions and texts into the widget and asks for a repaint; painting works
 * from these copies alone, so the check need not outlive the call. The fractions are shares of the
 * axis, 0 at its left end and 1 at its right, and become pixels only while painting, so a resize
 * needs no new check.
 */
#include "scale_view.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "orbisk/catalog.h"
#include "orbisk/planning.h"

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The marker's colour by the verdict's name (planning.h: VerdictName).
QColor VerdictColour(const QString& verdict) {
  if (verdict == QLatin1String("precise")) return {0x1b, 0x7f, 0x3b};
  if (verdict == QLatin1String("general")) return {0x8a, 0x6d, 0x00};
  if (verdict == QLatin1String("within")) return {0x1f, 0x5f, 0xa8};
  if (verdict == QLatin1String("beyond")) return {0xb3, 0x5c, 0x00};
  return {0xb0, 0x1c, 0x1c};
}

}  // namespace

ScaleView::ScaleView(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAccessibleName(Text(orbisk::Say("Scale")));
}

void ScaleView::SetScale(const orbisk::CheckAnswer& check, bool answered) {
  // Only the first and last rows of the check become ends: of three, the middle one is left out.
  // With fewer than two, ends_ stays empty and painting stops after the bare axis.
  drawn_ = answered && check.around.size() >= 2;
  ends_.clear();
  if (drawn_) {
    for (const auto* row : {&check.around.front(), &check.around.back()})
      ends_.push_back({Text(orbisk::CrestsText(row->count)), Text(row->diameter)});
  }
  blankAt_ = check.blankAt;
  preciseBand_ = check.preciseBand;
  generalBand_ = check.generalBand;
  toleranceBand_ = check.toleranceBand;
  marker_ = Text(check.marker);
  verdict_ = Text(std::string(orbisk::VerdictName(check.verdict)));
  setAccessibleDescription(answered ? Text(check.scale) : QString());
  update();
}

// The drawing reaches three text lines and 29 pixels down: with lines of 16 pixels that is 77,
// which fits in 4 * 16 + 28 = 92.
QSize ScaleView::sizeHint() const { return {360, fontMetrics().height() * 4 + 28}; }

QSize ScaleView::minimumSizeHint() const { return {200, sizeHint().height()}; }

void ScaleView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QFontMetrics metrics = fontMetrics();
  const int line = metrics.height();
  const double left = 12;
  const double right = width() - 12.0;
  const double span = std::max(1.0, right - left);
  const double axis = line + 16.0;  // below the marker's label
  const double bandHeight = 14;
  const auto x = [&](double at) { return left + std::clamp(at, -0.05, 1.05) * span; };

  painter.setPen(palette().color(QPalette::Mid));
  painter.drawLine(QPointF(left, axis), QPointF(right, axis));
  if (!drawn_) return;

  // The bands round each tracking diameter: the trade's 8 % and 4 %, then the
  // user's tolerance as a frame over them.
  const QColor general(0xe8, 0xc5, 0x47, 110);
  const QColor precise(0x3c, 0xa8, 0x5a, 140);
  // The bands reach out past the ends; the clip leaves only what lies between them.
  painter.setClipRect(QRectF(left, 0, span, height()));
  for (const double end : {0.0, 1.0}) {
    painter.fillRect(QRectF(x(end - generalBand_), axis - bandHeight / 2, 2 * generalBand_ * span, bandHeight),
                     general);
    painter.fillRect(QRectF(x(end - preciseBand_), axis - bandHeight / 2, 2 * preciseBand_ * span, bandHeight),
                     precise);
    // The painter has no brush, so the rectangle is only a dashed outline and the bands show
    // through it.
    QPen tolerance(palette().color(QPalette::WindowText), 1, Qt::DashLine);
    painter.setPen(tolerance);
    painter.drawRect(QRectF(x(end - toleranceBand_), axis - bandHeight / 2 - 2, 2 * toleranceBand_ * span,
                            bandHeight + 4));
  }
  painter.setClipping(false);

  // The two tracking diameters, labelled below the axis.
  painter.setPen(palette().color(QPalette::WindowText));
  for (std::size_t i = 0; i < ends_.size(); ++i) {
    const double at = i == 0 ? left : right;
    painter.drawLine(QPointF(at, axis - bandHeight / 2 - 4), QPointF(at, axis + bandHeight / 2 + 4));
    const Qt::Alignment align = i == 0 ? Qt::AlignLeft : Qt::AlignRight;
    // At a width of 360 the left label's box runs from 0 to 168 and the right one's from 180 to
    // 360, 12 pixels apart.
    const QRectF box = i == 0 ? QRectF(0, axis + bandHeight / 2 + 6, span / 2, 2 * line)
                              : QRectF(left + span / 2, axis + bandHeight / 2 + 6, span / 2 + 12, 2 * line);
    painter.drawText(box, static_cast<int>(align | Qt::AlignTop), ends_[i].crests + QLatin1Char('\n') + ends_[i].diameter);
  }

  // The marker: a triangle pointing at the work diameter, its label above,
  // kept inside the drawing.
  const double at = x(blankAt_);
  QPainterPath triangle;
  triangle.moveTo(at, axis - 2);
  triangle.lineTo(at - 6, axis - 12);
  triangle.lineTo(at + 6, axis - 12);
  triangle.closeSubpath();
  painter.fillPath(triangle, VerdictColour(verdict_));
  const int labelWidth = metrics.horizontalAdvance(marker_) + 4;
  // At a width of 360, a label 80 wide for a marker at 348 would start at 308 and is moved back to
  // 280. The inner max keeps the upper bound from falling below 0 when the label is wider than the
  // widget, which std::clamp does not allow.
  const double labelLeft = std::clamp(at - labelWidth / 2.0, 0.0, std::max(0.0, width() - double(labelWidth)));
  painter.drawText(QRectF(labelLeft, axis - 14 - line, labelWidth, line), Qt::AlignCenter, marker_);
}
