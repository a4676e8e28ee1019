#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace quendalrix::testing {

// Every Qt Test class registers itself here; the one entry point runs them all.
using UiTestFactory = std::function<std::unique_ptr<QObject>()>;
std::vector<UiTestFactory>& UiTests();

struct UiTestRegistration {
  explicit UiTestRegistration(UiTestFactory factory) { UiTests().push_back(std::move(factory)); }
};

}  // namespace quendalrix::testing

#define QUENDALRIX_UI_TEST_NAME2(line) uiTestRegistration##line
#define QUENDALRIX_UI_TEST_NAME(line) QUENDALRIX_UI_TEST_NAME2(line)
// Registers a Qt Test class (given with its full name) with the shared entry point.
#define QUENDALRIX_UI_TEST(Class)                                                            \
  static const ::quendalrix::testing::UiTestRegistration QUENDALRIX_UI_TEST_NAME(__LINE__)( \
      [] { return std::unique_ptr<QObject>(new Class); })
