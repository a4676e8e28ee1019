#include "ui/app/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace quendalrix::ui {

bool InstallTranslation(QCoreApplication& application, const QLocale& locale) {
  // Kept with the application, which outlives every window.
  auto* program = new QTranslator(&application);
  if (!program->load(locale, "quendalrix", "_", ":/translations")) {
    delete program;
    return false;
  }
  QCoreApplication::installTranslator(program);
  auto* qt = new QTranslator(&application);
  if (qt->load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(qt);
  } else {
    delete qt;
  }
  return true;
}

}  // namespace quendalrix::ui
