#pragma once

#include "core/base/front_end.h"

namespace quendalrix::cli {

// Writes the text to standard error in one write, so that the messages of tools running side by side
// never interleave.
void PrintToStandardError(const std::string& text);

// Messages go to standard error with their caption. Nothing waits for standard input: a question takes
// its default button's answer unless --yes or --no chose one.
// A fatal data error ends the process with a failure status.
class CliFrontEnd : public FrontEnd {
 public:
  enum class Answer { Default, Yes, No };

  void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override;
  MessageAnswer Ask(const std::string& text, const std::string& caption, MessageIcon icon,
                    MessageButtons buttons, MessageAnswer defaultAnswer) override;
  void SetBusy(bool) override {}
  [[noreturn]] void EndProgram(int status) override;

  void SetAnswer(Answer answer) { answer_ = answer; }
  Answer GivenAnswer() const { return answer_; }
  bool ShowedError() const { return showedError_; }

 private:
  Answer answer_ = Answer::Default;
  bool showedError_ = false;
};

}  // namespace quendalrix::cli
