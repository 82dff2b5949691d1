/*
 * Converts the cards of the 3D scheme into one operation list: roughing, finishing, threads,
 * drills, contours. Each operation passes through appendSchemePath with the page and index of the
 * card it came from, and stays in `owned` until releaseSchemePaths gives out the raw pointers.
 * prepareToolpathGeneration stores the scene in which cut-through contours are measured, so it has
 * to run before convertSchemeToPaths; without it they are measured with a null scene. The cutters
 * come from the library and are adjusted per operation by small functions, such as the one for
 * finishing.
 */
#include "schemes/core/CNC3DStrategy.h"

#include "model/Contour3DPath.h"
#include "model/Drill3DPath.h"
#include "model/Pocket3DPath.h"
#include "model/Thread3DPath.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "project/scheme/Thread3DSchemeItemInfo.h"
#include "schemes/core/CNC3DHolePages.h"
#include "schemes/core/CNC3DOperations.h"
#include "schemes/core/CNC3DRoughPockets.h"
#include "schemes/core/ISchemeContext.h"
#include "schemes/core/SchemeConversionServices.h"
#include "schemes/core/SchemeScenePort.h"

#include <functional>
#include <utility>

namespace {

// The end of a measure that found nothing, and of meshes whose bottoms
// differ.
constexpr double kCNC3DNoDepth = -99999.0;
constexpr double kCNC3DDepthsDiffer = 123456789.0;

// A finishing pass leaves 0.1 mm between its lines whatever the cutter.
constexpr double kCNC3DFinishingStepOver = 0.1;
constexpr int32_t kCNC3DEngravingCutter = 3;
constexpr int32_t kCNC3DTaperedBallNose = 7;

// A thread card that told its mill the thread of its holes: the mill
// cuts that one, as the custom road's operation does once told.
std::function<void(Tool&)> toldThread(const Thread3DSchemeItemInfo& item)
{
    // Written as a negated test so that a NaN counts as not told. The empty function makes
    // libraryCutter skip the adjustment, and the mill keeps its library thread.
    if (!(item.toldNominal > 0.0))
        return {};
    // The values are captured by copy, so the function does not depend on the item staying alive.
    return
        [nominal = item.toldNominal, pitch = item.toldPitch, pilot = item.toldPilot](Tool& mill) {
            mill.setThreadSpecification(nominal);
            mill.setPitch(pitch);
            // The pilot diameter is optional: without one the mill keeps the drill diameter it
            // already has.
            if (pilot > 0.0)
                mill.setDrillDiameter(pilot);
        };
}

// Stores the same step twice, in millimetres and as a percentage of the width that cuts. A 5 mm
// cutter gets 0.1 * 100 / 5 = 2 percent. For an engraving cutter the tip diameter counts, for a
// tapered ball nose twice the corner radius: a radius of 0.5 gives a width of 1 and 10 percent.
void setFinishingStepOver(Tool& tool)
{
    tool.setStepOverMM(kCNC3DFinishingStepOver);
    double reference = tool.getDiameter();
    if (tool.getToolType() == kCNC3DEngravingCutter)
        reference = tool.getTipDiameter();
    else if (tool.getToolType() == kCNC3DTaperedBallNose)
        reference = 2.0 * tool.getCornerRadius();
    // Guards the division. With a width of zero the percentage stays what it was and only the
    // millimetre value is new.
    if (reference > 0.0)
        tool.setStepOver(kCNC3DFinishingStepOver * 100.0 / reference);
}

// The item's own faces on a drilled or threaded operation, its cutter
// adjusted by `adjust` when given.
template <class T, class Item>
std::unique_ptr<T> makeHoleOperation(PathType kind, const char* defaults, const QString& cutterId,
                                     const QString& name, const Item& item,
                                     const std::function<void(Tool&)>& adjust = {})
{
    auto path = makeSchemeOperation<T>(
        kind, defaults, CNC3DOperations::libraryCutter(cutterId, adjust), name, item);
    // Set even when the map is empty, unlike in applyFaceSelection, and the operation's mesh list
    // is not touched here.
    path->setStepMeshFaceSelectionMap(item.stepmesh_face_selection_map);
    return path;
}

bool drillItemMillsHoles(const QString& method)
{
    // The method is kept as display text, so both the English word and its translation in the
    // current language are tried, ignoring case. Any other text means drilling.
    return method.compare(QLatin1String("Milling"), Qt::CaseInsensitive) == 0 ||
           method.compare(QCoreApplication::translate("Drill3DSchemeItemWgt", "Milling"),
                          Qt::CaseInsensitive) == 0;
}

std::unique_ptr<Contour3DPath> makeSchemeContour3D(Scene* scene,
                                                   const Contour3DSchemeItemInfo& item, int number,
                                                   double stockHeight)
{
    auto path = makeSchemeOperation<Contour3DPath>(
        PathType::Contour3D, "Contour3DPath.json", CNC3DOperations::libraryCutter(item.cutterID),
        CNC3DOperations::numberedName(QT_TRANSLATE_NOOP("QObject", "3D Contour-"), number), item);
    // Each list stands in for the other when it is missing.
    const bool ownModels = !item.lstModelMeshID.empty() && item.nModelObjCount >= 1;
    // A list also counts as missing when its count is below 1, even if it holds ids, and list and
    // count are always swapped together. With no models of its own and {a, b} selected, count 2,
    // the contour gets {a, b} and 2 for both.
    const std::vector<std::string>& models = ownModels ? item.lstModelMeshID : item.lstSelectMashID;
    const int32_t modelCount = ownModels ? item.nModelObjCount : item.nSelectObjCount;
    const bool ownSelection = !item.lstSelectMashID.empty() && item.nSelectObjCount >= 1;
    const std::vector<std::string>& selected = ownSelection ? item.lstSelectMashID : models;
    const int32_t selectedCount = ownSelection ? item.nSelectObjCount : modelCount;

    // picksWholeModels can say yes where the stored selectModel says no; the choose type below
    // then ignores the stored choice.
    path->selectModel = item.picksWholeModels();
    path->keepModelOpaque = false;
    path->outerContourOnly = true;
    // A healed record's single-face choice was another card's.
    path->setChooseType(path->selectModel && !item.selectModel
                            ? Contour3DSchemeItemInfo::kWholeModelsChoice
                            : item.nChooseType);
    path->setModelMeshList(models);
    path->setModelObjCount(modelCount);
    path->setContourMeshList(item.lstContourMeshID);
    path->setStepMeshFaceSelectionMap(item.stepmesh_face_selection_map);
    path->setSelectedMeshesUuid(selected);
    path->setSelectObjCount(selectedCount);
    if (item.cutThrough) {
        const double depth = SchemeConversionServices::get().depthFromMeshBounds(scene, selected);
        // The end offset is the difference between stock height and measured depth: stock of 20
        // and a depth of 15 give 5. The two marker values are no depths, and letting them through
        // would yield an absurd offset; the contour then keeps the offset it was built with.
        if (depth != kCNC3DNoDepth && depth != kCNC3DDepthsDiffer)
            path->setEndOffset(stockHeight - depth);
    }
    path->setTab(SchemeStrategy::calculateSupportTab(item.bAddSupportTab));
    return path;
}

} // namespace

void CNC3DStrategy::onSelectScheme(ISchemeContext* context, QList<QString> files)
{
    if (!startThreeAxisScheme(context, files))
        return;
}

void CNC3DStrategy::initSchemeUI(ISchemeContext* context)
{
    if (!context)
        return;
    // A check that only reads: building the pages does not trim the items, which is the work of
    // updateHolePageState.
    const bool holes =
        CNC3DHolePages::modelsHavePickableHoles(ProjectManager::getInstance().getProjectInfo());
    for (const SchemeStepConfig& config : schemePageConfigs(holes))
        context->addSchemePage(config);
}

bool CNC3DStrategy::prepareToolpathGeneration(ISchemeContext*, SchemeScenePort* scene)
{
    // The port is borrowed and must still be alive when convertSchemeToPaths reads it.
    runScene = scene;
    return true;
}

QList<Paths*> CNC3DStrategy::convertSchemeToPaths(ISchemeContext*)
{
    clearSchemePathOrigins();
    const SchemeConversionServices& services = SchemeConversionServices::get();
    // Has to come before the roughing, whose convert prepares these contours anew; clearing later
    // would throw away what it has just stored.
    services.clearPreparedThroughContours();
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    const SchemeInfo3DCNC& scheme = project.SchemeInfo3DCNC;
    OwnedPaths owned;

    // Contours made for a roughing card are filed under Pocket3D as well, since the origin names
    // the card's page and not the kind of operation.
    CNC3DRoughPockets roughing([&](std::unique_ptr<Paths> path, int index) {
        appendSchemePath(owned, std::move(path), PathType::Pocket3D, false, index);
    });
    for (int i = 0; i < scheme.lstRoughPocket3DScheme.size(); ++i)
        roughing.convert(scheme.lstRoughPocket3DScheme[i], i);
    // Stays outside the loop: inside it, the small cutter of the first item would run before the
    // big cutter of the second.
    roughing.appendSmallHoleWork();

    for (int j = 0; j < scheme.lstFinePocket3DScheme.size(); ++j) {
        const Pocket3DSchemeItemInfo& item = scheme.lstFinePocket3DScheme[j];
        // setFinishingStepOver runs after the material's data is applied, so the fixed step wins
        // over the material's.
        auto path = makeSchemeOperation<Pocket3DPath>(
            PathType::Pocket3D, "Pocket3DPath.json",
            CNC3DOperations::libraryCutter(item.cutterID, setFinishingStepOver),
            CNC3DOperations::numberedName(QT_TRANSLATE_NOOP("QObject", "3D Pocket Finishing-"),
                                          j + 1),
            item);
        path->setFinshingList({true});
        path->setPocketStrategy(PocketStrategy(1));
        path->setParallelAngle(45.0);
        CNC3DOperations::applyFaceSelection(*path, item.stepmesh_face_selection_map);
        appendSchemePath(owned, std::move(path), PathType::Pocket3D, true, j);
    }

    // Thread and drill items whose holes can no longer be picked (models
    // hidden since) wait for the setup step to bring them in line.
    const bool holes =
        (!scheme.lstThread3DScheme.isEmpty() || !scheme.lstDrill3DScheme.isEmpty()) &&
        CNC3DHolePages::modelsHavePickableHoles(project);
    // `holes` speaks for the project as a whole: when it is false no item is converted, and when
    // it is true an item is converted without a check of its own holes.
    for (int k = 0; holes && k < scheme.lstThread3DScheme.size(); ++k) {
        const Thread3DSchemeItemInfo& item = scheme.lstThread3DScheme[k];
        // The pilot is appended before the thread, because the hole must exist before the thread
        // mill enters it. Both carry the card's page and index. The second card with a drilled
        // pilot gives "3D Thread-2 (Pilot_D)" and then "3D Thread-2".
        if (item.bEnableDrilling) {
            std::unique_ptr<Paths> pilot;
            if (item.bDrillMethod) {
                pilot = CNC3DOperations::makeFaceContourMilling(
                    item.drillID, item.stepmesh_face_selection_map, item,
                    schemeText(QT_TRANSLATE_NOOP("QObject", "3D Thread-%1 (Pilot_M)")).arg(k + 1));
            } else {
                pilot = makeHoleOperation<Drill3DPath>(
                    PathType::Drill3D, "Drill3DPath.json", item.drillID,
                    schemeText(QT_TRANSLATE_NOOP("QObject", "3D Thread-%1 (Pilot_D)")).arg(k + 1),
                    item);
            }
            appendSchemePath(owned, std::move(pilot), PathType::Thread3D, false, k);
        }
        appendSchemePath(
            owned,
            makeHoleOperation<Thread3DPath>(
                PathType::Thread3D, "Thread3DPath.json", item.cutterID,
                CNC3DOperations::numberedName(QT_TRANSLATE_NOOP("QObject", "3D Thread-"), k + 1),
                item, toldThread(item)),
            PathType::Thread3D, false, k);
    }

    for (int g = 0; holes && g < scheme.lstDrill3DScheme.size(); ++g) {
        const Drill3DSchemeItemInfo& item = scheme.lstDrill3DScheme[g];
        std::unique_ptr<Paths> drill;
        // A milled hole becomes a contour, named like "3D Contour-2 (Drill Milling)", yet its
        // origin below is still the Drill3D card.
        if (drillItemMillsHoles(item.drillMethod)) {
            drill = CNC3DOperations::makeFaceContourMilling(
                item.cutterID, item.stepmesh_face_selection_map, item,
                CNC3DOperations::numberedName(QT_TRANSLATE_NOOP("QObject", "3D Contour-"), g + 1) +
                    schemeText(QT_TRANSLATE_NOOP("QObject", " (Drill Milling)")));
        } else {
            drill = makeHoleOperation<Drill3DPath>(
                PathType::Drill3D, "Drill3DPath.json", item.cutterID,
                CNC3DOperations::numberedName(QT_TRANSLATE_NOOP("QObject", "3D Drill-"), g + 1),
                item);
        }
        appendSchemePath(owned, std::move(drill), PathType::Drill3D, false, g);
    }

    // The stock height and the scene matter only to contours that cut through; the others ignore
    // both.
    for (int o = 0; o < scheme.lstContour3DScheme.size(); ++o)
        appendSchemePath(owned,
                         makeSchemeContour3D(runScene ? runScene->currentScene() : nullptr,
                                             scheme.lstContour3DScheme[o], o + 1,
                                             project.stStockInfo.height),
                         PathType::Contour3D, false, o);

    // Chamfer items make no operation of this scheme.
    return releaseSchemePaths(owned);
}
