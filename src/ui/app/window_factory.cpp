#include "ui/app/window_factory.h"

namespace quendalrix::ui {

WindowFactory& Windows() {
  static WindowFactory factory;
  return factory;
}

}  // namespace quendalrix::ui
