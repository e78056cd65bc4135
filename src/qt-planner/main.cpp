#include "application.h"
#include "planner_window.h"
#include "window_language.h"

int main(int argc, char* argv[]) {
  orbisk::Application application(argc, argv);
  const WindowLanguage language;  // before the form is built, so that it is built in it
  application.SetTitle(QStringLiteral("Orbisk Planner"));
  QGuiApplication::setDesktopFileName(QStringLiteral(ORBISK_PLANNER_ID));
  PlannerWindow* window = nullptr;
  application.CreateForm(window);
  return application.Run();
}
