#include <QThreadPool>

#include "application.h"
#include "planner_style.h"
#include "planner_window.h"
#include "window_language.h"

int main(int argc, char* argv[]) {
  orbisk::Application application(argc, argv);
  const WindowLanguage language;  // before the form is built, so that it is built in it
  application.SetTitle(QStringLiteral("Orbisk Planner"));
  QGuiApplication::setDesktopFileName(QStringLiteral(ORBISK_PLANNER_ID));
  // Qt paints a large area by splitting it among the threads of its global
  // pool, which it starts for the first frame: for a window of this size,
  // starting them, and their faulting in the new window's memory side by
  // side, costs the first frame more than one thread filling it all. The
  // window itself runs nothing on the pool.
  QThreadPool::globalInstance()->setMaxThreadCount(1);
  UsePlannerStyle();
  PlannerWindow* window = nullptr;
  application.CreateForm(window);
  return application.Run();
}
