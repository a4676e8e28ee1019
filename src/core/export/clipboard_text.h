#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/export/export_record.h"

namespace quendalrix {

class Settings;

// The clipboard format that marks the clipboard's content as this program's export, and its content:
// the ten bytes of "Quendalrix" without a terminator.
inline constexpr const char* kClipboardMarkerFormat = "QuendalrixOwnsThisClipboardData";
inline constexpr const char* kClipboardMarkerContent = "Quendalrix";
inline constexpr std::size_t kClipboardMarkerSize = 10;
// An RTF clipboard document before its first record, and what closes it.
inline constexpr const char* kClipboardRtfStart = "{\\rtf1{";
inline constexpr const char* kClipboardRtfEnd = "}}";

// What the clipboard held before an export, when that is kept (see KeepClipboardTexts).
struct KeptClipboardTexts {
  std::optional<std::string> plain;
  std::optional<std::string> rtf;
};

// The texts that one export puts on the clipboard.
struct ClipboardTexts {
  std::string plain;
  std::string rtf;
};

// Whether the clipboard's current texts are kept for accumulation: only when the user asked to
// accumulate and the clipboard still holds this program's marker (another program's copy ends it).
bool KeepClipboardTexts(bool accumulate, bool markerPresent);

// The texts after one more record: the plain text (one-line layout, CSV style for CSV exports, tab
// separated otherwise) after the kept plain text; the RTF (multiline layout) inside the kept document
// (without its closing "}}"), or a new document. Texts carry no terminator.
ClipboardTexts ComposeClipboardTexts(const Settings& settings, const ExportRecord& record,
                                     const KeptClipboardTexts& kept);

// Whether clipboard bytes are the marker: they begin with "Quendalrix" (the block may be padded).
bool IsClipboardMarker(const std::string& bytes);

}  // namespace quendalrix
