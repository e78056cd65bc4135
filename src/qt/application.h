// The application object, and how the form's events reach its handler.
//
// The window is a Qt widget form. This thin layer gives it what it needs
// from around it: the application's title, the user's decimal separator
// (read exactly as orbisk-calc reads it, so that the two always agree), the
// forms the application creates and owns, and the error box, which shows the
// texts the core makes. A handler bound with OnChange or OnFirstShow runs
// inside Dispatch, which shows whatever else it throws (out of memory, say)
// in the error box too, so that no exception ever travels through Qt's event
// loop and the window carries on after the user closes the box.
#pragma once

#include <QApplication>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLineEdit;
class QMessageBox;

namespace orbisk {

class Application : public QApplication {
 public:
  /// Opens the display. When that fails, prints one line on standard error
  /// and ends the process with status 1.
  Application(int& argc, char** argv);
  ~Application() override;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  [[nodiscard]] static Application& Instance();

  /// Names the task-bar entry and captions every error box.
  void SetTitle(const QString& title);

  /// Creates a form owned by the application; the first one is the main form.
  template <class Form>
  void CreateForm(Form*& reference) {
    auto form = std::make_unique<Form>();
    reference = form.get();
    Adopt(std::move(form));
  }

  /// Shows the main form and runs the event loop until it is closed.
  int Run();

  /// The user's decimal separator, read at start-up and again whenever Qt
  /// announces a change of locale.
  [[nodiscard]] const std::string& DecimalSeparator() const noexcept { return separator_; }

  /// The error box: modal, captioned with the title, the critical icon, an
  /// OK button, and `text` as it is ("Floating point division by zero.").
  void ShowError(const std::string& text);

  /// Receives each error box instead of its being shown; for tests, which
  /// must never wait on a modal box.
  using ErrorBoxHook = std::function<void(QMessageBox&)>;
  void SetErrorBoxHook(ErrorBoxHook hook) { errorBoxHook_ = std::move(hook); }

 protected:
  bool event(QEvent* event) override;

 private:
  void Adopt(std::unique_ptr<QWidget> form);

  std::vector<std::unique_ptr<QWidget>> forms_;
  std::string separator_;
  ErrorBoxHook errorBoxHook_;
};

using Handler = std::function<void()>;

/// Runs an event's handler; what it throws is shown in the error box.
void Dispatch(const Handler& handler) noexcept;

/// Runs the handler on every change of the box's text: typing, paste, cut,
/// deletion, undo, or a text set by the program.
void OnChange(QLineEdit* box, Handler handler);

/// Makes the box a single-line box: a text with line breaks that reaches it
/// (pasted, dropped, inserted or set) keeps only its first line, so that
/// "54" with a line break, as copied from a terminal, reads as 54. Tabs and
/// spaces stay as they are.
void KeepFirstLine(QLineEdit* box);

/// Runs the handler once, as the form first comes up (before it is drawn).
/// Showing it again after minimising does not repeat it.
void OnFirstShow(QWidget* form, Handler handler);

/// Places the form in the middle of its screen; needs no window manager.
void CentreOnScreen(QWidget* form);

}  // namespace orbisk
