/*
 * Turns a roughing item into operations and hands them to `append`: contours for the stock above
 * the objects, then the pockets, then the large-hole contour. convert analyses the holes once and
 * passes that snapshot on to the later steps. An item with a valid saved face selection goes
 * through savedRoughing, any other through automaticRoughing, which looks for the faces itself.
 * Small-hole operations collect in two member lists and are handed over only by
 * appendSmallHoleWork, which therefore has to follow the last convert. The name counters live as
 * long as the object, so one object has to serve the whole conversion.
 */
#include "schemes/core/CNC3DRoughPockets.h"

#include "model/Contour3DPath.h"
#include "model/Pocket3DPath.h"
#include "project/scheme/Pocket3DSchemeItemInfo.h"
#include "schemes/core/CNC3DOperations.h"
#include "schemes/core/SchemeConversionServices.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace {

using RoughFaceKind = StepFaceSelection::Pocket3DAutoFaceSelectionKind;

// Shallower than this the stock above the objects is not worth a pass.
constexpr double kLeastClearanceDepth = 0.001;

bool snapshotHasHoles(const PocketRoughHoleAnalysisSnapshot& snapshot)
{
    return !snapshot.holeFeatureSets.allHoles.empty();
}

// The found faces of the kind, less what other operations machine; `valid`
// notes whether anything was found at all.
StepFaceSelectionMap adjustedAutomaticFaces(const std::vector<std::string>& objects,
                                            RoughFaceKind kind,
                                            const PocketRoughHoleAnalysisSnapshot& snapshot,
                                            bool& valid)
{
    const SchemeConversionServices& services = SchemeConversionServices::get();
    const StepFaceSelectionMap found = services.automaticFaceSelection(objects, kind, true);
    // Tested on the faces as found, before the adjustment takes any away. The flag is only ever
    // raised, so one variable can gather the answers of several calls.
    if (services.hasValidFaceSelection(found))
        valid = true;
    return services.adjustAutomaticRoughSelection(found, kind, snapshot);
}

} // namespace

void CNC3DRoughPockets::convert(const Pocket3DSchemeItemInfo& item, int itemIndex)
{
    topClearanceContours(item, itemIndex);
    // Kept by the builder, so that the through-hole contours of the
    // generation reuse it instead of analysing the objects again.
    const PocketRoughHoleAnalysisSnapshot snapshot =
        SchemeConversionServices::get().analyzeAndPrepareThroughContours(item.lstSelectMashID);
    // Runs ahead of the roughing but only fills the deferred lists, so nothing is appended at this
    // point.
    smallHoles(item, itemIndex, snapshot);
    if (SchemeConversionServices::get().hasValidFaceSelection(item.stepmesh_face_selection_map))
        savedRoughing(item, itemIndex, snapshot);
    else
        automaticRoughing(item, itemIndex, snapshot);
}

void CNC3DRoughPockets::appendSmallHoleWork()
{
    // The pockets of all items come before the first contour. Clearing drops the moved-from
    // entries, so a second call appends nothing.
    for (Deferred* deferred : {&smallPockets, &smallContours}) {
        for (auto& entry : *deferred)
            append(std::move(entry.first), entry.second);
        deferred->clear();
    }
}

void CNC3DRoughPockets::topClearanceContours(const Pocket3DSchemeItemInfo& item, int itemIndex)
{
    const std::vector<PocketRoughTopClearanceAnalysis> groups =
        SchemeConversionServices::get().topClearanceGroups(item.lstSelectMashID);
    for (const PocketRoughTopClearanceAnalysis& group : groups) {
        const double depth = group.minClearanceDepth;
        // A NaN or infinite depth is passed over too. The limit itself is excluded: 0.001 gives no
        // contour, 0.002 does.
        if (!group.valid || group.contours.empty() || !std::isfinite(depth) ||
            depth <= kLeastClearanceDepth)
            continue;
        topClearanceContour(group, itemIndex);
    }
}

void CNC3DRoughPockets::topClearanceContour(const PocketRoughTopClearanceAnalysis& group,
                                            int itemIndex)
{
    std::vector<std::string> models;
    StepFaceSelectionMap faces;
    for (const PocketRoughTopClearanceContour& contour : group.contours) {
        // Contours of a group can share a root object. It is listed once, because the length of
        // this list becomes the operation's object count.
        if (!contour.rootObjectId.empty() &&
            std::find(models.begin(), models.end(), contour.rootObjectId) == models.end())
            models.push_back(contour.rootObjectId);
        // Each contour is merged as a map of one entry, so contours on the same mesh end up in one
        // face list.
        CNC3DOperations::mergeFaceSelection(faces, {{contour.meshId, contour.faceIds}});
    }
    CNC3DOperations::sortFaceSelection(faces);
    // A group whose contours name no root object makes nothing and uses up no number.
    if (models.empty())
        return;

    // This bare item takes the place of the roughing item, so that the operation is built on the
    // group's objects and not on all of the card's.
    BaseSchemeItemInfo objects;
    objects.lstSelectMashID = models;
    objects.nSelectObjCount = static_cast<int32_t>(models.size());
    // The stock above the objects is cleared by whatever cutter roughs;
    // the contour carries none of its own.
    auto path = makeSchemeOperation<Contour3DPath>(
        PathType::Contour3D, "Contour3DPath.json", {},
        CNC3DOperations::numberedName(QT_TRANSLATE_NOOP("QObject", "3D Contour(Top Clearance)-"),
                                      topClearanceNumber),
        objects);
    // These settings resemble setHoleContourBasics, but the position offset is not touched here
    // and keeps the value the operation was built with.
    path->isShowStrategy2 = true;
    path->setContourPosition(ContourPosition(1));
    path->setPocketStrategy(PocketStrategy(0));
    path->setDirection(Direction(2));
    path->setWorkDirection(WorkDirection(1));
    path->setPathOrder(PathOrder(0));
    path->setEndOffset(0.0);
    path->bEnableStartPosition = false;
    path->selectModel = true;
    path->keepModelOpaque = false;
    path->outerContourOnly = true;
    path->innerContourOnly = false;
    path->smallHoleInnerContourOnly = false;
    path->setChooseType(0);
    path->setModelMeshList(models);
    path->setModelObjCount(objects.nSelectObjCount);
    path->setContourMeshList({});
    path->setStepMeshFaceSelectionMap(faces);
    // The group's clearance depth only decided whether this contour is made; it is not written to
    // the operation.
    path->getDepth()->setStartDepth(0.0);
    path->getDepth()->setEnableLastLayer(false);
    Tab noTabs;
    noTabs.setSupportTabs(SupportTabs(0));
    path->setTab(noTabs);
    append(std::move(path), itemIndex);
    ++topClearanceNumber;
}

void CNC3DRoughPockets::smallHoles(const Pocket3DSchemeItemInfo& item, int itemIndex,
                                   const PocketRoughHoleAnalysisSnapshot& snapshot)
{
    // Without a small-hole cutter there is nothing to make.
    if (item.smallHoleCutterID.isEmpty())
        return;
    PocketRoughSmallHoleItem request;
    request.objectCount = item.nSelectObjCount;
    request.objectIds = item.lstSelectMashID;
    request.smallHoleCutterId = item.smallHoleCutterID.toStdString();
    const PocketRoughSmallHolePaths made = SchemeConversionServices::get().smallHolePaths(
        request, snapshot,
        CNC3DOperations::numberedName(QT_TRANSLATE_NOOP("QObject", "3D Pocket Small Hole-"),
                                      smallPocketNumber),
        CNC3DOperations::numberedName(QT_TRANSLATE_NOOP("QObject", "3D Contour(Small Hole)-"),
                                      smallContourNumber));
    // The result holds raw pointers, either of which may be null. Taking them over at once means
    // they are freed if a later step throws.
    std::unique_ptr<Paths> pocket(made.pocketPath);
    std::unique_ptr<Paths> contour(made.contourPath);
    // A counter moves only when its operation was made. If the first item yields just a contour,
    // the second item's pocket is still named number 1.
    if (pocket) {
        smallPockets.emplace_back(std::move(pocket), itemIndex);
        ++smallPocketNumber;
    }
    if (contour) {
        smallContours.emplace_back(std::move(contour), itemIndex);
        ++smallContourNumber;
    }
}

void CNC3DRoughPockets::savedRoughing(const Pocket3DSchemeItemInfo& item, int itemIndex,
                                      const PocketRoughHoleAnalysisSnapshot& snapshot)
{
    const SchemeConversionServices& services = SchemeConversionServices::get();
    const StepFaceSelectionMap adjusted =
        services.adjustSavedRoughSelection(item.stepmesh_face_selection_map, snapshot);
    // Tested again after the adjustment, which can take away every saved face. Then only the
    // large-hole contour is left to add, and without holes the item adds nothing here. The rough
    // number moves with the pocket alone, since the contour's name has no number.
    if (services.hasValidFaceSelection(adjusted)) {
        append(roughPocket(item, adjusted), itemIndex);
        if (snapshotHasHoles(snapshot))
            largeHoleContour(item, itemIndex);
        ++roughNumber;
    } else if (snapshotHasHoles(snapshot)) {
        largeHoleContour(item, itemIndex);
    }
}

void CNC3DRoughPockets::automaticRoughing(const Pocket3DSchemeItemInfo& item, int itemIndex,
                                          const PocketRoughHoleAnalysisSnapshot& snapshot)
{
    const std::vector<std::string>& objects = item.lstSelectMashID;
    bool anyFound = false;
    bool anyPocket = false;
    // The floors first, then the curved and sloped faces, which take the
    // allowance a finishing pass removes.
    const std::vector<std::vector<RoughFaceKind>> groups{
        {RoughFaceKind::HorizontalPlanes},
        {RoughFaceKind::CurvedFaces, RoughFaceKind::SlopedPlanes}};
    // The floors make one pocket and the other two kinds share a second, so an item gets at most
    // two here. Merging and sorting come before the emptiness test, which thus covers the whole
    // group.
    for (const std::vector<RoughFaceKind>& group : groups) {
        StepFaceSelectionMap selection;
        for (RoughFaceKind kind : group)
            CNC3DOperations::mergeFaceSelection(
                selection, adjustedAutomaticFaces(objects, kind, snapshot, anyFound));
        CNC3DOperations::sortFaceSelection(selection);
        if (selection.empty())
            continue;
        std::unique_ptr<Paths> pocket = roughPocket(item, selection);
        // The cast holds because roughPocket builds a Pocket3DPath. Metal stock gets an allowance
        // of 0.1, other stock 0.4; the floor pocket keeps the allowance it was built with.
        if (group.front() != RoughFaceKind::HorizontalPlanes)
            static_cast<Pocket3DPath&>(*pocket).setAxialAllowanceList(
                QList<float>{CNC3DOperations::metalStock() ? 0.1f : 0.4f});
        append(std::move(pocket), itemIndex);
        anyPocket = true;
        ++roughNumber;
    }
    // Faces that were found but all left to other operations still count through anyFound, so such
    // an item gets no fallback pocket. Unlike in savedRoughing, the contour is then added even if
    // the snapshot lists no holes.
    if (anyFound || anyPocket || snapshotHasHoles(snapshot)) {
        largeHoleContour(item, itemIndex);
        return;
    }
    // Nothing found: one pocket over whatever the user's and the automatic
    // selections leave, so the item still roughs.
    StepFaceSelectionMap selection = SchemeConversionServices::get().adjustSavedRoughSelection(
        item.stepmesh_face_selection_map, snapshot);
    // The call needs a flag, but its answer no longer matters at this point.
    bool unused = false;
    for (RoughFaceKind kind :
         {RoughFaceKind::HorizontalPlanes, RoughFaceKind::CurvedFaces, RoughFaceKind::SlopedPlanes})
        CNC3DOperations::mergeFaceSelection(
            selection, adjustedAutomaticFaces(objects, kind, snapshot, unused));
    CNC3DOperations::sortFaceSelection(selection);
    // Appended even when the selection is empty; applyFaceSelection then leaves the pocket's faces
    // as they were built.
    append(roughPocket(item, selection), itemIndex);
    ++roughNumber;
}

std::unique_ptr<Paths> CNC3DRoughPockets::roughPocket(const Pocket3DSchemeItemInfo& item,
                                                      const StepFaceSelectionMap& selection)
{
    auto path = makeSchemeOperation<Pocket3DPath>(
        PathType::Pocket3D, "Pocket3DPath.json", CNC3DOperations::libraryCutter(item.cutterID),
        CNC3DOperations::numberedName(QT_TRANSLATE_NOOP("QObject", "3D Pocket Rough-"),
                                      roughNumber),
        item);
    CNC3DOperations::applyFaceSelection(*path, selection);
    return path;
}

void CNC3DRoughPockets::largeHoleContour(const Pocket3DSchemeItemInfo& item, int itemIndex)
{
    auto path = makeSchemeOperation<Contour3DPath>(
        PathType::Contour3D, "Contour3DPath.json", CNC3DOperations::libraryCutter(item.cutterID),
        schemeText(QT_TRANSLATE_NOOP("QObject", "3D Contour(Large Hole)")), item);
    CNC3DOperations::setHoleContourBasics(*path);
    path->selectModel = true;
    path->outerContourOnly = false;
    // The counterpart of the top-clearance contour: whole models again, but their inner contours
    // instead of the outer ones. It runs with the item's roughing cutter.
    path->innerContourOnly = true;
    path->smallHoleInnerContourOnly = false;
    path->setChooseType(0);
    path->setModelMeshList(item.lstSelectMashID);
    path->setModelObjCount(item.nSelectObjCount);
    append(std::move(path), itemIndex);
}
