#pragma once

#include <string>

#include "core/base/notice.h"

namespace quendalrix {

// The person in front of the program, as the front ends reach them: the window with message boxes, the
// command-line tool with standard error, the tests with a recording fake. The engine never calls it (a
// check of the engine's includes says so): it hands notices and questions out as values, and the front
// ends pass them on here. Texts and captions arrive exactly as the engine words them.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  virtual void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) = 0;
  // `defaultAnswer` is the button that Enter presses: every question names it, so that a hasty Enter
  // takes the safe answer.
  virtual MessageAnswer Ask(const std::string& text, const std::string& caption, MessageIcon icon,
                            MessageButtons buttons, MessageAnswer defaultAnswer) = 0;
  // The wait cursor, shown while a long load or computation runs.
  virtual void SetBusy(bool busy) = 0;
  // Ends the program after a fatal data error. Real front-ends exit; a test fake throws instead.
  [[noreturn]] virtual void EndProgram(int status) = 0;

  void Show(const Notice& notice) { ShowMessage(notice.text, notice.caption, notice.icon); }
  // Shows what an engine object noticed so far, and from now on each notice as it comes.
  void Follow(NoticeList& notices) {
    FollowNotices(notices, [this](const Notice& notice) { Show(notice); });
  }
};

// Shows the wait cursor for the lifetime of the guard.
class BusyCursor {
 public:
  explicit BusyCursor(FrontEnd& frontEnd) : frontEnd_(frontEnd) { frontEnd_.SetBusy(true); }
  ~BusyCursor() { frontEnd_.SetBusy(false); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  FrontEnd& frontEnd_;
};

}  // namespace quendalrix
