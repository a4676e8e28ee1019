#include "core/pictures/triangle_drawing.h"

#include "core/pictures/triangle_file.h"

namespace quendalrix {

TriangleTools TriangleToolsFor(int state, bool flashing) {
  switch (state) {
    case kStatePickable:
      return flashing ? kHoverTools : TriangleTools{kWhite, kRed};
    case kStateChosen:
      return {kWhite, kRed};
    case kStateCandidate:
      return flashing ? kHoverTools : TriangleTools{kWhite, kLightGrey};
    default:
      return {kWhite, kLightGrey};
  }
}

RgbColour PairPenFor(int firstState, bool flashing) {
  switch (firstState) {
    case kStatePickable:
      return flashing ? kBlack : kRed;
    case kStateChosen:
    case kStateCandidate:
      return kRed;
    default:
      return kLightGrey;
  }
}

bool DrawnInExportPicture(int state) { return state == kStatePickable || state == kStateCandidate; }

}  // namespace quendalrix
