#pragma once
// A double-sided PCB project on 100 × 80 × 1.6 stock on a headless
// application, with a page stack holding a Top and a Bottom alignment page
// and a controller over them; the process-wide pin lists start empty.
// Links: pcb_workflow, workspace, render.

#include "tests/pcb/PcbPinGizmo.h"
#include "tests/pcb/PcbProjectFixture.h"

#include "pcb/workflow/alignment/PCBAlignmentController.h"
#include "pcb/workflow/alignment/PCBAlignmentWidget.h"
#include "pcb/workflow/alignment/PCBRegistrationPinMeshes.h"

#include <QStackedWidget>

#include <memory>

class PcbAlignmentFixture : public PcbProjectFixture
{
protected:
    void SetUp() override
    {
        PcbProjectFixture::SetUp();
        resetRegistrationPinMeshListsForTests();
        ProjectInfo& info = project();
        info.stStockInfo.StockShape = Square;
        info.stStockInfo.length = 100.0;
        info.stStockInfo.width = 80.0;
        info.stStockInfo.height = 1.6;
        pcb().boardMode = PCBBoardMode::DoubleSided;
        ProjectManager::getInstance().setIsProjectChanged(false);
    }
    void TearDown() override
    {
        controller.reset();
        stack.reset();
        resetRegistrationPinMeshListsForTests();
        PcbProjectFixture::TearDown();
    }

    // The stack with the two pages (Top current) and the controller bound.
    void makePages()
    {
        stack = std::make_unique<QStackedWidget>();
        topPage = new PCBAlignmentWidget();
        topPage->setContext(pcb().boardMode, PCBExecutionSide::Top, true);
        bottomPage = new PCBAlignmentWidget();
        bottomPage->setContext(pcb().boardMode, PCBExecutionSide::Bottom, false);
        stack->addWidget(topPage);
        stack->addWidget(bottomPage);
        controller = std::make_unique<PCBAlignmentController>(&facade, projectRecord(),
                                                              boundPinGizmo(facade), stack.get());
        controller->bindPage(topPage);
        controller->bindPage(bottomPage);
    }

    bool changed() { return ProjectManager::getInstance().getIsProjectChanged(); }

    // The board's files imported, mapped as proposed and placed on the two
    // machining sides (Bottom mirrored). The drill file is Shared, drilled
    // from the Top, unless the user gives it `drillSide`.
    void importAndPlaceBoard(PCBSourceSide drillSide = PCBSourceSide::SharedMechanical)
    {
        QStringList files;
        for (const char* name :
             {"board-top.gtl", "board-bottom.gbl", "board-outline.gko", "board.drl"})
            files << copyOf(name, name);
        ASSERT_TRUE(PCBSourceService::importFiles(projectRecord(), &pcbScene, files, nullptr));
        if (drillSide != PCBSourceSide::SharedMechanical) {
            PCBSourceRecord* drill = sourceNamed("board.drl");
            ASSERT_NE(drill, nullptr);
            drill->sourceSide = drillSide;
            drill->classificationSource = PCBClassificationSource::User;
        }
        QString error;
        ASSERT_TRUE(
            PCBSourceService::reconcileCoordinatePlacement(projectRecord(), &pcbScene, &error))
            << error.toStdString();
        PCBSourceService::refreshBoardMode(pcb());
    }
    PCBSourceRecord* sourceNamed(const char* name)
    {
        for (PCBSourceRecord& record : pcb().sources)
            if (record.originalFileName == QLatin1String(name))
                return &record;
        ADD_FAILURE() << name;
        return nullptr;
    }
    QList<Mesh*> meshesOf(const char* name, PCBExecutionSide side)
    {
        QList<Mesh*> meshes;
        if (PCBSourceRecord* record = sourceNamed(name))
            for (Graphics* layer :
                 PCBSourceService::graphicsForSourceSide(project(), *record, side))
                for (const std::string& uuid : layer->getMeshesUuidList())
                    if (Mesh* mesh = scene()->getMeshById(uuid))
                        meshes.append(mesh);
        return meshes;
    }

    std::unique_ptr<QStackedWidget> stack;
    PCBAlignmentWidget* topPage = nullptr;
    PCBAlignmentWidget* bottomPage = nullptr;
    std::unique_ptr<PCBAlignmentController> controller;
};
