#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/base/front_end.h"

namespace quendalrix::testing {

// Thrown by RecordingFrontEnd::EndProgram, so that a fatal path ends the code under test, not the test.
struct ProgramEnded {
  int status;
};

// Records every message and question; answers questions from a queue (default: the first button).
class RecordingFrontEnd : public FrontEnd {
 public:
  struct Message {
    std::string text;
    std::string caption;
    MessageIcon icon;
    bool question;
    MessageAnswer defaultAnswer = MessageAnswer::Ok;
  };

  void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override {
    messages.push_back({text, caption, icon, false});
  }
  MessageAnswer Ask(const std::string& text, const std::string& caption, MessageIcon icon,
                    MessageButtons buttons, MessageAnswer defaultAnswer) override {
    messages.push_back({text, caption, icon, true, defaultAnswer});
    if (!answers.empty()) {
      const MessageAnswer answer = answers.front();
      answers.pop_front();
      return answer;
    }
    return buttons == MessageButtons::Ok || buttons == MessageButtons::OkCancel ? MessageAnswer::Ok
                                                                                : MessageAnswer::Yes;
  }
  void SetBusy(bool busy) override { busyChanges.push_back(busy); }
  [[noreturn]] void EndProgram(int status) override { throw ProgramEnded{status}; }

  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (const auto& message : messages) captions.push_back(message.caption);
    return captions;
  }

  std::vector<Message> messages;
  std::deque<MessageAnswer> answers;
  std::vector<bool> busyChanges;
};

}  // namespace quendalrix::testing
