/*
 * Completes the operations of a scheme in a fixed order: top-clearance pockets get their cutter,
 * contours and depth, the depth they clear becomes the start depth of other operations on the same
 * bodies, and through-hole contours are built and handed to their operations. The first pass fills
 * the depth maps that the second reads, so they cannot change places. Geometry and tool lookups go
 * through a replaceable table of services. A failing step ends the run with the operation's index
 * and a message, while operations found to have nothing to cut are deleted from the list.
 */
#include "ui/design/SchemeGenerationPasses.h"

#include "cad/step/selection/HoleBottomContours.h"
#include "model/Chamfer3DPath.h"
#include "model/Contour3DPath.h"
#include "model/Drill3DPath.h"
#include "model/Tool.h"
#include "recommend/ToolRecommendationAPI.h"
#include "recommend/strategies/PocketRoughToolStrategy.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "schemes/core/SchemeStrategy.h"
#include "ui/design/HoleOpenings.h"
#include "ui/design/SchemeToolpathTexts.h"
#include "ui/design/UncutConeFaces.h"
#include "ui/schemes/base/SchemeContourPreviewScene.h"
#include "workspace/Interaction.h"

#include <QObject>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

namespace {

// Depths at or above this count as a cleared top.
constexpr double kLeastClearedDepth = 0.001;

using DepthMap = std::unordered_map<std::string, double>;

// The cutter library's 3.175 mm flat end for the pocket, or null with the
// recommendation's reason.
std::unique_ptr<Tool> recommendTopClearanceCutter(const QString& pocketName, double depth,
                                                  QString& message)
{
    Feature3DRecommendParams request;
    request.toolpathName = pocketName;
    request.stage = QStringLiteral("top_clearance");
    request.operation = QStringLiteral("3d_contour_pocket");
    const ToolRecommendationResponse response =
        PocketRoughToolStrategy::recommendTopClearancePocketTool(request, depth);
    // Stands before the read of results.first(), which needs a non-empty list; the reason goes out
    // through the message so that the pass can show it.
    if (!ToolRecommendationAPI::hasValidRecommendedTool(response)) {
        message = response.failure.message;
        return nullptr;
    }
    return std::make_unique<Tool>(response.results.first().tool);
}

// The default table. It fills the shared table at first use, and set() draws on it again for
// members the caller left empty.
SchemeGenerationServices programServices()
{
    SchemeGenerationServices services;
    services.analyze = &PocketRoughBuilder::analyzeTopClearanceContours;
    services.buildTopContours = &PocketRoughBuilder::buildTopClearanceContours;
    services.resolveRoots = &PocketRoughBuilder::resolveTopClearanceRootMeshIds;
    services.buildThroughContours = &PocketRoughBuilder::buildPreparedThroughContours;
    services.recommendTopClearanceTool = &recommendTopClearanceCutter;
    // Reduces each hole to its bare corner points, so that users of the service need not know the
    // selection's own hole type.
    services.collectHoleBottoms = [](const StepFaceSelectionMap& faces) {
        std::vector<std::vector<glm::vec3>> outlines;
        for (const auto& hole : StepFaceSelection::collectSelectedClosedHoleBottomContours(faces)) {
            std::vector<glm::vec3>& corners = outlines.emplace_back();
            for (const auto& p : hole.points)
                corners.emplace_back(p[0], p[1], p[2]);
        }
        return outlines;
    };
    return services;
}

SchemeGenerationServices& currentServices()
{
    // Built at first use and shared by get() and set() for the rest of the program's life.
    static SchemeGenerationServices services = programServices();
    return services;
}

// Keeps the shallowest depth for each body: entering 3.0 and then 2.0 leaves 2.0, so a body counts
// as cleared only as deep as its shallowest pocket.
void enterSmaller(DepthMap& map, const std::string& id, double depth)
{
    const auto found = map.find(id);
    if (found == map.end())
        map.emplace(id, depth);
    else
        found->second = std::min(found->second, depth);
}

// Null meshes are skipped, so the list can be shorter than the input; the passes compare its
// length with the expected count to notice missing contours.
std::vector<std::string> uuidsOf(const std::vector<Mesh*>& meshes)
{
    std::vector<std::string> ids;
    for (const Mesh* mesh : meshes)
        if (mesh)
            ids.push_back(mesh->uuid);
    return ids;
}

void hideAll(Interaction* facade, const std::vector<std::string>& ids)
{
    if (facade)
        for (const std::string& id : ids)
            facade->showOrhideToolPath(id, false, 0);
}

// Makes the generated contours the operation's selection and keeps the stored count equal to the
// list's length.
void takeAsChosenContours(Contour3DPath& path, const std::vector<std::string>& ids)
{
    path.setSelectedMeshesUuid(ids);
    path.setSelectObjCount(static_cast<int32_t>(ids.size()));
    path.setChooseType(2);
}

// Returns false so that a pass can fill in the failure and leave in one statement. Notes gathered
// earlier stay in place.
bool fail(SchemePassFailure& failure, int index, const QString& text, const QString& message)
{
    failure.index = index;
    failure.itemText = text;
    failure.message = message;
    return false;
}

// Removes the path from the list and deletes it, so the caller must not touch the path afterwards
// and must go on at a lower index.
void drop(QList<Paths*>& paths, int index)
{
    delete paths.takeAt(index);
}

// Smallest cleared depth by root body id, kept across the whole scheme and again for each scheme
// item. Roughing pockets look only at their own item; contours, drills and threads look at the
// overall map.
struct PassState
{
    DepthMap overall;
    std::map<int, DepthMap> byItem;
};

// Stops at the first pocket that cannot be completed; what was changed or dropped up to then stays
// that way.
bool topClearancePass(const SchemeStrategy& strategy, QList<Paths*>& paths, Interaction* facade,
                      PassState& state, SchemePassFailure& failure)
{
    const SchemeGenerationServices& services = SchemeGenerationServices::get();
    // From the end, so that dropping a path shifts neither the paths still to come nor the index a
    // failure reports.
    for (int i = paths.size() - 1; i >= 0; --i) {
        if (!isTopClearanceContourPocket(*paths.at(i), &strategy))
            continue;
        auto& pocket = static_cast<Contour3DPath&>(*paths.at(i));
        // Taken before the tool number is put in front of it, so that the messages below show the
        // plain name.
        const QString name = pocket.getPathName();
        const PocketRoughTopClearanceAnalysis analysis =
            services.analyze(pocket.getModelMeshList(), pocket.getStepMeshFaceSelectionMap());
        if (!analysis.valid)
            return fail(failure, i, name,
                        QObject::tr("The stock bounds could not be determined for the "
                                    "top-clearance contour pocket."));
        // A valid analysis without contours means there is nothing to clear, which removes the
        // operation instead of failing the run.
        if (analysis.contours.empty()) {
            drop(paths, i);
            continue;
        }
        QString message;
        std::unique_ptr<Tool> tool =
            services.recommendTopClearanceTool(name, analysis.minClearanceDepth, message);
        if (!tool)
            return fail(failure, i, name,
                        !message.isEmpty()
                            ? message
                            : QObject::tr("No suitable 3.175 mm Flat End tool was found for the "
                                          "top-clearance contour pocket."));
        const double diameter = tool->getDiameter();
        // The offset below is derived from the diameter, so zero, infinity or NaN has to stop
        // here.
        if (!std::isfinite(diameter) || diameter == 0.0)
            return fail(failure, i, name,
                        QObject::tr("The recommended top-clearance tool has an invalid diameter."));
        pocket.clearTools();
        pocket.setTools({tool.release()});
        // A 3.175 mm cutter gives -(3.175 + 0.2) = -3.375.
        pocket.setPositionOffset(-(std::fabs(diameter) + 0.2));
        pocket.setPathName(pocket.getToolNumberStr() + name);
        pocket.setDepth(Depth(0.0, analysis.minClearanceDepth));

        const std::vector<std::string> bodyList = pocket.getModelMeshList();
        const std::set<std::string> bodies(bodyList.begin(), bodyList.end());
        std::set<std::string> found;
        for (const PocketRoughTopClearanceContour& contour : analysis.contours)
            if (!contour.rootObjectId.empty())
                found.insert(contour.rootObjectId);
        // The chosen bodies and the root bodies of the contours must be the same set: a body
        // without a contour fails, and so does a contour from a body that was not chosen. As sets,
        // order and repeats do not matter, and contours with an empty root id are left out of the
        // comparison.
        if (bodies.empty() || bodies != found)
            return fail(failure, i, name,
                        QObject::tr("One or more selected model bodies could not be prepared for "
                                    "the top-clearance contour pocket. Please return to Pocket "
                                    "Rough and check the selected models."));

        const std::vector<Mesh*> built = services.buildTopContours(analysis);
        SchemeContourPreviewScene::applySchemeContourLineStyle(built);
        const std::vector<std::string> ids = uuidsOf(built);
        // Hidden before the count is checked, so that a failure below does not leave the new
        // contours on view.
        hideAll(facade, ids);
        pocket.setContourMeshList(ids);
        size_t expected = 0;
        // A contour that states zero or fewer outlines still counts as one: stated counts of 2, 0
        // and 1 make 4 expected meshes.
        for (const PocketRoughTopClearanceContour& contour : analysis.contours)
            expected += static_cast<size_t>(std::max(1, contour.expectedOutlineCount));
        if (ids.size() != expected)
            return fail(failure, i, name,
                        QObject::tr("One or more complete outer contours could not be generated "
                                    "for the top-clearance contour pocket. Please return to "
                                    "Pocket Rough and check the selected models."));
        takeAsChosenContours(pocket, ids);

        // A depth that is not finite, or is no more than 0.001, stays out of the maps and so
        // cannot move the start of a later operation.
        if (std::isfinite(analysis.minClearanceDepth) &&
            analysis.minClearanceDepth > kLeastClearedDepth) {
            SchemePathOrigin origin;
            strategy.findSchemePathOrigin(&pocket, origin);
            for (const PocketRoughTopClearanceContour& contour : analysis.contours) {
                if (contour.rootObjectId.empty())
                    continue;
                enterSmaller(state.overall, contour.rootObjectId, analysis.minClearanceDepth);
                enterSmaller(state.byItem[origin.itemIndex], contour.rootObjectId,
                             analysis.minClearanceDepth);
            }
        }
    }
    return true;
}

// Sets the start depth to zero on each operation of a handled kind, then raises it only when all
// root bodies of the operation are known to be cleared. The reset comes first so that a value from
// an earlier run cannot survive.
void startDepthPass(const SchemeStrategy& strategy, QList<Paths*>& paths, const PassState& state)
{
    const SchemeGenerationServices& services = SchemeGenerationServices::get();
    for (Paths* path : paths) {
        SchemePathOrigin origin;
        if (!strategy.findSchemePathOrigin(path, origin))
            continue;
        const DepthMap* map = nullptr;
        // A roughing pocket depends on the clearance of its own scheme item, and the clearance
        // pocket itself is skipped because it makes that depth. Finishing pockets match neither
        // this branch nor the next and keep their depth unchanged.
        if (origin.pathType == PathType::Pocket3D && !origin.finishing) {
            if (isTopClearanceContourPocket(*path, &strategy))
                continue;
            const auto found = state.byItem.find(origin.itemIndex);
            map = found == state.byItem.end() ? nullptr : &found->second;
        } else if (origin.pathType == PathType::Contour3D || origin.pathType == PathType::Drill3D ||
                   origin.pathType == PathType::Thread3D) {
            if (!dynamic_cast<Contour3DPath*>(path) && !dynamic_cast<Drill3DPath*>(path))
                continue;
            map = &state.overall;
        } else {
            continue;
        }
        // Works on a copy of the present depth, so that the values other than the start are
        // carried over.
        Depth depth = *path->getDepth();
        depth.setStartDepth(0.0);
        path->setDepth(depth);
        if (!map || map->empty())
            continue;
        std::vector<std::string> ids = path->getSelectedMeshesUuid();
        // A contour's model bodies go before its selected meshes. Either list is then resolved to
        // root ids, because the depth maps are keyed by them.
        if (const auto* contour = dynamic_cast<Contour3DPath*>(path))
            if (!contour->getModelMeshList().empty())
                ids = contour->getModelMeshList();
        std::vector<std::string> roots;
        if (ids.empty() || !services.resolveRoots(ids, roots) || roots.empty())
            continue;
        // HUGE_VAL stands for no start depth. A single root missing from the map brings it back
        // and ends the search, since that body may still have its full top; roots cleared to 2.0
        // and 1.5 give a start of 1.5.
        double start = HUGE_VAL;
        for (const std::string& root : roots) {
            const auto found = map->find(root);
            if (found == map->end()) {
                start = HUGE_VAL;
                break;
            }
            start = std::min(start, found->second);
        }
        if (std::isfinite(start) && start > kLeastClearedDepth) {
            depth.setStartDepth(start);
            path->setDepth(depth);
        }
    }
}

// The large holes the contour's cutter can enter; the others are named in
// the run's notes (they are not the contour's to cut, and no cutting move
// of it would reach them).
std::vector<Mesh*> enteredHoles(const Contour3DPath& contour, const std::vector<Mesh*>& holes,
                                Interaction* facade, SchemePassFailure& outcome)
{
    // The first tool decides. Without a tool or a scene no opening can be compared with a cutter,
    // so the holes are returned unfiltered.
    const QList<Tool*> tools = contour.getTools();
    const Tool* cutter = tools.isEmpty() ? nullptr : tools.first();
    Scene* scene = facade ? facade->getScene() : nullptr;
    if (!cutter || !scene)
        return holes;
    std::vector<Mesh*> entered;
    std::vector<holeopenings::Opening> left;
    std::vector<std::string> leftIds;
    for (Mesh* hole : holes) {
        const std::optional<holeopenings::Opening> opening =
            hole ? holeopenings::openingOf(scene, *hole) : std::nullopt;
        // A hole whose opening cannot be determined is kept, so that only those measured as too
        // narrow are left out and named.
        if (!opening || holeopenings::cutterEnters(*opening, cutter->getDiameter()))
            entered.push_back(hole);
        else {
            left.push_back(*opening);
            leftIds.push_back(hole->uuid);
        }
    }
    hideAll(facade, leftIds);
    const QString note =
        holeopenings::leftUncutText(left, cutter->getToolName(), cutter->getDiameter());
    // The record named for failures also carries notes out of a run that succeeds.
    if (!note.isEmpty())
        outcome.notes << note;
    return entered;
}

// Goes over the paths twice: first to learn which kinds of contour each group needs, then to build
// them once per group and hand them to its paths. Building at the first path met would not yet
// know whether a later one needs the other kind.
bool throughHolePass(const SchemeStrategy& strategy, QList<Paths*>& paths, Interaction* facade,
                     SchemePassFailure& failure)
{
    using GroupKey = std::pair<int, std::vector<std::string>>;
    // The flags large and small say what the group's paths ask for; built keeps the contours from
    // being generated again for the next path of the group.
    struct Group
    {
        bool large = false;
        bool small = false;
        bool built = false;
        PocketRoughThroughContours contours;
    };
    // Paths share a group when they come from the same scheme item and the same bodies. Sorting
    // and removing repeats makes {b, a, a} and {a, b} one key; a path without an origin gets item
    // -1.
    const auto keyOf = [&strategy](const Contour3DPath& path) {
        SchemePathOrigin origin;
        const int item = strategy.findSchemePathOrigin(&path, origin) ? origin.itemIndex : -1;
        std::vector<std::string> models = path.getModelMeshList();
        std::sort(models.begin(), models.end());
        models.erase(std::unique(models.begin(), models.end()), models.end());
        return GroupKey(item, models);
    };
    std::map<GroupKey, Group> groups;
    for (Paths* path : paths)
        if (auto* contour = dynamic_cast<Contour3DPath*>(path))
            if (contour->innerContourOnly) {
                Group& group = groups[keyOf(*contour)];
                (contour->smallHoleInnerContourOnly ? group.small : group.large) = true;
            }

    const SchemeGenerationServices& services = SchemeGenerationServices::get();
    for (int i = paths.size() - 1; i >= 0; --i) {
        auto* contour = dynamic_cast<Contour3DPath*>(paths.at(i));
        if (!contour || !contour->innerContourOnly)
            continue;
        const GroupKey key = keyOf(*contour);
        Group& group = groups[key];
        if (!group.built) {
            group.contours = services.buildThroughContours(
                SchemeContourPreviewScene::getSceneMeshesByUUID(key.second), group.large,
                group.small);
            group.built = true;
        }
        const bool small = contour->smallHoleInnerContourOnly;
        SchemeContourPreviewScene::applySchemeContourLineStyle(small ? group.contours.small
                                                                     : group.contours.large);
        const std::vector<Mesh*> built =
            small ? group.contours.small
                  : enteredHoles(*contour, group.contours.large, facade, failure);
        const std::vector<std::string> ids = uuidsOf(built);
        const QString text = schemePathTypeDisplayName(contour->getType());
        // Missing small-hole contours are a failure, as those holes were asked for. An empty large
        // list only drops the operation: there were no such holes, or its cutter enters none of
        // them and enteredHoles has put them aside.
        if (ids.empty()) {
            if (small)
                return fail(failure, i, text,
                            QObject::tr("The small through-hole contours could not be generated. "
                                        "Please return to Pocket Rough and check the model and "
                                        "hole selection."));
            drop(paths, i);
            continue;
        }
        hideAll(facade, ids);
        contour->setContourMeshList(ids);
        // Compares with the count chosen earlier, so it must come before takeAsChosenContours
        // overwrites that count: 4 chosen holes and 3 contours fail. Large holes have no such
        // check, because the cutter filter may rightly shorten their list.
        if (small && (contour->getSelectObjCount() < 1 ||
                      contour->getSelectObjCount() != static_cast<int32_t>(ids.size())))
            return fail(failure, i, text,
                        QObject::tr("Some small through-hole contours could not be generated. "
                                    "Please return to Pocket Rough and check the model and hole "
                                    "selection."));
        takeAsChosenContours(*contour, ids);
    }
    return true;
}

} // namespace

const SchemeGenerationServices& SchemeGenerationServices::get()
{
    return currentServices();
}

// Installs a table and returns the one it replaces, so that the caller can put it back. Empty
// members are filled with the defaults, which lets the passes call each service without a test and
// makes an empty table restore the defaults.
SchemeGenerationServices SchemeGenerationServices::set(SchemeGenerationServices services)
{
    const SchemeGenerationServices defaults = programServices();
    if (!services.analyze)
        services.analyze = defaults.analyze;
    if (!services.buildTopContours)
        services.buildTopContours = defaults.buildTopContours;
    if (!services.resolveRoots)
        services.resolveRoots = defaults.resolveRoots;
    if (!services.buildThroughContours)
        services.buildThroughContours = defaults.buildThroughContours;
    if (!services.recommendTopClearanceTool)
        services.recommendTopClearanceTool = defaults.recommendTopClearanceTool;
    if (!services.collectHoleBottoms)
        services.collectHoleBottoms = defaults.collectHoleBottoms;
    SchemeGenerationServices previous = currentServices();
    currentServices() = std::move(services);
    return previous;
}

// The contour flags alone do not settle it: the strategy must also trace the path to a roughing 3D
// pocket, so without a strategy the answer is false.
bool isTopClearanceContourPocket(const Paths& path, const SchemeStrategy* strategy)
{
    const auto* contour = dynamic_cast<const Contour3DPath*>(&path);
    if (!contour || !contour->isShowStrategy2 || !contour->outerContourOnly ||
        contour->innerContourOnly || contour->smallHoleInnerContourOnly)
        return false;
    if (!strategy)
        return false;
    SchemePathOrigin origin;
    origin.pathType = PathType::Pocket2D; // an operation without origin is none
    strategy->findSchemePathOrigin(&path, origin);
    return origin.pathType == PathType::Pocket3D && !origin.finishing;
}

// After a false return the list is partly processed: earlier changes and deletions are not undone,
// and the failure's index refers to the list as it now stands.
bool runSchemeGenerationPasses(const SchemeStrategy& strategy, QList<Paths*>& paths,
                               Interaction* facade, SchemePassFailure& failure)
{
    PassState state;
    if (!topClearancePass(strategy, paths, facade, state, failure))
        return false;
    // Also has to run before the through-hole pass, which replaces the selected meshes that this
    // one may read to find the root bodies.
    startDepthPass(strategy, paths, state);
    if (!throughHolePass(strategy, paths, facade, failure))
        return false;
    // The road makes no chamfer: the models' countersinks and bore chamfers
    // are named, not left to look cut.
    const bool chamfers = std::any_of(paths.begin(), paths.end(), [](const Paths* path) {
        return dynamic_cast<const Chamfer3DPath*>(path) != nullptr;
    });
    if (!chamfers) {
        const QString note =
            uncutcones::leftUncutText(uncutcones::conesOf(facade ? facade->getScene() : nullptr));
        if (!note.isEmpty())
            failure.notes << note;
    }
    return true;
}
