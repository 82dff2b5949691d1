// The four-axis collision model and slicer at size. Collides for 1 000 000
// flat-end cutter poses against a sphere of 200 000 triangles through the
// tree, beside a loop over all triangles (on the first poses only: it is
// about a million times slower) and beside FCL's exact cylinder test, with the
// verdicts compared; and the robust outer contours of a sphere of 1 000 000
// triangles in 500 layers beside CGAL's Polygon_mesh_slicer at the same
// heights. Its own main prints the times, the ratios and the agreement.

#include "bench/import/CgalSlicingReference.h"
#include "bench/support/RatioReporter.h"
#include "bench/toolpath/FclToolReference.h"
#include "geometry/MathConstants.h"

#include "toolpath/fouraxis/collision/ToolCollisionMesh.h"
#include "toolpath/fouraxis/collision/ToolPoseTests.h"
#include "toolpath/fouraxis/contours/RobustOuterContours.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr std::size_t kPoses = 1000000;
// The loop takes the first poses of the same sequence as the tree, so the verdicts can be compared
// index by index. Times differ in pose count and must be divided before they are compared.
constexpr std::size_t kBrutePoses = 200;
constexpr int kSlicedLayers = 500;
// What the tree's collision test lets a cutter graze the part by.
constexpr double kContactAllowance = 1e-4;

// A UV sphere about the origin: 2 x slices x (stacks - 1) triangles.
struct Sphere
{
    std::vector<float> xyz;
    std::vector<uint32_t> faces;

    // Vertex 0 is the top pole, then come stacks - 1 rings of slices vertices, and the bottom pole
    // is last. With 101 stacks and 1000 slices that is 2 + 100 x 1000 = 100 002 vertices.
    Sphere(int stacks, int slices, float radius)
    {
        const auto add = [&](double theta, double phi) {
            xyz.push_back(float(radius * std::sin(theta) * std::cos(phi)));
            xyz.push_back(float(radius * std::sin(theta) * std::sin(phi)));
            xyz.push_back(float(radius * std::cos(theta)));
        };
        add(0.0, 0.0);
        for (int s = 1; s < stacks; ++s)
            for (int l = 0; l < slices; ++l)
                add(Math::kPi * s / stacks, 2.0 * Math::kPi * l / slices);
        add(Math::kPi, 0.0);
        const auto bottom = uint32_t(xyz.size() / 3 - 1);
        // Index of vertex l on ring s, for s from 1 to stacks - 1. The modulo closes the seam
        // without duplicate vertices: with 1000 slices, ring(1, 1000) is 1 again, the same as
        // ring(1, 0).
        const auto ring = [&](int s, int l) { return uint32_t(1 + (s - 1) * slices + l % slices); };
        for (int l = 0; l < slices; ++l) {
            faces.insert(faces.end(), {0, ring(1, l), ring(1, l + 1)});
            // The bottom fan runs round the ring the other way from the top fan, so that both are
            // wound counterclockwise as seen from outside.
            faces.insert(faces.end(), {bottom, ring(stacks - 1, l + 1), ring(stacks - 1, l)});
        }
        // The quads between neighbouring rings, split in two with the same outward winding. Two
        // stacks have a single ring, so this loop adds nothing and the two fans close the solid.
        for (int s = 1; s + 1 < stacks; ++s)
            for (int l = 0; l < slices; ++l) {
                faces.insert(faces.end(), {ring(s, l), ring(s + 1, l), ring(s + 1, l + 1)});
                faces.insert(faces.end(), {ring(s, l), ring(s + 1, l + 1), ring(s, l + 1)});
            }
    }

    // Expands the indexed faces into separate triangles with their own corners, the form the
    // collision mesh and the contour extraction take. The CGAL reference takes the indexed arrays
    // directly.
    std::vector<ToolCollision::MeshSlicerTriangle> triangles() const
    {
        std::vector<ToolCollision::MeshSlicerTriangle> out;
        out.reserve(faces.size() / 3);
        const auto at = [&](uint32_t i) {
            return glm::vec3(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]);
        };
        for (std::size_t f = 0; f + 2 < faces.size(); f += 3)
            out.push_back({at(faces[f]), at(faces[f + 1]), at(faces[f + 2])});
        return out;
    }
};

// Tip and shank have the same diameter, so the tool can be compared with a plain cylinder. Radius
// 3 and length 30 are written out again where the FCL references are built, and a change here has
// to be made there too.
ToolGeometry flatEnd()
{
    ToolGeometry tool;
    tool.kind = 0;
    tool.tipDiameter = 6.0;
    tool.shankDiameter = 6.0;
    tool.overallLength = 30.0;
    tool.cuttingLength = 20.0;
    return tool;
}

// 2 x 1000 x 100 = 200 000 triangles, radius 20 about the rotary axis.
const ToolCollision::Mesh& collisionSphere()
{
    // Built on the first call and kept. The benchmarks call this once before their timing loop, so
    // the construction stays out of the measured time.
    static const ToolCollision::Mesh mesh(Sphere(101, 1000, 20.0f).triangles(), PlanningFrame{});
    return mesh;
}

// Tips 10 to 30 mm from the rotary axis, directions across it within 30
// degrees of radial: about half of them touch the sphere.
const std::vector<ToolCollision::Pose>& poses()
{
    static const std::vector<ToolCollision::Pose> all = [] {
        // The fixed seed gives all engines the same poses, in one run and the next. Adding or
        // reordering the draws below changes the whole sequence and with it the hit counts.
        std::mt19937 random(76);
        std::uniform_real_distribution<double> angle(-Math::kPi, Math::kPi), radius(10.0, 30.0),
            height(-25.0, 25.0), tilt(-Math::kPi / 6.0, Math::kPi / 6.0);
        std::vector<ToolCollision::Pose> out(kPoses);
        for (ToolCollision::Pose& pose : out) {
            const double a = angle(random), r = radius(random), z = height(random);
            // The direction leads away from the axis, so the cutter's body extends outwards from
            // its tip. With a = 0, r = 25 and no tilt the tip is at x = 25 and the far end at x =
            // 55, clear of the sphere. The zero z component keeps the vector at unit length, as
            // the FCL test requires.
            const double d = a + tilt(random);
            pose.position = {r * std::cos(a), r * std::sin(a), z};
            pose.direction = {std::cos(d), std::sin(d), 0.0};
        }
        return out;
    }();
    return all;
}

// The count must not exceed kPoses, because the poses are indexed unchecked. Entry i belongs to
// pose i in all three verdict functions, which is what the later comparisons rely on.
std::vector<char> treeVerdicts(std::size_t count)
{
    const ToolGeometry tool = flatEnd();
    std::vector<char> out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = collisionSphere().Collides(tool, poses()[i], 0.0, kContactAllowance);
    return out;
}

std::vector<char> bruteVerdicts(std::size_t count)
{
    const ToolGeometry tool = flatEnd();
    std::vector<char> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        ToolCollision::ToolFrame frame;
        // A pose for which no tool frame can be made counts as a hit, and the triangle loop is
        // then skipped. Otherwise the loop stops at the first triangle hit, so clear poses cost
        // the most.
        bool hit = !ToolCollision::MakeToolFrame(poses()[i], frame);
        for (std::size_t t = 0; !hit && t < collisionSphere().triangles.size(); ++t)
            hit = ToolCollision::TriangleHitsTool(tool, frame, collisionSphere().triangles[t], 0.0,
                                                  kContactAllowance);
        out[i] = hit;
    }
    return out;
}

// The corners are taken from the collision mesh's own records and not from the Sphere, so both
// engines test the same triangles.
const FclToolReference& fclSphere()
{
    static const FclToolReference reference = [] {
        std::vector<glm::dvec3> corners;
        for (const ToolCollision::TriangleRecord& t : collisionSphere().triangles)
            corners.insert(corners.end(), {t.vertex0, t.vertex1, t.vertex2});
        // The class can be neither copied nor moved. This compiles because the returned temporary
        // is constructed directly in the static, so it must stay a plain return of a new object.
        return FclToolReference(corners, 3.0, 30.0);
    }();
    return reference;
}

std::vector<char> fclVerdicts(std::size_t count)
{
    std::vector<char> out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = fclSphere().collides(poses()[i].position, poses()[i].direction);
    return out;
}

// Verdicts of the latest run, left here for main to compare once the benchmarks are done. A
// benchmark that was filtered out leaves its vector empty.
std::vector<char> lastTree, lastBrute, lastFcl;

void BM_CollidesTree(benchmark::State& state)
{
    collisionSphere();
    poses();
    for (auto _ : state)
        lastTree = treeVerdicts(kPoses);
}

void BM_CollidesAllTriangles(benchmark::State& state)
{
    collisionSphere();
    poses();
    for (auto _ : state)
        lastBrute = bruteVerdicts(kBrutePoses);
}

void BM_FclCylinder(benchmark::State& state)
{
    // This also builds the collision sphere, from which the reference takes its corners, so
    // neither construction falls inside the loop.
    fclSphere();
    poses();
    for (auto _ : state)
        lastFcl = fclVerdicts(kPoses);
}

// 2 x 1000 x 500 = 1 000 000 triangles of radius 50.
const Sphere& slicedSphere()
{
    static const Sphere sphere(501, 1000, 50.0f);
    return sphere;
}

// The layers lie at lowest + spacing * (k + 1) below the top: 500 of them.
float layerSpacing()
{
    // The diameter 100 is split into 501 gaps of about 0.1996, so the 500 planes run from about
    // -49.8 to 49.8. None passes through a pole, where the section would shrink to a point.
    return 100.0f / float(kSlicedLayers + 1);
}

std::size_t lastRoundLayers = 0;
std::vector<int> lastCgal;

void BM_RobustOuterContours(benchmark::State& state)
{
    // The conversion to separate triangles is done before the loop, so only the contour extraction
    // and the count below are timed.
    const std::vector<ToolCollision::MeshSlicerTriangle> triangles = slicedSphere().triangles();
    for (auto _ : state) {
        const LayerContourMap layers = FourAxisContours::ExtractRobustOuterContours(
            triangles, {0, 0, 1}, layerSpacing(), 1e-5f);
        // Reset on each iteration, so the total describes one extraction and not a sum over
        // several.
        lastRoundLayers = 0;
        // A plane through a sphere cuts one circle, so a layer counts as right only when it has
        // exactly one contour. A full score is kSlicedLayers.
        for (const auto& entry : layers)
            lastRoundLayers += entry.second.size() == 1;
    }
}

void BM_CgalPolygonMeshSlicer(benchmark::State& state)
{
    const CgalSlicingReference reference(slicedSphere().xyz, slicedSphere().faces);
    std::vector<float> heights;
    // The planes are counted from the lowest point, z = -50, with k + 1 so that the first lies one
    // spacing above it. They have to match the layers of the contour extraction, or the two counts
    // describe different sections.
    for (int k = 0; k < kSlicedLayers; ++k)
        heights.push_back(-50.0f + layerSpacing() * float(k + 1));
    for (auto _ : state)
        lastCgal = reference.closedPolylines(heights);
}

BENCHMARK(BM_CollidesTree)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CollidesAllTriangles)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FclCylinder)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RobustOuterContours)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CgalPolygonMeshSlicer)->Unit(benchmark::kMillisecond)->Iterations(1);

// Of the poses where the tree and FCL differ, those that FCL itself calls
// clear with a cutter thinner by the contact allowance the tree is given
// and colliding with one thicker by it: a graze within the allowance.
std::size_t grazesWithinAllowance(const std::vector<char>& tree, const std::vector<char>& fcl)
{
    std::vector<glm::dvec3> corners;
    for (const ToolCollision::TriangleRecord& t : collisionSphere().triangles)
        corners.insert(corners.end(), {t.vertex0, t.vertex1, t.vertex2});
    const FclToolReference thinner(corners, 3.0 - kContactAllowance, 30.0);
    const FclToolReference thicker(corners, 3.0 + kContactAllowance, 30.0);
    std::size_t grazes = 0;
    // The cheap comparison comes first, so the two extra FCL tests run just for the poses where
    // the verdicts differ.
    for (std::size_t i = 0; i < std::min(tree.size(), fcl.size()); ++i)
        grazes += tree[i] != fcl[i] &&
                  !thinner.collides(poses()[i].position, poses()[i].direction) &&
                  thicker.collides(poses()[i].position, poses()[i].direction);
    return grazes;
}

// Only the common prefix is compared: 1 000 000 tree verdicts against 200 from the loop give at
// most 200 differences. An empty vector gives 0, so the callers check first that both benchmarks
// have run.
std::size_t disagreements(const std::vector<char>& a, const std::vector<char>& b)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        count += a[i] != b[i];
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double tree = reporter.timeOf("BM_CollidesTree");
    const double brute = reporter.timeOf("BM_CollidesAllTriangles");
    const double fcl = reporter.timeOf("BM_FclCylinder");
    // A comparison is printed only if both of its times are positive, which leaves out pairs not
    // fully run.
    if (tree > 0.0 && brute > 0.0) {
        // Each time is divided by its own pose count, giving milliseconds per pose; the print
        // multiplies by 1000 for microseconds. For example, 2000 ms over 1 000 000 poses is 0.002
        // ms, or 2 us.
        const double perTree = tree / double(kPoses), perBrute = brute / double(kBrutePoses);
        std::printf("Collides through the tree %.3f us per pose, over all triangles %.3f us per "
                    "pose, ratio tree / all %.6f; %zu of the first %zu verdicts differ\n",
                    perTree * 1000.0, perBrute * 1000.0, perTree / perBrute,
                    disagreements(lastTree, lastBrute), std::min(kBrutePoses, lastBrute.size()));
    }
    if (tree > 0.0 && fcl > 0.0) {
        std::size_t hits = 0;
        for (const char hit : lastTree)
            hits += hit != 0;
        // Counting the grazes builds two more FCL models and tests the differing poses again. It
        // happens here, after the runs, so it adds nothing to the times printed.
        std::printf("Collides %.3f ms, FCL cylinder %.3f ms for %zu poses, ratio Collides / FCL "
                    "%.3f; %zu hits, %zu verdicts differ, %zu of them grazes within the %g mm "
                    "contact allowance\n",
                    tree, fcl, kPoses, tree / fcl, hits, disagreements(lastTree, lastFcl),
                    grazesWithinAllowance(lastTree, lastFcl), kContactAllowance);
    }
    const double ours = reporter.timeOf("BM_RobustOuterContours");
    const double cgal = reporter.timeOf("BM_CgalPolygonMeshSlicer");
    if (ours > 0.0 && cgal > 0.0) {
        // The same criterion as in the contour benchmark, applied to CGAL's closed polyline count
        // for each height.
        std::size_t cgalRound = 0;
        for (const int closed : lastCgal)
            cgalRound += closed == 1;
        std::printf("outer contours %.3f ms, CGAL slicer %.3f ms for %d layers, ratio ours / "
                    "CGAL %.3f; layers with one closed contour: ours %zu, CGAL %zu\n",
                    ours, cgal, kSlicedLayers, ours / cgal, lastRoundLayers, cgalRound);
    }
    // The rows of the run's summary table.
    reporter.summarize("collision tree vs FCL cylinder", "BM_CollidesTree", "BM_FclCylinder");
    reporter.summarize("outer contours vs CGAL slicer", "BM_RobustOuterContours",
                       "BM_CgalPolygonMeshSlicer");
    benchmark::Shutdown();
    return 0;
}
