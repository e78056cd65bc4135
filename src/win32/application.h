// The application object of the Windows window, as thin as the Qt one: the
// title that captions every error box, the user's decimal separator (read at
// start-up and again when Windows announces a change of its regional
// settings), the forms it creates and owns, the message loop, and the error
// box, which shows the texts the core makes. Every handler runs inside
// Dispatch, which shows whatever else it throws in the error box too, so
// that no exception travels through the system's callbacks; the loop goes on
// after the user closes the box.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "form.h"

namespace orbisk {

class Application {
 public:
  Application();
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  [[nodiscard]] static Application& Instance();

  /// Names the task-bar button and captions every error box.
  void SetTitle(std::wstring title) { title_ = std::move(title); }

  /// Creates a form owned by the application; the first one is the main form.
  template <class FormClass>
  void CreateForm(FormClass*& reference) {
    auto form = std::make_unique<FormClass>();
    reference = form.get();
    forms_.push_back(std::move(form));
  }

  /// Shows the main form and runs the message loop until it is closed.
  int Run();

  /// The user's decimal separator in UTF-8, as the core takes it.
  [[nodiscard]] const std::string& DecimalSeparator() const noexcept { return separator_; }
  /// Reads the separator again; the next recalculation uses it.
  void ReadDecimalSeparator();

  /// The error box: modal and owned by the main form, captioned with the
  /// title, the stop icon, an OK button, and `text` as it is ("Floating
  /// point division by zero.").
  void ShowError(const std::string& text) noexcept;

  /// The main form's window, which owns the error boxes.
  [[nodiscard]] HWND MainWindow() const noexcept;

 private:
  std::wstring title_;
  std::string separator_;
  std::vector<std::unique_ptr<Form>> forms_;
};

/// Runs an event's handler; whatever it throws is shown in the error box.
void Dispatch(const Handler& handler) noexcept;

}  // namespace orbisk
