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
// what the person sees.
template <typename T>
class Result {
 public:
  Result(T value) : content_(std::move(value)) {}            // NOLINT: an answer converts to its result
  Result(Failure failure) : content_(std::move(failure)) {}  // NOLINT: and so does a failure

  bool Ok() const { return std::holds_alternative<T>(content_); }
  explicit operator bool() const { return Ok(); }

  // Only when Ok().
  const T& Value() const& { return std::get<T>(content_); }
  T& Value() & { return std::get<T>(content_); }
  T&& Value() && { return std::get<T>(std::move(content_)); }
  const T& operator*() const& { return Value(); }
  const T* operator->() const { return &Value(); }
  // Only when not Ok().
  const Failure& Error() const { return std::get<Failure>(content_); }

 private:
  std::variant<T, Failure> content_;
};

}  // namespace quendalrix
