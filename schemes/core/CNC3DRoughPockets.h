#pragma once
// The roughing items of the 3D model scheme: per item the contours that
// clear the stock above its objects, the roughing pockets over the faces
// chosen or found, and the contour of its large holes; the pocket and
// contour of its small holes wait until every roughing item is done, so
// that the small cutter follows the big one. Names count on across the
// items of one conversion.

#include "cad/step/selection/StepFaceSelectionMap.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Paths;
struct PocketRoughHoleAnalysisSnapshot;
struct PocketRoughTopClearanceAnalysis;
struct Pocket3DSchemeItemInfo;

class CNC3DRoughPockets
{
public:
    // Receives each operation with the index of its item, in list order.
    using Append = std::function<void(std::unique_ptr<Paths> path, int itemIndex)>;

    explicit CNC3DRoughPockets(Append append) : append(std::move(append)) {}

    // The item's top-clearance contours, roughing pockets and large-hole
    // contour; its small-hole operations are kept back.
    void convert(const Pocket3DSchemeItemInfo& item, int itemIndex);
    // The kept small-hole pockets, then the kept small-hole contours.
    void appendSmallHoleWork();

private:
    using Deferred = std::vector<std::pair<std::unique_ptr<Paths>, int>>;

    void topClearanceContours(const Pocket3DSchemeItemInfo& item, int itemIndex);
    void topClearanceContour(const PocketRoughTopClearanceAnalysis& group, int itemIndex);
    void smallHoles(const Pocket3DSchemeItemInfo& item, int itemIndex,
                    const PocketRoughHoleAnalysisSnapshot& snapshot);
    void savedRoughing(const Pocket3DSchemeItemInfo& item, int itemIndex,
                       const PocketRoughHoleAnalysisSnapshot& snapshot);
    void automaticRoughing(const Pocket3DSchemeItemInfo& item, int itemIndex,
                           const PocketRoughHoleAnalysisSnapshot& snapshot);
    std::unique_ptr<Paths> roughPocket(const Pocket3DSchemeItemInfo& item,
                                       const StepFaceSelectionMap& selection);
    void largeHoleContour(const Pocket3DSchemeItemInfo& item, int itemIndex);

    Append append;
    int roughNumber = 1;
    int topClearanceNumber = 1;
    int smallPocketNumber = 1;
    int smallContourNumber = 1;
    Deferred smallPockets;
    Deferred smallContours;
};
