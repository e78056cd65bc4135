#include "planner_style.h"

#include <QApplication>
#include <QGroupBox>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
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
  if (element != PE_FrameGroupBox || option == nullptr || painter == nullptr || baseStyle() == nullptr ||
      !IsFusion(*baseStyle())) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  if (groupFrame_.isNull()) groupFrame_ = QPixmap::fromImage(ReadPng(Picture(QStringLiteral("fusion_groupbox.png"))));
  if (groupFrame_.isNull()) {  // not this Qt's picture
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  // As Fusion draws it: the picture stretched, its edges kept, from a few
  // pixels below the title's line (or the top, for a box with neither title
  // nor check box) down.
  constexpr int kBelowTitle = 3;
  constexpr int kEdge = 6;
  int top = kBelowTitle;
  const auto* box = qobject_cast<const QGroupBox*>(widget);
  if (box == nullptr || box->isCheckable() || !box->title().isEmpty())
    top += std::max(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget), option->fontMetrics.height());
  qDrawBorderPixmap(painter, option->rect.adjusted(0, top, 0, 0), QMargins(kEdge, kEdge, kEdge, kEdge), groupFrame_);
}

void UsePlannerStyle() {
  if (!IsFusion(*QApplication::style())) return;
  QApplication::setStyle(new PlannerStyle(QStyleFactory::create(QStringLiteral("fusion"))));
}
