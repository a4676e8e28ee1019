#pragma once

#include <string>

namespace quendalrix::data_compiler {

// Derive: reads the raw surveys (rawFolder) and the readable recipe in dataFolder (catalogues, populations,
// table list) and writes the derived readable files into dataFolder: statistics, skew weights, the
// percentile table, the correlation tables and the quality report. Both folders end in a separator.
void Derive(const std::string& rawFolder, const std::string& dataFolder);

// Build: reads dataFolder and writes the files the program reads into systemFolder.
void Build(const std::string& dataFolder, const std::string& systemFolder);

}  // namespace quendalrix::data_compiler
