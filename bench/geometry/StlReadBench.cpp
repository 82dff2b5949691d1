// Reading a 1 000 000-facet STL file, binary and ASCII, through the STL
// model beside the mesh importer's STL reader on the same files.
#include "bench/support/RatioReporter.h"
#include "geometry/StlModel.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The grid arithmetic below turns this count into 1000 rows of 1000 facets, so x and y both run
// from 0 to 999.
constexpr int kFacets = 1000000;

// A wavy sheet of facets, written once in both forms.
struct Files
{
    // Both files come from the same triangle list, so the two forms differ only in encoding and
    // number precision. The model is local and is freed when the constructor ends, before a reader
    // is timed.
    Files()
    {
        StlModel model;
        model.triangles.reserve(kFacets);
        for (int k = 0; k < kFacets; ++k) {
            // Both operations are on integers before the result becomes a double: k = 2345 gives x
            // = 345 and y = 2.
            const double x = k % 1000, y = k / 1000;
            const double z = std::sin(x * 0.01) * std::cos(y * 0.01);
            // Each grid cell gets one facet whose second corner keeps this cell's z, not its
            // neighbour's, so the sheet is loose facets, not a joined surface. The normal is a
            // fixed up vector and isn't worked out from the corners.
            model.triangles.emplace_back(Point3D(x, y, z), Point3D(x + 1, y, z),
                                         Point3D(x, y + 1, z + 0.5), Vector3D(0, 0, 1));
        }
        // The model's own writer, which both readers read.
        ascii = dir.filePath("sheet-ascii.stl").toStdString();
        model.writeStlFile(ascii);
        binary = dir.filePath("sheet-binary.stl").toStdString();
        // The stream is closed as the constructor returns, which flushes the last records before
        // files() hands out the path.
        std::ofstream out(binary, std::ios::binary);
        // Binary STL starts with 80 free bytes. Spaces keep it from beginning with "solid", the
        // word that opens an ASCII file.
        const std::string header(80, ' ');
        out.write(header.data(), 80);
        const int32_t count = kFacets;
        out.write(reinterpret_cast<const char*>(&count), 4);
        for (const Triangle_T& t : model.triangles) {
            // A record is the normal and then three corners, twelve floats or 48 bytes, with the
            // model's doubles narrowed to float.
            const float values[12] = {0,
                                      0,
                                      1,
                                      float(t.p0.x),
                                      float(t.p0.y),
                                      float(t.p0.z),
                                      float(t.p1.x),
                                      float(t.p1.y),
                                      float(t.p1.z),
                                      float(t.p2.x),
                                      float(t.p2.y),
                                      float(t.p2.z)};
            out.write(reinterpret_cast<const char*>(values), sizeof values);
            // The two-byte attribute field ends the record at 50 bytes, so the whole file is 80 +
            // 4 + 50 * 1 000 000 = 50 000 084 bytes.
            out.write("\0\0", 2);
        }
    }
    // Owns the folder that both paths point into and removes it when destroyed, so the paths are
    // good only as long as this object lives.
    QTemporaryDir dir;
    std::string ascii;
    std::string binary;
};

// The first call writes both files and later calls return the same object.
Files& files()
{
    static Files made;
    return made;
}

void readWithModel(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        // A new model per pass means no pass reuses the storage of the one before; freeing it is
        // part of the measured time.
        StlModel model;
        if (!model.readStlFile(path) || model.triangles.size() != kFacets)
            state.SkipWithError("the model did not read the file whole");
        benchmark::DoNotOptimize(model.triangles.data());
    }
}

void readWithImporter(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        Assimp::Importer importer;
        // Flags of 0 ask for no post-processing, so the time is that of the import alone. The
        // importer owns the scene and frees it at the end of the pass.
        const aiScene* scene = importer.ReadFile(path, 0);
        if (scene == nullptr || scene->mNumMeshes == 0)
            state.SkipWithError("the importer did not read the file");
        benchmark::DoNotOptimize(scene);
    }
}

void BM_StlModelBinary(benchmark::State& state)
{
    readWithModel(state, files().binary);
}
void BM_ImporterBinary(benchmark::State& state)
{
    readWithImporter(state, files().binary);
}
void BM_StlModelAscii(benchmark::State& state)
{
    readWithModel(state, files().ascii);
}
void BM_ImporterAscii(benchmark::State& state)
{
    readWithImporter(state, files().ascii);
}

// The iteration counts are fixed because one pass over a million facets is already long. The
// function names matter: main puts them together from a prefix and "Binary" or "Ascii" to look up
// the times.
BENCHMARK(BM_StlModelBinary)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImporterBinary)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StlModelAscii)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ImporterAscii)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Writes the files before the run starts, so no benchmark has to do it.
    files();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* form : {"Binary", "Ascii"}) {
        const double own = reporter.timeOf(std::string("BM_StlModel") + form);
        const double peer = reporter.timeOf(std::string("BM_Importer") + form);
        // Needs both times, which also keeps the division from a zero. A model time of 200 ms
        // against 400 ms prints 0.50; below 1 the model is the faster.
        if (own > 0.0 && peer > 0.0)
            std::printf("%s STL of %d facets: model %.1f ms, importer %.1f ms, ratio model / "
                        "importer %.2f\n",
                        form, kFacets, own, peer, own / peer);
    }
    // The rows of the run's summary table.
    reporter.summarize("binary STL vs mesh importer", "BM_StlModelBinary", "BM_ImporterBinary");
    reporter.summarize("ASCII STL vs mesh importer", "BM_StlModelAscii", "BM_ImporterAscii");
    benchmark::Shutdown();
    return 0;
}
