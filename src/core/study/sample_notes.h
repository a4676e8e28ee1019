#pragma once

#include <string>
#include <vector>

#include "core/data/measurement.h"

namespace quendalrix {

class Population;
class Settings;

// The sample behind a User Group's figures for a dimension: a measured population's own; for a composite
// the sums over its constituents (unknown when any constituent's is, as their samples are independent).
// The standard errors of a composite are not carried.
SampleFigures GroupSample(const Measurement& dimension, const Population& group);

// One line per User: where the User's figures come from, how many people were measured for them (and
// their effective number where survey weights apply), the standard errors of the 5th and 95th percentiles,
// and a warning where the effective number is below 200; none where the data set does not say. Exported
// records carry them.
std::vector<std::string> SampleNoteLines(const Measurement& dimension, const Population* smallest,
                                         const Population* largest, bool metric);
// The same for the current dimension and Users of the settings.
std::vector<std::string> SampleNoteLines(const Settings& settings);
// The lines as the Measurements FROM percentiles notes add them below the dimension's own notes.
std::string SampleNotesText(const std::vector<std::string>& lines);
std::string SampleNotes(const Settings& settings);

}  // namespace quendalrix
