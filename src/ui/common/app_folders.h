#pragma once

#include <QString>

namespace quendalrix::ui {

// The folders of the running program: the program folder (the executable's folder), the data folder
// "SYSTEM" and the help folder "html" beside the executable, or where an installation keeps them
// (SystemFolderOf). Each ends in the native separator.
class AppFolders {
 public:
  static QString ProgramFolder();
  static QString SystemFolder();
  static QString HelpFolder();
  // Derives the folders from another program folder (tests, or a program installed elsewhere);
  // an empty text goes back to the executable's folder.
  static void SetProgramFolder(const QString& folder);
};

}  // namespace quendalrix::ui
