// Slicing a closed mesh of 1 000 000 triangles at a step of 0.1 with
// MeshSlicer::process beside CGAL's Polygon_mesh_slicer (AABB tree over a
// Surface_mesh), checking that both find the same closed polylines on every
// plane; and nesting the section of a plate with 30 x 30 round holes with
// ray_casting beside Clipper 1's PolyTree.

#include "bench/import/CgalSlicingReference.h"
#include "bench/support/QuietStdout.h"
#include "bench/support/RatioReporter.h"
#include "geometry/MathConstants.h"

#include "toolpath/slicing/IncrementalSlicing.h"
#include "toolpath/slicing/MeshSlicer.h"
#include "toolpath/slicing/RayCasting.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>

namespace {

// Times two pairs of routines, but main starts the timing only after both pairs have given the
// same answers. The slicing pair works on one sphere: its flat coordinate and index lists go to
// CGAL as they are and to MeshSlicer as a scene mesh. The nesting pair works on one plate section,
// given to ray_casting as float rings and to Clipper as integer paths. The inputs are built before
// the timed loops, and the reporter's times are turned into ratios at the end.
constexpr int kStacks = 501; // 2 x 1000 x (501 - 1) = 1 000 000 triangles
constexpr int kSlices = 1000;
constexpr float kRadius = 50.0f;
// The sphere is 100 high, so this step makes for roughly a thousand planes.
constexpr float kStep = 0.1f;
constexpr int kHoles = 30; // 30 x 30 holes
constexpr int kHoleSegments = 32;

// A UV sphere: closed, so every section is one closed ring.
struct SphereMesh
{
    std::vector<float> xyz;
    std::vector<uint32_t> faces;

    // Vertex 0 is the top pole, then come 500 rings of 1000 vertices, then the bottom pole: 500
    // 002 in all. The faces below are computed from this order, so the two must change together.
    SphereMesh()
    {
        auto add = [this](double theta, double phi) {
            xyz.push_back(static_cast<float>(kRadius * std::sin(theta) * std::cos(phi)));
            xyz.push_back(static_cast<float>(kRadius * std::sin(theta) * std::sin(phi)));
            xyz.push_back(static_cast<float>(kRadius * std::cos(theta)));
        };
        add(0.0, 0.0);
        // The poles are left out here, since a ring at either one would be 1000 copies of the same
        // point and its triangles would have no area.
        for (int s = 1; s < kStacks; ++s)
            for (int l = 0; l < kSlices; ++l)
                add(Math::kPi * s / kStacks, 2.0 * Math::kPi * l / kSlices);
        add(Math::kPi, 0.0);
        // Taken after the last add, when the bottom pole is the last vertex: 500 002 - 1 = 500
        // 001.
        const uint32_t bottom = static_cast<uint32_t>(xyz.size() / 3 - 1);
        // Index of vertex l on ring s, with s counted from 1. The modulo closes the ring on its
        // own first vertex: ring(1, 1000) is 1, the same as ring(1, 0), while ring(2, 0) is 1001.
        // Without it the last triangle of a ring would reach into the next ring and the mesh would
        // not be closed.
        auto ring = [](int s, int l) {
            return static_cast<uint32_t>(1 + (s - 1) * kSlices + (l % kSlices));
        };
        // The two caps are fans of 1000 triangles each. The bottom one lists its ring vertices in
        // reverse so that its faces point outwards like the top ones.
        for (int l = 0; l < kSlices; ++l) {
            faces.insert(faces.end(), {0, ring(1, l), ring(1, l + 1)});
            faces.insert(faces.end(), {bottom, ring(kStacks - 1, l + 1), ring(kStacks - 1, l)});
        }
        // The last ring is kStacks - 1, so s stops one short of it: 499 bands of 2 x 1000
        // triangles make 998 000, and the caps add the other 2000. Both triangles of a quad share
        // the diagonal from (s, l) to (s + 1, l + 1), which leaves no gap between them.
        for (int s = 1; s + 1 < kStacks; ++s)
            for (int l = 0; l < kSlices; ++l) {
                faces.insert(faces.end(), {ring(s, l), ring(s + 1, l), ring(s + 1, l + 1)});
                faces.insert(faces.end(), {ring(s, l), ring(s + 1, l + 1), ring(s, l + 1)});
            }
    }
};

const SphereMesh& sphere()
{
    // Built on the first call and shared from then on, so both slicers get the very same vertices
    // and faces.
    static const SphereMesh mesh;
    return mesh;
}

std::unique_ptr<Mesh> sceneMesh()
{
    const SphereMesh& s = sphere();
    auto* geometry = new Geometry();
    std::vector<glm::vec3> positions;
    // Three floats make one vertex. The order is kept, so the face indices hold for the scene mesh
    // unchanged.
    for (std::size_t i = 0; i < s.xyz.size(); i += 3)
        positions.emplace_back(s.xyz[i], s.xyz[i + 1], s.xyz[i + 2]);
    geometry->position.setData(positions);
    geometry->indices.setData(s.faces);
    return std::make_unique<Mesh>(geometry, nullptr, MeshType::Model);
}

std::vector<float> slicingPlanes()
{
    QuietStdout quiet;
    float spacing = 0.0f;
    glm::AABB box;
    // The poles lie at z = -50 and z = 50, so this cube is exactly as high as the mesh.
    box.extend(glm::vec3(-kRadius));
    box.extend(glm::vec3(kRadius));
    return compute_planes(box, kStep, "false", 0.004, &spacing);
}

void BM_MeshSlicerProcess(benchmark::State& state)
{
    const std::unique_ptr<Mesh> mesh = sceneMesh();
    QuietStdout quiet;
    for (auto _ : state) {
        // A new slicer for each pass, so no contours are left from the one before; setting the
        // mesh is part of the time.
        MeshSlicer slicer;
        slicer.setMesh(mesh.get());
        slicer.process(glm::vec3(0, 0, 1), kStep, false);
        benchmark::DoNotOptimize(slicer.getSliceContours().data());
    }
}

void BM_CgalPolygonMeshSlicer(benchmark::State& state)
{
    // The reference and the planes are made before the loop, so only the closedPolylines call is
    // timed.
    const CgalSlicingReference reference(sphere().xyz, sphere().faces);
    const std::vector<float> planes = slicingPlanes();
    for (auto _ : state)
        benchmark::DoNotOptimize(reference.closedPolylines(planes));
}

// One plane of the holed plate: the outline and 30 x 30 round holes, all
// listed counter-clockwise as the chaining may leave them.
std::vector<struct Contour> plateSection()
{
    std::vector<struct Contour> contours(1);
    // 30 cells of 4 units give a plate 120 wide. The outline repeats its first point at the end,
    // as the holes do.
    const float size = kHoles * 4.0f;
    contours[0].points = {{0, 0, 0}, {size, 0, 0}, {size, size, 0}, {0, size, 0}, {0, 0, 0}};
    for (int row = 0; row < kHoles; ++row)
        for (int col = 0; col < kHoles; ++col) {
            struct Contour hole;
            for (int k = 0; k <= kHoleSegments; ++k) {
                // For k = 32 the modulo gives angle 0 again, so the 33rd point equals the first
                // exactly and not just up to rounding.
                const double a = 2.0 * Math::kPi * (k % kHoleSegments) / kHoleSegments;
                // Centres are 4 apart and the radius is 1, which leaves 2 between neighbouring
                // holes and 1 to the edge: the last column is centred at 118 and ends at 119,
                // inside the 120 of the plate. No two rings touch, so the nesting is unambiguous.
                hole.points.emplace_back(static_cast<float>(col * 4.0 + 2.0 + std::cos(a)),
                                         static_cast<float>(row * 4.0 + 2.0 + std::sin(a)), 0.0f);
            }
            contours.push_back(std::move(hole));
        }
    return contours;
}

ClipperLib::Paths clipperSection()
{
    ClipperLib::Paths paths;
    for (const struct Contour& c : plateSection()) {
        ClipperLib::Path path;
        // The loop stops before the repeated last point, because Clipper closes a path by itself.
        // Its coordinates are integers, so they are scaled by 1024 first: 120 becomes 122 880.
        for (std::size_t i = 0; i + 1 < c.points.size(); ++i)
            path.emplace_back(std::llround(c.points[i].x * 1024.0),
                              std::llround(c.points[i].y * 1024.0));
        paths.push_back(std::move(path));
    }
    return paths;
}

void BM_RayCastingNesting(benchmark::State& state)
{
    const std::vector<struct Contour> section = plateSection();
    for (auto _ : state) {
        // ray_casting writes its result into the contours it is given, so each pass needs an
        // unmarked copy; the copying is part of the time.
        std::vector<struct Contour> contours = section;
        ray_casting(contours);
        benchmark::DoNotOptimize(contours.data());
    }
}

void BM_Clipper1PolyTree(benchmark::State& state)
{
    const ClipperLib::Paths paths = clipperSection();
    for (auto _ : state) {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(paths, ClipperLib::ptSubject, true);
        ClipperLib::PolyTree tree;
        // With the even-odd rule the direction of the rings does not matter: a point in a hole
        // lies inside two rings, the outline and the hole's own, and two is even, so it is outside
        // the material.
        clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
        benchmark::DoNotOptimize(tree.Total());
    }
}

BENCHMARK(BM_MeshSlicerProcess)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CgalPolygonMeshSlicer)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RayCastingNesting)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Clipper1PolyTree)->Unit(benchmark::kMillisecond);

// Closed contours per plane from both slicers; the count of planes where
// they differ.
int comparePlanes()
{
    const std::unique_ptr<Mesh> mesh = sceneMesh();
    MeshSlicer slicer;
    slicer.setMesh(mesh.get());
    {
        // The block ends before the printf at the end of the function.
        QuietStdout quiet;
        slicer.process(glm::vec3(0, 0, 1), kStep, false);
    }
    const std::vector<int> reference =
        CgalSlicingReference(sphere().xyz, sphere().faces).closedPolylines(slicingPlanes());
    const auto& planes = slicer.getSliceContours();
    // The planes are compared by index below, so with unequal counts there is nothing to pair; -1
    // tells this from a number of differing planes.
    if (planes.size() != reference.size())
        return -1;
    int differing = 0;
    for (std::size_t i = 0; i < planes.size(); ++i) {
        int closed = 0;
        // A contour counts as a ring only when its last point equals its first exactly and it has
        // more than two points; a contour of one point would otherwise pass.
        for (const struct Contour& c : planes[i])
            closed += c.points.size() > 2 && c.points.front() == c.points.back();
        differing += closed != reference[i];
    }
    std::printf("planes: %zu, triangles: %zu\n", planes.size(), sphere().faces.size() / 3);
    return differing;
}

// Outer boundaries and holes of the plate section by both nestings;
// whether they agree.
bool compareNesting()
{
    std::vector<struct Contour> contours = plateSection();
    ray_casting(contours);
    int outer = 0, holes = 0;
    // ray_casting has set external on the outer boundaries; the totals are what is compared with
    // the tree.
    for (const struct Contour& c : contours)
        (c.external ? outer : holes) += 1;
    ClipperLib::Clipper clipper;
    clipper.AddPaths(clipperSection(), ClipperLib::ptSubject, true);
    ClipperLib::PolyTree tree;
    clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    int treeOuter = 0, treeHoles = 0;
    // GetFirst and GetNext visit every node below the root. The even-odd section gives 1 outer
    // boundary and 900 holes.
    for (ClipperLib::PolyNode* node = tree.GetFirst(); node; node = node->GetNext())
        (node->IsHole() ? treeHoles : treeOuter) += 1;
    std::printf("nesting: ray_casting %d outer, %d holes; PolyTree %d outer, %d holes\n", outer,
                holes, treeOuter, treeHoles);
    return outer == treeOuter && holes == treeHoles;
}

void printRatio(const RatioReporter& reporter, const char* label, const char* ours,
                const char* theirs)
{
    const double a = reporter.timeOf(ours);
    const double b = reporter.timeOf(theirs);
    // Both times must be above zero, which also keeps the division valid. A ratio below 1 means
    // that ours is the faster.
    if (a > 0.0 && b > 0.0)
        std::printf("%s: ours %.1f ms, reference %.1f ms, ratio %.2f\n", label, a, b, a / b);
    else
        std::printf("%s: no time\n", label);
}

} // namespace

int main(int argc, char** argv)
{
    // Initialize takes the library's own options out of argv, so whatever is left for the next
    // check is unknown.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Any value but 0 ends the run before timing, the -1 for unequal plane counts included.
    const int differing = comparePlanes();
    if (differing != 0) {
        std::printf("closed polylines differ from CGAL on %d planes\n", differing);
        return 1;
    }
    std::printf("closed polylines per plane: equal to CGAL's\n");
    if (!compareNesting())
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatio(reporter, "slicing (MeshSlicer / CGAL)", "BM_MeshSlicerProcess",
               "BM_CgalPolygonMeshSlicer");
    printRatio(reporter, "nesting (ray_casting / PolyTree)", "BM_RayCastingNesting",
               "BM_Clipper1PolyTree");
    // The rows of the run's summary table.
    reporter.summarize("1 000 000-triangle mesh slices vs CGAL slicer", "BM_MeshSlicerProcess",
                       "BM_CgalPolygonMeshSlicer");
    reporter.summarize("plate section nesting, ray casting vs Clipper 1 PolyTree",
                       "BM_RayCastingNesting", "BM_Clipper1PolyTree");
    return 0;
}
