#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/base/engine_error.h"

namespace quendalrix {

// The product name as the program shows it in captions and messages.
inline constexpr const char* kProductName = "Quendalrix";

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// Something the engine has to tell the person in front of the program: the text and caption exactly as
// the program words them. The engine only hands notices out; each front end decides how to show them
// (a message box, a line on standard error, a record in a test).
struct Notice {
  std::string text;
  std::string caption;
  MessageIcon icon = MessageIcon::None;

  bool operator==(const Notice&) const = default;
};

// A question the engine needs answered before it can go on; the caller asks it and calls again with the
// answer. `defaultAnswer` is the button that Enter presses: the safe one.
struct Question {
  Notice notice;
  MessageButtons buttons = MessageButtons::YesNo;
  MessageAnswer defaultAnswer = MessageAnswer::No;
};

// A data file the program cannot run without is missing or damaged. The front end shows the notice and
// ends with a non-zero status; nothing the engine built from the file is kept.
class FatalDataError : public std::runtime_error {
 public:
  explicit FatalDataError(Notice notice) : std::runtime_error(notice.text), notice_(std::move(notice)) {}
  const Notice& notice() const { return notice_; }

 private:
  Notice notice_;
};

// An error inside a computation that comes with its own caption and icon (a correlation table that
// cannot be opened, say): shown as its notice, where a plain EngineError shows only its text.
class NoticeError : public EngineError {
 public:
  explicit NoticeError(Notice notice) : EngineError(notice.text), notice_(std::move(notice)) {}
  const Notice& notice() const { return notice_; }

 private:
  Notice notice_;
};

// The notices an engine object collected since they were last taken. The same notice twice in a row of
// work (one damaged file read for seven dimensions of one picture) is kept once. A front end may listen
// to learn that a notice is waiting.
class NoticeList {
 public:
  void Add(Notice notice) {
    for (const Notice& waiting : waiting_) {
      if (waiting == notice) return;
    }
    waiting_.push_back(std::move(notice));
    if (holds_ == 0 && onAdded_) onAdded_();
  }
  std::vector<Notice> Take() { return std::exchange(waiting_, {}); }
  bool Empty() const { return waiting_.empty(); }
  void OnAdded(std::function<void()> listener) { onAdded_ = std::move(listener); }

  // While a hold lasts, notices wait and the listener is not called; when the last hold ends, it is called
  // once if any wait. A piece of work that may notice the same fault many times holds the list, so that
  // the person is told once.
  class Hold {
   public:
    explicit Hold(NoticeList& list) : list_(list) { ++list_.holds_; }
    ~Hold() {
      if (--list_.holds_ == 0 && !list_.waiting_.empty() && list_.onAdded_) list_.onAdded_();
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    NoticeList& list_;
  };

 private:
  std::vector<Notice> waiting_;
  std::function<void()> onAdded_;
  int holds_ = 0;
};

// Hands every waiting notice to `show` now, and each later one as it is added (or when a hold ends).
template <class Show>
void FollowNotices(NoticeList& notices, Show show) {
  for (const Notice& notice : notices.Take()) show(notice);
  notices.OnAdded([&notices, show] {
    for (const Notice& notice : notices.Take()) show(notice);
  });
}

}  // namespace quendalrix
