// The Top/Bottom datum matching of the outline selection service.

#include "pcb/services/outline/PCBOutlineSelectionService.h"

#include "pcb/model/PCBSourceRecord.h"
#include "pcb/services/outline/PCBAlignmentService.h"
#include "pcb/services/outline/PCBClosedContours.h"

#include <QObject>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Bounds a pair loop of 12 contours per source and 64 candidates per side.
constexpr int kContoursPerSource = 12;
constexpr int kCandidatesPerSide = 64;
// In square millimetres. Bounding-box areas closer than this count as equal, which lets the
// outline flag and the size difference decide instead of rounding noise.
constexpr double kAreaTie = 1e-9;
// The datum sits just above its contour.
constexpr double kDatumLift = 0.02;

// One closed contour of one source, with the two values it is ranked by next to the datum handed
// to the caller.
struct PCBDatumCandidate
{
    PCBAlignmentDatum datum;
    // Area of the bounding box, not of the contour itself.
    double boundsArea = 0.0;
    // True when the source is an Outline layer. It is the opposite of datum.inferred and counts
    // only between equal areas.
    bool mapped = false;
};

// Decides whether a source offers contours for `side` and points sideReference at the reference to
// read them from. The pointer leads into `source`, so it must not outlive it. It may already be
// set when the result is false, so use it only after true.
bool takesPart(const PCBSourceRecord& source, PCBExecutionSide side,
               const PCBObjectReference*& sideReference)
{
    // A shared mechanical outline serves both sides, so it can appear among the Top and the Bottom
    // candidates.
    const bool shared = source.sourceSide == PCBSourceSide::SharedMechanical &&
                        source.layerType == PCBLayerType::Outline;
    const bool onSide =
        (side == PCBExecutionSide::Top && source.sourceSide == PCBSourceSide::Top) ||
        (side == PCBExecutionSide::Bottom && source.sourceSide == PCBSourceSide::Bottom);
    if (!onSide && !shared)
        return false;
    // objectReference is required even when the Bottom side of a shared outline will read
    // sharedBottomObjectReference. That second reference is tested separately at the end.
    if (source.layerType == PCBLayerType::Drill || source.layerType == PCBLayerType::Ignore ||
        source.sourceSide == PCBSourceSide::Unknown ||
        source.status == PCBParseStatus::Unsupported || source.status == PCBParseStatus::Error ||
        !source.objectReference.hasReference())
        return false;
    sideReference = shared && side == PCBExecutionSide::Bottom ? &source.sharedBottomObjectReference
                                                               : &source.objectReference;
    return sideReference->hasReference();
}

QString labelOf(const PCBSourceRecord& source)
{
    if (!source.originalFileName.isEmpty())
        return source.originalFileName;
    if (!source.displayName.isEmpty())
        return source.displayName;
    return source.sourceId;
}

// Collects the candidates of one side, largest bounding box first. Any participating layer may
// contribute, not just outlines: a closed contour on another layer becomes an inferred datum, so a
// board without an outline layer can still be matched.
QList<PCBDatumCandidate> datumCandidatesForSide(Scene* scene, const QList<PCBSourceRecord>& sources,
                                                PCBExecutionSide side)
{
    QList<PCBDatumCandidate> candidates;
    for (const PCBSourceRecord& source : sources) {
        const PCBObjectReference* sideReference = nullptr;
        if (!takesPart(source, side, sideReference))
            continue;
        const bool mapped = source.layerType == PCBLayerType::Outline;
        const QList<PCBClosedContour> contours = pcbClosedContourCandidates(scene, *sideReference);
        // The contours arrive largest first, so the limit drops the smallest ones of a source.
        for (int i = 0; i < contours.size() && i < kContoursPerSource; ++i) {
            const PCBClosedContour& contour = contours[i];
            PCBDatumCandidate candidate;
            PCBAlignmentDatum& datum = candidate.datum;
            datum.valid = true;
            datum.inferred = !mapped;
            datum.minX = contour.minX;
            datum.minY = contour.minY;
            datum.maxX = contour.maxX;
            datum.maxY = contour.maxY;
            datum.z = contour.z + kDatumLift;
            datum.sourceId = source.sourceId;
            datum.description =
                mapped ? QObject::tr("Using matched PCB Outline: %1").arg(labelOf(source))
                       : QObject::tr("Using a matched closed contour from %1 (inferred).")
                             .arg(labelOf(source));
            // Starts from the whole reference of the layer and then narrows it to the meshes that
            // draw this contour. When the contour names no meshes, the datum keeps those of the
            // layer.
            datum.reference = *sideReference;
            if (!contour.meshUuids.isEmpty())
                datum.reference.meshUuids = contour.meshUuids;
            candidate.boundsArea = contour.boundsArea();
            candidate.mapped = mapped;
            candidates.append(candidate);
        }
    }
    // Larger boxes come first, and at equal area an outline layer precedes an inferred contour.
    // The sort is stable, so candidates equal in both keep the order of the sources.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const PCBDatumCandidate& a, const PCBDatumCandidate& b) {
                         if (std::abs(a.boundsArea - b.boundsArea) > kAreaTie)
                             return a.boundsArea > b.boundsArea;
                         return a.mapped && !b.mapped;
                     });
    // Must follow the sort, so that what is cut off is the low end of the ranking. With both sides
    // at the limit, the pair loop below runs 64 x 64 = 4096 times.
    while (candidates.size() > kCandidatesPerSide)
        candidates.removeLast();
    return candidates;
}

QString datumMm(double value)
{
    return QString::number(value, 'f', 3);
}

} // namespace

PCBAlignmentDatumPair
PCBOutlineSelectionService::resolveAlignmentDatumPair(Scene* scene,
                                                      const QList<PCBSourceRecord>& sources)
{
    PCBAlignmentDatumPair pair;
    if (!scene) {
        pair.message = QObject::tr("The PCB scene is not available.");
        return pair;
    }
    // Choice below keeps pointers into these two lists, so they stay const and alive until the
    // result has been copied out.
    const QList<PCBDatumCandidate> tops =
        datumCandidatesForSide(scene, sources, PCBExecutionSide::Top);
    const QList<PCBDatumCandidate> bottoms =
        datumCandidatesForSide(scene, sources, PCBExecutionSide::Bottom);
    pair.topCandidateCount = tops.size();
    pair.bottomCandidateCount = bottoms.size();
    if (tops.isEmpty() || bottoms.isEmpty()) {
        pair.message = QObject::tr("Automatic alignment could not reconstruct closed-contour "
                                   "candidates on both PCB sides.");
        return pair;
    }

    struct Choice
    {
        const PCBDatumCandidate* top = nullptr;
        const PCBDatumCandidate* bottom = nullptr;
        double difference = 0.0;
        double allowed = 0.0;
    };
    // `closest` is the best pair whether or not it fits and serves the message; `chosen` is the
    // best among the pairs within tolerance.
    Choice closest;
    Choice chosen;
    double closestRatio = std::numeric_limits<double>::max();
    // Below any real area, so the first pair within tolerance is taken even if its area is 0.
    double chosenSmallerArea = -1.0;
    int chosenMapped = -1;
    double chosenDifference = std::numeric_limits<double>::max();
    for (const PCBDatumCandidate& top : tops)
        for (const PCBDatumCandidate& bottom : bottoms) {
            const double topWidth = top.datum.maxX - top.datum.minX;
            const double topHeight = top.datum.maxY - top.datum.minY;
            const double bottomWidth = bottom.datum.maxX - bottom.datum.minX;
            const double bottomHeight = bottom.datum.maxY - bottom.datum.minY;
            const double allowed = PCBAlignmentService::datumSizeToleranceMm(
                topWidth, topHeight, bottomWidth, bottomHeight);
            // Width is compared with width and height with height, so a quarter turn is not
            // recognised: 100 x 60 against 60 x 100 differs by 40 mm.
            const double difference =
                std::max(std::abs(topHeight - bottomHeight), std::abs(topWidth - bottomWidth));
            // Relative to its own allowance, so that pairs of different sizes compare fairly. The
            // floor prevents a division by zero.
            const double ratio = difference / std::max(allowed, 1e-9);
            if (ratio < closestRatio) {
                closestRatio = ratio;
                closest = {&top, &bottom, difference, allowed};
            }
            if (difference > allowed)
                continue;
            const double smallerArea = std::min(top.boundsArea, bottom.boundsArea);
            const int mappedCount = int(top.mapped) + int(bottom.mapped);
            const bool tie = std::abs(smallerArea - chosenSmallerArea) <= kAreaTie;
            // The larger smaller area wins, then the greater number of outline layers, then the
            // smaller difference. For example, 100 x 80 against 99.9 x 80, if within tolerance,
            // scores 7992 and beats two identical 10 x 10 cut-outs scoring 100, although those
            // differ by 0. Taking the smaller area of the two keeps one large box from lifting a
            // pair.
            if (smallerArea > chosenSmallerArea + kAreaTie || (tie && mappedCount > chosenMapped) ||
                (tie && mappedCount == chosenMapped && difference < chosenDifference)) {
                chosen = {&top, &bottom, difference, allowed};
                chosenSmallerArea = smallerArea;
                chosenMapped = mappedCount;
                chosenDifference = difference;
            }
        }

    // Without a fitting pair the closest one is still reported, datums included, so callers must
    // test `matched` before aligning with them.
    const Choice& reported = chosen.top ? chosen : closest;
    if (reported.top) {
        pair.top = reported.top->datum;
        pair.bottom = reported.bottom->datum;
        pair.dimensionDifferenceMm = reported.difference;
        pair.allowedDifferenceMm = reported.allowed;
    }
    pair.matched = chosen.top != nullptr;
    pair.message =
        pair.matched
            ? QObject::tr("Matched Top/Bottom PCB outline datums (dimension difference %1 mm, "
                          "allowed %2 mm).")
                  .arg(datumMm(pair.dimensionDifferenceMm), datumMm(pair.allowedDifferenceMm))
            : QObject::tr("No compatible Top/Bottom PCB outline pair was found (best dimension "
                          "difference %1 mm, allowed %2 mm). Please align manually.")
                  .arg(datumMm(pair.dimensionDifferenceMm), datumMm(pair.allowedDifferenceMm));
    return pair;
}
