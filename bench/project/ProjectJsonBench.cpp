// The project JSON of a large project (50 coordinate systems with 40
// operations each): writing it (the record's tree and the text the project
// file holds) and reading it through ProjectInfo, beside
// parsing and dumping the same text with nlohmann-json. The summary row
// times one write and one read as one side, in turns with one parse and
// one dump.
#include "bench/support/RatioReporter.h"
#include "bench/support/SidesInTurns.h"
#include "model/Contour2DPath.h"
#include "model/Coordinates.h"
#include "model/Drill2DPath.h"
#include "model/Pocket2DPath.h"
#include "project/JsonText.h"
#include "project/ProjectInfo.h"

#include <QJsonDocument>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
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

// Our side writes the project's text and reads it back into a record; the
// peer parses the same text and dumps it: each a whole round, in turns.
void BM_ProjectJsonInTurns(benchmark::State& state)
{
    ProjectInfo info;
    fillLargeProject(info);
    const QByteArray text = largeProjectText();
    ProjectInfo readBack;
    sides_in_turns::runInTurns(
        state,
        {{"write and read",
          [&] {
              const QByteArray written =
                  JsonText::indented(QJsonObject{{"project", info.toJson()}});
              readBack.fromJson(QJsonDocument::fromJson(written).object()["project"].toObject());
              benchmark::DoNotOptimize(readBack.lstCoordinate.size());
          }},
         {"nlohmann parse and dump", [&] {
              const nlohmann::json document =
                  nlohmann::json::parse(text.constData(), text.constData() + text.size());
              const std::string dumped = document.dump(4);
              benchmark::DoNotOptimize(dumped.data());
          }}});
}
// Fifteen turns: a side takes some tens of milliseconds.
BENCHMARK(BM_ProjectJsonInTurns)->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The row of the run's summary table: one write and one read beside one
    // parse and one dump of the same text, in turns.
    const double ours = sides_in_turns::medianMs("write and read");
    const double peer = sides_in_turns::medianMs("nlohmann parse and dump");
    if (ours > 0.0 && peer > 0.0)
        std::printf("project JSON, write and read %.1f ms, nlohmann parse and dump %.1f ms, "
                    "ratio %.2f\n",
                    ours, peer, ours / peer);
    sides_in_turns::addRow("project JSON of 2 000 operations, write and read vs nlohmann-json",
                           "write and read", "nlohmann parse and dump");
    benchmark::Shutdown();
    return 0;
}
