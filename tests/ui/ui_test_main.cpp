// The one entry point of the window tests: the offscreen platform and 96 DPI everywhere, so that font
// metrics and pictures are the same on every machine.
#include "ui/ui_test_main.h"

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <cstdlib>

namespace quendalrix::testing {

std::vector<UiTestFactory>& UiTests() {
  static std::vector<UiTestFactory> tests;
  return tests;
}

}  // namespace quendalrix::testing

namespace {

// A fatal path of the program ends the process with status 0; inside the tests that would pass off the
// tests that never ran as a success.
bool allTestsRan = false;

void FailWhenEndedEarly() {
  if (allTestsRan) return;
  std::fputs("FAIL: a window test ended the program before every test had run\n", stderr);
  std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  std::atexit(FailWhenEndedEarly);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_FONT_DPI", "96");
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  QApplication application(argc, argv);
  int failures = 0;
  for (const auto& factory : quendalrix::testing::UiTests()) {
    const std::unique_ptr<QObject> test = factory();
    // QUENDALRIX_UI_TEST_CLASS=DesignLimitsTest runs the classes whose name holds that text.
    const QByteArray only = qgetenv("QUENDALRIX_UI_TEST_CLASS");
    if (!only.isEmpty() && !QByteArray(test->metaObject()->className()).contains(only)) continue;
    failures += QTest::qExec(test.get(), argc, argv);
  }
  allTestsRan = true;
  return failures == 0 ? 0 : 1;
}
