/*
 * Answers size questions about the chosen meshes and STEP faces: diameters by matching ids against
 * the circle groups, depths by bringing geometry into the active work frame, and, for rotary stock
 * and reliefs, radii about the stock's axis and gaps too narrow for the finest cutter. Measures
 * against the stock build its box from the project's settings at the time of the call. When a
 * frame, stock or usable geometry is missing, the depth measures return Interaction::kNoDepth and
 * the optional ones return nothing, so callers must test the result before calculating with it.
 */
#include "workspace/FeatureMeasures.h"

#include "geometry/FramePoint.h"
#include "geometry/MathConstants.h"
#include "geometry/RingRaster.h"
#include "geometry/SquaredDistances.h"
#include "geometry/TriangleRaster.h"
#include "model/CutterChoice.h"
#include "model/Paths.h"
#include "model/RotaryReachRule.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/services/MeshDepths.h"
#include "toolpath/heightmap/ReliefGenerator.h"
#include "toolpath/heightmap/relief/ReliefRegionForms.h"
#include "workspace/Interaction.h"
#include "workspace/ModelRadialReach.h"
#include "workspace/ReliefCutDepth.h"
#include "workspace/RotaryCutDepth.h"
#include "workspace/SceneStockFit.h"

#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <unordered_set>

namespace {

// Two diameters no further apart than this are listed as one: 5.0004 is left out when 5.0 is
// already in the list.
constexpr double kSameDiameterListed = 0.001;

// The circle groups' members that the scene still holds and that are
// among `ids`, per group.
std::vector<int> matchesPerGroup(const std::vector<Same2DCircleGroup>& groups,
                                 const std::vector<std::string>& ids, Scene* scene)
{
    // Sets make each lookup cheap and fold repeated ids together, so an id given twice still
    // counts once per group entry.
    const std::unordered_set<std::string> wanted(ids.begin(), ids.end());
    const auto present = same2dcache::presentMeshes(scene);
    std::vector<int> matches;
    for (const Same2DCircleGroup& group : groups) {
        int count = 0;
        for (const std::string& id : group.memberIds)
            if (wanted.count(id) && present.count(id))
                ++count;
        // Groups without a match are stored as 0, which keeps this list index for index with
        // `groups`. The callers use the same index to read the group's diameter.
        matches.push_back(count);
    }
    return matches;
}

// A face number as the geometry stores it, truncated; none when it is not
// a finite number an int can hold (scene files come from outside).
std::optional<int> faceNumber(float value)
{
    // The test comes before the cast because converting NaN or an out-of-range float to int is
    // undefined in C++. The comparison is made in double, where the int limit is held exactly; as
    // a float it would round up to 2147483648.
    if (!std::isfinite(value) ||
        std::fabs(double(value)) >= double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(value);
}

// The corners of the models' triangles, three a triangle, in the frame
// `inverse` maps the world into.
std::vector<glm::vec3> frameTriangles(Scene* scene, const std::vector<std::string>& ids,
                                      const glm::mat4& inverse)
{
    std::vector<glm::vec3> triangles;
    for (const std::string& id : ids)
        if (Mesh* mesh = scene->getMeshById(id))
            mesh->traverse([&](Mesh* node) {
                // Other draw modes hold no triangles, and letting them in would upset the grouping
                // by three that the raster loop relies on. Each node uses its own world matrix, so
                // children of a chosen model land in the right place as well.
                if (!node->geometry || node->geometry->drawMode != Geometry::kTriangles)
                    return;
                const glm::mat4 toFrame = inverse * node->worldMatrix;
                for (const glm::vec3& p : node->geometry->getTriangleList())
                    triangles.push_back(transformPoint(toFrame, p));
            });
    return triangles;
}

} // namespace

double FeatureMeasures::smallestDiameter(const std::vector<std::string>& ids) const
{
    if (ids.empty())
        return 0.0;
    const std::vector<int> matches = matchesPerGroup(circleGroups, ids, mainScene());
    for (std::size_t i = 0; i < matches.size(); ++i)
        if (matches[i] > 0)
            return circleGroups[i].diameter;
    return 0.0;
}

QList<double> FeatureMeasures::diameters(const std::vector<std::string>& ids) const
{
    QList<double> diameters;
    if (ids.empty())
        return diameters;
    const std::vector<int> matches = matchesPerGroup(circleGroups, ids, mainScene());
    for (std::size_t i = 0; i < matches.size(); ++i) {
        if (matches[i] == 0)
            continue;
        const double diameter = circleGroups[i].diameter;
        // The new value is compared with those already kept, so of several near-equal diameters
        // the one from the earliest group stays. Sorting waits until the end because group order
        // decides which value that is.
        const bool listed = std::any_of(diameters.begin(), diameters.end(), [diameter](double d) {
            return std::fabs(d - diameter) <= kSameDiameterListed;
        });
        if (!listed)
            diameters.append(diameter);
    }
    std::sort(diameters.begin(), diameters.end());
    return diameters;
}

bool FeatureMeasures::hasNonCircular(const std::vector<std::string>& ids) const
{
    if (ids.empty())
        return false;
    const std::unordered_set<std::string> distinct(ids.begin(), ids.end());
    int circles = 0;
    for (int count : matchesPerGroup(circleGroups, ids, mainScene()))
        circles += count;
    // Compares the number of circle matches with the number of distinct ids, so repeated ids do
    // not count as non-circular. For ids a, a, b with only a in a circle group, 1 < 2 gives true.
    // An id the scene no longer holds adds no match and therefore also gives true. The count
    // relies on an id belonging to at most one circle group.
    return static_cast<std::size_t>(circles) < distinct.size();
}

// Sorts the corners of the wanted faces into one list and one box per face, after mapping them
// through M. Both outputs are cleared first and stay empty on unusable input; otherwise they have
// equal length and share their index.
void FeatureMeasures::stepFaceGeometry(Mesh* mesh, const std::vector<int>& faceIds,
                                       const glm::mat4& M,
                                       std::vector<std::vector<glm::vec3>>& geoms,
                                       std::vector<glm::AABB>& boxes)
{
    geoms.clear();
    boxes.clear();
    if (!mesh || !mesh->geometry || faceIds.empty())
        return;
    const Geometry& geometry = *mesh->geometry;
    const std::vector<glm::vec3>& positions = geometry.position.data;
    const std::vector<float>& faces = geometry.face_id.data;
    const std::vector<uint32_t>& indices = geometry.indices.data;
    if (positions.empty() || faces.empty() || indices.empty())
        return;
    // Slots go to positive ids in order of first appearance: 7, 0, 7, 3 gives slot 0 to face 7 and
    // slot 1 to face 3. A face that turns out to have no triangles keeps its slot, with an empty
    // list and an empty box.
    std::map<int, std::size_t> faceSlots;
    for (int id : faceIds) {
        if (id <= 0 || faceSlots.count(id))
            continue;
        faceSlots.emplace(id, geoms.size());
        geoms.emplace_back();
        boxes.emplace_back();
    }
    if (faceSlots.empty())
        return;
    // Walking the indices rather than the vertices repeats shared corners, so a triangle whose
    // three vertices carry the same face number arrives as three consecutive points. Indices
    // beyond either array are skipped before anything is read.
    for (uint32_t v : indices) {
        if (v >= positions.size() || v >= faces.size())
            continue;
        const std::optional<int> face = faceNumber(faces[v]);
        if (!face)
            continue;
        const auto slot = faceSlots.find(*face);
        if (slot == faceSlots.end())
            continue;
        const glm::vec3 p = transformPoint(M, positions[v]);
        geoms[slot->second].push_back(p);
        boxes[slot->second].extend(p);
    }
}

double FeatureMeasures::depthOfFaceBoxes(const std::vector<glm::AABB>& boxes)
{
    // A face without triangles has no bottom to measure.
    std::vector<double> depths;
    // Depth counts downwards from the frame's origin, so a face whose lowest point lies at Z -5
    // contributes 5, and one wholly above the origin contributes a negative value.
    for (const glm::AABB& box : boxes)
        if (!box.isEmpty())
            depths.push_back(-double(box.min.z));
    return meshdepths::common(depths);
}

double FeatureMeasures::depthOfMeshes(const std::vector<std::string>& ids) const
{
    return meshdepths::belowActiveFrame(mainScene(), ids);
}

double FeatureMeasures::depthOfFaces(const StepFaceSelectionMap& faces) const
{
    Scene* scene = mainScene();
    AxisNodeMesh* node = meshdepths::activeFrame(scene);
    if (faces.empty() || !node)
        return Interaction::kNoDepth;
    const glm::mat4 inverse = glm::inverse(node->worldMatrix);
    // The boxes of all models are pooled before the common depth is asked for, so the answer
    // covers the whole selection and not one model at a time.
    std::vector<glm::AABB> all;
    for (const auto& [uuid, numbers] : faces) {
        Mesh* mesh = scene->getMeshById(uuid);
        if (!mesh)
            continue;
        std::vector<int> kept;
        std::copy_if(numbers.begin(), numbers.end(), std::back_inserter(kept),
                     [](int n) { return n > 0; });
        if (kept.empty())
            continue;
        std::vector<std::vector<glm::vec3>> geoms;
        std::vector<glm::AABB> boxes;
        stepFaceGeometry(mesh, kept, inverse * mesh->worldMatrix, geoms, boxes);
        all.insert(all.end(), boxes.begin(), boxes.end());
    }
    return depthOfFaceBoxes(all);
}

// Measures from the top of the stock down to the lowest chosen point, unlike depthOfMeshes, which
// measures below the active origin. For a rotary project the answer is the radial cut instead.
double FeatureMeasures::requiredCutDepth(const std::vector<std::string>& ids) const
{
    Scene* scene = mainScene();
    AxisNodeMesh* node = meshdepths::activeFrame(scene);
    if (ids.empty() || !node)
        return Interaction::kNoDepth;
    const glm::mat4 inverse = glm::inverse(node->worldMatrix);
    glm::AABB chosen;
    for (const std::string& id : ids) {
        Mesh* mesh = scene->getMeshById(id);
        if (!mesh)
            continue;
        const glm::AABB world = mesh->getWorldBounds();
        if (world.isEmpty())
            continue;
        chosen.extend(transformPoint(inverse, world.min));
        chosen.extend(transformPoint(inverse, world.max));
    }
    // Reached with an empty box when no id names a mesh with bounds; subtracting its limits would
    // give a meaningless depth.
    if (chosen.isEmpty())
        return Interaction::kNoDepth;
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    const StockInfo stock = project.stStockInfo;
    const glm::AABB stockBox =
        SceneStockFit::stockBoxOfSize(scene, stock.length, stock.width, stock.height);
    if (stockBox.isEmpty())
        return Interaction::kNoDepth;
    if (project.b4DType) {
        // The figure every rotary road asks of the cutter's length below
        // its holder: the part's own, whatever the road.
        const std::optional<RadialCut> cut = modelsRadialCut(scene, ids);
        return cut ? cut->radial : Interaction::kNoDepth;
    }
    // Both heights are taken as Z in the active frame: a stock top at 2 and a lowest point at -12
    // give 14.
    return double(stockBox.max.z) - double(chosen.min.z);
}

// Does for picked faces what requiredCutDepth does for whole meshes, and falls back on it when the
// faces yield no triangles. Rotary projects are turned away before that fallback, so `ids` cannot
// bring back a radial figure here.
double FeatureMeasures::deepestCutDepth(const StepFaceSelectionMap& faces,
                                        const std::vector<std::string>& ids) const
{
    Scene* scene = mainScene();
    AxisNodeMesh* node = meshdepths::activeFrame(scene);
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    if (!node || project.b4DType)
        return Interaction::kNoDepth;
    const glm::mat4 inverse = glm::inverse(node->worldMatrix);
    glm::AABB lowest;
    for (const auto& [uuid, numbers] : faces) {
        Mesh* mesh = scene->getMeshById(uuid);
        std::vector<int> kept;
        std::copy_if(numbers.begin(), numbers.end(), std::back_inserter(kept),
                     [](int n) { return n > 0; });
        if (!mesh || kept.empty())
            continue;
        std::vector<std::vector<glm::vec3>> geoms;
        std::vector<glm::AABB> boxes;
        stepFaceGeometry(mesh, kept, inverse * mesh->worldMatrix, geoms, boxes);
        // An empty box carries no real limits, so it must not be merged into the running one.
        for (const glm::AABB& box : boxes)
            if (!box.isEmpty())
                lowest.extend(box);
    }
    if (lowest.isEmpty())
        return requiredCutDepth(ids);
    const StockInfo stock = project.stStockInfo;
    const glm::AABB stockBox =
        SceneStockFit::stockBoxOfSize(scene, stock.length, stock.width, stock.height);
    if (stockBox.isEmpty())
        return Interaction::kNoDepth;
    return double(stockBox.max.z) - double(lowest.min.z);
}

namespace {

// The models' triangles in the active frame and the rotary axis of the
// project's stock (its centre's Y and Z); nothing without models, frame or
// stock.
struct AboutTheAxis
{
    std::vector<glm::vec3> triangles;
    glm::vec2 axis{0.0f};
};

std::optional<AboutTheAxis> aboutTheStockAxis(Scene* scene, const std::vector<std::string>& ids)
{
    AxisNodeMesh* node = meshdepths::activeFrame(scene);
    if (ids.empty() || !node)
        return std::nullopt;
    const StockInfo& stock = ProjectManager::getInstance().getProjectInfo().stStockInfo;
    const glm::AABB stockBox =
        SceneStockFit::stockBoxOfSize(scene, stock.length, stock.width, stock.height);
    if (stockBox.isEmpty())
        return std::nullopt;
    // Taking the centre's Y and Z puts the rotary axis parallel to the frame's X through the
    // middle of the stock box. The triangles are brought into that same frame, so radii can be
    // measured directly in the YZ plane.
    const glm::vec3 centre = stockBox.getCenter();
    return AboutTheAxis{frameTriangles(scene, ids, glm::inverse(node->worldMatrix)),
                        glm::vec2(centre.y, centre.z)};
}

} // namespace

// Gives the largest distance of the models from the stock's axis. A missing frame or stock and an
// unmeasurable model both end as kNoDepth.
double modelsRadialReach(Scene* scene, const std::vector<std::string>& ids)
{
    const std::optional<AboutTheAxis> about = aboutTheStockAxis(scene, ids);
    const std::optional<double> reach =
        about ? RotaryCutDepth::largestRadius(about->triangles, about->axis) : std::nullopt;
    return reach ? *reach : Interaction::kNoDepth;
}

std::optional<RadialCut> modelsRadialCut(Scene* scene, const std::vector<std::string>& ids)
{
    const std::optional<AboutTheAxis> about = aboutTheStockAxis(scene, ids);
    if (!about)
        return std::nullopt;
    // Both radii come from one set of triangles about one axis, so they can be set against each
    // other and against the stock's radius. If either is missing, no cut is reported at all.
    const std::optional<double> smallest =
        RotaryCutDepth::smallestOuterRadius(about->triangles, about->axis);
    const std::optional<double> largest =
        RotaryCutDepth::largestRadius(about->triangles, about->axis);
    if (!smallest || !largest)
        return std::nullopt;
    const StockInfo& stock = ProjectManager::getInstance().getProjectInfo().stStockInfo;
    // Round bars and other stock go through the same call: the flag says which it is, and the
    // diameter as well as the two sides are passed along.
    return rotaryreach::partCut(RotaryCutDepth::stockRadius(stock.StockShape == RoundBar,
                                                            stock.diameter, stock.width,
                                                            stock.height),
                                *smallest, *largest);
}

// Takes the wall figure of the same cut whose radial figure requiredCutDepth returns, so both rest
// on one measurement.
double modelsWallDepth(Scene* scene, const std::vector<std::string>& ids)
{
    const std::optional<RadialCut> cut = modelsRadialCut(scene, ids);
    return cut ? cut->wall : Interaction::kNoDepth;
}

double modelsReliefDepth(Scene* scene, ReliefGenerator* relief, const std::vector<std::string>& ids,
                         std::optional<double> lastLayerDepth)
{
    if (ids.empty() || !meshdepths::activeFrame(scene) || !relief)
        return Interaction::kNoDepth;
    const StockInfo& stock = ProjectManager::getInstance().getProjectInfo().stStockInfo;
    const glm::AABB stockBox =
        SceneStockFit::stockBoxOfSize(scene, stock.length, stock.width, stock.height);
    if (stockBox.isEmpty())
        return Interaction::kNoDepth;
    std::vector<Mesh*> models;
    // Ids the scene no longer holds are left out; the generator is handed the remaining models
    // together.
    for (const std::string& id : ids)
        if (Mesh* model = scene->getMeshById(id))
            models.push_back(model);
    // Measured by the relief's own generator, on its own regions and floors.
    const std::optional<float> lowest = relief->lowestReach(
        models, lastLayerDepth ? std::optional<float>(float(*lastLayerDepth)) : std::nullopt);
    if (!lowest)
        return Interaction::kNoDepth;
    // Stock top 0 and lowest reach -8 give 8. A lowest reach above the stock's top would give a
    // negative depth, so it becomes 0.
    return std::max(0.0, double(stockBox.max.z) - double(*lowest));
}

namespace {

// The cell of (i, j) in a plan grid's cells, row by row.
std::size_t cellAt(const geometry::RasterGrid<double>& g, long i, long j)
{
    return std::size_t(j) * std::size_t(g.nx) + std::size_t(i);
}

// Whether, inside `region` (what the relief carves), some part of the plan
// the model leaves open lies where no cutter of `width` reaches: no disc of
// that width clear of the model's plan covers it. Corner fillets (what a
// round cutter leaves in any inside corner) are not counted.
bool standsNarrowerThan(const std::vector<glm::vec3>& triangles,
                        const std::vector<glm::polygon>& region, double width)
{
    // Works on a grid in plan: marks the model, finds where a cutter's centre fits, spreads the
    // cutter's disc from those centres, and looks at the open cells left uncovered. The region's
    // rings are gathered first because their extent sets the grid's size.
    std::vector<std::vector<glm::dvec2>> rings;
    glm::dvec2 low(std::numeric_limits<double>::max()), high(-std::numeric_limits<double>::max());
    for (const glm::polygon& outline : region) {
        rings.push_back(relief::edgeStarts(outline));
        for (const glm::dvec2& p : rings.back()) {
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
    }
    if (rings.empty() || triangles.size() < 3 || !(width > 0.0) || !(high.x > low.x))
        return false;
    const double r = 0.5 * width;
    // Cells of h mm from (x0, y0), tried at their centres, one byte a cell.
    geometry::RasterGrid<double> g;
    // The longer side is split into about 1500 cells, within limits: 150 mm gives 0.1 mm cells, 30
    // mm would give 0.02 and is raised to 0.05, and 600 mm would give 0.4 and is lowered to 0.25.
    // The upper limit keeps narrow gaps visible in large parts.
    g.step = std::clamp(std::max(high.x - low.x, high.y - low.y) / 1500.0, 0.05, 0.25);
    g.offset = 0.5;
    // The grid extends past the region by a cutter radius and two cells, because a cutter may
    // stand outside the outline and still reach cells inside it. Without that margin, cells near
    // the border would seem unreachable.
    g.x0 = low.x - r - 2.0 * g.step;
    g.y0 = low.y - r - 2.0 * g.step;
    g.nx = long(std::ceil((high.x - low.x + 2.0 * r) / g.step)) + 5;
    g.ny = long(std::ceil((high.y - low.y + 2.0 * r) / g.step)) + 5;
    std::vector<uint8_t> model(std::size_t(g.nx) * std::size_t(g.ny), 0);
    // The cells whose centres the triangles' plan covers; a wall standing
    // upright covers none.
    const geometry::RasterRule<double> plan{geometry::RasterSpan::CellsTouchedOnGrid,
                                            geometry::RasterWeights::EdgeSides, 0.0, 1e-12};
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3)
        geometry::rasterTriangle(glm::dvec3(triangles[t].x, triangles[t].y, 0.0),
                                 glm::dvec3(triangles[t + 1].x, triangles[t + 1].y, 0.0),
                                 glm::dvec3(triangles[t + 2].x, triangles[t + 2].y, 0.0), g, plan,
                                 [&](long i, long j, const geometry::RasterWeight<double>&) {
                                     model[cellAt(g, i, j)] = 1;
                                 });
    std::vector<uint8_t> inside(model.size(), 0);
    geometry::rasterRings(g, rings, [&](long i, long j) { inside[cellAt(g, i, j)] = 1; });
    // A cutter's centre stands where the model's plan is at least its
    // radius away (the plan's cells lie half a cell inside its edge); what
    // it covers from there is reached.
    const std::vector<double> toModel = geometry::squaredDistancesToMarked(g.nx, g.ny, model);
    // The distances are squared and counted in cells, so the radius is turned into cells too. With
    // r = 3 and 0.1 mm cells the limit is 30.5: beside a straight wall whose last cell is column
    // 0, the first possible centre is column 31.
    const double fit = (r + 0.5 * g.step) / g.step;
    std::vector<uint8_t> centres(model.size(), 0);
    for (std::size_t k = 0; k < model.size(); ++k)
        centres[k] = toModel[k] >= fit * fit ? 1 : 0;
    const std::vector<double> toCentre = geometry::squaredDistancesToMarked(g.nx, g.ny, centres);
    // The same half cell is allowed on the way back. In that example the centre in column 31
    // covers cells up to 30.5 away, which includes column 1, so no false strip is left along the
    // wall.
    const double cover = (r + 0.5 * g.step) / g.step;
    std::vector<uint8_t> standing(model.size(), 0);
    for (std::size_t k = 0; k < model.size(); ++k)
        standing[k] = inside[k] && !model[k] && toCentre[k] > cover * cover ? 1 : 0;
    // Each patch by itself: more than what a round cutter leaves in two
    // square inside corners, and more than a square millimetre.
    const double least = std::max(1.0, 2.0 * (1.0 - 0.25 * Math::kPi) * r * r);
    std::vector<int> stack;
    for (int j = 0; j < g.ny; ++j)
        for (int i = 0; i < g.nx; ++i) {
            if (!standing[cellAt(g, i, j)])
                continue;
            std::size_t count = 0;
            // Flood fill with its own stack, so a large patch cannot exhaust the call stack. Cells
            // are cleared when pushed, not when popped, so none is counted twice and the outer
            // scan does not start on the same patch again. Neighbours share an edge; cells
            // touching only at a corner belong to separate patches.
            stack.assign(1, int(cellAt(g, i, j)));
            standing[cellAt(g, i, j)] = 0;
            while (!stack.empty()) {
                const int k = stack.back();
                stack.pop_back();
                ++count;
                const int ci = int(k % g.nx), cj = int(k / g.nx);
                const int next[4][2] = {{ci + 1, cj}, {ci - 1, cj}, {ci, cj + 1}, {ci, cj - 1}};
                for (const auto& n : next)
                    if (n[0] >= 0 && n[1] >= 0 && n[0] < g.nx && n[1] < g.ny &&
                        standing[cellAt(g, n[0], n[1])]) {
                        standing[cellAt(g, n[0], n[1])] = 0;
                        stack.push_back(int(cellAt(g, n[0], n[1])));
                    }
            }
            // The cell count becomes an area before the comparison: with 0.1 mm cells and a limit
            // of 3.86 square millimetres, 387 cells are enough and 386 are not.
            if (double(count) * g.step * g.step > least)
                return true;
        }
    return false;
}

} // namespace

// Reports the finest chosen cutter's diameter and name as soon as one model has a gap that cutter
// cannot enter. Nothing is returned for other path types, without a usable cutter, or when no such
// gap is found.
std::optional<StandingGaps> reliefGapsNarrowerThanItsCutters(Scene* scene, ReliefGenerator* relief,
                                                             const Paths& path)
{
    AxisNodeMesh* node = meshdepths::activeFrame(scene);
    if (path.getType() != PathType::Relief3D || !scene || !node || !relief)
        return std::nullopt;
    // A cone goes into a gap narrower than its diameter only part way down:
    // below that, the gap stands too.
    const Tool* finest = nullptr;
    // The smallest diameter decides: a gap too narrow for this cutter is too narrow for the larger
    // ones as well. Tools without a positive diameter are passed over, as they would make the
    // width test meaningless.
    for (const Tool* tool : path.getTools())
        if (isChosenCutter(tool) && tool->getDiameter() > 0.0 &&
            (!finest || tool->getDiameter() < finest->getDiameter()))
            finest = tool;
    if (!finest)
        return std::nullopt;
    // Each model is tested alone, with its own region and triangles, so the space between two
    // neighbouring models is not what is measured here.
    for (const std::string& id : path.getSelectedMeshesUuid()) {
        Mesh* mesh = scene->getMeshById(id);
        if (!mesh)
            continue;
        // What the relief carves (its outline closed over the gaps it
        // goes into), against the model's own triangles seen from above.
        glm::AABB box;
        const std::vector<glm::polygon> region =
            ReliefGenerator::closedOverNarrowGaps(relief->getSelectedMeshesPolygonNew({mesh}, box));
        if (standsNarrowerThan(frameTriangles(scene, {id}, glm::inverse(node->worldMatrix)), region,
                               finest->getDiameter()))
            return StandingGaps{finest->getDiameter(), finest->getToolName()};
    }
    return std::nullopt;
}

// Takes the mean of the points as centre and their mean distance from it as radius, then asks
// whether more than 95 percent lie within 0.001 of that radius. The points should be spread
// evenly, since bunching pulls the mean off the true centre. Only distances count: the four
// corners of a square pass too.
bool FeatureMeasures::isCircle(const std::vector<glm::vec3>& points)
{
    if (points.empty())
        return false;
    const double n = static_cast<double>(points.size());
    // Summed in double so that long rings do not lose the precision that the 0.001 tolerance
    // needs.
    double sx = 0.0, sy = 0.0, sz = 0.0;
    for (const glm::vec3& p : points) {
        sx += p.x;
        sy += p.y;
        sz += p.z;
    }
    const glm::vec3 mean(static_cast<float>(sx / n), static_cast<float>(sy / n),
                         static_cast<float>(sz / n));
    std::vector<double> distances;
    distances.reserve(points.size());
    double sum = 0.0;
    for (const glm::vec3& p : points) {
        const glm::vec3 d = p - mean;
        const double distance = static_cast<double>(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
        distances.push_back(distance);
        sum += distance;
    }
    const double radius = sum / n;
    std::size_t onCircle = 0;
    for (double d : distances)
        if (std::fabs(d - radius) < 0.001)
            ++onCircle;
    // The share must be exceeded, not just met: a ring of 30 points needs 29 on the circle, and a
    // ring of 10 needs all ten.
    return static_cast<double>(onCircle) > 0.95 * n;
}
