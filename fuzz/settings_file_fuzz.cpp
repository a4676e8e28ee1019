// A settings file: loaded or refused, against a small data set and against the shipped one (whose group
// names real settings files hold); a loaded one saved, loaded again and saved again gives the same bytes
// (the second load gives the same settings).
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/base/engine_error.h"
#include "core/data/people_data.h"
#include "core/settings/settings.h"
#include "core/settings/settings_file.h"
#include "fuzz_support.h"

namespace {

using namespace quendalrix;
using namespace quendalrix::fuzz;

struct LoadedData {
  explicit LoadedData(const std::string& folder)
      : adults(folder, false), infants(folder, true) {
    SettingsEnvironment environment;
    environment.startFolder = ScratchFolder();
    settings = std::make_unique<Settings>(adults, infants, environment);
  }
  PeopleData adults;
  PeopleData infants;
  std::unique_ptr<Settings> settings;
};

void LoadAndSaveTwice(Settings& settings, const std::string& path) {
  if (!settings.Load(path)) return;
  const std::string first = ScratchFolder() + "first.qdx";
  const std::string second = ScratchFolder() + "second.qdx";
  if (!settings.SaveTo(first)) return;  // a name the file cannot hold: refused with a message
  if (!settings.Load(first)) std::abort();
  if (!settings.SaveTo(second)) std::abort();
  if (ReadFile(first) != ReadFile(second)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static LoadedData sound(SoundDataFolder());
  static LoadedData shipped(std::string(QUENDALRIX_SOURCE_DIR) + "/share/SYSTEM/");
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string problem;
  (void)ParseSettingsFile(bytes, problem);

  const std::string path = ScratchFolder() + "input.qdx";
  WriteFile(path, bytes);
  LoadAndSaveTwice(*sound.settings, path);
  LoadAndSaveTwice(*shipped.settings, path);
  return 0;
}
