/*
 * Finds a collet that would make a failed recommendation succeed, and adds it to the project once
 * the user agrees. The search works by trial: it changes the shared project's collets, runs the
 * caller's recommendation against them and puts them back. The pair it returns supplies the size
 * and cutter name that askToTake shows, and a Yes there makes the change lasting through
 * tickCollet.
 */
#include "recommend/ui/ColletRemedy.h"

#include "project/ProjectManager.h"
#include "recommend/ToolRecommendationAPI.h"
#include "widgets/MyMessageBox.h"

#include <QCoreApplication>
#include <QList>
#include <QVector>

namespace colletremedy {

bool serves(const ToolRecommendationResponse& response)
{
    // Only the first result counts; later roles may still lack a cutter.
    return response.status == ToolRecommendationStatus::Success && !response.results.isEmpty() &&
           !response.results.first().tool.getId().isEmpty();
}

std::pair<double, QString> colletThatServes(const std::function<ToolRecommendationResponse()>& ask)
{
    // The project holds its collets twice (the set-up's codes, which the
    // general rules read, and their sizes): both are tried, then restored.
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    const QList<double> held = project.lstClamDiameter;
    const QVector<int> codes = project.vecClamDiameter;
    const QList<double> offered = ToolRecommendationAPI::chuckDiametersFromCodes({0, 1, 2, 3, 4});
    // The index in the offered list doubles as the set-up code, so the codes passed above must
    // stay 0, 1, 2 and so on. The first size that serves wins, not the best one.
    for (int code = 0; code < offered.size(); ++code) {
        const double collet = offered.at(code);
        if (held.contains(collet) || codes.contains(code))
            continue;
        // Each trial starts from the saved lists, so exactly one collet is added at a time.
        project.lstClamDiameter = held + QList<double>{collet};
        project.vecClamDiameter = codes;
        project.vecClamDiameter.append(code);
        const ToolRecommendationResponse trial = ask();
        // Restored before the answer is examined, so the early return also leaves the project as
        // it was.
        project.lstClamDiameter = held;
        project.vecClamDiameter = codes;
        if (serves(trial))
            return {collet, trial.results.first().tool.getToolName()};
    }
    return {0.0, QString()};
}

void tickCollet(double collet)
{
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    const QList<double> offered = ToolRecommendationAPI::chuckDiametersFromCodes({0, 1, 2, 3, 4});
    // The size is matched exactly, so pass a value taken from the offered list. Any other size
    // gets no code and is added by size alone.
    const int code = static_cast<int>(offered.indexOf(collet));
    if (code >= 0 && !project.vecClamDiameter.contains(code))
        project.vecClamDiameter.append(code);
    if (!project.lstClamDiameter.contains(collet))
        project.lstClamDiameter.append(collet);
}

bool askToTake(QWidget* parent, const QString& cardTitle, double collet, const QString& cutter)
{
    const QString size = QString::number(collet, 'g', 6);
    const auto text = [](const char* source) {
        return QCoreApplication::translate("CutterPathDesignArea", source);
    };
    // Both values go into one arg call, which fills every %1 and leaves a percent sign inside the
    // cutter's name alone.
    const int answer = MyMessageBox::question(
        parent, text("Tool Recommendation"),
        QStringLiteral("[%1] %2").arg(
            cardTitle,
            text("No cutter in the library is held by the project's collets and serves this "
                 "toolpath. A %1 mm collet would hold %2, which serves it. Tick the %1 mm "
                 "Spindle Collet Diameter and take %2?")
                .arg(size, cutter)),
        QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No), QMessageBox::Yes);
    if (answer != QMessageBox::Yes)
        return false;
    tickCollet(collet);
    return true;
}

} // namespace colletremedy
