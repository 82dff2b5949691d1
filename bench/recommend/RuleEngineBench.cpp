// The rule engine over a 2 000-cutter library: ToolRecommender::process for
// a two-role 2D pocket and a 3D roughing job, beside the literal evaluation
// that rebuilds the whole evaluation context for every cutter (the
// reference). Both must rank the same candidates; the main prints both
// times and their ratio. Also the initial tool list, cold and cached.
#include "bench/support/RatioReporter.h"
#include "library/CutterLibraryStore.h"
#include "library/LibraryPaths.h"
#include "model/StockMaterial.h"
#include "model/Tool.h"
#include "model/Tools.h"
#include "recommend/engine/RuleValues.h"
#include "recommend/engine/ToolRecommender.h"
#include "recommend/strategies/ToolFilter.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Builds a synthetic library and two jobs, checks that ToolRecommender and the plain loop in
// referenceRecommend list the same tool ids in the same order, and only then times them.
// processJob and referenceJob bring both sides to one shape, a list of ids per role or per
// toolpath without roles, so main can compare them with a single ==. The library and the two
// engines live in setup() and are shared by the check and the recommender benchmarks, so loading
// the rules stays out of the timings. The initial tool list goes another way, through ToolFilter,
// after main has given the cutter store the same tools.
constexpr int kCutters = 2000;

QList<Tool> makeLibrary()
{
    const double shanks[] = {3.175, 4.0, 6.0};
    const double flutes[] = {3, 6, 8, 12, 17, 22, 30};
    QList<Tool> tools;
    for (int i = 0; i < kCutters; ++i) {
        Tool t;
        t.setId(QStringLiteral("c%1").arg(i));
        t.setToolName(t.getId());
        t.setToolType(i % 8);
        t.setMetalDuty(i % 3 == 0 ? 0 : 1);
        const double shank = shanks[i % 3];
        t.setHandleDiameter(shank);
        // The cutting diameter is a quarter, a half, three quarters or all of the shank, moving on
        // every 8 cutters so that each type meets each share. For i = 8 the shank is 6, (8 / 8) %
        // 4 is 1, the factor is 0.25 + 0.25 and the diameter is 3.
        t.setDiameter(shank * (0.25 + 0.75 * ((i / 8) % 4) / 3.0));
        // Type 3 alone gets a tip, from 0.1 to 0.5 by i % 5, and type 0 alone a corner radius,
        // half its diameter.
        t.setTipDiameter(i % 8 == 3 ? 0.1 + 0.1 * (i % 5) : 0);
        t.setFluteLength(flutes[i % 7]);
        t.setCornerRadius(i % 8 == 0 ? t.getDiameter() / 2 : 0);
        ToolProperties data;
        data.propertiesId = t.getId() + QStringLiteral("-alu");
        // The same material id is returned by the stock source set in main and passed to
        // initialTools, so all three places must change together.
        data.materialId = QStringLiteral("alu");
        data.feedRate = 1000;
        t.setToolProperties({data});
        tools << t;
    }
    return tools;
}

// Both roles sit under one toolpath, so this job gives two ranked lists, roughing first. Each role
// carries its own operation and depth, and takes the name from the toolpath.
QJsonObject pocketJob()
{
    return QJsonDocument::fromJson(R"({"material":{"name":"Aluminium 6061"},
      "blank":{"length":100,"width":80,"height":20},
      "model":{"length":90,"width":70,"height":12,"boundingBoxX":60,"boundingBoxY":40,
               "minCornerRadius":0.75,"minLineSpacing":4},
      "toolpaths":[{"name":"Pocket","operation":"2d_pocket","machiningEndDepth":-4,"zReserveThickness":0,
        "toolRoles":[
          {"role":"roughing_main_tool","operation":"2d_pocket_roughing","machiningEndDepth":-4,"zReserveThickness":0},
          {"role":"cleanup_small_tool","operation":"2d_pocket_cleanup","machiningEndDepth":-4,"zReserveThickness":0}]}]})")
        .object();
}

// Without toolRoles the toolpath is itself the one task, which takes the other branch of
// referenceJob and gives one ranked list.
QJsonObject roughingJob()
{
    return QJsonDocument::fromJson(R"({"material":{"name":"Aluminium"},
      "blank":{"length":100,"width":80,"height":30},
      "model":{"length":90,"width":70,"height":25,"minCornerRadius":3},
      "toolpaths":[{"name":"Rough","stage":"roughing","operation":"3d_feature_roughing",
                    "machiningEndDepth":-8,"zReserveThickness":0.4}]})")
        .object();
}

// The engine's loop written out literally: a fresh context from the whole
// input record for every cutter.
QJsonObject referenceRecommend(const ToolRecommender& engine, const QJsonObject& input)
{
    // The filter check, the condition test and the ranking are calls into the engine; the loop
    // around them is what is written out here. The tools come from engine.tools(), so
    // setToolLibrary must have run first, as referenceJob does.
    const QJsonObject rules = engine.ruleSet();
    const double defaultScore = rules.value("defaultScore").toDouble(0);
    const QJsonArray preFilters = rules.value("preFilterRules").toArray();
    const QJsonArray scoreRules = rules.value("scoreRules").toArray();
    QJsonArray candidates;
    for (const QJsonValue& entry : engine.tools()) {
        const QJsonObject tool = entry.toObject();
        // This stays inside the loop on purpose: converting the whole input again for each cutter
        // is the cost the benchmark sets process against.
        ToolRecommender::Context context = rulevalues::mapFromJson(input);
        context.insert("tool", rulevalues::fromJson(tool));
        // An empty result means that no filter failed. A cutter that fails one gets no score and
        // never reaches the ranking.
        if (!engine.firstFailedFilter(preFilters, context).isEmpty())
            continue;
        // Scores add up from the default: with a default of 10 and matching rules worth 5 and -3,
        // a cutter ends at 12. A rule without a numeric score adds 0.
        double score = defaultScore;
        for (const QJsonValue& r : scoreRules)
            if (engine.evaluate(r.toObject().value("conditions"), context))
                score += r.toObject().value("score").toDouble(0);
        candidates.append(QJsonObject{{"toolId", tool.value("id")}, {"score", score}});
    }
    return QJsonObject{{"candidates", engine.rank(candidates)}};
}

// Candidate ids per role (or per toolpath) of a whole job, by the reference.
QList<QStringList> referenceJob(ToolRecommender& engine, const QJsonObject& job,
                                const QList<Tool>& tools)
{
    // This replaces the library held by the engine, so the engine cannot be const, and it must
    // come before the referenceRecommend calls below.
    engine.setToolLibrary(engine.buildToolLibrary(tools));
    QList<QStringList> ranked;
    for (const QJsonValue& tpValue : job.value("toolpaths").toArray()) {
        const QJsonObject toolpath = tpValue.toObject();
        QList<QJsonObject> tasks;
        if (toolpath.value("toolRoles").isArray()) {
            // The role list is taken out so that a merged task describes a single role and not its
            // siblings.
            QJsonObject base = toolpath;
            base.remove("toolRoles");
            for (const QJsonValue& role : toolpath.value("toolRoles").toArray()) {
                // Role fields overwrite toolpath fields of the same name. For the cleanup role,
                // operation becomes 2d_pocket_cleanup while name stays Pocket.
                QJsonObject merged = base;
                const QJsonObject r = role.toObject();
                for (auto it = r.begin(); it != r.end(); ++it)
                    merged.insert(it.key(), it.value());
                // Read from the toolpath and not from the merged task, whose operation the role
                // has already replaced: here it is 2d_pocket for both roles.
                merged.insert("parentOperation", toolpath.value("operation"));
                tasks << merged;
            }
        } else {
            tasks << toolpath;
        }
        for (const QJsonObject& task : tasks) {
            const QJsonObject result =
                referenceRecommend(engine, engine.buildToolpathInput(job, task));
            QStringList ids;
            for (const QJsonValue& c : result.value("candidates").toArray())
                ids << c.toObject().value("toolId").toString();
            // A task with no candidates still adds its empty list, so later lists keep their
            // positions for the comparison.
            ranked << ids;
        }
    }
    return ranked;
}

QList<QStringList> processJob(ToolRecommender& engine, const QJsonObject& job,
                              const QList<Tool>& tools)
{
    // Scores are left out and ids keep their order, so two results are equal when the same cutters
    // come in the same order. Output that does not parse as a JSON array gives no lists at all,
    // which cannot equal the reference.
    QList<QStringList> ranked;
    for (const QJsonValue& s : QJsonDocument::fromJson(engine.process(job, tools)).array()) {
        const QJsonObject summary = s.toObject();
        // A summary without roleResults is wrapped as its own single result, so the loop below
        // serves both shapes.
        const QJsonArray results = summary.contains("roleResults")
                                       ? summary.value("roleResults").toArray()
                                       : QJsonArray{summary};
        for (const QJsonValue& r : results) {
            QStringList ids;
            for (const QJsonValue& c : r.toObject().value("candidates").toArray())
                ids << c.toObject().value("toolId").toString();
            ranked << ids;
        }
    }
    return ranked;
}

struct Setup
{
    QList<Tool> tools = makeLibrary();
    ToolRecommender rules2d{QStringLiteral(":/config/production_rules_2d.dat")};
    ToolRecommender rules3d{QStringLiteral(":/config/production_rules_3d.dat")};
};

Setup& setup()
{
    // Built on the first call and not at program start, so the rule files are opened after main
    // has created the application object.
    static Setup s;
    return s;
}

void BM_Process2DPocket(benchmark::State& state)
{
    Setup& s = setup();
    // The job is parsed again in each iteration, here and in the reference, so both sides carry
    // that cost.
    for (auto _ : state)
        benchmark::DoNotOptimize(s.rules2d.process(pocketJob(), s.tools));
}

void BM_Reference2DPocket(benchmark::State& state)
{
    Setup& s = setup();
    // The timed work includes building the tool library from the cutters, not just scoring them.
    for (auto _ : state)
        benchmark::DoNotOptimize(referenceJob(s.rules2d, pocketJob(), s.tools));
}

void BM_Process3DRoughing(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.rules3d.process(roughingJob(), s.tools));
}

void BM_Reference3DRoughing(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state)
        benchmark::DoNotOptimize(referenceJob(s.rules3d, roughingJob(), s.tools));
}

void BM_InitialToolsCold(benchmark::State& state)
{
    for (auto _ : state) {
        // Clearing lies inside the timed loop and counts towards the cold time.
        ToolFilter::invalidateInitialToolsCache();
        benchmark::DoNotOptimize(ToolFilter::initialTools("alu", {3.175, 4.0, 6.0}));
    }
}

void BM_InitialToolsCached(benchmark::State& state)
{
    // This untimed call uses the same arguments as the loop, so the first timed call already finds
    // the list prepared.
    ToolFilter::initialTools("alu", {3.175, 4.0, 6.0});
    for (auto _ : state)
        benchmark::DoNotOptimize(ToolFilter::initialTools("alu", {3.175, 4.0, 6.0}));
}

BENCHMARK(BM_Process2DPocket)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reference2DPocket)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Process3DRoughing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reference3DRoughing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InitialToolsCold)->Unit(benchmark::kMillisecond);
// Timed in microseconds, unlike the cold run; main converts before it forms their ratio.
BENCHMARK(BM_InitialToolsCached)->Unit(benchmark::kMicrosecond);

void printRatio(const RatioReporter& r, const char* what, const char* ours, const char* ref)
{
    const double a = r.timeOf(ours);
    const double b = r.timeOf(ref);
    // Both times must be positive, which also keeps the division from meeting a zero. A ratio
    // below 1 means ours is the faster: 5 beside 50 prints 0.100.
    if (a > 0 && b > 0)
        std::printf("%s: %.3f beside %.3f, ratio %.3f\n", what, a, b, a / b);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The store reads an empty library of its own, then holds the bench's.
    QTemporaryDir dir;
    // The override has to be in place before the first instance() call.
    LibraryPaths::setDatabaseFileOverride(dir.filePath("library.db"));
    CutterLibraryStore::instance();
    StockMaterial::setSource([] { return QStringLiteral("alu"); });
    Tools group;
    group.setId("g");
    group.setName("Bench");
    group.setTools(setup().tools);
    CutterLibraryStore::instance().setUserGroups({group});

    Setup& s = setup();
    if (!s.rules2d.isRulesLoaded() || !s.rules3d.isRulesLoaded()) {
        std::fprintf(stderr, "the rule sets did not load\n");
        return 1;
    }
    // The check runs before the benchmark arguments are read, so no filter on the command line can
    // skip it, and a mismatch ends the program before any time is printed.
    const bool same2d = processJob(s.rules2d, pocketJob(), s.tools) ==
                        referenceJob(s.rules2d, pocketJob(), s.tools);
    const bool same3d = processJob(s.rules3d, roughingJob(), s.tools) ==
                        referenceJob(s.rules3d, roughingJob(), s.tools);
    std::printf("same candidates as the reference: 2D pocket %s, 3D roughing %s\n",
                same2d ? "yes" : "NO", same3d ? "yes" : "NO");
    if (!same2d || !same3d)
        return 1;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("%d cutters (ms):\n", kCutters);
    printRatio(reporter, "2D pocket, process / reference", "BM_Process2DPocket",
               "BM_Reference2DPocket");
    printRatio(reporter, "3D roughing, process / reference", "BM_Process3DRoughing",
               "BM_Reference3DRoughing");
    const double cold = reporter.timeOf("BM_InitialToolsCold");
    const double cached = reporter.timeOf("BM_InitialToolsCached");
    // The cached time is divided by 1000 to bring it to milliseconds: cold 2 ms and cached 4 us
    // give 0.002.
    if (cold > 0 && cached > 0)
        std::printf("initial tools: cold %.3f ms, cached %.3f us, ratio cached / cold %.5f\n", cold,
                    cached, cached / 1000.0 / cold);
    // The rows of the run's summary table.
    reporter.summarize("2D pocket over 2 000 cutters vs literal evaluation", "BM_Process2DPocket",
                       "BM_Reference2DPocket");
    reporter.summarize("3D roughing over 2 000 cutters vs literal evaluation",
                       "BM_Process3DRoughing", "BM_Reference3DRoughing");
    return 0;
}
