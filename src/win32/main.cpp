/*
 * Starts the application with its main form and returns Run's result; a std::exception on the way
 * is shown and ends in 0.
 */
#include "application.h"
#include "tamsel.h"

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int /*show*/) {
  orbisk::Application application;
  try {
    application.SetTitle(L"Orbisk");
    application.CreateForm(TamselForm);
    return application.Run();
  } catch (const std::exception& error) {
    application.ShowError(error.what());
  }
  return 0;
}
