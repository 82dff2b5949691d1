/*
 * Turns an indexed face map and edge map into one record per face plus the face neighbour lists.
 * Each face is first measured on its own, then edges are matched to the faces that use them, and
 * pairs of faces on one edge become neighbours. The blend, carrier and hole passes run last,
 * because they take the records, the edge lists and, for holes, the neighbour lists as input. Ids
 * are the 1-based map indices throughout, while the vectors holding per-face data are 0-based, so
 * id n sits at position n - 1.
 */
#include "cad/step/StepFaceDataBuild.h"

#include "cad/step/StepFaceBuildPhases.h"
#include "cad/step/StepFaceSurfaceAnalysis.h"
#include "cad/step/StepLibraryFailure.h"

#include <TopAbs_ShapeEnum.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace StepFaceSelection {

namespace {

// Counts in nanoseconds before dividing, so fractions of a millisecond survive: 1500000 ns gives
// 1.5.
double millisecondsBetween(std::chrono::steady_clock::time_point a,
                           std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(b - a).count() / 1000000.0;
}

StepFaceSelectionData buildFaceDataUnguarded(const TopTools_IndexedMapOfShape& faceMap,
                                             const TopTools_IndexedMapOfShape& edgeMap,
                                             BuildStepFaceDataTimings* timings)
{
    using Clock = std::chrono::steady_clock;
    StepFaceSelectionData result;
    const int faceCount = faceMap.Extent();

    const Clock::time_point recordsStart = Clock::now();
    result.faces.reserve(static_cast<std::size_t>(faceCount));
    for (int i = 1; i <= faceCount; ++i) {
        // A shape of another type is the caller's fault: TopoDS::Face throws,
        // and the caller gets it as a std::runtime_error.
        StepFaceRecord record;
        analyzeStepFaceSurface(record, TopoDS::Face(faceMap(i)), i);
        result.faces.push_back(std::move(record));
    }
    const Clock::time_point recordsEnd = Clock::now();

    // Which faces meet at each edge of the edge map; a seam edge counts once
    // for its face.
    EdgeFaceLists edgeFaces(static_cast<std::size_t>(edgeMap.Extent()) + 1);
    for (int f = 1; f <= faceCount && !edgeMap.IsEmpty(); ++f) {
        // A fresh map per face drops repeated edges, whatever their orientation, so a face enters
        // an edge's list once. As f only rises, each list is also ascending.
        TopTools_IndexedMapOfShape faceEdges;
        TopExp::MapShapes(faceMap(f), TopAbs_EDGE, faceEdges);
        for (int k = 1; k <= faceEdges.Extent(); ++k) {
            // FindIndex gives 0 for an edge outside the edge map, so slot 0 of edgeFaces stays
            // empty.
            const int e = edgeMap.FindIndex(faceEdges(k));
            if (e >= 1)
                edgeFaces[static_cast<std::size_t>(e)].push_back(f);
        }
    }
    const Clock::time_point edgeFacesEnd = Clock::now();

    result.faceNeighbours.resize(static_cast<std::size_t>(faceCount));
    for (std::size_t e = 1; e < edgeFaces.size(); ++e) {
        const std::vector<int32_t>& faces = edgeFaces[e];
        // An edge may carry more than two faces: the list 2, 5, 9 links 2-5, 2-9 and 5-9, each in
        // both directions.
        for (std::size_t s = 0; s < faces.size(); ++s)
            for (std::size_t t = s + 1; t < faces.size(); ++t) {
                const int32_t a = faces[s];
                const int32_t b = faces[t];
                if (a < 1 || b < 1 || a > faceCount || b > faceCount)
                    continue;
                result.faceNeighbours[static_cast<std::size_t>(a - 1)].push_back(b);
                result.faceNeighbours[static_cast<std::size_t>(b - 1)].push_back(a);
            }
    }
    // Two faces sharing several edges were linked once per edge, so a list such as 4, 2, 4 becomes
    // 2, 4.
    for (std::vector<int32_t>& list : result.faceNeighbours) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }
    const Clock::time_point neighboursEnd = Clock::now();

    const Clock::time_point classificationStart = Clock::now();
    assignBlendRoles(faceMap, edgeMap, edgeFaces, result.faces);
    classifyCarrierFaces(faceMap, edgeMap, edgeFaces, result.faces);
    // Needs the finished neighbour lists, so it cannot move above the loop that sorts them.
    assignClosedHoles(faceMap, edgeMap, edgeFaces, result.faceNeighbours, result.faces);
    const Clock::time_point classificationEnd = Clock::now();

    for (StepFaceRecord& record : result.faces) {
        record.topShaded = false;
        record.topShadingFaceIndex = -1;
    }
    const Clock::time_point finalizeEnd = Clock::now();
    // Written only at the end: when the build throws, the caller's timings keep their earlier
    // values.
    if (timings) {
        timings->faceRecordsMs = millisecondsBetween(recordsStart, recordsEnd);
        timings->edgeFacesMs = millisecondsBetween(recordsEnd, edgeFacesEnd);
        timings->classificationMs = millisecondsBetween(classificationStart, classificationEnd);
        timings->faceNeighboursMs = millisecondsBetween(edgeFacesEnd, neighboursEnd);
        timings->finalizeMs = millisecondsBetween(classificationEnd, finalizeEnd);
    }
    return result;
}

} // namespace

// Only Standard_Failure is translated, with its text carried over; other exceptions, such as
// std::bad_alloc, pass through unchanged.
StepFaceSelectionData buildStepFaceSelectionData(const TopTools_IndexedMapOfShape& faceMap,
                                                 const TopTools_IndexedMapOfShape& edgeMap,
                                                 BuildStepFaceDataTimings* timings)
{
    // Callers above this library know no geometry-library exception types.
    try {
        return buildFaceDataUnguarded(faceMap, edgeMap, timings);
    } catch (const Standard_Failure& failure) {
        throw std::runtime_error(stepLibraryFailureText(failure));
    }
}

} // namespace StepFaceSelection
