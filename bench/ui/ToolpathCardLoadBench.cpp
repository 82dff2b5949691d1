// Operation cards loaded offscreen against a cutter library of 2 000
// cutters (100 groups of 20, cutting data for 20 materials): 100 cards of
// three tools each, every tool row filled with the choices of its group.
// Peers in the same run: the same 100 cards without tools (the card's own
// cost) and the library look-ups the tool rows make, without widgets. The
// main prints the time per card and the share of each peer.
#include "bench/support/CutterLibraryBenchFile.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RenderBenchMain.h"
#include "library/CutterLibraryStore.h"
#include "model/Pocket2DPath.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "recommend/strategies/SchemeCommFunc.h"
#include "ui/operations/list/KnifePathDragWdg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kGroups = 100;
constexpr int kToolsPerGroup = 20;
constexpr int kMaterials = 20;
constexpr int kCards = 100;
constexpr int kToolsPerCard = 3;

using benchsupport::benchCutterDiameter;
using benchsupport::benchCutterId;

benchsupport::CutterLibraryBenchFile& library()
{
    static benchsupport::CutterLibraryBenchFile file(kGroups, kToolsPerGroup, kMaterials);
    return file;
}

// A project whose machine holds every shank of the library and whose stock
// has cutting data in it, so that each row lists its whole group.
bool arrangeProject()
{
    if (!library().ok)
        return false;
    CutterLibraryStore::instance().getAllToolListFromDatabase();
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    project.lstClamDiameter.clear();
    for (int i = 0; i < 10; ++i)
        project.lstClamDiameter.append(benchCutterDiameter(i));
    project.stStockInfo.materialobj.materialId = QStringLiteral("{m0}");
    return true;
}

// Card c's operation: tools from three different groups, as stored in a
// project (with their group ids).
std::vector<std::unique_ptr<Paths>> operations(int toolsPerCard)
{
    std::vector<std::unique_ptr<Paths>> list;
    for (int c = 0; c < kCards; ++c) {
        auto path = std::make_unique<Pocket2DPath>();
        path->setPathName(QStringLiteral("[T1,2,3]Pocket %1").arg(c));
        QList<Tool*> tools;
        for (int t = 0; t < toolsPerCard; ++t) {
            const int group = (c * kToolsPerCard + t) % kGroups;
            const int i = group * kToolsPerGroup + (c + t) % kToolsPerGroup;
            auto* tool = new Tool;
            tool->setId(benchCutterId(i));
            tool->setGroupId(QStringLiteral("{g%1}").arg(group));
            tool->setToolName(QStringLiteral("Cutter %1").arg(i));
            tool->setToolNumber(t + 1);
            tool->setDiameter(benchCutterDiameter(i));
            tools.append(tool);
        }
        path->setTools(tools);
        list.push_back(std::move(path));
    }
    return list;
}

// Builds and loads one card per operation in a list-like parent. The
// events the cards post are delivered as the event loop would, before the
// cards go: left queued, every later widget deletion would scan them.
void loadCards(benchmark::State& state, int toolsPerCard)
{
    if (!arrangeProject())
        return state.SkipWithError("could not prepare the library file");
    const std::vector<std::unique_ptr<Paths>> paths = operations(toolsPerCard);
    for (auto _ : state) {
        auto list = std::make_unique<QWidget>();
        for (const std::unique_ptr<Paths>& path : paths) {
            auto* card = new KnifePathDragWdg(list.get());
            card->setPathInfo(path.get());
        }
        QCoreApplication::sendPostedEvents();
        state.PauseTiming();
        list.reset();
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
}

void BM_CardsWithThreeTools(benchmark::State& state)
{
    loadCards(state, kToolsPerCard);
}

void BM_CardsWithoutTools(benchmark::State& state)
{
    loadCards(state, 0);
}

// The look-ups the tool rows of the 100 cards make.
void BM_RowLookupsOnly(benchmark::State& state)
{
    if (!arrangeProject())
        return state.SkipWithError("could not prepare the library file");
    const std::vector<std::unique_ptr<Paths>> paths = operations(kToolsPerCard);
    for (auto _ : state) {
        int listed = 0;
        for (const std::unique_ptr<Paths>& path : paths)
            for (const Tool* tool : path->getTools()) {
                QList<Tool> choices;
                int index = -1;
                SchemeCommFunc::findToolsFromSqlAndFilter(tool->getId(), choices, index);
                listed += choices.size();
            }
        if (listed != kCards * kToolsPerCard * kToolsPerGroup)
            return state.SkipWithError("a row did not list its whole group");
        benchmark::DoNotOptimize(listed);
    }
}

BENCHMARK(BM_CardsWithThreeTools)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CardsWithoutTools)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RowLookupsOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return renderBenchMain<QApplication>(argc, argv, [] {
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        const double cards = reporter.timeOf("BM_CardsWithThreeTools");
        const double bare = reporter.timeOf("BM_CardsWithoutTools");
        const double lookups = reporter.timeOf("BM_RowLookupsOnly");
        if (cards > 0.0)
            std::printf("%d cards of %d tools against %d cutters: %.3f ms per card\n", kCards,
                        kToolsPerCard, kGroups * kToolsPerGroup, cards / kCards);
        if (cards > 0.0 && bare > 0.0)
            std::printf("without tools: %.3f ms per card, ratio with / without tools %.2f\n",
                        bare / kCards, cards / bare);
        if (cards > 0.0 && lookups > 0.0)
            std::printf(
                "library look-ups of the rows alone: %.3f ms per card, %.0f%% of the load\n",
                lookups / kCards, 100.0 * lookups / cards);
        // The row of the run's summary table: what the tool rows add to a card.
        reporter.summarize("100 cards with three tools vs the same cards without tools",
                           "BM_CardsWithThreeTools", "BM_CardsWithoutTools");
        return 0;
    });
}
