#include "core/export/clipboard_text.h"

#include "core/export/record_format.h"
#include "core/settings/settings.h"

namespace quendalrix {

namespace {

// The clipboard text without a terminator that another copy may have left on it.
std::string WithoutTerminator(std::string text) {
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

}  // namespace

bool KeepClipboardTexts(bool accumulate, bool markerPresent) { return accumulate && markerPresent; }

ClipboardTexts ComposeClipboardTexts(const Settings& settings, const ExportRecord& record,
                                     const KeptClipboardTexts& kept) {
  ClipboardTexts texts;
  const bool csv = (settings.exportOptions.format & kFormatCsv) != 0;
  if (kept.plain) texts.plain = WithoutTerminator(*kept.plain);
  texts.plain += FormatRecordText(settings, record, csv ? CsvRecordStyle() : TxtRecordStyle(), false);

  std::string document;
  if (kept.rtf) {
    document = WithoutTerminator(*kept.rtf);
    // Reopen the kept document: drop its closing "}}". A kept text that is not our document starts afresh.
    const std::string end = kClipboardRtfEnd;
    if (document.size() >= end.size() &&
        document.compare(document.size() - end.size(), end.size(), end) == 0) {
      document.resize(document.size() - end.size());
    } else {
      document = kClipboardRtfStart;
    }
  } else {
    document = kClipboardRtfStart;
  }
  texts.rtf = document + FormatRecordText(settings, record, RtfRecordStyle(), true) + kClipboardRtfEnd;
  return texts;
}

bool IsClipboardMarker(const std::string& bytes) {
  return bytes.size() >= kClipboardMarkerSize &&
         bytes.compare(0, kClipboardMarkerSize, kClipboardMarkerContent) == 0;
}

}  // namespace quendalrix
