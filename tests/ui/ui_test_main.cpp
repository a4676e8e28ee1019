// The one entry point of the window tests: the offscreen platform and 96 DPI everywhere, so that font
// metrics and pictures are the same on every machine.
#include "ui/ui_test_main.h"

#include <QApplication>
#include <QTest>

namespace quendalrix::testing {

std::vector<UiTestFactory>& UiTests() {
  static std::vector<UiTestFactory> tests;
  return tests;
}

}  // namespace quendalrix::testing

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_FONT_DPI", "96");
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  QApplication application(argc, argv);
  int failures = 0;
  for (const auto& factory : quendalrix::testing::UiTests()) {
    const std::unique_ptr<QObject> test = factory();
    failures += QTest::qExec(test.get(), argc, argv);
  }
  return failures == 0 ? 0 : 1;
}
