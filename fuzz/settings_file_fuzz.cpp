// A settings file: loaded or refused; a loaded one saved, loaded again and saved again gives the same
// bytes (the second load gives the same settings).
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/base/engine_error.h"
#include "core/data/people_data.h"
#include "core/settings/settings.h"
#include "core/settings/settings_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quendalrix;
  using namespace quendalrix::fuzz;
  static QuietFrontEnd frontEnd;
  static PeopleData adults(frontEnd, SoundDataFolder(), false);
  static PeopleData infants(frontEnd, SoundDataFolder(), true);
  static const std::unique_ptr<Settings> made = [] {
    SettingsEnvironment environment;
    environment.startFolder = ScratchFolder();
    return std::make_unique<Settings>(frontEnd, adults, infants, environment);
  }();
  Settings& settings = *made;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string problem;
  (void)ParseSettingsFile(bytes, problem);

  const std::string path = ScratchFolder() + "input.qdx";
  WriteFile(path, bytes);
  if (!settings.Load(path)) return 0;
  const std::string first = ScratchFolder() + "first.qdx";
  const std::string second = ScratchFolder() + "second.qdx";
  if (!settings.SaveTo(first)) return 0;  // a name the file cannot hold: refused with a message
  if (!settings.Load(first)) std::abort();
  if (!settings.SaveTo(second)) std::abort();
  if (ReadFile(first) != ReadFile(second)) std::abort();
  return 0;
}
