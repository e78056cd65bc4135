#include "application.h"

#include <unistd.h>

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QValidator>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "orbisk/guarded.h"
#include "orbisk/separator.h"

namespace orbisk {
namespace {

// Opening the display, Qt reports a failure as warnings and then a fatal
// message, after which it aborts (and may leave a core dump). While the
// display opens, messages are held back; a fatal one ends the program at
// once with one line that says why. Held messages are passed on once the
// display is open.
//
// The reason is the first of the most severe held messages: a critical
// message before a warning, and either before the debug and info lines that
// logging adds (QT_DEBUG_PLUGINS, QT_LOGGING_RULES). With none of those, the
// fatal message's first line says what failed.
struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};
std::vector<HeldMessage>* heldMessages = nullptr;

bool Unset(const char* name) { return qEnvironmentVariableIsEmpty(name); }

int Severity(QtMsgType type) {
  switch (type) {
    case QtCriticalMsg: return 2;
    case QtWarningMsg: return 1;
    default: return 0;  // debug and info: what logging adds
  }
}

[[noreturn]] void FailToStart(const QString& fatalText) {
  QString cause = fatalText.section(QLatin1Char('\n'), 0, 0);
  if (Unset("DISPLAY") && Unset("WAYLAND_DISPLAY") && Unset("QT_QPA_PLATFORM")) {
    cause = QStringLiteral("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  } else {
    int severity = 0;
    for (const HeldMessage& message : *heldMessages) {
      if (Severity(message.type) > severity) {
        severity = Severity(message.type);
        cause = message.text;  // the platform's own reason
      }
    }
  }
  const QByteArray line = "orbisk: cannot open the window: " + cause.simplified().toUtf8() + '\n';
  [[maybe_unused]] const auto written = ::write(STDERR_FILENO, line.constData(), static_cast<std::size_t>(line.size()));
  std::_Exit(EXIT_FAILURE);
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) FailToStart(text);
  heldMessages->push_back({type, QByteArray(context.category), text});
}

int& HoldMessagesWhileTheDisplayOpens(int& argc) {
  heldMessages = new std::vector<HeldMessage>;
  qInstallMessageHandler(HoldMessage);
  return argc;
}

void PassOnHeldMessages() {
  qInstallMessageHandler(nullptr);
  const std::unique_ptr<std::vector<HeldMessage>> held(std::exchange(heldMessages, nullptr));
  for (const auto& message : *held) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
    qt_message_output(message.type, context, message.text);
  }
}

}  // namespace

Application::Application(int& argc, char** argv)
    : QApplication(HoldMessagesWhileTheDisplayOpens(argc), argv),
      separator_(DecimalSeparatorFromEnvironment()) {
  PassOnHeldMessages();
  setApplicationVersion(QStringLiteral(ORBISK_VERSION));
  setDesktopFileName(QStringLiteral(ORBISK_APP_ID));
  // Read as PNG, without asking the image-format plugins: a reader that may
  // guess loads every one of them to ask, which costs start-up time and memory.
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64}) {
    QImageReader reader(QStringLiteral(":/icons/%1.png").arg(size), "png");
    reader.setAutoDetectImageFormat(false);
    icon.addPixmap(QPixmap::fromImage(reader.read()));
  }
  setWindowIcon(icon);
}

Application::~Application() = default;

Application& Application::Instance() { return *static_cast<Application*>(QCoreApplication::instance()); }

void Application::SetTitle(const QString& title) { setApplicationDisplayName(title); }

void Application::Adopt(std::unique_ptr<QWidget> form) { forms_.push_back(std::move(form)); }

int Application::Run() {
  if (!forms_.empty()) forms_.front()->show();
  return exec();
}

void Application::ShowError(const std::string& text) {
  QMessageBox box(QMessageBox::Critical, applicationDisplayName(), QString::fromStdString(text), QMessageBox::Ok,
                  forms_.empty() ? nullptr : forms_.front().get());
  box.setTextFormat(Qt::PlainText);
  if (errorBoxHook_) errorBoxHook_(box);
  else box.exec();
}

bool Application::event(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) separator_ = DecimalSeparatorFromEnvironment();
  return QApplication::event(event);
}

void Dispatch(const Handler& handler) noexcept {
  RunGuarded(handler, [](const char* message) { Application::Instance().ShowError(message); });
}

void OnChange(QLineEdit* box, Handler handler) {
  QObject::connect(box, &QLineEdit::textChanged, box,
                   [handler = std::move(handler)] { Dispatch(handler); });
}

namespace {

class FirstShow final : public QObject {
 public:
  FirstShow(QWidget* form, Handler handler) : QObject(form), handler_(std::move(handler)) {
    form->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      watched->removeEventFilter(this);
      Dispatch(handler_);
    }
    return false;
  }

 private:
  Handler handler_;
};

}  // namespace

void OnFirstShow(QWidget* form, Handler handler) { new FirstShow(form, std::move(handler)); }

namespace {

bool IsLineBreak(QChar c) { return c == u'\n' || c == u'\r'; }

// Sees every change of the box's text before the box takes it, with the
// cursor just after what came in. As the box never holds a line break, the
// first one in the new text lies in what came in: from there to the cursor is
// the rest of the incoming text, and goes; the text after the cursor stays.
// (Qt forgets the box's undo steps when a validator changes a text, so the
// pastes below are cut before they reach the box.)
class FirstLineOnly final : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& text, int& cursor) const override {
    const auto found = std::find_if(text.cbegin(), text.cend(), IsLineBreak);
    if (found == text.cend()) return Acceptable;
    const qsizetype lineBreak = found - text.cbegin();
    const qsizetype end = cursor > lineBreak ? cursor : text.size();
    text.remove(lineBreak, end - lineBreak);
    cursor = static_cast<int>(lineBreak);
    return Acceptable;
  }
};

// The box's paste, from the paste keys or its context menu, with only the
// first line of the clipboard's text, so that undo takes the paste back.
class FirstLinePaste final : public QObject {
 public:
  explicit FirstLinePaste(QLineEdit* box) : QObject(box), box_(box) { box->installEventFilter(this); }

  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
      Paste();
      return true;
    }
    if (event->type() == QEvent::ContextMenu && box_->contextMenuPolicy() == Qt::DefaultContextMenu) {
      QMenu* menu = box_->createStandardContextMenu();
      // The entry bound to the box's paste (by name or by pointer, as Qt's
      // versions bind it) pastes the first line instead.
      for (QAction* action : menu->actions()) {
        if (QObject::disconnect(action, SIGNAL(triggered()), box_, SLOT(paste())) ||
            QObject::disconnect(action, &QAction::triggered, box_, &QLineEdit::paste))
          QObject::connect(action, &QAction::triggered, this, &FirstLinePaste::Paste);
      }
      menu->setAttribute(Qt::WA_DeleteOnClose);
      menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
      return true;
    }
    return false;
  }

 private:
  void Paste() {
    const QString text = QGuiApplication::clipboard()->text();
    const auto lineBreak = std::find_if(text.cbegin(), text.cend(), IsLineBreak);
    if (lineBreak == text.cend()) box_->paste();  // one line: the box's own paste
    else if (!box_->isReadOnly()) box_->insert(text.first(lineBreak - text.cbegin()));
  }

  QLineEdit* box_;
};

}  // namespace

void KeepFirstLine(QLineEdit* box) {
  box->setValidator(new FirstLineOnly(box));
  new FirstLinePaste(box);
}

void CentreOnScreen(QWidget* form) {
  QRect frame = form->frameGeometry();
  frame.moveCenter(form->screen()->geometry().center());
  form->move(frame.topLeft());
}

}  // namespace orbisk
