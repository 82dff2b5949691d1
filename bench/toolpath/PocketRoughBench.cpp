// The key of the small-hole inputs over a 1 000 000-triangle STEP-like
// model (every node, vertex, index, face id and face record hashed)
// beside the sha256sum program hashing the same geometry bytes from a
// file. Prints both times and their ratio.
#include "toolpath/heightmap/HeightMapServices.h"
#include "toolpath/heightmap/pocket/PocketRoughBuilder.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"

#include "bench/support/RatioReporter.h"

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Both counts shape the input: 1000 cells of two triangles give 2000 triangles a row, so 500 rows
// of cells over 501 x 1001 = 501501 vertices.
constexpr std::size_t kTriangles = 1000000;
constexpr int kFaces = 2000;

// The installed view points at this object's own scene and view members, so the object has to stay
// where it was built; a copy would leave those pointers on the old one.
struct KeyScene
{
    KeyScene()
    {
        const std::string frame = scene.addCoordinate(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f),
                                                      glm::vec3(0.0f, 0.0f, 1.0f), "Work");
        // addToCoordinate is given no frame id, so the frame is made active before the model is
        // added.
        scene.activateCoordinate(frame);
        model = scene.addToCoordinate(buildModel());
        view.mainScene = &scene;
        SceneView::install(&view);
    }
    // The destructor body runs before the members are destroyed, so the view is uninstalled while
    // it still exists.
    ~KeyScene() { SceneView::install(nullptr); }

    // A wavy grid of 1 000 000 triangles, its vertices spread over
    // kFaces faces with a record and a neighbour list each.
    static Mesh* buildModel()
    {
        constexpr int columns = 1000;
        auto* g = new Geometry();
        std::vector<glm::vec3>& positions = g->position.data.mutableElements();
        std::vector<uint32_t>& indices = g->indices.data.mutableElements();
        // Row 0 adds vertices only; each later row j joins itself to row j - 1 and adds 6000
        // indices. The loop ends after j = 500, when the 3000000th index is in.
        for (int j = 0; indices.size() < 3 * kTriangles; ++j) {
            for (int i = 0; i <= columns; ++i) {
                const float x = 0.1f * float(i), y = 0.1f * float(j);
                positions.emplace_back(x, y, std::sin(0.3f * x) * std::cos(0.2f * y));
            }
            if (j == 0)
                continue;
            // Each row holds columns + 1 vertices, so at(0, 1) is 1001, the vertex straight above
            // vertex 0.
            const auto at = [&](int i, int row) { return uint32_t(row * (columns + 1) + i); };
            for (int i = 0; i < columns && indices.size() < 3 * kTriangles; ++i)
                indices.insert(indices.end(), {at(i, j - 1), at(i + 1, j - 1), at(i + 1, j),
                                               at(i, j - 1), at(i + 1, j), at(i, j)});
        }
        // Normals and face ids are per vertex, so both take their length from the finished
        // positions.
        g->normal.data.assign(positions.size(), glm::vec3(0.0f, 0.0f, 1.0f));
        g->face_id.data.resize(positions.size());
        // Ids run from 1 to kFaces and then repeat: vertex 1999 gets 2000 and vertex 2000 gets 1
        // again. They match the faceIndex values of the records below, and a float holds them
        // exactly.
        for (std::size_t v = 0; v < positions.size(); ++v)
            g->face_id.data[v] = float(1 + v % kFaces);
        auto* mesh = new Mesh(g, nullptr, MeshType::StepModel);
        mesh->kind = MeshType::StepModel;
        mesh->stepFaceCount = kFaces;
        for (int f = 1; f <= kFaces; ++f) {
            StepFaceRecord r;
            r.faceIndex = f;
            r.surfaceKind = f % 5;
            // A face's record and its neighbour list share one position, f - 1, so the two are
            // pushed together. The neighbours close into a ring: face 1 has 2000 and 2, face 2000
            // has 1999 and 1.
            mesh->stepFaceCache->stepFaceRecords.push_back(r);
            mesh->stepFaceCache->stepFaceNeighbours.push_back(
                {f > 1 ? f - 1 : kFaces, f < kFaces ? f + 1 : 1});
        }
        return mesh;
    }

    // The geometry's bytes in one file, as the key reads them.
    bool writeBytes(QTemporaryFile& file) const
    {
        if (!file.open())
            return false;
        const Geometry& g = *model->geometry;
        const auto put = [&file](const void* data, std::size_t size) {
            // A short write counts as a failure too, and the && chain below then stops at the
            // first array that did not go out whole.
            return file.write(static_cast<const char*>(data), qint64(size)) == qint64(size);
        };
        const bool ok = put(g.position.data.data(), g.position.data.size() * sizeof(glm::vec3)) &&
                        put(g.normal.data.data(), g.normal.data.size() * sizeof(glm::vec3)) &&
                        put(g.indices.data.data(), g.indices.data.size() * sizeof(uint32_t)) &&
                        put(g.face_id.data.data(), g.face_id.data.size() * sizeof(float));
        // Another process opens this file by name, so the bytes still in Qt's buffer have to reach
        // it first.
        file.flush();
        return ok;
    }

    Scene scene;
    SceneView view;
    Mesh* model = nullptr;
};

// Built at the first call and shared by both benchmarks, so they work on the same geometry. Each
// calls it ahead of its timed loop, which keeps the building out of the times.
KeyScene& fixture()
{
    static KeyScene scene;
    return scene;
}

void BM_SmallHoleInputKey(benchmark::State& state)
{
    KeyScene& s = fixture();
    const std::vector<std::string> ids{s.model->uuid};
    std::size_t length = 0;
    for (auto _ : state) {
        const std::string key = PocketRoughBuilder::smallHoleRequirementInputKey(ids);
        length = key.size();
        benchmark::DoNotOptimize(key.data());
    }
    // The length is carried out of the loop so that this check is not timed. A key of any other
    // length, an empty one included, turns the run into an error instead of a time.
    if (length != 64)
        state.SkipWithError("no key was made");
}

void BM_Sha256sumProgram(benchmark::State& state)
{
    // The file is removed when this object is destroyed, so it is declared outside the loop and
    // serves every pass.
    QTemporaryFile file;
    if (!fixture().writeBytes(file)) {
        state.SkipWithError("the geometry bytes could not be written");
        return;
    }
    for (auto _ : state) {
        // Each pass starts a fresh process, so its launch and exit are timed along with the
        // reading and hashing.
        QProcess process;
        process.start(QStringLiteral("sha256sum"), QStringList{file.fileName()});
        // -1 waits without a time limit. A program that cannot be started makes the wait return
        // false, and one that fails gives a nonzero exit code; both end the benchmark with an
        // error.
        if (!process.waitForFinished(-1) || process.exitCode() != 0) {
            state.SkipWithError("sha256sum did not run");
            return;
        }
        benchmark::DoNotOptimize(process.readAllStandardOutput().size());
    }
}

} // namespace

BENCHMARK(BM_SmallHoleInputKey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sha256sumProgram)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The child process is watched through the application's machinery.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The lookups go by the registered function names, so renaming a benchmark means changing
    // these strings and the ones given to summarize.
    const double key = reporter.timeOf("BM_SmallHoleInputKey");
    const double tool = reporter.timeOf("BM_Sha256sumProgram");
    // Both times must be positive, which also rules out a zero divisor. A ratio below 1 means the
    // key was faster: 50 ms against 100 ms prints 0.500.
    if (key > 0.0 && tool > 0.0)
        std::printf("input key %.3f ms, sha256sum %.3f ms, ratio %.3f\n", key, tool, key / tool);
    // The rows of the run's summary table.
    reporter.summarize("small-hole input key vs sha256sum", "BM_SmallHoleInputKey",
                       "BM_Sha256sumProgram");
    benchmark::Shutdown();
    return 0;
}
