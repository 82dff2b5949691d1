// The rotary roughing engine beside references, ratios printed in one run:
// - 10 000 000 cylinder rays (2 000 angles by 5 000 axial rows, inward
//   towards the axis) onto a faceted 20 000-triangle shaft: through our
//   tree on the processor and on PoCL, and through Embree 3 on the same
//   rays (one thread each);
// - the tool map of a flat 2 mm cutter over a 1 000 x 500 cylinder map
//   (processor twin and PoCL) beside OpenCV's erosion with a disc of the
//   same cells on the map wrapped round its columns, which computes the
//   same minimum;
// - the finishing cylinder map of a barrel (a ball of radius 15 on the axis)
//   at 0.05 mm, beside its 2 132 000 rays through Embree 3, and those rays
//   alone through our tree;
// - a million of the cutter envelope's asks of a column's material (a
//   flat end and a ball) through the tables worked out once an envelope
//   beside cylinderDemand worked out in full, as the walk did before;
// - partition processing of one 5 000-column layer of lines (8 rows each)
//   beside a plain greedy nearest-neighbour ordering of the same samples.
// No CAM system packaged in Debian 12 computes these, so none is here.
#include "bench/support/OneOmpThread.h"
#include "bench/support/RatioReporter.h"
#include "geometry/Bvh.h"
#include "geometry/MathConstants.h"
#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/rotary/AngleDemand.h"
#include "toolpath/heightmap/rotary/CylinderEnvelope.h"

#include <benchmark/benchmark.h>
#include <embree3/rtcore.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kAngles = 2000;
constexpr int kRows = 5000;   // 10 000 000 rays
constexpr int kFacets = 400;  // round the shaft
constexpr int kSegments = 25; // along it: 400 x 25 x 2 = 20 000 triangles
constexpr float kLength = 50.0f;
constexpr float kOuter = 15.0f; // the sampling cylinder

float shaftRadius(float x)
{
    return 8.0f + 2.0f * std::sin(x * 0.3f);
}

struct Shaft
{
    std::vector<glm::vec3> corners; // three per triangle
    std::vector<glm::ray> rays;
};

const Shaft& shaft()
{
    static const Shaft s = [] {
        Shaft out;
        const auto at = [](int i, int k) {
            const double a = 2.0 * Math::kPi * i / kFacets;
            const float x = kLength * float(k) / kSegments;
            const float r = shaftRadius(x);
            return glm::vec3(x, float(r * std::sin(a)), float(r * std::cos(a)));
        };
        for (int k = 0; k < kSegments; ++k)
            for (int i = 0; i < kFacets; ++i) {
                const glm::vec3 a = at(i, k), b = at(i + 1, k), c = at(i + 1, k + 1),
                                d = at(i, k + 1);
                out.corners.insert(out.corners.end(), {a, b, c, a, c, d});
            }
        out.rays.resize(std::size_t(kAngles) * kRows);
        for (int r = 0; r < kRows; ++r)
            for (int i = 0; i < kAngles; ++i) {
                const float t = Math::kTwoPiF * float(i) / float(kAngles);
                glm::ray& ray = out.rays[std::size_t(r) * kAngles + std::size_t(i)];
                ray.origin = glm::vec3(kLength * (float(r) + 0.5f) / kRows, kOuter * std::sin(t),
                                       kOuter * std::cos(t));
                ray.direction = glm::vec3(0.0f, -std::sin(t), -std::cos(t));
            }
        return out;
    }();
    return s;
}

void BM_CylinderRaysProcessor(benchmark::State& state)
{
    const Shaft& s = shaft();
    BVHImp::BVH tree(s.corners);
    std::vector<float> t(s.rays.size());
    const OneOmpThread oneThread; // as Embree runs
    for (auto _ : state) {
        tree.IntersectCPUArray(s.rays, t.data());
        benchmark::DoNotOptimize(t.data());
    }
    state.counters["rays"] = double(s.rays.size());
}

void BM_CylinderRaysPocl(benchmark::State& state)
{
    const Shaft& s = shaft();
    BVHImp::BVH tree(s.corners);
    tree.initGPU();
    if (!tree.hasGPU()) {
        state.SkipWithError("no OpenCL device");
        return;
    }
    std::vector<float> t(s.rays.size());
    for (auto _ : state) {
        if (!tree.IntersectGPUArray(s.rays, t.data())) {
            state.SkipWithError("the device query failed");
            break;
        }
        benchmark::DoNotOptimize(t.data());
    }
    tree.releaseGPU();
}

// Embree 3 over the same triangles, one thread, nearest hits one ray at a
// time; -1 for a miss.
class EmbreeTriangles
{
public:
    explicit EmbreeTriangles(const std::vector<glm::vec3>& corners)
        : device_(rtcNewDevice("threads=1")), scene_(rtcNewScene(device_))
    {
        RTCGeometry geometry = rtcNewGeometry(device_, RTC_GEOMETRY_TYPE_TRIANGLE);
        const std::size_t triangles = corners.size() / 3;
        auto* v = static_cast<float*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0,
                                                              RTC_FORMAT_FLOAT3, 3 * sizeof(float),
                                                              corners.size()));
        auto* idx = static_cast<unsigned*>(rtcSetNewGeometryBuffer(
            geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), triangles));
        for (std::size_t i = 0; i < corners.size(); ++i) {
            v[3 * i] = corners[i].x;
            v[3 * i + 1] = corners[i].y;
            v[3 * i + 2] = corners[i].z;
            idx[i] = unsigned(i);
        }
        rtcCommitGeometry(geometry);
        rtcAttachGeometry(scene_, geometry);
        rtcReleaseGeometry(geometry);
        rtcCommitScene(scene_);
    }
    ~EmbreeTriangles()
    {
        rtcReleaseScene(scene_);
        rtcReleaseDevice(device_);
    }
    EmbreeTriangles(const EmbreeTriangles&) = delete;
    EmbreeTriangles& operator=(const EmbreeTriangles&) = delete;

    void cast(const std::vector<glm::ray>& rays, float* t) const
    {
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        for (std::size_t i = 0; i < rays.size(); ++i) {
            const glm::ray& in = rays[i];
            RTCRayHit rh{};
            rh.ray.org_x = in.origin.x;
            rh.ray.org_y = in.origin.y;
            rh.ray.org_z = in.origin.z;
            rh.ray.dir_x = in.direction.x;
            rh.ray.dir_y = in.direction.y;
            rh.ray.dir_z = in.direction.z;
            rh.ray.tnear = 0.0001f;
            rh.ray.tfar = std::numeric_limits<float>::infinity();
            rh.ray.mask = ~0u;
            rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
            rtcIntersect1(scene_, &context, &rh);
            t[i] = rh.hit.geomID != RTC_INVALID_GEOMETRY_ID ? rh.ray.tfar : -1.0f;
        }
    }

private:
    RTCDevice device_;
    RTCScene scene_;
};

void BM_CylinderRaysEmbree(benchmark::State& state)
{
    const Shaft& s = shaft();
    const EmbreeTriangles embree(s.corners);
    std::vector<float> t(s.rays.size());
    for (auto _ : state) {
        embree.cast(s.rays, t.data());
        benchmark::DoNotOptimize(t.data());
    }
}

// The barrel of the rotary relief tests: a ball of radius 15 centred on the
// A axis at x 20 (180 x 90 facets) in a square stock 40 mm long and 32
// across, its finishing map at 0.05 mm (2 665 angles by 800 rows, lines
// along the axis). A one-cell footprint keeps the filter out of it: the
// footprint filter has benchmarks of its own.
Mesh* benchMesh(std::vector<glm::vec3> corners, std::vector<uint32_t> indices)
{
    auto* geometry = new Geometry();
    geometry->position.data = std::move(corners);
    geometry->indices.data = std::move(indices);
    return new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
}

struct BarrelMap
{
    Scene scene;
    Mesh* barrel = nullptr;
    fbvh::FBVH engine;
    std::vector<glm::vec3> corners; // three per triangle, work frame
    std::vector<glm::ray> rays;     // the map's rays, as it casts them

    BarrelMap()
    {
        const std::string work =
            scene.addCoordinate(glm::vec3(0.0f), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "Rotary");
        scene.activateCoordinate(work);
        std::vector<glm::vec3> box;
        for (int k = 0; k < 8; ++k)
            box.emplace_back(k & 1 ? 40.0f : 0.0f, k & 2 ? 16.0f : -16.0f, k & 4 ? 16.0f : -16.0f);
        Mesh* stock = benchMesh(box, {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                      2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
        stock->name = "grid";
        scene.add(stock);
        constexpr int kAround = 180;
        constexpr int kAlong = 90;
        std::vector<glm::vec3> points;
        for (int k = 0; k <= kAlong; ++k)
            for (int i = 0; i <= kAround; ++i) {
                const double a = 2.0 * Math::kPi * i / kAround;
                const double b = Math::kPi * k / kAlong;
                points.emplace_back(float(20.0 - 15.0 * std::cos(b)),
                                    float(15.0 * std::sin(b) * std::sin(a)),
                                    float(15.0 * std::sin(b) * std::cos(a)));
            }
        std::vector<uint32_t> indices;
        const auto at = [](int i, int k) { return uint32_t(k * (kAround + 1) + i); };
        for (int k = 0; k < kAlong; ++k)
            for (int i = 0; i < kAround; ++i)
                indices.insert(indices.end(), {at(i, k), at(i, k + 1), at(i + 1, k), at(i + 1, k),
                                               at(i, k + 1), at(i + 1, k + 1)});
        for (uint32_t i : indices)
            corners.push_back(points[i]);
        barrel = benchMesh(std::move(points), std::move(indices));
        scene.addToCoordinate(barrel);
        engine.scene = &scene;
        engine.setTrianglesFromMeshes(&scene, {barrel});
        engine.cellSize = 0.05f;
        engine.stepOver = 0.4f;
        engine.knifeHeightMap = std::make_unique<fbvh::HeightMap<float>>(1, 1);
        engine.knifeHeight = 0.0f;
        engine.generateCylinerMap({barrel}, {}, 1, false);
        for (const glm::vec4& s : engine.cylinderRays) {
            glm::ray ray;
            ray.origin = glm::vec3(s.x + engine.cylinderStart.x, s.y + engine.cylinderOrigin.y,
                                   s.z + engine.cylinderOrigin.z);
            ray.direction = glm::normalize(glm::vec3(0.0f, -s.y, -s.z));
            rays.push_back(ray);
        }
    }
};

BarrelMap& barrelMap()
{
    static BarrelMap map;
    return map;
}

void BM_BarrelFinishingMap(benchmark::State& state)
{
    BarrelMap& b = barrelMap();
    for (auto _ : state) {
        b.engine.generateCylinerMap({b.barrel}, {}, 1, false);
        benchmark::DoNotOptimize(b.engine.pathVertex.data());
    }
    state.counters["rays"] = double(b.rays.size());
}

// The map's rays alone through our tree, built once beforehand and on one
// thread, as the Embree side casts them: the part of the map's work that
// Embree's does. The map also builds its tree, makes its rays, runs on
// every core and turns the distances into passes.
void BM_BarrelRaysOurs(benchmark::State& state)
{
    const BarrelMap& b = barrelMap();
    BVHImp::BVH tree(b.corners);
    std::vector<float> t(b.rays.size());
    const OneOmpThread oneThread; // as Embree runs
    for (auto _ : state) {
        tree.IntersectCPUArray(b.rays, t.data());
        benchmark::DoNotOptimize(t.data());
    }
}

void BM_BarrelRaysEmbree(benchmark::State& state)
{
    const BarrelMap& b = barrelMap();
    const EmbreeTriangles embree(b.corners);
    std::vector<float> t(b.rays.size());
    for (auto _ : state) {
        embree.cast(b.rays, t.data());
        benchmark::DoNotOptimize(t.data());
    }
}

// A 1 000 x 500 cylinder map and a flat 2 mm cutter at 0.05 mm.
struct ToolMapInput
{
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 500;
    fbvh::HeightMap<glm::vec3> map{kWidth, kHeight};
    fbvh::FBVH engine;
    cv::Mat wrapped;
    cv::Mat disc;
    int half = 0;
    ToolMapInput()
    {
        cv::Mat image(kHeight, kWidth, CV_32F);
        for (int r = 0; r < kHeight; ++r)
            for (int c = 0; c < kWidth; ++c) {
                const float d = 4.0f + std::sin(float(c) * 0.05f) * std::cos(float(r) * 0.03f);
                map.data[std::size_t(r) * kWidth + std::size_t(c)] = glm::vec3(0, 0, d);
                image.at<float>(r, c) = d;
            }
        engine.cellSize = 0.05f;
        engine.genKnifeHeightMap(0, 2.0f, 2.0f, 0.0f, 0.0f, 0.0f, 10.0f);
        half = engine.knifeHeightMap->width / 2;
        // Columns wrapped round the axis, rows beyond the ends never the
        // minimum.
        cv::copyMakeBorder(image, wrapped, 0, 0, half, half, cv::BORDER_WRAP);
        cv::copyMakeBorder(wrapped, wrapped, half, half, 0, 0, cv::BORDER_CONSTANT,
                           cv::Scalar(1e30));
        disc =
            cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(engine.knifeHeightMap->width,
                                                                  engine.knifeHeightMap->height));
    }
};

const ToolMapInput& toolMapInput()
{
    static const ToolMapInput input;
    return input;
}

void BM_ToolMapTwin(benchmark::State& state)
{
    const ToolMapInput& in = toolMapInput();
    fbvh::HeightMap<glm::vec3> out;
    for (auto _ : state) {
        fbvh::cylinderFootprintFilter(in.map, *in.engine.knifeHeightMap, out,
                                      in.engine.knifeHeight);
        benchmark::DoNotOptimize(out.data.data());
    }
}

void BM_ToolMapPocl(benchmark::State& state)
{
    const ToolMapInput& in = toolMapInput();
    fbvh::HeightMap<glm::vec3> out(in.map.width, in.map.height);
    // The program is built once a process: one untimed call builds it, as
    // the first tool map of a job does.
    fbvh::FBVH::runCLCylinder(&in.map, in.engine.knifeHeightMap.get(), out, in.engine.knifeHeight);
    for (auto _ : state) {
        if (fbvh::FBVH::runCLCylinder(&in.map, in.engine.knifeHeightMap.get(), out,
                                      in.engine.knifeHeight) != 0) {
            state.SkipWithError("no OpenCL device");
            break;
        }
        benchmark::DoNotOptimize(out.data.data());
    }
}

// The path the rotary stages take: on PoCL the processor's form alone.
void BM_ToolMapStages(benchmark::State& state)
{
    const ToolMapInput& in = toolMapInput();
    fbvh::HeightMap<glm::vec3> out(in.map.width, in.map.height);
    fbvh::cylinderFootprintFilterFastest(in.map, *in.engine.knifeHeightMap, out,
                                         in.engine.knifeHeight);
    for (auto _ : state) {
        fbvh::cylinderFootprintFilterFastest(in.map, *in.engine.knifeHeightMap, out,
                                             in.engine.knifeHeight);
        benchmark::DoNotOptimize(out.data.data());
    }
}

// The same map as a turned part's: the sampling circle a column a cell
// wide, the cutter's envelope at each ray's own angle, flat end and ball.
// The envelope of `map`, sampled from a circle of `radius`, for a cutter
// of `kind` and `diameter` at the roads' 0.05 mm cells.
void envelopeOf(benchmark::State& state, const fbvh::HeightMap<glm::vec3>& map, double radius,
                int kind, float diameter)
{
    fbvh::FBVH engine;
    engine.cellSize = 0.05f;
    engine.genKnifeHeightMap(kind, diameter, diameter, 0.0f, 0.0f, 0.0f, 10.0f);
    fbvh::HeightMap<glm::vec3> out;
    for (auto _ : state) {
        fbvh::cylinderCutterEnvelope(map, radius, 0.05, engine.knifeProfile, out);
        benchmark::DoNotOptimize(out.data.data());
    }
}

void toolMapEnvelope(benchmark::State& state, int kind)
{
    envelopeOf(state, toolMapInput().map, ToolMapInput::kWidth * 0.05 / Math::kTwoPi, kind, 2.0f);
}

void BM_ToolMapEnvelopeFlat(benchmark::State& state)
{
    toolMapEnvelope(state, 0);
}

void BM_ToolMapEnvelopeBall(benchmark::State& state)
{
    toolMapEnvelope(state, 2);
}

// A turned part's map as the roads make it: a hexagonal section 6 mm
// across its flats that steps out 0.8 mm half way along, with the facets'
// noise of a triangulated part (0.01 mm), sampled from a circle of 24 mm
// like the 35 mm bar's, 3 000 columns and 400 rows at 0.05 mm.
struct SectionMapInput
{
    static constexpr int kColumns = 3000;
    static constexpr int kRows = 400;
    static constexpr double kSampling = 24.0;
    fbvh::HeightMap<glm::vec3> map{kColumns, kRows};
    SectionMapInput()
    {
        std::uint32_t noise = 12345u;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                const double angle = Math::kTwoPi * c / kColumns;
                const double local = std::remainder(angle - 0.3, Math::kPi / 3.0);
                noise = noise * 1664525u + 1013904223u;
                const double reach = (3.0 + (r > kRows / 2 ? 0.8 : 0.0)) / std::cos(local) +
                                     0.01 * (double(noise >> 8) / double(1u << 24) - 0.5);
                map.data[std::size_t(r) * kColumns + std::size_t(c)].z = float(kSampling - reach);
            }
    }
};

void toolMapEnvelopeOnASection(benchmark::State& state, int kind)
{
    static const SectionMapInput in;
    envelopeOf(state, in.map, SectionMapInput::kSampling, kind, 3.175f);
}

void BM_ToolMapEnvelopeSectionFlat(benchmark::State& state)
{
    toolMapEnvelopeOnASection(state, 0);
}

void BM_ToolMapEnvelopeSectionBall(benchmark::State& state)
{
    toolMapEnvelopeOnASection(state, 2);
}

// What the envelope's walk asks of a column: the demand of material at
// one of the map's angles and a whole number of rows off, through the
// tables worked out once an envelope against cylinderDemand worked out in
// full (as the walk did before), the same million asks, a flat end and a
// ball as the roads' roughing and finishing take them.
struct DemandAsks
{
    static constexpr int kWidth = 3000;
    static constexpr double kPitch = 0.05;
    std::vector<double> cosines, sines, reach;
    std::vector<int> angle, row;
    explicit DemandAsks(double knifeReach)
    {
        const int quarter = kWidth / 4;
        for (int m = 0; m <= quarter; ++m) {
            cosines.push_back(std::cos(Math::kTwoPi * m / kWidth));
            sines.push_back(std::fabs(std::sin(Math::kTwoPi * m / kWidth)));
        }
        const int window = int(std::floor(knifeReach / kPitch)) - 1;
        std::uint32_t noise = 977u;
        for (int k = 0; k < 1000000; ++k) {
            noise = noise * 1664525u + 1013904223u;
            angle.push_back(1 + int(noise >> 8) % 80);
            row.push_back(int(noise >> 4) % (2 * window + 1) - window);
            reach.push_back(20.0 + double(noise >> 20) / 4096.0);
        }
    }
};

void demandAsked(benchmark::State& state, int kind, bool tabled)
{
    fbvh::FBVH engine;
    engine.cellSize = 0.05f;
    engine.genKnifeHeightMap(kind, 3.175f, 3.175f, 0.0f, 0.0f, 0.0f, 10.0f);
    const fbvh::KnifeProfile& knife = engine.knifeProfile;
    static const DemandAsks asks(3.175 / 2.0);
    const int window = int(std::floor(knife.reach / DemandAsks::kPitch));
    for (auto _ : state) {
        const fbvh::AngleDemand demand(knife, asks.cosines, asks.sines, window, DemandAsks::kPitch);
        double most = 0.0;
        for (std::size_t k = 0; k < asks.angle.size(); ++k) {
            const int m = asks.angle[k], d = asks.row[k];
            most = std::max(most, tabled ? demand(asks.reach[k], m, d)
                                         : fbvh::cylinderDemand(knife, asks.reach[k],
                                                                asks.cosines[std::size_t(m)],
                                                                asks.sines[std::size_t(m)],
                                                                double(d) * DemandAsks::kPitch));
        }
        benchmark::DoNotOptimize(most);
    }
}

void BM_EnvelopeDemandFlatTabled(benchmark::State& state)
{
    demandAsked(state, 0, true);
}

void BM_EnvelopeDemandFlatInFull(benchmark::State& state)
{
    demandAsked(state, 0, false);
}

void BM_EnvelopeDemandBallTabled(benchmark::State& state)
{
    demandAsked(state, 2, true);
}

void BM_EnvelopeDemandBallInFull(benchmark::State& state)
{
    demandAsked(state, 2, false);
}

void BM_ToolMapErode(benchmark::State& state)
{
    const ToolMapInput& in = toolMapInput();
    cv::Mat out;
    for (auto _ : state) {
        cv::erode(in.wrapped, out, in.disc);
        benchmark::DoNotOptimize(out.data);
    }
}

// One layer of lines: 5 000 columns of 8 rows, recorded like the passes.
constexpr int kLayerColumns = 5000;
constexpr int kLayerRows = 8;

std::unique_ptr<fbvh::FBVH> recordedLayer(fbvh::HeightMap<glm::vec3>& tool)
{
    auto e = std::make_unique<fbvh::FBVH>();
    e->heightMap = std::make_unique<fbvh::HeightMap<glm::vec3>>(kLayerColumns, kLayerRows);
    e->cylinderDiameter = 20.0;
    e->stepDown = 5.0f;
    e->safeHeight = 30.0f;
    e->checkStockBox = false;
    tool = fbvh::HeightMap<glm::vec3>(kLayerColumns, kLayerRows);
    for (int r = 0; r < kLayerRows; ++r)
        for (int c = 0; c < kLayerColumns; ++c) {
            const double a = 2.0 * Math::kPi * c / kLayerColumns;
            e->cylinderRays.emplace_back(float(r) * 0.05f, float(10.0 * std::sin(a)),
                                         float(10.0 * std::cos(a)),
                                         float(c * 360.0 / kLayerColumns));
            tool.data[std::size_t(r) * kLayerColumns + std::size_t(c)].z = 8.0f;
        }
    bool ascending = true;
    for (int c = 0; c < kLayerColumns; ++c) {
        for (int k = 0; k < kLayerRows; ++k) {
            const int r = ascending ? k : kLayerRows - 1 - k;
            const glm::vec4& s = e->cylinderRays[std::size_t(r) * kLayerColumns + std::size_t(c)];
            const glm::vec3 start(s);
            e->emplace_back_Data(0, start * 0.5f, 0.0, int(s.w * 1000.0f), 0u, start, 1.0,
                                 fbvh::LocationIndex{c, r, 0, 1, 1, 1});
        }
        ascending = !ascending;
    }
    return e;
}

void BM_PartitionLayer(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        fbvh::HeightMap<glm::vec3> tool;
        std::unique_ptr<fbvh::FBVH> e = recordedLayer(tool);
        state.ResumeTiming();
        e->partitionProcessing(1, tool);
        benchmark::DoNotOptimize(e->pathVertex.data());
    }
    state.counters["samples"] = double(kLayerColumns) * kLayerRows;
}

// Greedy nearest neighbour over the same samples in the (column, row)
// plane, starting at the first, without any index.
void BM_NearestNeighbourLayer(benchmark::State& state)
{
    fbvh::HeightMap<glm::vec3> tool;
    const std::unique_ptr<fbvh::FBVH> e = recordedLayer(tool);
    const std::vector<fbvh::LocationIndex>& samples = e->locationIndexes;
    for (auto _ : state) {
        std::vector<char> used(samples.size(), 0);
        std::vector<std::size_t> order;
        order.reserve(samples.size());
        std::size_t current = 0;
        used[0] = 1;
        order.push_back(0);
        for (std::size_t placed = 1; placed < samples.size(); ++placed) {
            std::size_t best = 0;
            double bestDistance = std::numeric_limits<double>::max();
            for (std::size_t j = 0; j < samples.size(); ++j) {
                if (used[j])
                    continue;
                const double dc = double(samples[j].column - samples[current].column);
                const double dr = double(samples[j].row - samples[current].row);
                const double d = dc * dc + dr * dr;
                if (d < bestDistance) {
                    bestDistance = d;
                    best = j;
                }
            }
            used[best] = 1;
            order.push_back(best);
            current = best;
        }
        benchmark::DoNotOptimize(order.data());
    }
}

} // namespace

BENCHMARK(BM_CylinderRaysProcessor)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CylinderRaysPocl)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CylinderRaysEmbree)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarrelFinishingMap)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarrelRaysOurs)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarrelRaysEmbree)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolMapTwin)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolMapPocl)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolMapStages)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolMapEnvelopeFlat)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolMapEnvelopeBall)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolMapEnvelopeSectionFlat)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolMapEnvelopeSectionBall)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnvelopeDemandFlatTabled)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnvelopeDemandFlatInFull)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnvelopeDemandBallTabled)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnvelopeDemandBallInFull)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolMapErode)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartitionLayer)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NearestNeighbourLayer)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&](const char* label, const char* ours, const char* theirs) {
        const double a = reporter.timeOf(ours), b = reporter.timeOf(theirs);
        if (a > 0.0 && b > 0.0)
            std::printf("%s: %.3f\n", label, a / b);
    };
    ratio("cylinder rays, processor / Embree", "BM_CylinderRaysProcessor", "BM_CylinderRaysEmbree");
    ratio("cylinder rays, PoCL / Embree", "BM_CylinderRaysPocl", "BM_CylinderRaysEmbree");
    ratio("barrel finishing map / its rays through Embree", "BM_BarrelFinishingMap",
          "BM_BarrelRaysEmbree");
    ratio("tool map, twin / erode", "BM_ToolMapTwin", "BM_ToolMapErode");
    ratio("tool map, PoCL / erode", "BM_ToolMapPocl", "BM_ToolMapErode");
    ratio("tool map, stages' path / erode", "BM_ToolMapStages", "BM_ToolMapErode");
    // The section's map holds 2.4 times the erode's cells.
    ratio("cutter envelope on a faceted hexagon, ball / erode", "BM_ToolMapEnvelopeSectionBall",
          "BM_ToolMapErode");
    ratio("envelope demand, flat end, tables / in full", "BM_EnvelopeDemandFlatTabled",
          "BM_EnvelopeDemandFlatInFull");
    ratio("envelope demand, ball, tables / in full", "BM_EnvelopeDemandBallTabled",
          "BM_EnvelopeDemandBallInFull");
    ratio("partition processing / nearest neighbour", "BM_PartitionLayer",
          "BM_NearestNeighbourLayer");
    // The rows of the run's summary table.
    reporter.summarize("cylinder rays, processor vs Embree", "BM_CylinderRaysProcessor",
                       "BM_CylinderRaysEmbree");
    reporter.summarize("cylinder rays, PoCL vs Embree", "BM_CylinderRaysPocl",
                       "BM_CylinderRaysEmbree");
    reporter.summarize("barrel finishing map vs its rays through Embree", "BM_BarrelFinishingMap",
                       "BM_BarrelRaysEmbree");
    reporter.summarize("barrel map's rays alone, processor vs Embree", "BM_BarrelRaysOurs",
                       "BM_BarrelRaysEmbree");
    reporter.summarize("rotary tool map, processor twin vs OpenCV erode", "BM_ToolMapTwin",
                       "BM_ToolMapErode");
    reporter.summarize("rotary tool map, PoCL vs OpenCV erode", "BM_ToolMapPocl",
                       "BM_ToolMapErode");
    reporter.summarize("rotary tool map, stages' path vs OpenCV erode", "BM_ToolMapStages",
                       "BM_ToolMapErode");
    benchmark::Shutdown();
    return 0;
}
