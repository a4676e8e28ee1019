#pragma once

class QIcon;

namespace quendalrix::ui {

// Makes the program's resources (the icon) available; the resources live in a static library, whose
// initialiser the linker would otherwise drop.
void InitResources();
QIcon ProgramIcon();

}  // namespace quendalrix::ui
