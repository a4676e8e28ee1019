#include "cli/cli_front_end.h"

#include <cstdlib>
#include <iostream>

namespace quendalrix::cli {

void CliFrontEnd::ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) {
  if (icon == MessageIcon::Error || icon == MessageIcon::Warning) showedError_ = true;
  std::cerr << caption << ' ' << text << '\n';
}

MessageAnswer CliFrontEnd::Ask(const std::string& text, const std::string& caption, MessageIcon,
                               MessageButtons buttons) {
  std::cerr << caption << ' ' << text << '\n';
  return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Cancel;
}

void CliFrontEnd::EndProgram(int status) {
  std::cerr.flush();
  // A fatal data error leaves the program as the desktop program does, but a script must see a failure.
  std::exit(status == 0 && showedError_ ? 2 : status);
}

}  // namespace quendalrix::cli
