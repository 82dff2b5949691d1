// The layer mapping page bound to the project by the wizard's controller:
// a file's new side and type written into its source record (state, reason,
// classification, the place of a reviewed file, the Bottom alignment when a
// layer is taken in or out), the page refilled afterwards, the selection of
// a hidden file, and a deletion the user confirms or declines; and the
// strategy pages' edits reaching the main button; what entering a page
// shows.
#include "tests/pcb/PcbAlignmentFixture.h"
#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"

#include "pcb/workflow/PCBWorkflowController.h"
#include "pcb/workflow/strategy/PCBStrategyWidget.h"
#include "pcb/workflow/wizard/PCBLayerMappingPanel.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

using Side = PCBExecutionSide;
using Layer = PCBLayerType;
using SourceSide = PCBSourceSide;

class PcbWizardBinding : public PcbAlignmentFixture
{
protected:
    void TearDown() override
    {
        wizard.reset();
        PcbAlignmentFixture::TearDown();
    }

    void makeWizard()
    {
        stack = std::make_unique<QStackedWidget>();
        stack->addWidget(new QWidget());
        panel = new PCBLayerMappingPanel();
        stack->addWidget(panel);
        wizard = std::make_unique<PCBWorkflowController>(&facade, stack.get(), &host);
        wizard->bindPage(panel);
        wizard->refreshMappingPanel();
        stack->setCurrentWidget(panel);
    }

    PCBSourceRecord& add(const char* id, SourceSide side, Layer type, const char* state)
    {
        PCBSourceRecord record;
        record.sourceId = QString::fromLatin1(id);
        record.originalFileName = record.sourceId + QStringLiteral(".gbr");
        record.sourceSide = side;
        record.layerType = type;
        record.executionSide = PCBSourceService::executionSide(side);
        record.status = PCBParseStatus::Ready;
        record.strMappingState = QString::fromLatin1(state);
        pcb().sources.append(record);
        return pcb().sources.last();
    }
    PCBSourceRecord* record(const char* id)
    {
        for (PCBSourceRecord& r : pcb().sources)
            if (r.sourceId == QLatin1String(id))
                return &r;
        return nullptr;
    }
    void alignBottom()
    {
        pcb().bottomFace.alignmentState = PCBAlignmentState::Aligned;
        pcb().bottomFace.alignmentAlgorithmVersion = QStringLiteral("outline-1");
        pcb().bottomFace.alignmentMessage = QStringLiteral("Aligned.");
    }
    int shownType(const QString& id) const
    {
        for (const PCBLayerMappingPanel::MappingItem& item : panel->mappings())
            if (item.sourceId == id)
                return item.layerType;
        return -1;
    }

    QWidget host;
    PCBLayerMappingPanel* panel = nullptr;
    std::unique_ptr<PCBWorkflowController> wizard;
};

} // namespace

TEST_F(PcbWizardBinding, ARepeatedMappingRewritesStateReasonAndClassification)
{
    add("f", SourceSide::Top, Layer::Copper, "UserConfirmed");
    add("b", SourceSide::Bottom, Layer::Copper, "UserConfirmed");
    makeWizard();
    QSignalSpy data(wizard.get(), &PCBWorkflowController::sigPCBDataChanged);
    ProjectManager::getInstance().setIsProjectChanged(false);

    // Shared copper needs a look.
    emit panel->sigMappingChanged("f", int(SourceSide::SharedMechanical), int(Layer::Copper));
    PCBSourceRecord* f = record("f");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->strMappingState, "NeedsReview");
    EXPECT_EQ(f->mappingReason, "The user mapping is incomplete or incompatible.");
    EXPECT_EQ(f->classificationSource, PCBClassificationSource::User);
    EXPECT_EQ(f->executionSide, Side::Unassigned);
    EXPECT_FALSE(f->machiningEnabled);
    EXPECT_FALSE(f->preserveImportMappingPosition) << "it was confirmed before";
    EXPECT_TRUE(changed());
    EXPECT_EQ(data.count(), 1);

    // Mapped again as a Bottom drill: confirmed, an Excellon file, machined.
    emit panel->sigMappingChanged("f", int(SourceSide::Bottom), int(Layer::Drill));
    EXPECT_EQ(f->strMappingState, "UserConfirmed");
    EXPECT_EQ(f->mappingReason, "Confirmed by the user.");
    EXPECT_EQ(f->strSourceKind, "Excellon");
    EXPECT_EQ(f->executionSide, Side::Bottom);
    EXPECT_TRUE(f->machiningEnabled);
    EXPECT_TRUE(f->preserveImportMappingPosition) << "it needed review";
    EXPECT_EQ(pcb().boardMode, PCBBoardMode::SingleBottom);
    // The page shows it once the click has been handled.
    ASSERT_TRUE(testwait::pumpUntil("the page refilled",
                                    [&] { return shownType("f") == int(Layer::Drill); }));
    emit panel->sigMappingChanged("f", int(SourceSide::Bottom), int(Layer::Copper));
    EXPECT_EQ(f->strSourceKind, "Gerber");

    // An id the project does not hold changes nothing.
    const SchemeInfoPCB before = pcb();
    emit panel->sigMappingChanged("gone", int(SourceSide::Top), int(Layer::Copper));
    EXPECT_EQ(pcb(), before);
}

TEST_F(PcbWizardBinding, AFormerConflictRowKeepsItsPlaceAtTheHead)
{
    add("conflict", SourceSide::Top, Layer::Outline, "Conflict");
    add("review", SourceSide::Unknown, Layer::Unknown, "NeedsReview");
    add("plain", SourceSide::Top, Layer::Copper, "UserConfirmed");
    makeWizard();
    for (const char* id : {"conflict", "review", "plain"})
        emit panel->sigMappingChanged(id, int(SourceSide::Top), int(Layer::Silkscreen));
    EXPECT_TRUE(record("conflict")->preserveImportMappingPosition);
    EXPECT_TRUE(record("review")->preserveImportMappingPosition);
    EXPECT_FALSE(record("plain")->preserveImportMappingPosition);
    // Once kept, always kept.
    emit panel->sigMappingChanged("conflict", int(SourceSide::Top), int(Layer::Copper));
    EXPECT_TRUE(record("conflict")->preserveImportMappingPosition);
}

TEST_F(PcbWizardBinding, OnlyALayerTakenInOrOutResetsTheBottomAlignment)
{
    add("cu", SourceSide::Top, Layer::Copper, "UserConfirmed");
    add("ignored", SourceSide::Bottom, Layer::Ignore, "UserConfirmed");
    makeWizard();
    struct Case
    {
        const char* what;
        const char* id;
        SourceSide side;
        Layer type;
        bool reset;
    };
    const Case cases[] = {
        {"Top copper to Bottom copper", "cu", SourceSide::Bottom, Layer::Copper, false},
        {"Copper to Ignore", "cu", SourceSide::Bottom, Layer::Ignore, true},
        {"Ignore to Ignore, nothing changed", "ignored", SourceSide::Bottom, Layer::Ignore, false},
        {"Ignore to Bottom copper", "ignored", SourceSide::Bottom, Layer::Copper, true},
    };
    for (const Case& c : cases) {
        alignBottom();
        emit panel->sigMappingChanged(c.id, int(c.side), int(c.type));
        EXPECT_EQ(pcb().bottomFace.alignmentState == PCBAlignmentState::NotChecked, c.reset)
            << c.what;
        EXPECT_EQ(pcb().bottomFace.alignmentMessage.isEmpty(), c.reset) << c.what;
        EXPECT_EQ(pcb().bottomFace.alignmentAlgorithmVersion.isEmpty(), c.reset) << c.what;
    }
}

TEST_F(PcbWizardBinding, AReadOnlyPartIsNotRemapped)
{
    add("cu", SourceSide::Top, Layer::Copper, "UserConfirmed");
    makeWizard();
    pcb().bReadOnly = true;
    ProjectManager::getInstance().setIsProjectChanged(false);
    const SchemeInfoPCB before = pcb();
    emit panel->sigMappingChanged("cu", int(SourceSide::Bottom), int(Layer::Ignore));
    ModalScript boxes;
    emit panel->sigDeleteSourceRequested("cu");
    EXPECT_EQ(pcb(), before);
    EXPECT_FALSE(changed());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(PcbWizardBinding, SelectingAHiddenFileOnlyClearsTheSelection)
{
    importAndPlaceBoard();
    makeWizard();
    const QString id = sourceNamed("board-top.gtl")->sourceId;
    emit panel->sigSourceSelected(id);
    EXPECT_FALSE(facade.getSelectedMeshes().empty());

    QGroupBox* card = nullptr;
    for (QGroupBox* c : panel->findChildren<QGroupBox*>(QStringLiteral("mappingCard")))
        if (c->property("sourceId").toString() == id)
            card = c;
    ASSERT_NE(card, nullptr);
    auto* shown = card->findChild<QCheckBox*>(QStringLiteral("chkIsShowMappingSource"));
    ASSERT_NE(shown, nullptr);
    QTest::mouseClick(shown, Qt::LeftButton);
    ASSERT_TRUE(panel->hiddenSources().contains(id));
    emit panel->sigSourceSelected(id);
    EXPECT_TRUE(facade.getSelectedMeshes().empty());
}

TEST_F(PcbWizardBinding, AFileIsDeletedOnlyWhenTheUserConfirms)
{
    importAndPlaceBoard();
    makeWizard();
    const QString id = sourceNamed("board-outline.gko")->sourceId;
    const int count = pcb().sources.size();
    QSignalSpy validity(wizard.get(), &PCBWorkflowController::sigMappingValidityChanged);

    ModalScript boxes;
    boxes.answer(int(QMessageBox::Cancel));
    emit panel->sigDeleteSourceRequested(id);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Tip");
    EXPECT_EQ(boxes.boxes[0].text,
              "This action cannot be undone. Delete PCB file \"board-outline.gko\"?");
    EXPECT_EQ(pcb().sources.size(), count);

    boxes.answer(int(QMessageBox::Ok));
    emit panel->sigDeleteSourceRequested(id);
    EXPECT_EQ(pcb().sources.size(), count - 1);
    EXPECT_EQ(PCBSourceService::findSourceById(pcb(), id), nullptr);
    EXPECT_EQ(panel->mappings().size(), count - 1);
    EXPECT_EQ(validity.count(), 1);
}

TEST_F(PcbWizardBinding, StrategyEditsReachTheMainButtonOnce)
{
    add("cu", SourceSide::Top, Layer::Copper, "UserConfirmed");
    pcb().boardMode = PCBBoardMode::SingleTop;
    makeWizard();
    auto* page = new PCBStrategyWidget();
    page->setContext(pcb().boardMode, Side::Top);
    stack->addWidget(page);
    wizard->bindPage(page);
    wizard->bindPage(page);
    ASSERT_TRUE(wizard->isTerminalPage(stack->indexOf(page)));
    QSignalSpy data(wizard.get(), &PCBWorkflowController::sigPCBDataChanged);
    QSignalSpy validity(wizard.get(), &PCBWorkflowController::sigMappingValidityChanged);

    emit page->sigStrategyChanged();
    EXPECT_EQ(data.count(), 1) << "bound once";
    EXPECT_EQ(validity.count(), 1);
    // A replaced copper tool matters only on the shown last page.
    emit page->sigCopperToolReplaced();
    EXPECT_EQ(validity.count(), 1);
    stack->setCurrentWidget(page);
    emit page->sigCopperToolReplaced();
    EXPECT_EQ(validity.count(), 2);
}

TEST_F(PcbWizardBinding, EnteringAPageShowsItsLayersAsTheProjectNowIs)
{
    importAndPlaceBoard();
    makeWizard();
    auto* topStrategy = new PCBStrategyWidget();
    topStrategy->setContext(pcb().boardMode, Side::Top);
    stack->addWidget(topStrategy);
    wizard->bindPage(topStrategy);
    const auto allShown = [&](const char* name, Side side) {
        const QList<Mesh*> meshes = meshesOf(name, side);
        bool shown = !meshes.isEmpty();
        for (Mesh* mesh : meshes)
            shown = shown && mesh->visibility();
        return shown;
    };
    const auto noneShown = [&](const char* name, Side side) {
        for (Mesh* mesh : meshesOf(name, side))
            if (mesh->visibility())
                return false;
        return true;
    };

    // A file hidden while another page is shown is hidden on entering the
    // mapping page.
    stack->setCurrentIndex(0);
    const QString id = sourceNamed("board-top.gtl")->sourceId;
    QGroupBox* card = nullptr;
    for (QGroupBox* c : panel->findChildren<QGroupBox*>(QStringLiteral("mappingCard")))
        if (c->property("sourceId").toString() == id)
            card = c;
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card->findChild<QCheckBox*>(QStringLiteral("chkIsShowMappingSource")),
                      Qt::LeftButton);
    ASSERT_TRUE(panel->hiddenSources().contains(id));
    ASSERT_TRUE(allShown("board-top.gtl", Side::Top));
    QSignalSpy view(wizard.get(), &PCBWorkflowController::sigViewUpdateRequested);
    stack->setCurrentWidget(panel);
    wizard->handleAlignmentPageChanged(stack->indexOf(panel));
    EXPECT_TRUE(noneShown("board-top.gtl", Side::Top));
    EXPECT_TRUE(allShown("board-bottom.gbl", Side::Bottom));
    EXPECT_EQ(view.count(), 1);

    // The Top strategy page is refilled on entry and shows the Top side's
    // layers only.
    ASSERT_EQ(topStrategy->findChildren<QFrame*>(QStringLiteral("strategyCard")).size(), 0);
    stack->setCurrentWidget(topStrategy);
    wizard->restoreCurrentPageView();
    EXPECT_GT(topStrategy->findChildren<QFrame*>(QStringLiteral("strategyCard")).size(), 0);
    EXPECT_TRUE(allShown("board-top.gtl", Side::Top));
    EXPECT_TRUE(noneShown("board-bottom.gbl", Side::Bottom));
    EXPECT_EQ(view.count(), 2);
}
