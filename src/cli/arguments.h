#pragma once

#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace quendalrix::cli {

// A mistake in the command line: exit status 2 with a hint.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

// A name or value the data do not know: exit status 1.
class DataError : public std::runtime_error {
 public:
  explicit DataError(const std::string& message) : std::runtime_error(message) {}
};

// The command line split into options (in order, with their values) and words.
class Arguments {
 public:
  // Options that take no value; every other option takes one ("--x v" or "--x=v").
  Arguments(const std::vector<std::string>& args, const std::set<std::string>& flags);

  const std::vector<std::string>& Words() const { return words_; }
  bool Has(const std::string& name) const;
  // All values of a repeatable option, in order.
  std::vector<std::string> Values(const std::string& name) const;
  // The value of an option given at most once.
  std::optional<std::string> Value(const std::string& name) const;
  // A usage error for the first option not in `allowed`.
  void CheckAllowed(const std::set<std::string>& allowed, const std::string& command) const;

 private:
  std::vector<std::pair<std::string, std::string>> options_;
  std::vector<std::string> words_;
};

// Strict number readings for option values; a usage error names the option.
double ParseNumber(const std::string& option, const std::string& text);
long long ParseInteger(const std::string& option, const std::string& text);

}  // namespace quendalrix::cli
