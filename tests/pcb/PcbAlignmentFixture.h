#pragma once
// A double-sided PCB project on 100 × 80 × 1.6 stock on a headless
// application, with a page stack holding a Top and a Bottom alignment page
// and a controller over them; the process-wide pin lists start empty.
// Links: pcb_workflow, workspace, render.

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
        controller = std::make_unique<PCBAlignmentController>(&facade, stack.get());
        controller->bindPage(topPage);
        controller->bindPage(bottomPage);
    }

    bool changed() { return ProjectManager::getInstance().getIsProjectChanged(); }

    std::unique_ptr<QStackedWidget> stack;
    PCBAlignmentWidget* topPage = nullptr;
    PCBAlignmentWidget* bottomPage = nullptr;
    std::unique_ptr<PCBAlignmentController> controller;
};
