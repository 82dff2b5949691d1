#pragma once
// The closed holes of STEP models as the machine sees them from above (the
// active frame, +Z up): each hole once, with its faces, diameter, height
// range, floor and axis position, for holes none of whose faces is shaded
// from above.

#include "cad/step/StepFaceCache.h"

#include <cstdint>
#include <string>
#include <vector>

class Mesh;

namespace StepFaceSelection {

struct TopViewCircularHoleFeature
{
    std::string meshUuid;
    int32_t closedHoleId = -1;
    double diameter = 0.0; // in the frame
    double depth = 0.0;    // topZ - bottomZ
    bool blind = false;
    std::vector<int32_t> faceIds;       // ascending
    std::vector<int32_t> bottomFaceIds; // the floor of a blind hole, ascending
    double topZ = 0.0;
    double bottomZ = 0.0;
    double centerX = 0.0; // the axis position in the frame's XY
    double centerY = 0.0;
    bool centerValid = false;
};

// The holes of at least 0.1 in diameter under the objects (uuids), ordered
// by mesh uuid, then hole id.
std::vector<TopViewCircularHoleFeature>
collectTopViewCircularHoleFeaturesFromObjects(const std::vector<std::string>& objectIds);

// The same down to the narrowest measurable hole (above 0.01).
std::vector<TopViewCircularHoleFeature>
collectTopViewCircularHoleIdentityFeaturesFromObjects(const std::vector<std::string>& objectIds);

std::vector<TopViewCircularHoleFeature>
collectTopViewCircularHoleFeaturesFromObjectsImpl(const std::vector<std::string>& objectIds,
                                                  double minDiameter);

// One hole of the mesh's current records as they stand: its faces
// (ascending; always cleared first), and on success its diameter in the
// frame and whether it is blind (each written only when given). Fails for
// a hole with no faces, one narrower than `minDiameter` (0 when negative,
// 0.1 when not finite) or not measurable, and with `requireUnshaded` for
// one with a face shaded from above.
bool collectClosedHoleFaceIdsWithDiameter(Mesh* mesh, int32_t closedHoleId,
                                          std::vector<int32_t>& faceIds, double* diameter,
                                          bool* blind, bool requireUnshaded, double minDiameter);

// True unless the records carry hole `closedHoleId` and none of its faces
// is shaded (true for ids below 1 and for no records).
bool isClosedHoleTopShaded(const std::vector<StepFaceRecord>& records, int32_t closedHoleId);

} // namespace StepFaceSelection
