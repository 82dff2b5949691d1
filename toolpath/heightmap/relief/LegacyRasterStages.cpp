/*
 * Runs the raster stages region by region, a region being one mesh, the whole selection or one
 * boundary mesh, as the bound type says. Each region loads its triangles, sets the cutter
 * footprint, builds the height map and rasters the main stage; the further stages then reuse that
 * map with their own steps and footprint. All of it goes through the one engine in the host, whose
 * settings carry over from stage to stage, so the order of calls matters. Progress is counted in
 * the host's own counter and sent out through the signals.
 */
#include "toolpath/heightmap/relief/LegacyRasterStages.h"

#include "model/ToolType.h"
#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/relief/ReliefFootprints.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Sigs.h"

#include <QString>

namespace LegacyRasterStages {
namespace {

// Gives "2/5" for the second of five regions. The cast settles which QString::number overload is
// taken, whatever type size_t is.
QString rasterStageText(int k, std::size_t n)
{
    return QString::number(k) + QStringLiteral("/") + QString::number(qulonglong(n));
}

// Labels and opens the progress of one region, counting from 1.
void openRegion(const Host& host, const QString& text, int maximum)
{
    Sigs::get()->sigProgressStage(text, maximum);
    // The host is const but holds a reference, so this sets the generator's own counter, which its
    // callbacks also move on.
    host.progress = 1;
    Sigs::get()->sigProgress(host.progress);
    Sigs::get()->sigProgressVisible(true);
}

void step(const Host& host)
{
    ++host.progress;
    Sigs::get()->sigProgress(host.progress);
}

using Column = ReliefFootprints::AngleColumn;

// The further stages of one region after its main stage, each with its
// own footprint, raster run and preview.
void furtherStages(const Host& host, Column column, bool inPlaceFlat)
{
    fbvh::FBVH& e = host.engine;
    for (const ContourParam& r : host.further) {
        e.addBoundaryContour = false;
        e.stepDown = r.stepDown;
        e.stepOver = ReliefFootprints::stepOverDistance(r);
        // The in-place grid is taken only for flat end cutters, and only where the caller asks for
        // it; other cases use the column passed in.
        if (inPlaceFlat && isToolType(r.toolType, ToolType::FlatEnd))
            ReliefFootprints::flatGridInPlace(e, r);
        else
            ReliefFootprints::legacyFootprint(e, r, column);
        step(host);
        e.compareTolerance = 0.02f;
        // Takes the finishing flag straight from the record, whereas the main stage has it held
        // back when further stages follow.
        e.genToScene(e.getRemainBox(), r.reliefDirection, r.finishing, 0);
        step(host);
        host.preview(r);
        step(host);
    }
}

} // namespace

void run(const Host& host, const ContourParam& p, const std::vector<Mesh*>& selected)
{
    fbvh::FBVH& e = host.engine;
    ReliefFootprints::applyRunSettings(e, p, host.further);
    // Unlike the live pipelines the depth bottom keeps the record's sign.
    if (p.enableLastLayer)
        e.depthLimit = p.finishStepDown;

    // Opening counts 1, loading, footprint and height map 3, and the main raster 2, which makes 6;
    // each further stage adds 3. Two further stages give 12. A step added to or taken from a stage
    // must be matched here.
    const int maximum = 3 * int(host.further.size()) + 6;
    // The main stage may use its finishing setting only when no further stage comes after it.
    const bool alone = host.further.empty();

    if (p.boundType == 0) {
        int k = 1;
        for (Mesh* mesh : selected) {
            openRegion(host, rasterStageText(k, selected.size()), maximum);
            e.setTrianglesFromMesh(host.scene, mesh);
            step(host);
            ReliefFootprints::legacyFootprint(e, p, Column::HalfAngle);
            step(host);
            e.generateHeightMap(mesh);
            step(host);
            host.parse(mesh, p, alone);
            furtherStages(host, Column::HalfAngle, true);
            ++k;
        }
    } else if (p.boundType == 1) {
        openRegion(host, QStringLiteral("1/1"), maximum);
        e.setTrianglesFromMeshes(host.scene, selected, false);
        step(host);
        ReliefFootprints::legacyFootprint(e, p, Column::HalfAngle);
        step(host);
        e.generateHeightMap(selected);
        step(host);
        host.parses(selected, p, alone);
        // Here the further stages go through the parses wrapper, which does the raster, the
        // preview and two of the three progress steps itself.
        for (const ContourParam& r : host.further) {
            e.addBoundaryContour = false;
            e.stepDown = r.stepDown;
            e.stepOver = ReliefFootprints::stepOverDistance(r);
            Sigs::get()->sigProgress(host.progress);
            ReliefFootprints::legacyFootprint(e, r, Column::FullAngle);
            step(host);
            host.parses(selected, r, true);
        }
    } else if (p.boundType == 2) {
        host.solidMeshes.clear();
        host.vectorMeshes.clear();
        for (Mesh* mesh : selected) {
            if (mesh == nullptr)
                continue;
            if (mesh->kind == MeshType::Model)
                host.solidMeshes.push_back(mesh);
            else if (mesh->kind == MeshType::Vector2D)
                host.vectorMeshes.push_back(mesh);
        }
        // Copies, so the loop below does not depend on the generator's lists while callbacks into
        // that generator run.
        const std::vector<Mesh*> solids = host.solidMeshes;
        const std::vector<Mesh*> vectors = host.vectorMeshes;
        int k = 1;
        for (Mesh* vector : vectors) {
            // Tried before the progress is opened: a line mesh that yields no boundary shows no
            // region and leaves k as it was.
            if (!e.setBoundaryFromMesh(host.scene, vector))
                continue;
            openRegion(host, rasterStageText(k, vectors.size()), maximum);
            e.setTrianglesFromMeshes(host.scene, solids, false);
            step(host);
            ReliefFootprints::legacyFootprint(e, p, Column::FullAngle);
            step(host);
            e.generateHeightMap(solids);
            step(host);
            host.parses(solids, p, alone);
            furtherStages(host, Column::FullAngle, false);
            ++k;
        }
    }
}

} // namespace LegacyRasterStages
