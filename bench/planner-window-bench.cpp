// The planning window at a keystroke, on Qt's offscreen platform: a digit
// typed into the work diameter box and taken back, each laid out, then the
// ranking the window asks for once the answer is shown; with no saved
// wheels and with a tool crib of them. Run: planner-window-bench
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <string>

#include "application.h"
#include "planner_window.h"

namespace {

// A crib of pitch wheels as the wheels file's text.
QByteArray Crib(int count) {
  QByteArray file = R"({"format":"orbisk-wheels","version":1,"wheels":[)";
  for (int k = 0; k < count; ++k) {
    if (k > 0) file += ',';
    file += QStringLiteral(R"({"name":"Crib %1","form":"pitch","pattern":"straight","value":"%2","teeth":"",)"
                           R"("angle":"","tilt":"0","unit":"mm"})")
                .arg(k)
                .arg(0.3 + 1.5 * k / count, 0, 'f', 5)
                .toUtf8();
  }
  return file + "]}";
}

void Keystroke(benchmark::State& state) {
  QTemporaryDir home;
  QDir().mkpath(home.filePath(QStringLiteral("data/orbisk")));
  QFile file(home.filePath(QStringLiteral("data/orbisk/wheels.json")));
  file.open(QIODevice::WriteOnly);
  file.write(Crib(static_cast<int>(state.range(0))));
  file.close();
  PlannerWindow window(home.filePath(QStringLiteral("data/orbisk")), home.filePath(QStringLiteral("config")));
  window.show();
  QCoreApplication::processEvents();
  auto* box = window.findChild<QLineEdit*>(QStringLiteral("nominalBox"));
  box->setFocus();
  box->end(false);
  for (auto _ : state) {
    QTest::keyClick(box, Qt::Key_5);
    QCoreApplication::processEvents();  // its ranking
    QTest::keyClick(box, Qt::Key_Backspace);
    QCoreApplication::processEvents();
  }
  state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(Keystroke)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  orbisk::Application application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
