#pragma once

#include <QLocale>

class QCoreApplication;

namespace quendalrix::ui {

// Puts the windows' texts in the language of the locale where the program has a translation of them (and
// Qt's own texts with them, where Qt has one); English, the language of the sources, otherwise. The
// exported records and files do not change: they are made in the engine, in English, with numbers that do
// not depend on the locale. True when a translation was installed.
bool InstallTranslation(QCoreApplication& application, const QLocale& locale);

}  // namespace quendalrix::ui
