// The baseline of the start-up measurement: an empty Qt window of the size
// of orbisk's.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare"));
  window.resize(348, 206);
  window.show();
  return QApplication::exec();
}
