#include "core/export/record_format.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <locale>
#include <ostream>
#include <sstream>
#include <variant>

#include "core/base/ignore_case.h"
#include "core/base/number_text.h"
#include "core/data/measurement_format.h"
#include "core/design/design_results.h"
#include "core/export/export_record.h"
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

class RecordWriter {
 public:
  RecordWriter(std::ostream& out, const Settings& settings, const RecordStyle& style, bool multiline)
      : out_(out),
        s_(style.separator),
        e_(style.lineEnd),
        q_(style.quote),
        rtf_(style.rtf),
        multiline_(multiline),
        content_(settings.exportOptions.content),
        includeAdjustments_(settings.exportOptions.includeAdjustments) {}

  void operator()(const FromRecord& record) { WriteFromPercentiles(record); }
  void operator()(const ToRecord& record) { WriteToPercentiles(record); }
  void operator()(const ConnectedRecord& record) { WriteConnected(record); }
  void operator()(const DesignRecord& record) { WriteDesign(record); }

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
  static std::string Unit(const RecordUnits& units) { return UnitName(units.metric, units.isLength); }
  // A User's total as the window shows it.
  static std::string Total(const RecordUser& user, const RecordUnits& units) {
    return user.total ? FormatMeasurement(*user.total, units.metric, units.isLength, units.infant) : "n/a";
  }
  static std::string PercentileText(float percentile) { return FormatPercentile(percentile); }

  void WriteFromPercentiles(const FromRecord& record) {
    const std::string unit = Unit(record.units);
    out_ << Quoted(AsciiUpper(record.dimension)) << s_;
    if (multiline_) out_ << e_;
    if (Smallest()) {
      out_ << Quoted(OrdinalSuffix(PercentileText(record.smallest.percentile)) + " %ile ") << s_
           << Quoted(record.smallest.group) << s_ << Text(Total(record.smallest, record.units)) << s_
           << Quoted(unit) << After();
    }
    if (Largest()) {
      out_ << Quoted(OrdinalSuffix(PercentileText(record.largest.percentile)) + " %ile ") << s_
           << Quoted(record.largest.group) << s_ << Text(Total(record.largest, record.units)) << s_
           << Quoted(unit) << s_ << After();
    }
    if (includeAdjustments_) {
      WriteAssumptions(record.units, record.smallest, record.largest, record.optionalItem, false);
      out_ << After();
    }
    WriteNotes(record.notes);
    if (!multiline_) out_ << e_;
  }

  // How the figures were made, after the record's own lines: a line each, or fields of the one line.
  void WriteNotes(const std::vector<std::string>& notes) {
    for (const std::string& note : notes) out_ << Quoted(note) << After();
  }

  void WriteToPercentiles(const ToRecord& record) {
    // No percentile (no measurement given) gets no ordinal suffix either.
    const std::string percentile =
        record.percentile ? OrdinalSuffix(FormatFoundPercentile(*record.percentile)) : std::string();
    out_ << Quoted(record.dimension) << s_ << s_;
    out_ << Quoted(record.person) << s_;
    out_ << Text(record.measurement) << " " << Unit(record.units) << s_;
    out_ << Quoted(percentile + " %ile ") << s_;
    out_ << Quoted(record.group);
    for (const std::string& note : record.notes) out_ << s_ << Quoted(note);
    out_ << e_;
  }

  void WriteConnected(const ConnectedRecord& record) {
    const std::string unit = Unit(record.units);
    const std::string primary = OrdinalSuffix(PercentileText(record.primaryPercentile)) + " %ile ";
    out_ << Quoted(AsciiUpper(record.connected)) << s_ << Quoted(" dependent upon ") << s_;
    out_ << Quoted(AsciiUpper(record.dimension)) << s_;
    if (multiline_) out_ << e_;
    if (Smallest()) {
      out_ << Quoted(primary) << s_ << Quoted(PercentileText(record.smallest.percentile) + " %ile ") << s_
           << Quoted(record.smallest.group) << s_ << Text(Total(record.smallest, record.units)) << s_
           << Quoted(unit) << s_;
      if (multiline_) out_ << e_;
    }
    if (Largest()) {
      out_ << Quoted(primary) << s_ << Quoted(PercentileText(record.largest.percentile) + " %ile ") << s_
           << Quoted(record.largest.group) << s_ << Text(Total(record.largest, record.units)) << s_
           << Quoted(unit) << After();
    }
    if (includeAdjustments_) {
      WriteAssumptions(record.units, record.smallest, record.largest, record.optionalItem, true);
      out_ << After();
    }
    WriteNotes(record.notes);
    if (!multiline_) out_ << e_;
  }

  void WriteDesign(const DesignRecord& record) {
    const auto figure = [](const std::optional<double>& percentile) {
      return percentile ? DesignPercentileText(*percentile) : std::string();
    };
    out_ << Quoted(record.group) << s_ << Quoted("Correlation table: ") << s_
         << Quoted(record.correlationTable);
    WriteDimensionList(record.smallDimensions, "Small dimension percentiles",
                       "Combined small user percentile ", figure(record.lowerPercentile));
    WriteDimensionList(record.largeDimensions, "Large dimension percentiles",
                       "Combined large user percentile ", figure(record.upperPercentile));
    if (!record.smallDimensions.empty() && !record.largeDimensions.empty()) {
      const std::string covered = record.lowerPercentile && record.upperPercentile
                                      ? AccommodatedText(*record.upperPercentile, *record.lowerPercentile)
                                      : std::string();
      out_ << Quoted("% of users covered ") << s_ << Quoted(covered);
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

  // Assumptions are written for lengths only.
  void WriteAssumptions(const RecordUnits& units, const RecordUser& smallest, const RecordUser& largest,
                        const std::string& optionalItem, bool connectedForm) {
    if (!units.isLength) return;
    if (Smallest())
      WriteBlock(units.metric, smallest, optionalItem, "Assumptions for smallest user (", connectedForm);
    if (Largest())
      WriteBlock(units.metric, largest, optionalItem, "Assumptions for largest user  (", connectedForm);
  }

  // The clothing, optional item and slump that one User's figures include.
  void WriteBlock(bool metric, const RecordUser& user, const std::string& optionalItem,
                  const std::string& label, bool connectedForm) {
    const auto length = [metric](float value) { return FormatMeasurement(value, metric, true); };
    const RecordAssumptions& assumptions = user.assumptions;
    const std::string headerText = label + UnitName(metric, true) + "):";
    bool headerWritten = false;
    auto header = [&] {
      if (headerWritten || !multiline_) return;
      out_ << Quoted(headerText) << e_;
      headerWritten = true;
    };
    if (assumptions.noAdjustments) {
      out_ << Quoted("No clothing adjustments for this dimension") << s_;
      if (multiline_) out_ << e_;
    } else {
      for (const RecordClothing& item : assumptions.clothing) {
        header();
        const std::string thickness = length(item.thickness);
        if (connectedForm) {
          out_ << Quoted(item.name + "(" + std::to_string(static_cast<int>(item.factor)) + "x" + thickness +
                         ")")
               << s_ << thickness << s_;
        } else {
          out_ << Quoted(ClothingItemLabel(item.name, item.factor)) << s_ << thickness << s_;
        }
      }
    }
    if (user.optionalValue != 0.0f) {
      header();
      out_ << Quoted(optionalItem) << s_ << length(user.optionalValue) << s_;
    }
    if (assumptions.slump) {
      if (!headerWritten && multiline_) {
        out_ << Quoted(headerText) << s_;
        headerWritten = true;
      }
      // Ended by a separator like every other item, so that the next item does not run into it.
      out_ << Quoted("Sitting slump") << s_ << length(*assumptions.slump) << s_;
    }
    if (headerWritten && multiline_) out_ << e_;
  }

  std::ostream& out_;
  const std::string& s_;
  const std::string& e_;
  const std::string& q_;
  const bool rtf_;
  const bool multiline_;
  const int content_;
  const bool includeAdjustments_;
};

}  // namespace

RecordStyle RtfRecordStyle() { return {"\\tab ", "\\par ", "", true}; }
RecordStyle TxtRecordStyle() { return {"\t", "\n", "", false}; }
RecordStyle CsvRecordStyle() { return {",", "\n", "\"", false}; }

void FormatRecord(std::ostream& out, const Settings& settings, const ExportRecord& record,
                  const std::string& separator, const std::string& lineEnd, const std::string& quote,
                  bool multiline) {
  FormatRecord(out, settings, record, RecordStyle{separator, lineEnd, quote, lineEnd == "\\par "}, multiline);
}

void FormatRecord(std::ostream& out, const Settings& settings, const ExportRecord& record,
                  const RecordStyle& style, bool multiline) {
  RecordWriter writer(out, settings, style, multiline);
  std::visit(writer, record);
}

std::string FormatRecordText(const Settings& settings, const ExportRecord& record, const RecordStyle& style,
                             bool multiline) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  FormatRecord(out, settings, record, style, multiline);
  return out.str();
}

}  // namespace quendalrix
