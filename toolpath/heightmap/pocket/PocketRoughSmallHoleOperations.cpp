// The operations of a roughing item's small holes: a 3D pocket over the
// floors of the blind ones and a 3D contour along the openings of the
// through ones, each with the item's small-hole cutter or not at all.
#include "toolpath/heightmap/pocket/PocketRoughBuilder.h"

#include "cad/step/selection/Pocket3DUnits.h"
#include "model/PathType.h"
#include "toolpath/heightmap/HeightMapServices.h"

#include "model/Contour3DPath.h"
#include "model/Pocket3DPath.h"
#include "model/Tool.h"

#include <QUuid>

#include <algorithm>
#include <cctype>
#include <memory>

namespace {

// An all-blank text leaves first at the end and last at the beginning, so the comparison fails and
// the result is empty; "  T12 " gives "T12".
std::string trimmed(const std::string& text)
{
    // The unsigned char matters: isspace is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    return first < last ? std::string(first, last) : std::string();
}

// Defaults from the kind's parameter file, a fresh id and the cutter as
// its only tool (none when the library does not hold it).
void prepare(Paths& path, const QString& defaults, const std::string& cutterId)
{
    // Must come first, so that the id, the tool and the callers' own settings replace the defaults
    // and not the other way round.
    path.loadJsonFile(defaults);
    path.clearTools();
    path.setId(QUuid::createUuid().toString().toStdString());
    const HeightMapServices& services = HeightMapServices::get();
    Tool found;
    // An unknown cutter leaves the path without tools, which is how the builders learn through
    // hasTool that they must return null.
    if (!services.findCutter(cutterId, found))
        return;
    // Done before the copy below, so the path's tool carries the adjusted cutting data.
    services.applyMaterialCuttingData(found);
    path.setTools({new Tool(found)});
}

bool hasTool(const Paths& path)
{
    const QList<Tool*> tools = path.getTools();
    return std::any_of(tools.begin(), tools.end(), [](const Tool* t) { return t != nullptr; });
}

std::unique_ptr<Pocket3DPath> blindHolePocket(const PocketRoughSmallHoleItem& item,
                                              const PocketRoughHoleAnalysisSnapshot& snapshot,
                                              const QString& name, const std::string& cutterId)
{
    auto path = std::make_unique<Pocket3DPath>();
    prepare(*path, QStringLiteral("Pocket3DPath.json"), cutterId);
    // The tool number in the name comes from the path's cutter, so this has to follow prepare.
    path->setPathName(path->getToolNumberStr() + name);
    path->setSelectedMeshesUuid(item.objectIds);
    path->setSelectObjCount(item.objectCount);
    const StepFaceSelectionMap& faces = snapshot.smallHoleFaceSelection;
    path->setStepMeshFaceSelectionMap(faces);
    std::vector<std::string> meshes;
    // Meshes without chosen faces are left out. When some have faces they replace the item's
    // object ids set above; otherwise those ids stand.
    for (const auto& [key, ids] : faces)
        if (!key.empty() && !ids.empty())
            meshes.push_back(key);
    if (!meshes.empty())
        path->setSelectedMeshesUuid(meshes);
    // The unit count of the selection takes the place of the item's object count, but only when it
    // is positive.
    const int32_t units = StepFaceSelection::countPocket3DProcessingUnits(faces);
    if (units > 0)
        path->setSelectObjCount(units);
    // When null is returned, the unique_ptr destroys the unfinished path.
    return hasTool(*path) ? std::move(path) : nullptr;
}

std::unique_ptr<Contour3DPath> throughHoleContour(const PocketRoughSmallHoleItem& item,
                                                  const PocketRoughHoleAnalysisSnapshot& snapshot,
                                                  const QString& name, const std::string& cutterId)
{
    auto path = std::make_unique<Contour3DPath>();
    prepare(*path, QStringLiteral("Contour3DPath.json"), cutterId);
    path->setType(PathType::Contour3D);
    path->setPathName(path->getToolNumberStr() + name);
    path->isShowStrategy2 = true;
    path->setContourPosition(static_cast<ContourPosition>(1));
    path->setPocketStrategy(static_cast<PocketStrategy>(0));
    path->setDirection(static_cast<Direction>(2));
    path->setPositionOffset(0.0);
    path->setEndOffset(0.0);
    path->bEnableStartPosition = false;
    path->selectModel = true;
    path->keepModelOpaque = false;
    path->outerContourOnly = false;
    path->innerContourOnly = true;
    path->smallHoleInnerContourOnly = true;
    path->setChooseType(0);
    path->setModelMeshList(item.objectIds);
    path->setModelObjCount(item.objectCount);
    path->setSelectedMeshesUuid(item.objectIds);
    // Counts the openings to follow, not the objects: one object with three through holes gives 1
    // model object and 3 selected ones.
    path->setSelectObjCount(
        static_cast<int32_t>(snapshot.holeFeatureSets.smallHoleContourIndices.size()));
    return hasTool(*path) ? std::move(path) : nullptr;
}

} // namespace

// The two operations are decided separately, so either can be null while the other is made.
// Inconsistent hole sets or a blank cutter id rule out both.
PocketRoughSmallHolePaths PocketRoughBuilder::buildSmallHolePaths(
    const PocketRoughSmallHoleItem& item, const PocketRoughHoleAnalysisSnapshot& snapshot,
    const QString& pocketPathName, const QString& contourPathName)
{
    PocketRoughSmallHolePaths result;
    const std::string cutterId = trimmed(item.smallHoleCutterId);
    if (!snapshot.holeFeatureSets.setsConsistent || cutterId.empty())
        return result;
    // An incomplete face selection drops the pocket altogether, so that it is never made for only
    // some of the blind holes; the contour below follows the same rule for its openings.
    if (snapshot.smallHoleFacesComplete && hasValidFaceSelection(snapshot.smallHoleFaceSelection))
        result.pocketPath = blindHolePocket(item, snapshot, pocketPathName, cutterId).release();
    if (snapshot.smallHoleContoursComplete &&
        !snapshot.holeFeatureSets.smallHoleContourIndices.empty())
        result.contourPath =
            throughHoleContour(item, snapshot, contourPathName, cutterId).release();
    return result;
}
