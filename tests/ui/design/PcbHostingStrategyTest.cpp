// Hosting the PCB wizard's strategy pages on the Design page: an edit of a
// card on the page shown brings the main button up to date and keeps what
// the user had selected on the canvas; entering another page starts afresh.
#include "model/Graphics.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineSelectionTables.h"
#include "pcb/workflow/PCBWorkflowController.h"
#include "pcb/workflow/strategy/PCBStrategyWidget.h"
#include "scene/MeshType.h"
#include "tests/ui/design/DesignPageFixture.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <algorithm>

namespace {

using designpage::DesignPageTest;

// Sets up a single-sided board whose two copper files are already on the canvas, enters one
// strategy page and edits it by keyboard as a user would. The card's switch writes to the
// project's layer strategies and the controller signals the change; the tests then read the main
// button, the canvas selection and the stored wizard page. The copper sources have to be in the
// project before the strategy page is entered, because that is when its cards are filled. The
// outline selection tables outlive a single fixture, so they are reset both before and after each
// test.
class PcbHostingStrategy : public DesignPageTest
{
protected:
    void SetUp() override
    {
        DesignPageTest::SetUp();
        PCBOutlineSelectionTables::reset();
        project().emSchemeType = SchemeType::PCB;
        project().bCurSchemeWidget = true;
        SchemeInfoPCB& pcb = project().SchemeInfoPCB;
        pcb.boardMode = PCBBoardMode::SingleTop;
        // The layers span X 10 to 15 and X 30 to 35, so they do not overlap and each can be
        // selected as a mesh of its own.
        copper = copperLayer("top-copper", 1, 10.0f);
        other = copperLayer("second-copper", 2, 30.0f);

        showPageWithoutView();
        controller = page->findChild<PCBWorkflowController*>();
        pages = page->findChild<QStackedWidget*>(QStringLiteral("stackedWidgetScheme"));
        next = page->findChild<QPushButton*>(QStringLiteral("btnTxtMainNext"));
        auto* rightPanel = page->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
        // A failed assertion here ends the setup, and the test body is then skipped, so the tests
        // use these pointers without checking them again.
        ASSERT_TRUE(controller && pages && next && rightPanel);
        // A widget counts as visible only when all its ancestors are shown, so the panel has to be
        // shown before the stack's visibility is asserted below.
        page->findChild<QWidget*>(QStringLiteral("widgetRight"))->show();
        rightPanel->setCurrentIndex(0);

        strategy = new PCBStrategyWidget(projectRecord(), page->pageScene());
        strategy->setContext(pcb.boardMode, PCBExecutionSide::Top);
        page->addSchemeWidget(strategy, false);
        pages->setCurrentWidget(strategy); // entering fills the page
        ASSERT_TRUE(pages->isVisible());
    }
    void TearDown() override
    {
        PCBOutlineSelectionTables::reset();
        DesignPageTest::TearDown();
    }

    // A Top copper file placed as one line layer of the work system.
    Mesh* copperLayer(const QString& id, int graphicsId, float x)
    {
        // Each file is a flat box 5 wide and 2 high, starting at the given X.
        Mesh* mesh = box(MeshType::Vector2D, {x, 10.0f, 0.0f}, {x + 5.0f, 12.0f, 0.0f});
        entry(graphicsId, 2, {mesh}, id);
        PCBSourceRecord record;
        record.sourceId = id;
        record.originalFileName = id + QStringLiteral(".gtl");
        record.layerType = PCBLayerType::Copper;
        record.sourceSide = PCBSourceSide::Top;
        record.executionSide = PCBExecutionSide::Top;
        record.status = PCBParseStatus::Ready;
        record.strMappingState = QStringLiteral("UserConfirmed");
        // The graphics id and the mesh uuid tie the record to the entry placed above, so each call
        // needs an id of its own.
        record.objectReference.graphicsId = graphicsId;
        record.objectReference.meshUuids = QStringList{QString::fromStdString(mesh->uuid)};
        project().SchemeInfoPCB.sources.append(record);
        return mesh;
    }
    // Several check boxes in a card can share this object name. Those with a currentLayerOnlyKey
    // property are passed over, which leaves the switch that turns the whole process on or off.
    // Null means that there is no such card or switch.
    QCheckBox* copperSwitch() const
    {
        for (QFrame* card : strategy->findChildren<QFrame*>(QStringLiteral("strategyCard")))
            if (card->property("pcbLayerType").toInt() == int(PCBLayerType::Copper))
                for (QCheckBox* box : card->findChildren<QCheckBox*>("chkSwitchPCBStrategy"))
                    if (!box->property("currentLayerOnlyKey").isValid())
                        return box;
        return nullptr;
    }
    bool selected(const Mesh* mesh) const
    {
        const auto meshes = facade->getSelectedMeshes();
        return std::find(meshes.begin(), meshes.end(), mesh) != meshes.end();
    }
    // The pointer leads into the project's own list, so the tests look it up again after an edit
    // instead of keeping it: a change to the list could leave a kept one dangling.
    const PCBLayerStrategyInfo* copperProcess() const
    {
        for (const PCBLayerStrategyInfo& p : project().SchemeInfoPCB.layerStrategies)
            if (p.executionSide == PCBExecutionSide::Top && p.layerType == PCBLayerType::Copper)
                return &p;
        return nullptr;
    }

    PCBWorkflowController* controller = nullptr;
    QStackedWidget* pages = nullptr;
    QPushButton* next = nullptr;
    PCBStrategyWidget* strategy = nullptr;
    Mesh* copper = nullptr;
    Mesh* other = nullptr;
};

TEST_F(PcbHostingStrategy, AnEditOfACardKeepsTheCanvasSelectionAndUpdatesTheMainButton)
{
    QCheckBox* enable = copperSwitch();
    ASSERT_NE(enable, nullptr);
    ASSERT_NE(copperProcess(), nullptr);
    ASSERT_TRUE(copperProcess()->machiningEnabled);
    const int index = pages->indexOf(strategy);
    facade->selectedMeshes({copper->uuid, other->uuid});
    ASSERT_TRUE(selected(copper) && selected(other));
    // Out of step on purpose: the edit must bring it back in line.
    next->setEnabled(!controller->canAdvance(index));
    // An empty text is neither of the two expected ones, so the text check below passes only if
    // the edit writes it anew.
    next->setText(QString());
    QSignalSpy data(controller, &PCBWorkflowController::sigPCBDataChanged);

    enable->setFocus();
    // Space toggles the focused check box through its normal input path, so the page reacts as it
    // does to a user and not to a direct setter call.
    QTest::keyClick(enable, Qt::Key_Space);
    ASSERT_EQ(data.count(), 1);
    ASSERT_FALSE(copperProcess()->machiningEnabled);

    EXPECT_TRUE(selected(copper));
    EXPECT_TRUE(selected(other));
    EXPECT_EQ(pages->currentWidget(), strategy);
    // The controller is asked again because the edit may have changed its answer since the button
    // was set to the opposite.
    EXPECT_EQ(next->isEnabled(), controller->canAdvance(index));
    EXPECT_EQ(next->text(), controller->isTerminalPage(index) ? "Generate Path" : "Next");
    EXPECT_EQ(project().SchemeInfoPCB.strCurrentWizardPageId, "strategy_top");

    // Entering a page is a fresh start: the setup page drops the selection.
    pages->setCurrentIndex(0);
    EXPECT_FALSE(selected(copper));
    EXPECT_FALSE(selected(other));
}

// A disabled Generate button says on it what keeps it disabled, and the
// reason follows the page's edits.
TEST_F(PcbHostingStrategy, ADisabledGenerateButtonSaysWhy)
{
    const int index = pages->indexOf(strategy);
    ASSERT_TRUE(controller->isTerminalPage(index));
    ASSERT_NE(copperProcess(), nullptr);
    ASSERT_TRUE(copperProcess()->machiningEnabled);
    // No tool is chosen yet. The last check needs this: with the process on again, the missing
    // tool is the reason that remains.
    ASSERT_TRUE(copperProcess()->toolId.isEmpty());
    QCheckBox* enable = copperSwitch();
    ASSERT_NE(enable, nullptr);

    // An edit of the page brings the button up to date.
    enable->setFocus();
    QTest::keyClick(enable, Qt::Key_Space);
    ASSERT_FALSE(copperProcess()->machiningEnabled);
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(next->toolTip(), "Enable at least one PCB machining process.");

    // The button stays disabled after this second toggle, so only the changed tooltip shows that
    // the reason was worked out again.
    QTest::keyClick(enable, Qt::Key_Space);
    ASSERT_TRUE(copperProcess()->machiningEnabled);
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(next->toolTip(), "Select a machining tool for the Top copper layer.");
}

} // namespace
