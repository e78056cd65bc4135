#include "application.h"
#include "planner_window.h"

int main(int argc, char* argv[]) {
  orbisk::Application application(argc, argv);
  application.SetTitle(QStringLiteral("Orbisk Planner"));
  QGuiApplication::setDesktopFileName(QStringLiteral(ORBISK_PLANNER_ID));
  PlannerWindow* window = nullptr;
  application.CreateForm(window);
  return application.Run();
}
