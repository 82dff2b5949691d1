// The project JSON of a large project (50 coordinate systems with 40
// operations each): writing it (the record's tree and the text the project
// file holds) and reading it through ProjectInfo, beside
// parsing and dumping the same text with nlohmann-json. Its own main adds
// the write and the read together beside nlohmann-json's parse and dump to
// the summary table.
#include "bench/support/RatioReporter.h"
#include "model/Contour2DPath.h"
#include "model/Coordinates.h"
#include "model/Drill2DPath.h"
#include "model/Pocket2DPath.h"
#include "project/JsonText.h"
#include "project/ProjectInfo.h"

#include <QJsonDocument>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

constexpr int kCoordinateSystems = 50;
constexpr int kOperationsEach = 40;

Paths* operation(int index)
{
    Paths* path = nullptr;
    switch (index % 3) {
    case 0:
        path = new Pocket2DPath;
        path->setType(PathType::Pocket2D);
        break;
    case 1:
        path = new Contour2DPath;
        path->setType(PathType::Contour2D);
        break;
    default:
        path = new Drill2DPath;
        path->setType(PathType::Drill2D);
        break;
    }
    path->setPathName(QString("Operation %1").arg(index));
    path->setSelectedMeshesUuid({"{mesh-" + std::to_string(index) + "}"});
    path->appendTool(new Tool);
    return path;
}

void fillLargeProject(ProjectInfo& info)
{
    info.strProjectName = "Large";
    info.emSchemeType = SchemeType::Custom3D;
    for (int key = 0; key < kCoordinateSystems; ++key) {
        auto* system = new Coordinates;
        system->setName(QString("Side %1").arg(key));
        QList<Paths*> paths;
        for (int i = 0; i < kOperationsEach; ++i)
            paths.append(operation(key * kOperationsEach + i));
        system->setPath(paths);
        info.lstCoordinate.insert(key, system);
    }
}

QByteArray largeProjectText()
{
    ProjectInfo info;
    fillLargeProject(info);
    return QJsonDocument(QJsonObject{{"project", info.toJson()}}).toJson(QJsonDocument::Indented);
}

void BM_ProjectInfoWrite(benchmark::State& state)
{
    ProjectInfo info;
    fillLargeProject(info);
    int64_t bytes = 0;
    for (auto _ : state) {
        const QByteArray text = JsonText::indented(QJsonObject{{"project", info.toJson()}});
        benchmark::DoNotOptimize(text.data());
        bytes += text.size();
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ProjectInfoWrite)->Unit(benchmark::kMillisecond);

void BM_ProjectInfoRead(benchmark::State& state)
{
    const QByteArray text = largeProjectText();
    ProjectInfo info;
    for (auto _ : state) {
        info.fromJson(QJsonDocument::fromJson(text).object()["project"].toObject());
        benchmark::DoNotOptimize(info.lstCoordinate.size());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ProjectInfoRead)->Unit(benchmark::kMillisecond);

void BM_NlohmannParseAndDump(benchmark::State& state)
{
    const QByteArray text = largeProjectText();
    for (auto _ : state) {
        const nlohmann::json document =
            nlohmann::json::parse(text.constData(), text.constData() + text.size());
        const std::string dumped = document.dump(4);
        benchmark::DoNotOptimize(dumped.data());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_NlohmannParseAndDump)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The row of the run's summary table: one write and one read beside one
    // parse and one dump of the same text.
    const auto& ms = reporter.milliseconds;
    const auto write = ms.find("BM_ProjectInfoWrite"), read = ms.find("BM_ProjectInfoRead");
    const auto peer = ms.find("BM_NlohmannParseAndDump");
    if (write != ms.end() && read != ms.end() && peer != ms.end())
        addSummaryRow("project JSON of 2 000 operations, write and read vs nlohmann-json",
                      write->second + read->second, peer->second);
    benchmark::Shutdown();
    return 0;
}
