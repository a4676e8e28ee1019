#include "ui/app/resources.h"

#include <QIcon>
#include <QtGlobal>

static void InitQuendalrixResources() { Q_INIT_RESOURCE(quendalrix); }

namespace quendalrix::ui {

void InitResources() { InitQuendalrixResources(); }

QIcon ProgramIcon() {
  InitResources();
  return QIcon(":/icons/quendalrix.png");
}

}  // namespace quendalrix::ui
