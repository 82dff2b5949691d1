// The shell building's entry: one branch for STEP face patches, one for
// everything else.

#include "toolpath/slicing/OuterShellBuild.h"

#include "toolpath/slicing/MeshSlicer.h"
#include "toolpath/slicing/shell/DentaFill.h"
#include "toolpath/slicing/shell/ShellProcessor.h"
#include "toolpath/slicing/shell/VisibleShellBuilder.h"

#include "cad/step/TriangleData.h"
#include "geometry/StlModel.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

// Nearly vertical walls on a fine grid: the slicer follows the part, the
// draft only keeps undercuts out.
constexpr double kTaperDegrees = 0.1;
constexpr double kGridSpacing = 0.05;

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Dividing the nanosecond count as a double keeps the fraction: 1234567 ns gives 1.234567,
    // which printTime shows as 1.235 ms.
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count()) / 1e6;
}

void printTime(const char* branch, std::chrono::steady_clock::time_point start)
{
    fmt::print("[processOriMeshs] {} Build Outer Shell: {:.3f} ms\n", branch,
               millisecondsSince(start));
    // Flushed at once, because standard output sent to a file or pipe is usually buffered and the
    // line would otherwise appear late.
    std::fflush(stdout);
}

Mesh* stepShell(const std::vector<Mesh*>& meshes)
{
    const auto start = std::chrono::steady_clock::now();
    std::vector<TriangleData> patches;
    MeshSlicer::RecoverTriangleDatasFromMeshes(meshes, patches);
    std::vector<TriangleData> outer = ShellProcessor::ExtractOuterShell(patches);
    const std::vector<TriangleData> visible = VisibleShellBuilder::Build(outer);
    Mesh* mesh = MeshSlicer::TriangleDatasToMesh(visible);
    // Reached only once the mesh exists, so a step that throws leaves no time in the output.
    printTime("STEP", start);
    return mesh;
}

Mesh* stlShell(const std::vector<Mesh*>& meshes)
{
    const auto start = std::chrono::steady_clock::now();
    StlModel model;
    MeshSlicer::MeshsToStlModel(meshes, model);
    StlModel result;
    {
        // The filler lives only in this block: it is destroyed before the mesh is made, while the
        // result, declared outside, outlives it. The shell is read out after work() has run.
        DentaFill filler(model, kTaperDegrees, kGridSpacing);
        filler.work();
        filler.getResModel(result);
    }
    Mesh* mesh = MeshSlicer::StlModelToMesh(result);
    printTime("STL", start);
    return mesh;
}

} // namespace

namespace OuterShellBuild {

Mesh* build(const std::vector<Mesh*>& meshes)
{
    if (meshes.empty())
        return nullptr;
    // Null entries are passed over here, so a list of nothing but nulls takes the STL branch. One
    // STEP model among ten meshes is enough to send the whole list to stepShell.
    const bool step = std::any_of(meshes.begin(), meshes.end(), [](const Mesh* m) {
        return m && m->kind == MeshType::StepModel;
    });
    return step ? stepShell(meshes) : stlShell(meshes);
}

} // namespace OuterShellBuild
