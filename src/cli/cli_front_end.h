#pragma once

#include "core/front_end.h"

namespace quendalrix::cli {

// Messages go to standard error; a question is answered with its safe default (No or Cancel), since a
// script has nobody to ask; a fatal data error ends the process with the status given.
class CliFrontEnd : public FrontEnd {
 public:
  void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override;
  MessageAnswer Ask(const std::string& text, const std::string& caption, MessageIcon icon,
                    MessageButtons buttons) override;
  void SetBusy(bool) override {}
  void ProcessEvents() override {}
  [[noreturn]] void EndProgram(int status) override;

  bool ShowedError() const { return showedError_; }

 private:
  bool showedError_ = false;
};

}  // namespace quendalrix::cli
