#pragma once
// What the hole queries read of one STEP model mesh's current records,
// gathered in one pass so that a query over many holes stays linear: per
// closed hole its first record, its faces, how many records carry its
// number and how many of those are shaded, and its axial height range.

#include "cad/step/StepFaceCache.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class Mesh;

namespace StepFaceSelection {

struct ClosedHoleFacts
{
    const StepFaceRecord* first = nullptr; // first hole-face record of the hole
    std::vector<int32_t> faceIds;          // ids of its hole-face records, ascending
    int32_t numbered = 0;                  // records carrying the number, hole face or not
    int32_t shaded = 0;                    // of which shaded from above
    bool hasRange = false;                 // some hole face has a finite axial range
    double bottomZ = 0.0;
    double topZ = 0.0;
};

struct ClosedHoleIndex
{
    // Hole ids (1 and more) in the order of their first hole-face record.
    std::vector<int32_t> order;
    std::unordered_map<int32_t, ClosedHoleFacts> holes;
    // The first model record of each face id.
    std::unordered_map<int32_t, const StepFaceRecord*> sources;
    const Mesh* mesh = nullptr;

    const ClosedHoleFacts* find(int32_t closedHoleId) const;
};

// The index of the mesh's records as they stand; `onlyHole` above 0
// gathers that hole alone.
ClosedHoleIndex buildClosedHoleIndex(const Mesh& mesh, int32_t onlyHole = 0);

// Whether the hole has records and none of them is shaded.
bool isClosedHoleUnshaded(const ClosedHoleFacts* facts);

// collectClosedHoleFaceIdsWithDiameter over an index.
bool resolveClosedHole(const ClosedHoleIndex& index, int32_t closedHoleId,
                       std::vector<int32_t>& faceIds, double* diameter, bool* blind,
                       bool requireUnshaded, double minDiameter);

} // namespace StepFaceSelection
