// The relief generator's older raster pipeline: per region the model's
// height map, the cutter footprint and the engine's raster entry over the
// map's box, stage after stage; and the outline probes along the normals
// of a line mesh or polygon, with the text dump of a point list.
#include "ReliefGenerator.h"

#include "Fbvh.h"
#include "ReliefFootprints.h"

#include "ActiveCoordinate.h"
#include "Mesh.h"
#include "MeshSlicer.h"
#include "MeshType.h"
#include "SafeFileWrite.h"
#include "Scene.h"
#include "Sigs.h"

#include <QString>

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

QString stageText(int k, std::size_t n)
{
    return QString::number(k) + QStringLiteral("/") + QString::number(qulonglong(n));
}

void announce(const QString& text, int maximum)
{
    Sigs::get()->sigProgressStage(text, maximum);
}

} // namespace

void ReliefGenerator::parse(Mesh*, const ContourParam& p, bool useFinishing)
{
    fbvh::FBVH& e = engine();
    e.compareTolerance = 0.02f;
    e.genToScene(e.getRemainBox(), p.reliefDirection, useFinishing ? p.finishing : false, 0);
    advance();
    genGCodeGeometryToScene(p);
    advance();
}

void ReliefGenerator::parses(std::vector<Mesh*> meshes, const ContourParam& p, bool useFinishing)
{
    parse(meshes.empty() ? nullptr : meshes.front(), p, useFinishing);
}

int ReliefGenerator::parseSelected(const ContourParam& p)
{
    if (scene == nullptr)
        return 0;
    fbvh::FBVH& e = engine();
    ReliefFootprints::applyRunSettings(e, p, contourParamList);
    // Unlike the live pipelines the depth bottom keeps the record's sign.
    if (p.enableLastLayer)
        e.depthLimit = p.finishStepDown;

    const int maximum = 3 * int(contourParamList.size()) + 6;
    const bool alone = contourParamList.empty();
    using Column = ReliefFootprints::AngleColumn;

    // The further stages of one region after its main stage.
    const auto furtherStages = [&](Column column, bool inPlaceFlat) {
        for (const ContourParam& r : contourParamList) {
            e.addBoundaryContour = false;
            e.stepDown = r.stepDown;
            e.stepOver = float(r.stepOver);
            if (inPlaceFlat && r.toolType == 1)
                ReliefFootprints::flatGridInPlace(e, r);
            else
                ReliefFootprints::legacyFootprint(e, r, column);
            advance();
            e.compareTolerance = 0.02f;
            e.genToScene(e.getRemainBox(), r.reliefDirection, r.finishing, 0);
            advance();
            genGCodeGeometryToScene(r);
            advance();
        }
    };

    if (p.boundType == 0) {
        int k = 1;
        for (Mesh* mesh : selectedMeshes) {
            announce(stageText(k, selectedMeshes.size()), maximum);
            progress = 1;
            Sigs::get()->sigProgress(progress);
            Sigs::get()->sigProgressVisible(true);
            e.setTrianglesFromMesh(scene, mesh);
            advance();
            ReliefFootprints::legacyFootprint(e, p, Column::HalfAngle);
            advance();
            e.generateHeightMap(mesh);
            advance();
            parse(mesh, p, alone);
            furtherStages(Column::HalfAngle, true);
            ++k;
        }
    } else if (p.boundType == 1) {
        announce(QStringLiteral("1/1"), maximum);
        progress = 1;
        Sigs::get()->sigProgress(progress);
        Sigs::get()->sigProgressVisible(true);
        e.setTrianglesFromMeshes(scene, selectedMeshes, false);
        advance();
        ReliefFootprints::legacyFootprint(e, p, Column::HalfAngle);
        advance();
        e.generateHeightMap(selectedMeshes);
        advance();
        parses(selectedMeshes, p, alone);
        for (const ContourParam& r : contourParamList) {
            e.addBoundaryContour = false;
            e.stepDown = r.stepDown;
            e.stepOver = float(r.stepOver);
            Sigs::get()->sigProgress(progress);
            ReliefFootprints::legacyFootprint(e, r, Column::FullAngle);
            advance();
            parses(selectedMeshes, r, true);
        }
    } else if (p.boundType == 2) {
        solidMeshes.clear();
        vectorMeshes.clear();
        for (Mesh* mesh : selectedMeshes) {
            if (mesh == nullptr)
                continue;
            if (mesh->kind == MeshType::Model)
                solidMeshes.push_back(mesh);
            else if (mesh->kind == MeshType::Vector2D)
                vectorMeshes.push_back(mesh);
        }
        int k = 1;
        for (Mesh* vector : vectorMeshes) {
            if (!e.setBoundaryFromMesh(scene, vector))
                continue;
            announce(stageText(k, vectorMeshes.size()), maximum);
            progress = 1;
            Sigs::get()->sigProgress(progress);
            Sigs::get()->sigProgressVisible(true);
            e.setTrianglesFromMeshes(scene, solidMeshes, false);
            advance();
            ReliefFootprints::legacyFootprint(e, p, Column::FullAngle);
            advance();
            e.generateHeightMap(solidMeshes);
            advance();
            parses(solidMeshes, p, alone);
            furtherStages(Column::FullAngle, false);
            ++k;
        }
    }
    return 0;
}

std::vector<glm::vec4> ReliefGenerator::calculateNormalsandPoints(Mesh* mesh, const ContourParam&,
                                                                  bool normalFlag, double a,
                                                                  double b)
{
    const glm::polygon outline = MeshSlicer::getMeshPolygon4(mesh);
    // Fewer than three points have no normals to probe along.
    if (outline.points.size() < 3)
        return {};
    const std::vector<glm::dvec2> normals =
        MeshSlicer::calculateNormals(outline.points, normalFlag);
    fbvh::FBVH& e = engine();
    const float level = float(a);
    const auto firstAtOrBelow = [level](const std::vector<glm::vec4>& row) {
        return std::find_if(row.begin(), row.end(),
                            [level](const glm::vec4& q) { return q.z <= level; });
    };

    std::vector<glm::dvec2> pairs;
    for (const std::vector<glm::vec4>& raw :
         MeshSlicer::calculatePoints(outline.points, normals, a, b, b / 5.0)) {
        if (raw.empty())
            continue;
        const std::vector<glm::vec4> row = e.getSafeHeightPath(raw);
        const auto hit = firstAtOrBelow(row);
        const glm::vec4& first = hit != row.end() ? *hit : row.back();
        pairs.emplace_back(first.x, first.y);
        pairs.emplace_back(row.back().x, row.back().y);
    }

    std::vector<glm::vec4> out;
    for (const std::vector<glm::vec4>& raw :
         MeshSlicer::calculatePoints2(pairs, normals, a, b, 0.05)) {
        if (raw.empty())
            continue;
        const std::vector<glm::vec4> row = e.getSafeHeightPath(raw);
        const auto hit = firstAtOrBelow(row);
        if (hit != row.end())
            out.emplace_back(hit->x, hit->y, level, hit->w);
        else
            out.push_back(row.back());
    }
    return out;
}

std::vector<glm::vec4> ReliefGenerator::calculateNormalsandPoints(const glm::polygon& polygon,
                                                                  const ContourParam&,
                                                                  bool normalFlag, double a,
                                                                  double b)
{
    if (polygon.points.size() < 3)
        return {};
    const std::vector<glm::dvec2> normals =
        MeshSlicer::calculateNormals(polygon.points, normalFlag);
    // Without an active coordinate system the points stay as they are.
    const glm::mat4 world =
        scene != nullptr ? OffsetEngine::activeCoordinateMatrix(*scene) : glm::mat4(1.0f);
    std::vector<glm::vec4> out;
    for (const std::vector<glm::vec4>& row :
         MeshSlicer::calculatePoints(polygon.points, normals, a, b, 0.05)) {
        if (row.empty())
            continue;
        const glm::vec4 last = row.back();
        const glm::vec4 mapped = world * glm::vec4(last.x, last.y, float(a), 1.0f);
        out.emplace_back(mapped.x, mapped.y, mapped.z, last.w);
    }
    return out;
}

bool saveVec4VectorText(const std::string& fileName, const std::vector<glm::vec4>& points)
{
    // fmt's fixed notation does not follow the locale: the dump reads the
    // same under every LC_NUMERIC.
    fmt::memory_buffer text;
    fmt::format_to(std::back_inserter(text), "{}\n", points.size());
    for (const glm::vec4& p : points)
        fmt::format_to(std::back_inserter(text), "{:.6f} {:.6f} {:.6f} {:.6f}\n", p.x, p.y, p.z,
                       p.w);
    std::string error;
    return Utility::writeFileReplacing(fileName, text.data(), text.size(), error);
}
