#include "cli/cli_front_end.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>

namespace quendalrix::cli {

void PrintToStandardError(const std::string& text) {
  std::cerr.flush();
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return;
    done += static_cast<std::size_t>(wrote);
  }
}

void CliFrontEnd::ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) {
  if (icon == MessageIcon::Error || icon == MessageIcon::Warning) showedError_ = true;
  PrintToStandardError(caption + ' ' + text + '\n');
}

MessageAnswer CliFrontEnd::Ask(const std::string& text, const std::string& caption, MessageIcon,
                               MessageButtons buttons, MessageAnswer defaultAnswer) {
  MessageAnswer answer;
  if (answer_ == Answer::Default) {
    answer = defaultAnswer;
  } else if (buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel) {
    answer = answer_ == Answer::Yes ? MessageAnswer::Yes : MessageAnswer::No;
  } else {
    answer = answer_ == Answer::Yes ? MessageAnswer::Ok : MessageAnswer::Cancel;
  }
  const char* word = answer == MessageAnswer::Yes  ? "Yes"
                     : answer == MessageAnswer::No ? "No"
                     : answer == MessageAnswer::Ok ? "OK"
                                                   : "Cancel";
  PrintToStandardError(caption + ' ' + text + "\n(answered " + word + ")\n");
  return answer;
}

void CliFrontEnd::EndProgram(int status) {
  std::cerr.flush();
  std::cout.flush();
  // The desktop program leaves with status 0 after a fatal data error; a script must see a failure.
  std::exit(status == 0 ? 1 : status);
}

}  // namespace quendalrix::cli
