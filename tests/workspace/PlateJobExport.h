#pragma once
// The end-to-end plate job: a 200 x 150 x 10 aluminium plate with a hole
// gets a 2D contour with automatic holding tabs around the plate and a
// two-tool pocket in the hole through the generation facade, and the job is
// exported to a G-code file (header, two toolpaths, thumbnail block). Used
// by the tests that read that file back, line by line or through libcutsim;
// the preview road generates the same operations in its own workspace.

#include "model/Contour2DPath.h"
#include "model/Pocket2DPath.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "tests/support/PlateWithHole.h"
#include "tests/workspace/EngineHeightsGuard.h"
#include "toolpath/engine/PathContant.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

namespace brenwick::test {

inline Tool* plateJobCutter(int number, double diameter, double stepDown)
{
    auto* tool = new Tool();
    tool->setId(QString("cutter-%1").arg(number));
    tool->setg_ID(QString("g-%1").arg(number));
    tool->setToolName(QString("Flat %1").arg(diameter));
    tool->setToolNumber(number);
    tool->setToolType(1);
    tool->setDiameter(diameter);
    tool->setStepDown(stepDown);
    tool->setStepOver(40.0);
    tool->setFeedrate(1200);
    tool->setPlungeFeedrate(300);
    return tool;
}

// The project record of the plate job: the machine and a block of
// aluminium of `length` x `width` x 10, its origin at the top front left.
inline void setPlateJobProject(double length = 200.0, double width = 150.0)
{
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    project.machine.g_ID = "m-9";
    project.machine.model = "DV1";
    project.machine.maxFeedRate = 5000.0;
    project.stStockInfo.StockShape = Square;
    project.stStockInfo.length = length;
    project.stStockInfo.width = width;
    project.stStockInfo.height = 10.0;
    project.stStockInfo.material.name = "Aluminium";
    project.emOriginPoint = 0;
}

// Generates the job's two operations through the facade in `app`'s scene,
// on a plate whose first corner lies at `corner`: a contour outside the
// plate with automatic tabs and a two-tool pocket in the hole. Fails the
// calling test (use ASSERT_NO_FATAL_FAILURE) when a generation fails.
inline void generatePlateJob(Application& app, const glm::vec3& corner, Contour2DPath& contour,
                             Pocket2DPath& pocket, PlateWithHole* placed = nullptr)
{
    const PlateWithHole part = addPlateWithHole(*app.getScene(), corner);
    if (placed)
        *placed = part;

    contour.setType(PathType::Contour2D);
    contour.setPathName("Outline");
    contour.appendTool(plateJobCutter(1, 6.0, 1.5));
    contour.setSelectedMeshesUuid({part.plate->uuid});
    contour.setContourPosition(static_cast<ContourPosition>(0)); // outside
    contour.getDepth()->setStartDepth(0.0);
    contour.getDepth()->setEndDepth(3.0);
    Tab tab = contour.getTab();
    tab.setSupportTabs(static_cast<SupportTabs>(1));
    tab.setTabelsLayout(static_cast<TabLayout>(1));
    tab.tabsAutoNums = 4;
    tab.setTabsWidth(6.0);
    tab.setTabsHeight(1.0);
    contour.setTab(tab);

    pocket.setType(PathType::Pocket2D);
    pocket.setPathName("Hole");
    pocket.appendTool(plateJobCutter(1, 6.0, 1.5));
    pocket.appendTool(plateJobCutter(2, 3.0, 2.0));
    pocket.setSelectedMeshesUuid({part.hole->uuid});
    pocket.getDepth()->setStartDepth(0.0);
    pocket.getDepth()->setEndDepth(4.0);

    Interaction& facade = *Interaction::getInstance();
    ASSERT_EQ(facade.generateContourPath(&contour), 0);
    ASSERT_EQ(facade.generate2DPocketPath(&pocket), 0);
    ASSERT_FALSE(contour.getSupportList().isEmpty());
}

// Generates and exports the job to `file`; fails the calling test (use
// ASSERT_NO_FATAL_FAILURE) when a step fails. The project record is reset
// afterwards.
inline void exportPlateJob(const QString& file)
{
    EngineHeightsGuard saved;
    setPlateJobProject();

    Application app(800, 600);
    QImage picture(16, 12, QImage::Format_RGB32);
    picture.fill(qRgb(200, 200, 200));
    app.onOffscreenRequest = [&app, &picture] { app.takeOffscreenRequest().done(picture); };

    Contour2DPath contour;
    Pocket2DPath pocket;
    generatePlateJob(app, glm::vec3(0.0f), contour, pocket);
    if (::testing::Test::HasFatalFailure()) {
        ProjectManager::getInstance().resetProjectInfo();
        return;
    }

    QString error;
    const bool exported =
        Interaction::getInstance()->exportToolPaths({&contour, &pocket}, file, false, &error);
    ProjectManager::getInstance().resetProjectInfo();
    ASSERT_TRUE(exported) << error.toStdString();
}

} // namespace brenwick::test
