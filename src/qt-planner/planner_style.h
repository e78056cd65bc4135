// The application's style as the planning window uses it.
//
// Fusion reads two of the pictures the planning window shows as files whose
// format it does not say: the icon of the button a menu bar shows when its
// menus do not fit (asked for as the menu bar is made), and the picture it
// stretches over a group box for its frame. For such a file Qt loads every
// image-format plug-in to ask whether it knows it: those were the
// plug-ins' only use in the planner, and a millisecond of its start.
// PlannerStyle gives the same icon and draws the same frame, their pictures
// read as the PNG files they are; everything else is Fusion's own. It draws
// the group boxes' frames and the tab widget's in bands of rows, so that Qt
// blends each band on the painting thread rather than handing the tall
// whole to its thread pool and waiting (planner_style.cpp says why).
#pragma once

#include <QPixmap>
#include <QProxyStyle>

class PlannerStyle final : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  [[nodiscard]] QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                                   const QWidget* widget = nullptr) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

 private:
  mutable QPixmap groupFrame_;  // read at the first frame drawn
  mutable bool groupFrameRowsAlike_ = false;
};

/// Sets PlannerStyle over the application's style where that is Fusion
/// (whose icons it gives); any other style stays as it is.
void UsePlannerStyle();
