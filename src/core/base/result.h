#pragma once

#include <string>
#include <utility>
#include <variant>

namespace quendalrix {

// Why a computation gave no answer, in the words the person is shown.
struct Failure {
  std::string message;
};

// The answer of a computation or the reason it has none. The engine hands it back; the front end decides
// what the person sees. A computation with more to say about its faults names its own error type.
template <typename T, typename E = Failure>
class Result {
 public:
  Result(T value) : content_(std::move(value)) {}      // NOLINT: an answer converts to its result
  Result(E failure) : content_(std::move(failure)) {}  // NOLINT: and so does a failure

  bool Ok() const { return std::holds_alternative<T>(content_); }
  explicit operator bool() const { return Ok(); }

  // Only when Ok().
  const T& Value() const& { return std::get<T>(content_); }
  T& Value() & { return std::get<T>(content_); }
  T&& Value() && { return std::get<T>(std::move(content_)); }
  const T& operator*() const& { return Value(); }
  const T* operator->() const { return &Value(); }
  // Only when not Ok().
  const E& Error() const { return std::get<E>(content_); }

 private:
  std::variant<T, E> content_;
};

}  // namespace quendalrix
