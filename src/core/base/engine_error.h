#pragma once

#include <stdexcept>
#include <string>

namespace quendalrix {

// An error inside a computation, carrying the text that the outermost handler shows to the user.
class EngineError : public std::runtime_error {
 public:
  explicit EngineError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quendalrix
