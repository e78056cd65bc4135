/*
 * Starts the application with a single form and returns what its loop returns.
 */
#include "application.h"
#include "tamsel.h"

int main(int argc, char* argv[]) {
  orbisk::Application application(argc, argv);
  application.SetTitle(QStringLiteral("Orbisk"));
  application.CreateForm(TamselForm);
  return application.Run();
}
