#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/front_end.h"

namespace quendalrix::fuzz {

// Thrown where the program would end after a fatal data error: a defined outcome, not a finding.
struct ProgramEnded : std::runtime_error {
  ProgramEnded() : std::runtime_error("program ended") {}
};

// Says nothing, answers every question with its default button, and turns the end of the program into
// ProgramEnded.
class QuietFrontEnd : public FrontEnd {
 public:
  void ShowMessage(const std::string&, const std::string&, MessageIcon) override {}
  MessageAnswer Ask(const std::string&, const std::string&, MessageIcon, MessageButtons,
                    MessageAnswer defaultAnswer) override {
    return defaultAnswer;
  }
  void SetBusy(bool) override {}
  [[noreturn]] void EndProgram(int) override { throw ProgramEnded(); }
};

// A folder of the process's own for the files a target writes, in memory where the system offers it;
// with a trailing separator. Removed when the process ends.
const std::string& ScratchFolder();
void WriteFile(const std::string& path, std::string_view bytes);
std::string ReadFile(const std::string& path);

// The input cut into parts at each "\n=====\n", so that one input can hold several files.
std::vector<std::string_view> SplitParts(const std::uint8_t* data, std::size_t size);
inline constexpr std::string_view kPartSeparator = "\n=====\n";

// A small, sound data folder (both data sets, the percentile table, one correlation table and its list),
// written once per process into the scratch folder; its path with a trailing separator.
const std::string& SoundDataFolder();

}  // namespace quendalrix::fuzz
