// The drill file's side on the layer mapping page keeps its own choice:
// picked on its card, it stays when another layer's side is then picked
// as Shared, Top and Bottom in turn; a drill file the user never mapped
// still goes where the board is drilled from. Driven by mouse and keys on
// the cards of the page bound to the project by the wizard's controller,
// on a headless application.
#include "tests/pcb/PcbAlignmentFixture.h"
#include "tests/pcb/PcbPinGizmo.h"
#include "tests/support/WaitFor.h"

#include "pcb/workflow/PCBWorkflowController.h"
#include "pcb/workflow/wizard/PCBLayerMappingPanel.h"
#include "pcb/workflow/wizard/PCBMappingComboBox.h"

#include <QAbstractItemView>
#include <QGroupBox>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {

using SourceSide = PCBSourceSide;
using Layer = PCBLayerType;

class PcbDrillSideKept : public PcbAlignmentFixture
{
protected:
    void TearDown() override
    {
        wizard.reset();
        PcbAlignmentFixture::TearDown();
    }
    void add(const char* id, SourceSide side, Layer type)
    {
        PCBSourceRecord record;
        record.sourceId = QString::fromLatin1(id);
        record.originalFileName = record.sourceId + QStringLiteral(".gbr");
        record.sourceSide = side;
        record.layerType = type;
        record.executionSide = PCBSourceService::executionSide(side);
        record.status = PCBParseStatus::Ready;
        record.strMappingState = QStringLiteral("Mapped");
        record.classificationSource = PCBClassificationSource::FileName;
        pcb().sources.append(record);
    }
    const PCBSourceRecord& record(const char* id)
    {
        for (const PCBSourceRecord& r : pcb().sources)
            if (r.sourceId == QLatin1String(id))
                return r;
        ADD_FAILURE() << id;
        return pcb().sources.front();
    }
    void makeWizard()
    {
        PCBSourceService::refreshBoardMode(pcb());
        mappingStack = std::make_unique<QStackedWidget>();
        mappingStack->addWidget(new QWidget());
        panel = new PCBLayerMappingPanel();
        mappingStack->addWidget(panel);
        wizard = std::make_unique<PCBWorkflowController>(&facade, boundPinGizmo(facade),
                                                         mappingStack.get(), &host);
        wizard->bindPage(panel);
        wizard->refreshMappingPanel();
        mappingStack->setCurrentWidget(panel);
        mappingStack->resize(420, 760);
        mappingStack->show();
    }
    // The user opens the side list on the file's card and walks to `side`
    // with the arrow keys; the page is filled again afterwards.
    void pickSide(const char* id, SourceSide side)
    {
        QPointer<QGroupBox> card;
        for (QGroupBox* c : panel->findChildren<QGroupBox*>(QStringLiteral("mappingCard")))
            if (c->property("sourceId").toString() == QLatin1String(id))
                card = c;
        ASSERT_FALSE(card.isNull()) << id;
        auto* box = card->findChild<PCBMappingComboBox*>(QStringLiteral("pcbSideCombo"));
        ASSERT_NE(box, nullptr);
        const int target = box->findData(int(side));
        ASSERT_GE(target, 0);
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_TRUE(
            testwait::pumpUntil("the side list open", [&] { return box->view()->isVisible(); }));
        QAbstractItemView* list = box->view();
        for (int k = list->currentIndex().row(); k < target; ++k)
            QTest::keyClick(list, Qt::Key_Down);
        for (int k = list->currentIndex().row(); k > target; --k)
            QTest::keyClick(list, Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_TRUE(testwait::pumpUntil("the page refilled", [&] { return card.isNull(); }));
    }

    QWidget host;
    std::unique_ptr<QStackedWidget> mappingStack;
    PCBLayerMappingPanel* panel = nullptr;
    std::unique_ptr<PCBWorkflowController> wizard;
};

} // namespace

TEST_F(PcbDrillSideKept, TheDrillFileKeepsTheSideTheUserPicked)
{
    add("top", SourceSide::Top, Layer::Copper);
    add("bottom", SourceSide::Bottom, Layer::Copper);
    add("drill", SourceSide::SharedMechanical, Layer::Drill);
    ASSERT_NO_FATAL_FAILURE(makeWizard());
    // Never mapped by the user: Shared, drilled from the Top of a two-sided
    // board with its dowel pins.
    EXPECT_EQ(record("drill").sourceSide, SourceSide::SharedMechanical);
    EXPECT_EQ(record("drill").executionSide, PCBExecutionSide::Top);

    ASSERT_NO_FATAL_FAILURE(pickSide("drill", SourceSide::Top));
    EXPECT_EQ(record("drill").sourceSide, SourceSide::Top);
    EXPECT_EQ(record("drill").executionSide, PCBExecutionSide::Top);
    for (SourceSide other : {SourceSide::SharedMechanical, SourceSide::Top, SourceSide::Bottom}) {
        SCOPED_TRACE(int(other));
        ASSERT_NO_FATAL_FAILURE(pickSide("bottom", other));
        ASSERT_EQ(record("bottom").sourceSide, other);
        EXPECT_EQ(record("drill").sourceSide, SourceSide::Top);
        EXPECT_EQ(record("drill").executionSide, PCBExecutionSide::Top);
    }

    // Picked as shared, it is drilled from the side the board is machined
    // from first: the Top of a two-sided board, the Bottom of a board
    // machined from the Bottom alone.
    ASSERT_NO_FATAL_FAILURE(pickSide("drill", SourceSide::SharedMechanical));
    EXPECT_EQ(record("drill").sourceSide, SourceSide::SharedMechanical);
    EXPECT_EQ(record("drill").executionSide, PCBExecutionSide::Top);
    ASSERT_NO_FATAL_FAILURE(pickSide("top", SourceSide::Bottom));
    EXPECT_EQ(pcb().boardMode, PCBBoardMode::SingleBottom);
    EXPECT_EQ(record("drill").sourceSide, SourceSide::SharedMechanical);
    EXPECT_EQ(record("drill").executionSide, PCBExecutionSide::Bottom);
}

TEST_F(PcbDrillSideKept, ADrillFileNeverMappedFollowsTheBoard)
{
    add("top", SourceSide::Top, Layer::Copper);
    add("drill", SourceSide::SharedMechanical, Layer::Drill);
    ASSERT_NO_FATAL_FAILURE(makeWizard());
    EXPECT_EQ(record("drill").sourceSide, SourceSide::SharedMechanical);
    EXPECT_EQ(record("drill").executionSide, PCBExecutionSide::Top);
    add("bottom", SourceSide::Unknown, Layer::Copper);
    wizard->refreshMappingPanel();
    ASSERT_NO_FATAL_FAILURE(pickSide("bottom", SourceSide::Bottom));
    EXPECT_EQ(record("drill").sourceSide, SourceSide::SharedMechanical);
    EXPECT_EQ(record("drill").executionSide, PCBExecutionSide::Top);
    ASSERT_NO_FATAL_FAILURE(pickSide("top", SourceSide::Bottom));
    EXPECT_EQ(record("drill").sourceSide, SourceSide::SharedMechanical);
    EXPECT_EQ(record("drill").executionSide, PCBExecutionSide::Bottom);
}
