// The job's one verdict, set on every operation it judges: the readers
// (the cards, the export's question, the run's summary) read it there.

#include "workspace/SceneExport.h"

#include "model/Paths.h"
#include "project/ProjectManager.h"
#include "project/StockInfo.h"
#include "scene/Scene.h"
#include "simulation/JobVerdict.h"
#include "simulation/LoadOptions.h"
#include "simulation/ProgramParser.h"
#include "simulation/TurnedVerdict.h"
#include "workspace/BoardCopperCheck.h"
#include "workspace/PartCollisionCheck.h"
#include "workspace/SceneStockFit.h"
#include "workspace/VerdictText.h"

#include <exception>
#include <vector>

namespace {

// The bar a job on the rotary axis turns: its length as the stock's box
// lies along the axis in the current frame, its section from the set-up
// (the box of a round bar is the square inside it).
verdict::Bar barOf(const StockInfo& stock, const glm::AABB& box)
{
    verdict::Bar bar;
    bar.x0 = box.isEmpty() ? 0.0 : double(box.min.x);
    bar.x1 = box.isEmpty() ? stock.length : double(box.max.x);
    if (stock.StockShape == RoundBar) {
        bar.radius = stock.diameter / 2.0;
    } else {
        bar.halfWidth = stock.width / 2.0;
        bar.halfHeight = stock.height / 2.0;
    }
    return bar;
}

} // namespace

void SceneExport::judgeJob(const QList<Paths*>& paths) const
{
    Scene* scene = mainScene();
    if (!scene)
        return;
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    const bool bar = project.b4DType || project.stStockInfo.StockShape == RoundBar;
    tridexel::LoadOptions options;
    options.fourAxis = project.b4DType;
    options.cylinderStock = project.stStockInfo.StockShape == RoundBar;

    std::vector<verdict::Operation> operations;
    std::vector<std::string> jobs;
    for (Paths* path : paths) {
        verdict::Operation operation;
        std::string job = path ? operationJob(path) : std::string();
        if (!job.empty()) {
            try {
                operation.program = tridexel::parseProgram(job, options);
            } catch (const std::exception&) {
                // A program the reader cannot follow is not judged here:
                // the export refuses it with its own reason.
                operation.program = tridexel::ParsedProgram();
            }
            operation.allowance = partcheck::statedAllowance(*path);
            operation.leaves = partcheck::largestAllowance(*path);
            operation.shapesPart = !partcheck::machinesPart(*path);
            operation.tabHeight = partcheck::holdingTabHeight(*path);
        }
        operations.push_back(std::move(operation));
        jobs.push_back(std::move(job));
    }
    // A bar is judged radially, at every turn; a block from +Z.
    const std::vector<glm::dvec3> part = partcheck::partCorners(*scene, project.lst3DModels);
    const verdict::Verdict judged =
        bar ? verdict::judgeTurnedJob(operations, part,
                                      barOf(project.stStockInfo, stock.stockBox()))
            : verdict::judgeJob(operations, part);
    for (int k = 0; k < paths.size(); ++k) {
        Paths* path = paths[k];
        if (!path)
            continue;
        const std::size_t at = std::size_t(k);
        const bool replayed = at < judged.operations.size() && judged.operations[at].replayed;
        if (!replayed) {
            path->setPartCollision(operationPartCollision(path));
            path->setVerdictLeft(QString());
            path->setVerdictNote(QString());
            continue;
        }
        // A board's copper pocket is judged on its copper too: what it
        // leaves joined is said first.
        const QString board = boardcopper::finding(scene, *path, [&jobs, at] { return jobs[at]; });
        const QString faults = verdicttext::faults(judged.operations[at], jobs[at]);
        path->setPartCollision(board.isEmpty() || faults.isEmpty()
                                   ? board + faults
                                   : board + QLatin1Char('\n') + faults,
                               !board.isEmpty());
        path->setVerdictLeft(verdicttext::regions(judged.regions, at));
        const bool named = !path->getPartCollision().isEmpty() ||
                           !path->getVerdictLeft().isEmpty() || !path->getLeftStanding().isEmpty();
        // Without every operation replayed nothing is claimed of what
        // stands; without a part the job machines, only the tool's faults.
        QString note;
        if (!named && judged.standingJudged)
            note = verdicttext::madeWithin(judged.tolerance);
        else if (!named && judged.whole)
            note = verdicttext::noPart();
        const QString tabs = verdicttext::heldByTabs(judged.regions, at);
        if (!tabs.isEmpty())
            note = note.isEmpty() ? tabs : note + QLatin1Char(' ') + tabs;
        path->setVerdictNote(note);
    }
}
