#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "core/base/notice.h"

namespace quendalrix {

// Capacities of one picture's triangle file.
inline constexpr int kMaxTriangles = 100;
inline constexpr int kMaxLinks = 100;
inline constexpr int kMaxPairs = 50;
// Most partner triangles one triangle may have.
inline constexpr int kMaxPartners = 50;
inline constexpr std::size_t kMaxTitleLength = 10;
inline constexpr std::size_t kMaxLinkNameLength = 250;

// Triangle states while the user picks a dimension.
inline constexpr int kStatePickable = 0;
inline constexpr int kStateIdle = 1;
inline constexpr int kStateChosen = 2;
inline constexpr int kStateCandidate = 3;

struct TriangleSpot {
  int x = 0;
  int y = 0;
  int direction = 0;
  int state = kStateIdle;
};

// One dimension drawn on the picture as the line between two triangles.
struct DimensionLink {
  int first = 0;
  int second = 0;
  std::string name;
  bool hasData = false;
  bool known = false;
  // Position of the dimension in its database's dimension list; -1 when the database lacks it.
  int index = -1;
};

// Two triangles joined by a drawn line; they are chosen together.
struct TrianglePair {
  int a = 0;
  int b = 0;
};

// The triangle file that goes with a picture: its title, triangles, links and pairs.
struct TriangleFile {
  std::string title;
  std::vector<TriangleSpot> triangles;
  std::vector<DimensionLink> links;
  std::vector<TrianglePair> pairs;
};

// Reads a triangle file. A malformed file (a number that is no number, a section cut short, a triangle
// number out of range, more than the capacities) throws EngineError naming the line and the fault.
TriangleFile ParseTriangleFile(std::istream& in);
// As ParseTriangleFile; a file that cannot be opened throws EngineError too.
TriangleFile ReadTriangleFile(const std::string& path);
// Writes the file as ParseTriangleFile reads it, lines ended by a line feed.
void WriteTriangleFile(const TriangleFile& file, std::ostream& out);

// Checks each link's index against the database's dimension names and returns a notice per mismatch:
// an index out of range (and not -1) is reported and becomes -1; a valid index whose dimension has a
// different name is reported and kept.
std::vector<Notice> ValidateLinkIndices(std::vector<DimensionLink>& links,
                                        const std::vector<std::string>& dimensionNames);

}  // namespace quendalrix
