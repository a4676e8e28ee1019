#include "core/export/record_format.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <locale>
#include <ostream>
#include <sstream>

#include "core/base/engine_error.h"
#include "core/base/ignore_case.h"
#include "core/data/measurement.h"
#include "core/data/measurement_format.h"
#include "core/export/log_data.h"
#include "core/settings/settings.h"

namespace quendalrix {

namespace {

// One character of UTF-8 text starting at `at`; a byte that does not start a well-formed sequence stands
// for itself, as in a single-byte (Latin-1) text.
char32_t NextCodePoint(const std::string& text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  const int length = lead < 0x80             ? 1
                     : (lead & 0xE0) == 0xC0 ? 2
                     : (lead & 0xF0) == 0xE0 ? 3
                     : (lead & 0xF8) == 0xF0 ? 4
                                             : 0;
  if (length > 1 && at + length <= text.size()) {
    char32_t code = lead & (0x7F >> length);
    bool wellFormed = true;
    for (int i = 1; i < length && wellFormed; ++i) {
      wellFormed = (byte(at + i) & 0xC0) == 0x80;
      code = (code << 6) | (byte(at + i) & 0x3F);
    }
    static constexpr char32_t kLowest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (wellFormed && code >= kLowest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
      at += length;
      return code;
    }
  }
  ++at;
  return lead;
}

// RTF keeps to 7-bit text: braces and backslashes are escaped, every other character beyond ASCII is a
// Unicode escape (UTF-16 units as signed numbers) with "?" for readers that do not know it.
std::string RtfText(const std::string& text) {
  std::string written;
  written.reserve(text.size());
  const auto unicode = [&written](char32_t unit) {
    written += "\\u" + std::to_string(static_cast<std::int16_t>(static_cast<std::uint16_t>(unit))) + "?";
  };
  for (std::size_t at = 0; at < text.size();) {
    const char32_t code = NextCodePoint(text, at);
    if (code == U'\\' || code == U'{' || code == U'}') {
      written += '\\';
      written += static_cast<char>(code);
    } else if (code < 0x80) {
      written += static_cast<char>(code);
    } else if (code < 0x10000) {
      unicode(code);
    } else {
      unicode(0xD800 + ((code - 0x10000) >> 10));
      unicode(0xDC00 + ((code - 0x10000) & 0x3FF));
    }
  }
  return written;
}

// The rules of one side's assumptions block: which dimension's clothing and slump rules apply and how
// its items are worded.
struct BlockRules {
  bool connectedForm = false;
  bool noAdjustments = false;
  bool slumpApplies = false;
  std::array<bool, kAdjustmentCount> applies{};
  std::array<float, kAdjustmentCount> factors{};
};

class RecordWriter {
 public:
  RecordWriter(std::ostream& out, const Settings& settings, const LogData& record, const RecordStyle& style,
               bool multiline)
      : out_(out),
        settings_(settings),
        record_(record),
        s_(style.separator),
        e_(style.lineEnd),
        q_(style.quote),
        rtf_(style.rtf),
        multiline_(multiline),
        content_(settings.exportOptions.content),
        unit_(UnitName(settings.metricUnits, record.isLength)) {}

  void Write() {
    if (const auto* multiple = dynamic_cast<const MultipleData*>(&record_)) {
      WriteMultiple(*multiple);
    } else if (const auto* dependent = dynamic_cast<const DependentData*>(&record_)) {
      WriteConnected(*dependent);
    } else if (record_.smallestPercentile.empty()) {
      WriteToPercentiles();
    } else {
      WriteFromPercentiles();
    }
  }

 private:
  // A text of the record as the format needs it.
  std::string Text(const std::string& text) const {
    if (rtf_) return RtfText(text);
    std::string written;
    written.reserve(text.size());
    for (char c : text) {
      written += c;
      if (q_.size() == 1 && c == q_[0]) written += c;
    }
    return written;
  }
  // A text field in quotes.
  std::string Quoted(const std::string& text) const { return q_ + Text(text) + q_; }
  const std::string& After() const { return multiline_ ? e_ : s_; }
  bool Smallest() const { return (content_ & kExportSmallestOnly) != 0; }
  bool Largest() const { return (content_ & kExportLargestOnly) != 0; }
  // Assumptions are written for lengths only, so their figures are lengths.
  std::string Length(float value) const { return FormatMeasurement(value, settings_.metricUnits, true); }

  void WriteFromPercentiles() {
    out_ << Quoted(AsciiUpper(record_.dimension)) << s_;
    if (multiline_) out_ << e_;
    if (Smallest()) {
      out_ << Quoted(record_.smallestPercentile + " %ile ") << s_ << Quoted(record_.smallestGroup) << s_
           << Text(record_.smallestValue) << s_ << Quoted(unit_) << After();
    }
    if (Largest()) {
      out_ << Quoted(record_.largestPercentile + " %ile ") << s_ << Quoted(record_.largestGroup) << s_
           << Text(record_.largestValue) << s_ << Quoted(unit_) << s_ << After();
    }
    if (settings_.exportOptions.includeAdjustments) {
      WriteAssumptions(CurrentDimensionRules());
      out_ << After();
    }
    WriteNotes();
    if (!multiline_) out_ << e_;
  }

  // How the figures were made, after the record's own lines: a line each, or fields of the one line.
  void WriteNotes() {
    for (const std::string& note : record_.notes) out_ << Quoted(note) << After();
  }

  void WriteToPercentiles() {
    out_ << Quoted(record_.dimension) << s_ << s_;
    out_ << Quoted(record_.smallestGroup) << s_;
    out_ << Text(record_.largestValue) << " " << unit_ << s_;
    out_ << Quoted(record_.largestPercentile + " %ile ") << s_;
    out_ << Quoted(record_.largestGroup);
    for (const std::string& note : record_.notes) out_ << s_ << Quoted(note);
    out_ << e_;
  }

  void WriteConnected(const DependentData& record) {
    if (record.connected == nullptr)
      throw EngineError("Connected dimension record without its second dimension");
    out_ << Quoted(AsciiUpper(record.connected->name)) << s_ << Quoted(" dependent upon ") << s_;
    out_ << Quoted(AsciiUpper(record.dimension)) << s_;
    if (multiline_) out_ << e_;
    if (Smallest()) {
      out_ << Quoted(record.smallestPercentile + " %ile ") << s_
           << Quoted(record.smallestConnectedPercentile + " %ile ") << s_ << Quoted(record.smallestGroup)
           << s_ << Text(record.smallestValue) << s_ << Quoted(unit_) << s_;
      if (multiline_) out_ << e_;
    }
    if (Largest()) {
      out_ << Quoted(record.largestPercentile + " %ile ") << s_
           << Quoted(record.largestConnectedPercentile + " %ile ") << s_ << Quoted(record.largestGroup) << s_
           << Text(record.largestValue) << s_ << Quoted(unit_) << After();
    }
    if (settings_.exportOptions.includeAdjustments) {
      BlockRules rules;
      rules.connectedForm = true;
      rules.noAdjustments = record.connected->noAdjustments;
      rules.slumpApplies = record.connected->slumpApplies != 0;
      rules.applies = record.connected->adjustmentPresent;
      rules.factors = record.connected->adjustments;
      WriteAssumptions(rules);
      out_ << After();
    }
    WriteNotes();
    if (!multiline_) out_ << e_;
  }

  void WriteMultiple(const MultipleData& record) {
    out_ << Quoted(record.largestGroup) << s_ << Quoted("Correlation table: ") << s_
         << Quoted(record.correlationTable);
    WriteDimensionList(record.smallDimensions, "Small dimension percentiles",
                       "Combined small user percentile ", record.combinedSmall);
    WriteDimensionList(record.largeDimensions, "Large dimension percentiles",
                       "Combined large user percentile ", record.combinedLarge);
    if (!record.smallDimensions.empty() && !record.largeDimensions.empty()) {
      out_ << Quoted("% of users covered ") << s_ << Quoted(record.usersCovered);
    }
    // The notes follow the record's own lines here too, after its last figure.
    if (multiline_) out_ << e_;
    for (const std::string& note : record.notes)
      out_ << (multiline_ ? "" : s_) << Quoted(note) << (multiline_ ? e_ : "");
    out_ << (multiline_ ? "" : e_) << e_;
  }

  void WriteDimensionList(const std::vector<ExportDimension>& dimensions, const char* title,
                          const char* combinedLabel, const std::string& combined) {
    if (dimensions.empty()) return;
    if (multiline_) {
      out_ << e_ << Quoted(title) << e_;
    } else {
      out_ << s_;
    }
    for (const ExportDimension& dimension : dimensions) {
      // The stream's default float format: at most six significant digits, no trailing zeros.
      std::ostringstream percentile;
      percentile.imbue(std::locale::classic());
      percentile << dimension.percentile;
      out_ << Quoted(dimension.name) << s_ << percentile.str() << After();
    }
    out_ << Quoted(combinedLabel) << s_ << Text(combined) << After();
  }

  BlockRules CurrentDimensionRules() const {
    BlockRules rules;
    if (!record_.isLength) return rules;  // not read: a mass has no assumptions block
    rules.noAdjustments = settings_.NoAdjustment();
    rules.slumpApplies = settings_.SlumpApplies();
    for (int i = 0; i < kAdjustmentCount; ++i) {
      rules.applies[i] = settings_.ClothingApplies(i);
      rules.factors[i] = settings_.ClothingMultiplier(i);
    }
    return rules;
  }

  void WriteAssumptions(const BlockRules& rules) {
    if (Smallest())
      WriteBlock(rules, settings_.CurrentSmallest(), "Assumptions for smallest user (",
                 record_.optionalSmallest);
    if (Largest())
      WriteBlock(rules, settings_.CurrentLargest(), "Assumptions for largest user  (",
                 record_.optionalLargest);
  }

  // The clothing, optional item and slump that one side's figures include.
  void WriteBlock(const BlockRules& rules, const UserSide& side, const std::string& label,
                  float optionalValue) {
    if (!record_.isLength) return;
    const std::string headerText = label + UnitName(settings_.metricUnits, true) + "):";
    bool headerWritten = false;
    auto header = [&] {
      if (headerWritten || !multiline_) return;
      out_ << Quoted(headerText) << e_;
      headerWritten = true;
    };
    if (rules.noAdjustments) {
      out_ << Quoted("No clothing adjustments for this dimension") << s_;
      if (multiline_) out_ << e_;
    } else {
      for (int i = 0; i < kAdjustmentCount; ++i) {
        if (!rules.applies[i]) continue;
        header();
        const std::string thickness = Length(side.adjustments[i]);
        if (rules.connectedForm) {
          out_ << Quoted(settings_.ClothingItemName(i) + "(" +
                         std::to_string(static_cast<int>(rules.factors[i])) + "x" + thickness + ")")
               << s_ << thickness << s_;
        } else {
          out_ << Quoted(settings_.ClothingItemLabel(i)) << s_ << thickness << s_;
        }
      }
    }
    if (optionalValue != 0.0f) {
      header();
      out_ << Quoted(record_.optionalItem) << s_ << Length(optionalValue) << s_;
    }
    if (rules.slumpApplies) {
      if (!headerWritten && multiline_) {
        out_ << Quoted(headerText) << s_;
        headerWritten = true;
      }
      // Ended by a separator like every other item, so that the next item does not run into it.
      out_ << Quoted("Sitting slump") << s_ << Length(side.slumped == 1 ? side.slumpValue : 0.0f) << s_;
    }
    if (headerWritten && multiline_) out_ << e_;
  }

  std::ostream& out_;
  const Settings& settings_;
  const LogData& record_;
  const std::string& s_;
  const std::string& e_;
  const std::string& q_;
  const bool rtf_;
  const bool multiline_;
  const int content_;
  const std::string unit_;
};

}  // namespace

RecordStyle RtfRecordStyle() { return {"\\tab ", "\\par ", "", true}; }
RecordStyle TxtRecordStyle() { return {"\t", "\n", "", false}; }
RecordStyle CsvRecordStyle() { return {",", "\n", "\"", false}; }

void FormatRecord(std::ostream& out, const Settings& settings, const LogData& record,
                  const std::string& separator, const std::string& lineEnd, const std::string& quote,
                  bool multiline) {
  FormatRecord(out, settings, record, RecordStyle{separator, lineEnd, quote, lineEnd == "\\par "}, multiline);
}

void FormatRecord(std::ostream& out, const Settings& settings, const LogData& record,
                  const RecordStyle& style, bool multiline) {
  RecordWriter(out, settings, record, style, multiline).Write();
}

std::string FormatRecordText(const Settings& settings, const LogData& record, const RecordStyle& style,
                             bool multiline) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  FormatRecord(out, settings, record, style, multiline);
  return out.str();
}

}  // namespace quendalrix
