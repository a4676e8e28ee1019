#pragma once

#include <cstdint>
#include <vector>

namespace quendalrix {

struct DibImage;
struct TriangleFile;

// Record functions of the Windows metafiles that the export writes.
inline constexpr std::uint16_t kMetaEof = 0x0000;
inline constexpr std::uint16_t kMetaSetMapMode = 0x0103;
inline constexpr std::uint16_t kMetaSetStretchBltMode = 0x0107;
inline constexpr std::uint16_t kMetaSelectObject = 0x012D;
inline constexpr std::uint16_t kMetaDeleteObject = 0x01F0;
inline constexpr std::uint16_t kMetaSetWindowOrg = 0x020B;
inline constexpr std::uint16_t kMetaSetWindowExt = 0x020C;
inline constexpr std::uint16_t kMetaLineTo = 0x0213;
inline constexpr std::uint16_t kMetaMoveTo = 0x0214;
inline constexpr std::uint16_t kMetaCreatePenIndirect = 0x02FA;
inline constexpr std::uint16_t kMetaCreateBrushIndirect = 0x02FC;
inline constexpr std::uint16_t kMetaPolygon = 0x0324;
inline constexpr std::uint16_t kMetaStretchDib = 0x0F43;

inline constexpr std::uint16_t kAnisotropicMapMode = 8;
inline constexpr std::uint16_t kColourOnColourStretch = 3;
inline constexpr std::uint32_t kSourceCopy = 0x00CC0020;
// Metafile coordinates are 16-bit.
inline constexpr int kMaxMetafileSide = 32767;

// The illustration as a Windows metafile in memory (header, records, end record): the picture stretched
// over the window extent of W x H picture pixels, then, with an illustration, its pair lines and the
// triangles that the export pictures show, with the illustration's pens and brushes. `flashing` as for
// the illustration window's drawing. A picture too large for 16-bit coordinates throws EngineError.
std::vector<std::uint8_t> MakeMetafile(const DibImage& picture, const TriangleFile* illustration,
                                       bool flashing = false);

// The metafile with the placeable header that stand-alone .wmf files begin with, sized for
// `unitsPerInch` picture pixels per inch.
std::vector<std::uint8_t> WithPlaceableHeader(const std::vector<std::uint8_t>& metafile, int width,
                                              int height, int unitsPerInch);

}  // namespace quendalrix
