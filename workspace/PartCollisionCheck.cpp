/*
 * Judges whether an exported program drives its tool into the 3D models. partCorners gathers the
 * models' triangles in the current coordinate system, machinedPart cuts them at a block's top, and
 * finding parses the job, has it compared with the part solid it is given and words the result.
 * The operation's allowance lists supply the depth to tolerate and the smallest and largest stock
 * left. No state is kept between calls.
 */
#include "workspace/PartCollisionCheck.h"

#include "model/Contour2DBasePath.h"
#include "model/Contour3DPath.h"
#include "model/Graphics.h"
#include "model/Paths.h"
#include "model/Pocket3DPath.h"
#include "model/Relief3DPath.h"
#include "model/ReliefBasePath.h"
#include "model/RotationReliefPath.h"
#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "simulation/PartUnderTop.h"
#include "simulation/ProgramParser.h"

#include <QCoreApplication>

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <limits>

namespace partcheck {

namespace {

constexpr double kApproximation = 0.1;

template <class Number> double mostNegative(const QList<Number>& values)
{
    // Starting at 0 keeps positive allowances out: {0.3, -0.2} gives -0.2, {0.3} gives 0.
    double lowest = 0.0;
    for (const Number value : values)
        lowest = std::min(lowest, static_cast<double>(value));
    return lowest;
}

} // namespace

bool machinesPart(const Paths& path)
{
    switch (path.getType()) {
    case PathType::Relief3D:
    case PathType::Pocket3D:
    case PathType::Contour3D:
    case PathType::RotationRelief:
    case PathType::Rotation4D:
        return true;
    default:
        return false;
    }
}

double tolerance(const Paths& path)
{
    double allowance = 0.0;
    if (const auto* relief = dynamic_cast<const ReliefBasePath*>(&path))
        allowance = std::min(allowance, mostNegative(relief->getMachiningAllowance()));
    if (const auto* relief = dynamic_cast<const Relief3DPath*>(&path))
        allowance = std::min(allowance, mostNegative(relief->getLstSideAllowance()));
    if (const auto* pocket = dynamic_cast<const Pocket3DPath*>(&path))
        allowance = std::min({allowance, mostNegative(pocket->getRadialAllowanceList()),
                              mostNegative(pocket->getAxialAllowanceList())});
    if (const auto* rotary = dynamic_cast<const RotationReliefPath*>(&path))
        allowance = std::min({allowance, mostNegative(rotary->getMachiningAllowance()),
                              mostNegative(rotary->getLstSideAllowance())});
    // The lowest entry of the lists counts, not their sum: -0.2 radial and -0.05 axial give 0.1 +
    // 0.2 = 0.3.
    return kApproximation - allowance;
}

std::string jobLine(const std::string& job, std::uint64_t number)
{
    // Each round moves past one line feed: in a job of G0, CR, LF, G1 the second line starts at
    // index 4. Number 0 skips the loop just as 1 does and yields the first line.
    std::size_t at = 0;
    for (std::uint64_t line = 1; line < number && at != std::string::npos; ++line) {
        at = job.find('\n', at);
        if (at != std::string::npos)
            ++at;
    }
    if (at == std::string::npos || at >= job.size())
        return std::string();
    // On a last line without a line feed, find gives npos; the huge count left after the
    // subtraction makes substr stop at the text's end.
    std::string text = job.substr(at, job.find('\n', at) - at);
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    return text;
}

double holdingTabHeight(const Paths& path)
{
    // A support tab setting of 0 means no tabs, whatever height is stored beside it; a negative
    // height counts as 0.
    const auto height = [](const Tab& tab) {
        return static_cast<int>(tab.getSupportTabs()) != 0 ? std::max(0.0, tab.getTabsHeight())
                                                           : 0.0;
    };
    if (const auto* contour = dynamic_cast<const Contour2DBasePath*>(&path))
        return height(contour->getTab());
    if (const auto* contour = dynamic_cast<const Contour3DPath*>(&path))
        return height(contour->getTab());
    return 0.0;
}

namespace {

// Each allowance list the operation's kind states, in turn.
template <class Take> void eachAllowanceList(const Paths& path, Take take)
{
    // Separate tests rather than an else chain, so an operation matching more than one type hands
    // over the lists of each.
    if (const auto* relief = dynamic_cast<const ReliefBasePath*>(&path))
        take(relief->getMachiningAllowance());
    if (const auto* relief = dynamic_cast<const Relief3DPath*>(&path))
        take(relief->getLstSideAllowance());
    if (const auto* pocket = dynamic_cast<const Pocket3DPath*>(&path)) {
        take(pocket->getRadialAllowanceList());
        take(pocket->getAxialAllowanceList());
    }
    if (const auto* rotary = dynamic_cast<const RotationReliefPath*>(&path)) {
        take(rotary->getMachiningAllowance());
        take(rotary->getLstSideAllowance());
    }
}

} // namespace

double largestAllowance(const Paths& path)
{
    // Starting at 0 makes lists of only negative entries give 0, where statedAllowance returns the
    // negative value.
    double most = 0.0;
    eachAllowanceList(path, [&most](const auto& values) {
        for (const auto value : values)
            most = std::max(most, static_cast<double>(value));
    });
    return most;
}

double statedAllowance(const Paths& path)
{
    // Infinity marks that no value was seen yet. Starting at 0 would hide a smallest allowance of
    // 0.3; as it is, 0 replaces infinity only when the lists held nothing.
    double allowance = std::numeric_limits<double>::infinity();
    eachAllowanceList(path, [&allowance](const auto& values) {
        for (const auto value : values)
            allowance = std::min(allowance, static_cast<double>(value));
    });
    return std::isfinite(allowance) ? allowance : 0.0;
}

std::vector<glm::dvec3> partCorners(Scene& scene, const QList<Graphics*>& models)
{
    // Without a current coordinate system this stays the identity, and the corners come out in
    // world coordinates.
    glm::mat4 toFrame(1.0f);
    if (AxisNodeMesh* frame = scene.getCoordinateById(scene.currentCoordinateId))
        toFrame = glm::inverse(frame->worldMatrix);
    std::vector<glm::dvec3> corners;
    for (const Graphics* model : models) {
        if (!model)
            continue;
        for (const std::string& id : model->getMeshesUuidList()) {
            Mesh* root = scene.getMeshById(id);
            if (!root)
                continue;
            root->traverse([&](Mesh* node) {
                // The holding cones and cylinders are told apart by name alone, so one named
                // differently would count as part and cutting it as a collision.
                if (!node->geometry ||
                    (node->kind != MeshType::Model && node->kind != MeshType::StepModel) ||
                    node->name == "TruncatedConeMesh" || node->name == "cylinderMesh")
                    return;
                const glm::mat4 m = toFrame * node->worldMatrix;
                for (const glm::vec3& corner : node->geometry->getTriangleList())
                    corners.emplace_back(glm::vec3(m * glm::vec4(corner, 1.0f)));
            });
        }
    }
    return corners;
}

std::vector<glm::dvec3> machinedPart(Scene& scene, const QList<Graphics*>& models,
                                     const glm::AABB& blockStock)
{
    std::vector<glm::dvec3> corners = partCorners(scene, models);
    if (blockStock.isEmpty())
        return corners;
    return tridexel::partUnderTop(corners, blockStock.max.z);
}

// An empty result does not prove that the tool stays out: it also stands for an empty job, an
// empty part or a program that failed to parse.
QString finding(const std::string& job, const tridexel::LoadOptions& options,
                const tridexel::PartSolid& part, double tolerance)
{
    if (part.empty() || job.empty())
        return QString();
    tridexel::PartCollision found;
    try {
        found = tridexel::findPartCollision(tridexel::parseProgram(job, options), part, tolerance);
    } catch (const std::exception&) {
        return QString();
    }
    if (!found.found)
        return QString();
    const QString depth = QString::number(found.depth, 'f', 2);
    const QString line = QString::fromStdString(jobLine(job, found.sourceLine)).trimmed();
    // The literals are only marked for translation here; the lookup follows in translate, whose
    // context name must match the one in the marks.
    const char* text =
        found.rapid
            ? QT_TRANSLATE_NOOP("PartCollision", "The tool meets the part: a rapid move takes it "
                                                 "%1 mm into the model at \"%2\".")
            : QT_TRANSLATE_NOOP("PartCollision", "The tool meets the part: the toolpath goes %1 mm "
                                                 "into the model at \"%2\".");
    // Both values go into one arg call, so a percent sign and digit within the job line are not
    // taken for a placeholder.
    return QCoreApplication::translate("PartCollision", text).arg(depth, line);
}

} // namespace partcheck
