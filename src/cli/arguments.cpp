#include "cli/arguments.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace quendalrix::cli {

Arguments::Arguments(const std::vector<std::string>& args, const std::set<std::string>& flags) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-h") {
      options_.emplace_back("--help", "");
      continue;
    }
    if (arg.size() < 3 || arg.rfind("--", 0) != 0) {
      if (arg.size() > 1 && arg[0] == '-' && !std::isdigit(static_cast<unsigned char>(arg[1]))) {
        throw UsageError("unknown option " + arg);
      }
      words_.push_back(arg);
      continue;
    }
    const auto equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    if (flags.count(name)) {
      if (equals != std::string::npos) throw UsageError("option " + name + " takes no value");
      options_.emplace_back(name, "");
    } else if (equals != std::string::npos) {
      options_.emplace_back(name, arg.substr(equals + 1));
    } else {
      if (i + 1 >= args.size()) throw UsageError("option " + name + " needs a value");
      options_.emplace_back(name, args[++i]);
    }
  }
}

bool Arguments::Has(const std::string& name) const {
  for (const auto& option : options_) {
    if (option.first == name) return true;
  }
  return false;
}

std::vector<std::string> Arguments::Values(const std::string& name) const {
  std::vector<std::string> values;
  for (const auto& option : options_) {
    if (option.first == name) values.push_back(option.second);
  }
  return values;
}

std::optional<std::string> Arguments::Value(const std::string& name) const {
  const auto values = Values(name);
  if (values.empty()) return std::nullopt;
  if (values.size() > 1) throw UsageError("option " + name + " given more than once");
  return values.front();
}

void Arguments::CheckAllowed(const std::set<std::string>& allowed, const std::string& command) const {
  for (const auto& option : options_) {
    if (!allowed.count(option.first)) {
      throw UsageError(command.empty() ? "unknown option " + option.first
                                       : "option " + option.first + " does not belong to " + command);
    }
  }
}

double ParseNumber(const std::string& option, const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(begin, &end);
  if (text.empty() || end != begin + text.size() || errno == ERANGE || !std::isfinite(value) ||
      std::isspace(static_cast<unsigned char>(text[0]))) {
    throw UsageError(option + " expects a number, not \"" + text + "\"");
  }
  return value;
}

long long ParseInteger(const std::string& option, const std::string& text) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    throw UsageError(option + " expects a whole number, not \"" + text + "\"");
  }
  return value;
}

}  // namespace quendalrix::cli
