// A reference for the start-up measurement: orbisk's five labels and five
// boxes with their texts, in a plain Qt window of the same size, with none of
// orbisk's own code. It shows what text and widgets cost over a bare window.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Plain"));
  window.resize(348, 206);
  QFont font = window.font();
  font.setPixelSize(13);
  window.setFont(font);
  const char* labels[] = {"Diameter of Knurl Wheel", "Number of teeth on Knurl",
                          "Nominal Diameter of work", "Number of Crests", "Perfect Work Diameter"};
  const char* texts[] = {"19.05", "56", "10", "29", "9.865"};
  const int tops[] = {24, 56, 88, 128, 160};
  for (int i = 0; i < 5; ++i) {
    (new QLabel(QString::fromLatin1(labels[i]), &window))->move(24, tops[i] + 4);
    (new QLineEdit(QString::fromLatin1(texts[i]), &window))->setGeometry(200, tops[i], 121, 24);
  }
  window.show();
  return QApplication::exec();
}
