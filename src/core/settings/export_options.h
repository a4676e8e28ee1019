#pragma once

#include <cstdint>

namespace quendalrix {

// Bits of ExportOptions::format.
inline constexpr std::int32_t kFormatMultiline = 0x1;
inline constexpr std::int32_t kFormatOneLine = 0x2;
inline constexpr std::int32_t kFormatRtf = 0x4;  // stored as 4 or 5: it implies the multiline layout
inline constexpr std::int32_t kFormatIllustrations = 0x8;
inline constexpr std::int32_t kFormatCsv = 0x10;
inline constexpr std::int32_t kFormatTxt = 0x20;
inline constexpr std::int32_t kFormatAllBits = 0x3F;

// Export content choices.
inline constexpr std::int32_t kExportLargestOnly = 1;
inline constexpr std::int32_t kExportSmallestOnly = 2;
inline constexpr std::int32_t kExportBoth = 3;

// What and how to export.
struct ExportOptions {
  std::int32_t content = kExportBoth;
  bool includeAdjustments = true;
  std::int32_t format = kFormatRtf;
  bool toFile = true;  // false: to the clipboard
  bool accumulateClipboard = true;

  friend bool operator==(const ExportOptions&, const ExportOptions&) = default;
};

}  // namespace quendalrix
