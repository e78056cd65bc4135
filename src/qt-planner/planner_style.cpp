#include "planner_style.h"

#include <QApplication>
#include <QGroupBox>
#include <QIcon>
#include <QImageReader>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTransform>
#include <algorithm>
#include <cstring>
#include <vector>
#include <qdrawutil.h>

namespace {

bool IsFusion(const QStyle& style) { return style.name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0; }

QImage ReadPng(const QString& path) {
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

// One of the pictures Qt's styles carry.
QString Picture(const QString& name) { return QStringLiteral(":/qt-project.org/styles/commonstyle/images/") + name; }

// Qt's raster engine hands any one blend of more than about 96 runs of
// pixels (a row's stretch between the children the widget does not paint
// under is one run) to the threads of its pool, split among them, and
// waits for them. For a frame's thin edges and faint middle that hand-over
// and waking up again cost many times the drawing: some 30 of them took
// 2 ms of the window's first frame. Drawn in bands of at most this many
// runs, each blend stays on this thread; the pixels are the same.
constexpr int kRunsInBand = 64;

// The region of the rectangle (in the painter's coordinates) that the
// painter may paint: all of it where that is not known.
QRegion Paintable(const QPainter& painter, const QRect& rect) {
  const QTransform toDevice = painter.deviceTransform();
  const QRegion clip = painter.paintEngine() != nullptr ? painter.paintEngine()->systemClip() : QRegion();
  if (toDevice.type() > QTransform::TxTranslate || clip.isEmpty()) return rect;
  return clip.translated(-qRound(toDevice.dx()), -qRound(toDevice.dy())) & rect;
}

// The rows of the rectangle in bands of at most kRunsInBand runs of what
// the painter may paint.
std::vector<QRect> Bands(const QPainter& painter, const QRect& rect) {
  const QRegion paintable = Paintable(painter, rect);
  std::vector<QRect> bands;
  int first = rect.top();  // of the band being filled
  int runs = 0;
  // A region's rectangles come in rows of equal top and bottom, left to right.
  for (auto it = paintable.begin(); it != paintable.end();) {
    const int top = it->top();
    const int bottom = it->bottom();
    int across = 0;
    for (; it != paintable.end() && it->top() == top; ++it) ++across;
    for (int y = top; y <= bottom;) {
      int rows = std::min((kRunsInBand - runs) / across, bottom + 1 - y);
      if (rows <= 0 && runs > 0) {
        bands.emplace_back(rect.left(), first, rect.width(), y - first);
        first = y;
        runs = 0;
        continue;
      }
      rows = std::max(rows, 1);
      runs += rows * across;
      y += rows;
    }
  }
  bands.emplace_back(rect.left(), first, rect.width(), rect.bottom() + 1 - first);
  return bands;
}

// The width of the group-box picture's edges, kept as they are where it
// is stretched.
constexpr int kEdge = 6;

// Whether the picture's rows between its top and bottom edges are all the
// same.
bool RowsAlike(const QImage& picture, int edge) {
  if (picture.height() <= 2 * edge) return false;
  const QImage rows = picture.convertToFormat(QImage::Format_ARGB32);
  const auto bytes = static_cast<std::size_t>(rows.bytesPerLine());
  for (int y = edge + 1; y < rows.height() - edge; ++y) {
    if (std::memcmp(rows.constScanLine(y), rows.constScanLine(edge), bytes) != 0) return false;
  }
  return true;
}

// Draws with the painter clipped to one rectangle of what it may paint at
// a time, at most kRunsInBand rows of it: Qt's lines of one pixel keep to
// a clip of one rectangle as they are drawn, not only as they are blended.
template <typename Draw>
void InBands(QPainter* painter, const QRect& rect, const Draw& draw) {
  for (const QRect& piece : Paintable(*painter, rect)) {
    for (int top = piece.top(); top <= piece.bottom(); top += kRunsInBand) {
      painter->save();
      painter->setClipRect(QRect(piece.left(), top, piece.width(), std::min(kRunsInBand, piece.bottom() + 1 - top)),
                           Qt::IntersectClip);
      draw();
      painter->restore();
    }
  }
}

}  // namespace

QIcon PlannerStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
  if (icon != SP_ToolBarHorizontalExtensionButton || baseStyle() == nullptr || !IsFusion(*baseStyle()))
    return QProxyStyle::standardIcon(icon, option, widget);
  const bool rightToLeft = option != nullptr ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
  QIcon pictures;
  for (const int size : {8, 16, 32}) {
    const QImage picture = ReadPng(Picture(
        QStringLiteral("toolbar-ext-h-%1%2.png").arg(rightToLeft ? QStringLiteral("rtl-") : QString()).arg(size)));
    // Not this Qt's pictures: Fusion's own icon.
    if (picture.isNull()) return QProxyStyle::standardIcon(icon, option, widget);
    pictures.addPixmap(QPixmap::fromImage(picture));
  }
  return pictures;
}

void PlannerStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
  if (option == nullptr || painter == nullptr || baseStyle() == nullptr || !IsFusion(*baseStyle()) ||
      (element != PE_FrameGroupBox && element != PE_FrameTabWidget)) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  if (element == PE_FrameTabWidget) {  // Fusion's lines, in bands
    InBands(painter, option->rect, [&] { QProxyStyle::drawPrimitive(element, option, painter, widget); });
    return;
  }
  if (groupFrame_.isNull()) {
    const QImage picture = ReadPng(Picture(QStringLiteral("fusion_groupbox.png")));
    groupFrame_ = QPixmap::fromImage(picture);
    groupFrameRowsAlike_ = RowsAlike(picture, kEdge);
  }
  if (groupFrame_.isNull()) {  // not this Qt's picture
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  // As Fusion draws it: the picture stretched, its edges kept, from a few
  // pixels below the title's line (or the top, for a box with neither title
  // nor check box) down.
  constexpr int kBelowTitle = 3;
  int top = kBelowTitle;
  const auto* box = qobject_cast<const QGroupBox*>(widget);
  if (box == nullptr || box->isCheckable() || !box->title().isEmpty())
    top += std::max(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget), option->fontMetrics.height());
  // Where the picture's rows between its edges are all alike, as Qt's are,
  // the top edge, the middle stretched band by band and the bottom edge
  // give the pixels of the picture stretched over the whole; otherwise the
  // whole is drawn once for each band, clipped to it.
  const QRect frame = option->rect.adjusted(0, top, 0, 0);
  const QRect picture = groupFrame_.rect();
  if (!groupFrameRowsAlike_ || frame.height() <= 2 * kEdge) {
    InBands(painter, frame,
            [&] { qDrawBorderPixmap(painter, frame, QMargins(kEdge, kEdge, kEdge, kEdge), groupFrame_); });
    return;
  }
  const QMargins sides(kEdge, 0, kEdge, 0);
  const auto strip = [&](const QRect& target, int sourceTop, int sourceHeight) {
    qDrawBorderPixmap(painter, target, sides, groupFrame_, QRect(0, sourceTop, picture.width(), sourceHeight), sides);
  };
  strip(QRect(frame.left(), frame.top(), frame.width(), kEdge), 0, kEdge);
  for (const QRect& band : Bands(*painter, frame.adjusted(0, kEdge, 0, -kEdge)))
    strip(band, kEdge, picture.height() - 2 * kEdge);
  strip(QRect(frame.left(), frame.bottom() + 1 - kEdge, frame.width(), kEdge), picture.height() - kEdge, kEdge);
}

void UsePlannerStyle() {
  if (!IsFusion(*QApplication::style())) return;
  QApplication::setStyle(new PlannerStyle(QStyleFactory::create(QStringLiteral("fusion"))));
}
