// The cutter library's whole-library load: 2 000 official cutters in 100
// groups with cutting data for 20 materials each, read through the store,
// against the sqlite3 shell printing the same joined rows as JSON; and
// 10 000 look-ups by id from the loaded lists.
#include "bench/support/CutterLibraryBenchFile.h"
#include "bench/support/RatioReporter.h"
#include "library/CutterLibraryStore.h"

#include <QCoreApplication>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Compares loading a cutter library through the application's store with the sqlite3 shell reading
// the same file, and times look-ups in the loaded lists. One generated file serves all three
// benchmarks, and each skips itself if that file could not be made. The store is a singleton whose
// list outlives a benchmark, so the load is checked by counting what the list holds afterwards.
constexpr int kGroups = 100;
constexpr int kToolsPerGroup = 20;
constexpr int kMaterials = 20;
constexpr int kLookups = 10000;

using benchsupport::benchCutterId;

benchsupport::CutterLibraryBenchFile& fixture()
{
    // The file is made on the first call, which comes from a benchmark and so after main has
    // created the application object.
    static benchsupport::CutterLibraryBenchFile f(kGroups, kToolsPerGroup, kMaterials);
    return f;
}

int loadedEntries()
{
    // Counts the cutting-data entries, the innermost level, so a missing group, cutter or material
    // lowers the total.
    int entries = 0;
    for (const Tools& group : CutterLibraryStore::tool_list.getTool_list())
        for (const Tool& tool : group.getTools())
            entries += tool.getToolProperties().size();
    return entries;
}

void BM_CutterStoreLoad(benchmark::State& state)
{
    if (!fixture().ok)
        return state.SkipWithError("could not prepare the library file");
    CutterLibraryStore& store = CutterLibraryStore::instance();
    for (auto _ : state)
        store.getAllToolListFromDatabase();
    // 100 x 20 x 20 = 40 000 entries. The check also shows that each load replaces the list: five
    // passes that appended would leave 200 000.
    if (loadedEntries() != kGroups * kToolsPerGroup * kMaterials)
        state.SkipWithError("the store did not load every cutting-data row");
}

void BM_CutterStoreLookups(benchmark::State& state)
{
    if (!fixture().ok)
        return state.SkipWithError("could not prepare the library file");
    CutterLibraryStore& store = CutterLibraryStore::instance();
    // Loaded here, outside the timing, so the look-ups also work when this benchmark is run alone.
    store.getAllToolListFromDatabase();
    const int cutters = kGroups * kToolsPerGroup;
    for (auto _ : state) {
        Tool tool;
        for (int i = 0; i < kLookups; ++i) {
            // 7919 has no factor in common with the 2000 cutters, so the indices jump about (0,
            // 1919, 1838, ...) yet reach each cutter once in every 2000 look-ups, five times in
            // all. The largest product, 9999 x 7919, is about 79 million and fits an int.
            if (!store.getCutterFromSql(benchCutterId((i * 7919) % cutters), tool))
                return state.SkipWithError("a loaded cutter was not found");
        }
        benchmark::DoNotOptimize(tool);
    }
}

// The joins give one row for each pair of cutter and material, the same 40 000 entries the store
// is checked for, with the cutter's columns repeated in each.
const char* const kJoinedRows =
    "SELECT t_TovrinCutterList.*, t_TovrinCutterProperties.*, "
    "t_MaterialList.materialSubcategoryName, t_MaterialList.lastUpdateDate FROM "
    "t_TovrinCutterGroup JOIN t_TovrinCutterList ON t_TovrinCutterList.groupId = "
    "t_TovrinCutterGroup.cutterGroupid JOIN t_TovrinCutterProperties ON "
    "t_TovrinCutterProperties.cutterID = t_TovrinCutterList.cutterId JOIN t_MaterialList ON "
    "t_MaterialList.materialID = t_TovrinCutterProperties.materialId ORDER BY "
    "t_TovrinCutterGroup.rowid";

void BM_Sqlite3ShellJson(benchmark::State& state)
{
    if (!fixture().ok)
        return state.SkipWithError("could not prepare the library file");
    qint64 printed = 0;
    for (auto _ : state) {
        QProcess shell;
        // Each pass starts a new process, so its start-up and the printing of the JSON are in the
        // time. The query is passed as one argument with no command shell between, so it needs no
        // quoting.
        shell.start(QStringLiteral("sqlite3"),
                    {QStringLiteral("-json"), fixture().path, QString::fromLatin1(kJoinedRows)});
        // -1 waits without a limit, where the default would give up after 30 seconds. The call
        // also returns false when the program could not be started.
        if (!shell.waitForFinished(-1) || shell.exitStatus() != QProcess::NormalExit ||
            shell.exitCode() != 0)
            return state.SkipWithError("sqlite3 failed (is Debian's sqlite3 installed?)");
        // QProcess gathers the output while it waits, so a large result does not block the child
        // on a full pipe.
        printed = shell.readAllStandardOutput().size();
    }
    state.counters["json_bytes"] = double(printed);
}

BENCHMARK(BM_CutterStoreLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Sqlite3ShellJson)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CutterStoreLookups)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.timeOf("BM_CutterStoreLoad");
    const double shell = reporter.timeOf("BM_Sqlite3ShellJson");
    const double lookups = reporter.timeOf("BM_CutterStoreLookups");
    // A line is printed only if its benchmarks were timed, so a filtered run leaves it out.
    if (ours > 0.0 && shell > 0.0)
        std::printf("load of %d cutters with %d materials each: store %.1f ms, sqlite3 shell "
                    "JSON %.1f ms, ratio store / shell %.2f\n",
                    kGroups * kToolsPerGroup, kMaterials, ours, shell, ours / shell);
    if (lookups > 0.0)
        std::printf("%d look-ups by id: %.1f ms\n", kLookups, lookups);
    // The rows of the run's summary table.
    reporter.summarize("cutter library load vs sqlite3 shell JSON", "BM_CutterStoreLoad",
                       "BM_Sqlite3ShellJson");
    return 0;
}
