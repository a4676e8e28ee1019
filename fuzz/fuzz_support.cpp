#include "fuzz_support.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/data/database_writer.h"
#include "core/data/number_input.h"
#include "core/data/percentile_table.h"
#include "core/formats/scrambled_line_reader.h"

namespace quendalrix::fuzz {

namespace {

std::filesystem::path FolderBase() {
  std::error_code error;
  if (std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

struct Scratch {
  Scratch() {
    path = FolderBase() / ("quendalrix-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    text = path.string() + "/";
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
  std::string text;
};

double InverseNormal(double percentile) {
  double low = -6.0, high = 6.0;
  for (int i = 0; i < 100; ++i) {
    const double mid = 0.5 * (low + high);
    (50.0 * std::erfc(-mid / std::sqrt(2.0)) < percentile ? low : high) = mid;
  }
  return 0.5 * (low + high);
}

}  // namespace

const std::string& ScratchFolder() {
  static Scratch scratch;
  return scratch.text;
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

std::vector<std::string_view> SplitParts(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = rest.find(kPartSeparator);
    parts.push_back(rest.substr(0, at));
    if (at == std::string_view::npos) return parts;
    rest.remove_prefix(at + kPartSeparator.size());
  }
}

const std::string& SoundDataFolder() {
  static const std::string folder = [] {
    const std::string path = ScratchFolder() + "sound/";
    std::filesystem::create_directories(path);
    std::vector<PercentileTable::Row> rows;
    std::vector<float> percentiles = {0.001f, 0.01f, 0.1f, 99.9f, 99.99f, 99.999f};
    for (const std::string& listed : FullPercentileList()) percentiles.push_back(ParseReal(listed));
    for (int p = 1; p < 100; ++p) percentiles.push_back(static_cast<float>(p));
    std::sort(percentiles.begin(), percentiles.end());
    percentiles.erase(std::unique(percentiles.begin(), percentiles.end()), percentiles.end());
    for (const float p : percentiles) {
      const auto z = static_cast<float>(InverseNormal(p));
      rows.push_back({p, {z, z * 0.9f + 0.01f, z * 0.95f + 0.02f}});
    }
    WritePercentileTable(path, rows);
    DatabaseSource adults;
    adults.columns = {
        {"UK Male", "19-65 years", ""}, {"UK Female", "19-65 years", ""}, {"UK Boys", "8 years", ""}};
    adults.adjustmentCaptions = {"Headwear", "Shoes", "Thin clothing", "Thick clothing", "Gloves"};
    adults.dimensions = {
        {"Stature",
         1,
         0.0f,
         0.1f,
         0,
         {"1", "1", "", "", ""},
         {1740.0f, 1610.0f, 1280.0f},
         {70.0f, 62.0f, 55.0f},
         "Standing height."},
        {"Sitting height",
         2,
         0.0f,
         0.0f,
         1,
         {"1", "", "", "", ""},
         {910.0f, 850.0f, 0.0f},
         {36.0f, 35.0f, 0.0f},
         ""},
        {"Weight",
         3,
         0.9f,
         1.0f,
         0,
         {"n/a", "", "", "", ""},
         {80.0f, 65.0f, 27.0f},
         {12.0f, 11.0f, 5.0f},
         ""},
    };
    DatabaseSource infants;
    infants.columns = {{"US Infants", "0-2 months", ""}, {"US Infants", "3-5 months", ""}};
    infants.adjustmentCaptions = {"Bonnet", "Bootees", "Vest", "Romper", "Mittens"};
    infants.dimensions = {
        {"Recumbent length", 1, 0.0f, 0.0f, 0, {"", "1", "", "", ""}, {560.0f, 640.0f}, {24.0f, 25.0f}, ""},
        {"Weight", 2, 0.3f, 0.3f, 0, {"n/a", "", "", "", ""}, {4.5f, 7.0f}, {0.6f, 0.8f}, ""},
    };
    WriteDatabase(path, false, adults);
    WriteDatabase(path, true, infants);
    WriteFile(path + "male.cor",
              "\tStature\tSitting height\tWeight\nStature\t1\t0.7\t0.4\nSitting height\t0.7\t1\t0.3\n"
              "Weight\t0.4\t0.3\t1\n");
    WriteFile(path + "correlat.dat", "Male Adults\tmale.cor\nFemale Adults\tfemale.cor\n");
    WriteFile(path + "defaults.txt",
              "adult-smallest\tUK Female\t19-65 years\nadult-largest\tUK Male\t19-65 years\n"
              "infant-smallest\tUS Infants\t0-2 months\ninfant-largest\tUS Infants\t3-5 months\n");
    return path;
  }();
  return folder;
}

}  // namespace quendalrix::fuzz
