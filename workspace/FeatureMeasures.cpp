#include "workspace/FeatureMeasures.h"

#include "geometry/FramePoint.h"
#include "project/ProjectManager.h"
#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/services/MeshDepths.h"
#include "toolpath/heightmap/ReliefGenerator.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"
#include "workspace/ModelRadialReach.h"
#include "workspace/ReliefCutDepth.h"
#include "workspace/RotaryCutDepth.h"
#include "workspace/SceneStockFit.h"
#include "workspace/commands/WorkspaceServices.h"

#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <unordered_set>

namespace {

constexpr double kSameDiameterListed = 0.001;

// The circle groups' members that the scene still holds and that are
// among `ids`, per group.
std::vector<int> matchesPerGroup(const std::vector<Same2DCircleGroup>& groups,
                                 const std::vector<std::string>& ids, Scene* scene)
{
    const std::unordered_set<std::string> wanted(ids.begin(), ids.end());
    const auto present = same2dcache::presentMeshes(scene);
    std::vector<int> matches;
    for (const Same2DCircleGroup& group : groups) {
        int count = 0;
        for (const std::string& id : group.memberIds)
            if (wanted.count(id) && present.count(id))
                ++count;
        matches.push_back(count);
    }
    return matches;
}

// A face number as the geometry stores it, truncated; none when it is not
// a finite number an int can hold (scene files come from outside).
std::optional<int> faceNumber(float value)
{
    if (!std::isfinite(value) ||
        std::fabs(double(value)) >= double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(value);
}

// On a four-axis job the stock turns about the axis through its centre
// parallel to X: the cutter goes in radially from the stock's surface down
// to the model's smallest outer radius.
// The corners of the models' triangles, three a triangle, in the frame
// `inverse` maps the world into.
std::vector<glm::vec3> frameTriangles(Scene* scene, const std::vector<std::string>& ids,
                                      const glm::mat4& inverse)
{
    std::vector<glm::vec3> triangles;
    for (const std::string& id : ids)
        if (Mesh* mesh = scene->getMeshById(id))
            mesh->traverse([&](Mesh* node) {
                if (!node->geometry || node->geometry->drawMode != Geometry::kTriangles)
                    return;
                const glm::mat4 toFrame = inverse * node->worldMatrix;
                for (const glm::vec3& p : node->geometry->getTriangleList())
                    triangles.push_back(transformPoint(toFrame, p));
            });
    return triangles;
}

double rotaryCutDepth(Scene* scene, const std::vector<std::string>& ids, const glm::mat4& inverse,
                      const StockInfo& stock, const glm::AABB& stockBox)
{
    const std::vector<glm::vec3> triangles = frameTriangles(scene, ids, inverse);
    const glm::vec3 centre = stockBox.getCenter();
    const std::optional<double> smallest =
        RotaryCutDepth::smallestOuterRadius(triangles, glm::vec2(centre.y, centre.z));
    if (!smallest)
        return Interaction::kNoDepth;
    return RotaryCutDepth::stockRadius(stock.StockShape == RoundBar, stock.diameter, stock.width,
                                       stock.height) -
           *smallest;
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
    return static_cast<std::size_t>(circles) < distinct.size();
}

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
    if (chosen.isEmpty())
        return Interaction::kNoDepth;
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    const StockInfo stock = project.stStockInfo;
    const glm::AABB stockBox =
        SceneStockFit::stockBoxOfSize(scene, stock.length, stock.width, stock.height);
    if (stockBox.isEmpty())
        return Interaction::kNoDepth;
    if (project.b4DType)
        return rotaryCutDepth(scene, ids, inverse, stock, stockBox);
    return double(stockBox.max.z) - double(chosen.min.z);
}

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

std::optional<AboutTheAxis> aboutTheStockAxis(const std::vector<std::string>& ids)
{
    Scene* scene = WorkspaceServices::get().scene();
    AxisNodeMesh* node = meshdepths::activeFrame(scene);
    if (ids.empty() || !node)
        return std::nullopt;
    const StockInfo& stock = ProjectManager::getInstance().getProjectInfo().stStockInfo;
    const glm::AABB stockBox =
        SceneStockFit::stockBoxOfSize(scene, stock.length, stock.width, stock.height);
    if (stockBox.isEmpty())
        return std::nullopt;
    const glm::vec3 centre = stockBox.getCenter();
    return AboutTheAxis{frameTriangles(scene, ids, glm::inverse(node->worldMatrix)),
                        glm::vec2(centre.y, centre.z)};
}

} // namespace

double modelsRadialReach(const std::vector<std::string>& ids)
{
    const std::optional<AboutTheAxis> about = aboutTheStockAxis(ids);
    const std::optional<double> reach =
        about ? RotaryCutDepth::largestRadius(about->triangles, about->axis) : std::nullopt;
    return reach ? *reach : Interaction::kNoDepth;
}

double modelsWallDepth(const std::vector<std::string>& ids)
{
    const std::optional<AboutTheAxis> about = aboutTheStockAxis(ids);
    if (!about)
        return Interaction::kNoDepth;
    const std::optional<double> smallest =
        RotaryCutDepth::smallestOuterRadius(about->triangles, about->axis);
    const std::optional<double> largest =
        RotaryCutDepth::largestRadius(about->triangles, about->axis);
    if (!smallest || !largest)
        return Interaction::kNoDepth;
    const StockInfo& stock = ProjectManager::getInstance().getProjectInfo().stStockInfo;
    const double radial = RotaryCutDepth::stockRadius(stock.StockShape == RoundBar, stock.diameter,
                                                      stock.width, stock.height) -
                          *smallest;
    return std::max(0.0, std::min(radial, *largest - *smallest));
}

double modelsReliefDepth(const std::vector<std::string>& ids, std::optional<double> lastLayerDepth)
{
    Scene* scene = WorkspaceServices::get().scene();
    Application* app = Application::this_instance;
    if (ids.empty() || !meshdepths::activeFrame(scene) || !app || !app->reliefGenerator)
        return Interaction::kNoDepth;
    const StockInfo& stock = ProjectManager::getInstance().getProjectInfo().stStockInfo;
    const glm::AABB stockBox =
        SceneStockFit::stockBoxOfSize(scene, stock.length, stock.width, stock.height);
    if (stockBox.isEmpty())
        return Interaction::kNoDepth;
    std::vector<Mesh*> models;
    for (const std::string& id : ids)
        if (Mesh* model = scene->getMeshById(id))
            models.push_back(model);
    // Measured by the relief's own generator, on its own regions and floors.
    const std::optional<float> lowest = app->reliefGenerator->lowestReach(
        models, lastLayerDepth ? std::optional<float>(float(*lastLayerDepth)) : std::nullopt);
    if (!lowest)
        return Interaction::kNoDepth;
    return std::max(0.0, double(stockBox.max.z) - double(*lowest));
}

bool FeatureMeasures::isCircle(const std::vector<glm::vec3>& points)
{
    if (points.empty())
        return false;
    const double n = static_cast<double>(points.size());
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
    return static_cast<double>(onCircle) > 0.95 * n;
}
