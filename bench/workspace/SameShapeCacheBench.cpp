// The same-shape group cache of a 2D choosing session over a scene of
// 10 000 circles of 64 vertices and 5 000 turned rectangles, beside OpenCV
// classifying the same outlines (convexHull, minAreaRect and
// minEnclosingCircle on the points in the work frame). Its own main prints
// both times and their ratio.
#include "bench/support/RatioReporter.h"

#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "workspace/Interaction.h"
#include "workspace/commands/WorkspaceServices.h"

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCircles = 10000;
constexpr int kCircleVertices = 64;
constexpr int kRectangles = 5000;

// A scene with one active coordinate system holding the outlines, bound
// as the workspace for as long as it lives.
class OutlineWorkspace : public WorkspaceServices
{
public:
    OutlineWorkspace()
    {
        const std::string id = scene_.addCoordinate(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f),
                                                    glm::vec3(0.0f, 0.0f, 1.0f), "");
        scene_.activateCoordinate(id);
        Mesh* system = scene_.getCoordinateById(id);
        // Circles of four diameters, rectangles of three sizes in any turn.
        for (int i = 0; i < kCircles; ++i) {
            const float radius = 2.0f + float(i % 4);
            const glm::vec3 centre(float(i % 100) * 20.0f, float(i / 100) * 20.0f, 0.0f);
            std::vector<glm::vec3> ring;
            for (int k = 0; k < kCircleVertices; ++k) {
                const float a = glm::two_pi<float>() * float(k) / float(kCircleVertices);
                ring.push_back(centre + radius * glm::vec3(std::cos(a), std::sin(a), 0.0f));
            }
            add(system, ring);
        }
        for (int i = 0; i < kRectangles; ++i) {
            const float w = 4.0f + float(i % 3);
            const float h = 2.0f * w;
            const float a = glm::radians(float(i % 90));
            const glm::vec3 u(std::cos(a), std::sin(a), 0.0f);
            const glm::vec3 v(-std::sin(a), std::cos(a), 0.0f);
            const glm::vec3 c(float(i % 100) * 20.0f, -20.0f - float(i / 100) * 20.0f, 0.0f);
            add(system, {c - u * (w / 2) - v * (h / 2), c + u * (w / 2) - v * (h / 2),
                         c + u * (w / 2) + v * (h / 2), c - u * (w / 2) + v * (h / 2),
                         c - u * (w / 2) - v * (h / 2)});
        }
        WorkspaceServices::bind(this);
    }
    ~OutlineWorkspace() override { WorkspaceServices::unbind(this); }

    Scene* scene() override { return &scene_; }

    // The outlines' vertices, as OpenCV takes them.
    std::vector<std::vector<cv::Point2f>> outlines;

private:
    void add(Mesh* system, std::vector<glm::vec3> ring)
    {
        std::vector<cv::Point2f> points;
        for (const glm::vec3& p : ring)
            points.emplace_back(p.x, p.y);
        outlines.push_back(std::move(points));
        auto* geometry = new Geometry();
        geometry->drawMode = Geometry::kLines;
        geometry->position.data = std::move(ring);
        auto* mesh = new Mesh(geometry, nullptr, MeshType::Vector2D);
        system->add(mesh);
        mesh->updateBoundingBox();
    }

    Scene scene_;
};

OutlineWorkspace& workspace()
{
    static OutlineWorkspace outlines;
    return outlines;
}

void BM_SameShapeCache(benchmark::State& state)
{
    workspace();
    Interaction* facade = Interaction::getInstance();
    for (auto _ : state) {
        facade->buildSame2DGroupCache(Choose2DSameGroupMode::SameShape);
        benchmark::DoNotOptimize(facade->same2DGroups.data());
    }
    state.counters["groups"] = double(facade->same2DGroups.size());
    facade->clearSame2DGroupCache();
}
BENCHMARK(BM_SameShapeCache)->Unit(benchmark::kMillisecond);

// Each outline classified as a circle (its points on the enclosing circle),
// a rectangle (its hull fills the least-area rectangle) or neither.
void BM_OpenCvClassify(benchmark::State& state)
{
    const auto& outlines = workspace().outlines;
    for (auto _ : state) {
        int circles = 0;
        int rectangles = 0;
        for (const std::vector<cv::Point2f>& points : outlines) {
            std::vector<cv::Point2f> hull;
            cv::convexHull(points, hull);
            const cv::RotatedRect box = cv::minAreaRect(points);
            cv::Point2f centre;
            float radius = 0.0f;
            cv::minEnclosingCircle(points, centre, radius);
            const double hullArea = cv::contourArea(hull);
            if (hullArea > 0.98 * CV_PI * double(radius) * double(radius))
                ++circles;
            else if (hullArea > 0.999 * double(box.size.area()))
                ++rectangles;
        }
        benchmark::DoNotOptimize(circles);
        benchmark::DoNotOptimize(rectangles);
    }
}
BENCHMARK(BM_OpenCvClassify)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.timeOf("BM_SameShapeCache");
    const double opencv = reporter.timeOf("BM_OpenCvClassify");
    if (ours > 0.0 && opencv > 0.0)
        std::printf("same-shape cache %.3f ms; OpenCV classification %.3f ms; ratio %.3f\n", ours,
                    opencv, ours / opencv);
    // The row of the run's summary table.
    reporter.summarize("same-shape groups of 15 000 outlines vs OpenCV", "BM_SameShapeCache",
                       "BM_OpenCvClassify");
    benchmark::Shutdown();
    return 0;
}
