// x11-screenshot FILE.png [WINDOW_ID]: saves the screen of the display in
// DISPLAY as PNG, or only the given window.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  if (argc != 2 && argc != 3) {
    std::fputs("usage: x11-screenshot FILE.png [WINDOW_ID]\n", stderr);
    return 2;
  }
  const WId window = argc == 3 ? QByteArray(argv[2]).toULongLong(nullptr, 0) : 0;
  const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(window);
  if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "x11-screenshot: cannot save %s\n", argv[1]);
    return 1;
  }
  return 0;
}
