// The export dialog's tool-number table rebuilt for 600 rows (200 checked
// toolpaths of three cutters each): the checks read from the tree, the rows
// collected and the table refilled with its 600 number cells, offscreen and
// under the program's style sheet, beside a plain table of the same 600 rows
// of text alone. Its own main prints milliseconds per rebuild and the ratio.
#include "bench/support/RatioReporter.h"

#include "model/Coordinates.h"
#include "model/Pocket2DPath.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "ui/operations/export/ExportPathsWidget.h"

#include <QApplication>
#include <QFile>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Times a full refill of the export dialog's table against a bare QTableWidget of equal row count.
// The project is filled with synthetic toolpaths, handed to the dialog and expanded into its tree
// once; after that each iteration rebuilds the table and lets Qt finish the pending work. The
// plain table goes through the same settle step, so both sides pay for deletion, layout and
// painting.
constexpr int kPaths = 200;
constexpr int kToolsPerPath = 3;
constexpr int kRows = kPaths * kToolsPerPath;

void fillProject()
{
    ProjectManager& manager = ProjectManager::getInstance();
    // Starts from an empty project, so that running the benchmark again does not pile up
    // toolpaths. The group is then stored under key 0, where BM_ToolNumberTableRebuild looks for
    // it.
    manager.resetProjectInfo();
    auto* top = new Coordinates;
    QList<Paths*> paths;
    for (int p = 0; p < kPaths; ++p) {
        auto* path = new Pocket2DPath;
        path->setId("bench-" + std::to_string(p));
        // The numbers in the name are written out by hand and match the tool numbers 1 to 3 set
        // below, so they have to change together with kToolsPerPath.
        path->setPathName(QStringLiteral("[T1,2,3]Pocket %1").arg(p + 1));
        path->setPathState(PathState::Success);
        QList<Tool*> tools;
        for (int t = 0; t < kToolsPerPath; ++t) {
            auto* tool = new Tool;
            // Cutters repeat: path 0 has cutters 0, 1 and 2, path 39 has 39, 0 and 1. The 600 rows
            // thus share 40 ids, though each row has a Tool object of its own.
            tool->setId(QStringLiteral("cutter-%1").arg((p + t) % 40));
            tool->setToolName(QStringLiteral("Flat %1").arg((p + t) % 40));
            tool->setToolType(t);
            tool->setToolNumber(t + 1);
            tools.append(tool);
        }
        path->setTools(tools);
        paths.append(path);
    }
    top->setPath(paths);
    manager.getProjectInfo().lstCoordinate.insert(0, top);
}

void settle()
{
    // No event loop is running here, and processEvents by itself leaves objects passed to
    // deleteLater alive. Without this call, widgets discarded that way would pile up from one
    // rebuild to the next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void BM_ToolNumberTableRebuild(benchmark::State& state)
{
    fillProject();
    ExportPathsWidget dialog;
    QMap<int, QList<Paths*>> groups;
    groups.insert(0, ProjectManager::getInstance().getProjectInfo().lstCoordinate[0]->getPath());
    dialog.clearTableData();
    dialog.setMapPathsList(groups);
    dialog.UpdateTreeWidgetNew(true);
    dialog.show();
    settle();
    // Checked ahead of the loop, so that a table of the wrong size is reported as an error and not
    // timed.
    if (dialog.tableRows().size() != kRows) {
        state.SkipWithError("the table does not hold 600 rows");
        return;
    }
    for (auto _ : state) {
        dialog.UpdateTableWidgetNew();
        settle();
    }
    ProjectManager::getInstance().resetProjectInfo();
}

void BM_PlainTableRebuild(benchmark::State& state)
{
    QTableWidget table(0, 4);
    table.resize(700, 600);
    table.show();
    for (auto _ : state) {
        // Going down to zero rows deletes the old items, which the table owns, so each pass
        // creates all 2400 cells anew. Row 7, for example, gets number 2, Flat 7 and Pocket 2.
        table.setRowCount(0);
        table.setRowCount(kRows);
        for (int r = 0; r < kRows; ++r) {
            table.setItem(r, 0, new QTableWidgetItem(QString::number(r % 3 + 1)));
            table.setItem(r, 1, new QTableWidgetItem(QStringLiteral("Flat %1").arg(r % 40)));
            table.setItem(r, 2, new QTableWidgetItem(QStringLiteral("Pocket %1").arg(r / 3)));
            table.setItem(r, 3, new QTableWidgetItem(QStringLiteral("Flat End")));
            table.setRowHeight(r, 32);
        }
        settle();
    }
}

BENCHMARK(BM_ToolNumberTableRebuild)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PlainTableRebuild)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    // The platform has to be chosen before QApplication is constructed. A value already set in the
    // environment is kept, so the run can also be made on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Both tables under the program's own style sheet, as in the program.
    QFile sheet(QStringLiteral(":/qss/whiteStyle.qss"));
    // If the sheet cannot be opened, both tables are measured unstyled.
    if (sheet.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.timeOf("BM_ToolNumberTableRebuild");
    const double plain = reporter.timeOf("BM_PlainTableRebuild");
    if (ours > 0.0 && plain > 0.0)
        std::printf("tool-number table of %d rows: %.2f ms per rebuild; plain text table %.2f ms; "
                    "ratio %.2f\n",
                    kRows, ours, plain, ours / plain);
    // The row of the run's summary table.
    reporter.summarize("600-row tool-number table vs plain text table", "BM_ToolNumberTableRebuild",
                       "BM_PlainTableRebuild");
    return 0;
}
