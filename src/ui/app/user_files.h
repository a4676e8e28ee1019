#pragma once

#include <QString>

namespace quendalrix::ui {

// Where a user's own files live: the default settings file "default.qdx" and the default export file in
// the program's folder under the user's data folder (XDG_DATA_HOME, else ~/.local/share); the lock and
// the socket of the single-instance guard in the runtime folder (SingleInstanceGuard::UserFolder). A file
// named on the command line or chosen in a dialog is used where it is.
class UserFiles {
 public:
  // The program's folder under the user's data folder, with its trailing separator, made when missing;
  // empty when the data folder is unknown or the folder cannot be made.
  static QString DataFolder();

  // Earlier versions kept "default.qdx" in the folder the program was started from. When `dataFolder`
  // has none and `oldFolder` has one, it is moved over (read once from the old place, never again).
  // Returns the note for the status line: empty when there was nothing to move, else where it went or
  // why it stayed.
  static QString MoveOldDefaultSettings(const QString& oldFolder, const QString& dataFolder);
};

}  // namespace quendalrix::ui
