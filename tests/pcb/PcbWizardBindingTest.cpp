// The layer mapping page bound to the project by the wizard's controller:
// a file's new side and type written into its source record (state, reason,
// classification, the place of a reviewed file, the Bottom alignment when a
// layer is taken in or out), the page refilled afterwards, the selection of
// a hidden file, and a deletion the user confirms or declines; and the
// strategy pages' edits reaching the main button; the board outline chosen
// on a strategy page (the copper tools forgotten, a refusal's warning,
// nothing on a read-only part) and its "current layer only" view; what
// entering a page shows and sets up: the pick filter lifted, an outline
// whose generated layer was deleted dropped, and the Top move started on
// entering the Top alignment page when the Top layers lie outside the stock.
#include "tests/pcb/PcbAlignmentFixture.h"
#include "tests/pcb/PcbPinGizmo.h"
#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"

#include "pcb/model/PCBOutlineFallbackState.h"
#include "pcb/services/outline/PCBOutlineRepresentationCache.h"
#include "pcb/services/outline/PCBOutlineSelectionService.h"
#include "pcb/services/outline/PCBOutlineSelectionTables.h"
#include "pcb/workflow/PCBWorkflowController.h"
#include "pcb/workflow/PCBWorkflowControllerStrategyBinding.h"
#include "pcb/workflow/strategy/PCBStrategyWidget.h"
#include "pcb/workflow/wizard/PCBLayerMappingPanel.h"
#include "render/core/Geometry.h"
#include "scene/GridMesh.h"
#include "scene/MeshType.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QJsonArray>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Side = PCBExecutionSide;
using Layer = PCBLayerType;
using SourceSide = PCBSourceSide;
using Mode = PCBOutlineFallbackMode;
using Outline = PCBOutlineSelectionService;

// Drives the wizard's controller through the signals of its pages, mostly emitted by the tests
// themselves. Real clicks are used where the widget's own state matters. A test usually adds its
// sources, calls makeWizard(), adds further pages, and then compares the project, the scene and
// the counts of the controller's signals.
class PcbWizardBinding : public PcbAlignmentFixture
{
protected:
    void SetUp() override
    {
        PcbAlignmentFixture::SetUp();
        PCBOutlineSelectionTables::reset();
    }
    void TearDown() override
    {
        // The fixture's members outlive TearDown(), so the wizard is destroyed here by hand, while
        // the facade and the pages it was built on still exist.
        wizard.reset();
        // Erasing takes the scene as its key, so it has to happen before the base fixture is torn
        // down.
        for (const QByteArray& scope : representationScopes())
            eraseRepresentation(scene(), scope);
        PCBOutlineSelectionTables::reset();
        PcbAlignmentFixture::TearDown();
    }

    // Call this after adding the sources, because the mapping page is filled from the project
    // here. The page is bound before it is filled and shown last.
    void makeWizard()
    {
        stack = std::make_unique<QStackedWidget>();
        // An empty page at index 0. Tests switch to it to leave the mapping page or a later one.
        stack->addWidget(new QWidget());
        panel = new PCBLayerMappingPanel();
        stack->addWidget(panel);
        wizard = std::make_unique<PCBWorkflowController>(&facade, boundPinGizmo(facade),
                                                         stack.get(), &host);
        wizard->bindPage(panel);
        wizard->refreshMappingPanel();
        stack->setCurrentWidget(panel);
    }

    // Adds a record without any drawn layer, which is enough for the mapping tests. The returned
    // reference points into the project's list, so use it before another source is appended.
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
    // Looks the record up in the project itself, so changes made by the controller show through
    // the pointer. The result is null for an unknown id.
    PCBSourceRecord* record(const char* id)
    {
        for (PCBSourceRecord& r : pcb().sources)
            if (r.sourceId == QLatin1String(id))
                return &r;
        return nullptr;
    }
    // Fills the three fields a reset clears, so that a test can see each of them go or stay.
    void alignBottom()
    {
        pcb().bottomFace.alignmentState = PCBAlignmentState::Aligned;
        pcb().bottomFace.alignmentAlgorithmVersion = QStringLiteral("outline-1");
        pcb().bottomFace.alignmentMessage = QStringLiteral("Aligned.");
    }
    // Reads the type from the page's own items, not from the project, so it shows whether the page
    // has been refilled. It returns -1 if the page has no such file.
    int shownType(const QString& id) const
    {
        for (const PCBLayerMappingPanel::MappingItem& item : panel->mappings())
            if (item.sourceId == id)
                return item.layerType;
        return -1;
    }

    // Set the board mode before calling this, because the page takes it over here. The page is
    // bound but not shown: the stack keeps its current widget until the test switches.
    PCBStrategyWidget* addStrategyPage(Side side)
    {
        auto* page = new PCBStrategyWidget(projectRecord(), pageScene());
        page->setContext(pcb().boardMode, side);
        stack->addWidget(page);
        wizard->bindPage(page);
        return page;
    }
    // A line mesh drawing the closed rectangle from (x0, y0) to (x1, y1).
    Mesh* contour(float x0, float y0, float x1, float y1)
    {
        const std::vector<glm::vec2> c = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        auto* geometry = new Geometry();
        geometry->drawMode = Geometry::kLines;
        // Each pass adds one segment, and the modulo leads the last corner back to the first. Four
        // corners give eight points, and the contour counts as closed.
        for (std::size_t i = 0; i < c.size(); ++i) {
            geometry->position.data.emplace_back(c[i], 0.0f);
            geometry->position.data.emplace_back(c[(i + 1) % c.size()], 0.0f);
        }
        auto* mesh = new Mesh(geometry, nullptr, MeshType::Vector2D);
        scene()->add("pcb", mesh);
        return mesh;
    }
    // A Top file whose layer holds the given meshes.
    void addDrawnSource(const char* id, Layer type, const QList<Mesh*>& meshes)
    {
        // The layer names its meshes by uuid and must be in the Top system's list before the
        // record refers to it. The meshes have to be in the scene already, as contour() leaves
        // them.
        auto* layer = new Graphics();
        layer->setId(nextLayerId++);
        layer->setName(QString::fromLatin1(id));
        layer->setType(static_cast<GraphicsType>(2));
        layer->setShowState(true);
        std::vector<std::string> uuids;
        for (const Mesh* mesh : meshes)
            uuids.push_back(mesh->uuid);
        layer->setMeshesUuidList(uuids);
        QList<Graphics*> layers = top->getGraphics();
        layers.append(layer);
        top->setGraphics(layers);
        // The id is written at once through the reference add() returns, before the list can grow
        // again.
        add(id, SourceSide::Top, type, "UserConfirmed").objectReference.graphicsId = layer->getId();
    }
    // The side's copper and silkscreen processes with the tools the user
    // picked; the copper ones are what an outline change forgets.
    void pickTools(Side side)
    {
        // Starts from an empty list, so repeated calls give the same two strategies. Both get
        // identical tools: the silkscreen one is the control that shows an outline change touches
        // copper alone.
        pcb().layerStrategies.clear();
        for (Layer type : {Layer::Copper, Layer::Silkscreen}) {
            PCBLayerStrategyInfo strategy;
            strategy.strategyId = QStringLiteral("s%1").arg(int(type));
            strategy.executionSide = side;
            strategy.layerType = type;
            strategy.machiningEnabled = true;
            strategy.toolId = QStringLiteral("v-bit");
            strategy.parameters.insert(
                QStringLiteral("copperToolIds"),
                QJsonArray{QStringLiteral("v-bit"), QStringLiteral("end-mill")});
            strategy.parameters.insert(QStringLiteral("copperSecondToolVisible"), true);
            pcb().layerStrategies.append(strategy);
        }
    }
    // Compares the layer type and not the side, which is enough after pickTools(), as that leaves
    // one strategy per type. The pointer is good until the list is rebuilt.
    const PCBLayerStrategyInfo* strategyOf(Layer type)
    {
        for (const PCBLayerStrategyInfo& strategy : pcb().layerStrategies)
            if (strategy.layerType == type)
                return &strategy;
        return nullptr;
    }
    // True when the tool, the list of copper tools and the flag of the second tool are all gone. A
    // missing copper strategy gives false, so it does not pass for forgotten tools.
    bool copperToolsForgotten()
    {
        const PCBLayerStrategyInfo* copper = strategyOf(Layer::Copper);
        return copper && copper->toolId.isEmpty() &&
               copper->parameters.value(QStringLiteral("copperToolIds")).toArray().isEmpty() &&
               !copper->parameters.value(QStringLiteral("copperSecondToolVisible")).toBool();
    }
    void select(const QList<Mesh*>& meshes)
    {
        std::vector<std::string> uuids;
        for (const Mesh* mesh : meshes)
            uuids.push_back(mesh->uuid);
        facade.selectedMeshes(uuids);
    }
    static QString idOf(const Mesh* mesh) { return QString::fromStdString(mesh->uuid); }

    QWidget host;
    int nextLayerId = 40;
    // The stack owns the page; this pointer is set by makeWizard() and must not be used before it.
    PCBLayerMappingPanel* panel = nullptr;
    std::unique_ptr<PCBWorkflowController> wizard;
};

} // namespace

// One file is mapped several times, and each mapping rewrites what the one before left.
// preserveImportMappingPosition follows the state before the mapping: false while the file was
// confirmed, true once shared copper had put it under review.
TEST_F(PcbWizardBinding, ARepeatedMappingRewritesStateReasonAndClassification)
{
    add("f", SourceSide::Top, Layer::Copper, "UserConfirmed");
    add("b", SourceSide::Bottom, Layer::Copper, "UserConfirmed");
    makeWizard();
    QSignalSpy data(wizard.get(), &PCBWorkflowController::sigPCBDataChanged);
    // Clears the flag left by the setup, so changed() below speaks for the mapping alone.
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
    // The other file is Bottom copper. With this one moved there as well, nothing is left on the
    // Top.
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

// The user picks, on a flagged file's card, the very side and type it
// already has: that is a confirmation, written and shown like any mapping.
TEST_F(PcbWizardBinding, TheSameMappingPickedAgainOnTheCardIsAConfirmation)
{
    PCBSourceRecord& f = add("f", SourceSide::Top, Layer::Copper, "NeedsReview");
    f.mappingReason = QStringLiteral("Imported without a layer attribute.");
    f.classificationSource = PCBClassificationSource::GerberX2;
    makeWizard();
    // The list of the combo box opens and takes keys like a visible one, so the stack has to be
    // shown.
    stack->show();
    QSignalSpy data(wizard.get(), &PCBWorkflowController::sigPCBDataChanged);
    // Refilling the page deletes its cards. QPointer then turns null, which is how the wait
    // further down notices the refill.
    QPointer<QGroupBox> card;
    for (QGroupBox* c : panel->findChildren<QGroupBox*>(QStringLiteral("mappingCard")))
        if (c->property("sourceId").toString() == QLatin1String("f"))
            card = c;
    ASSERT_FALSE(card.isNull());
    ASSERT_TRUE(card->property("review").toBool());
    auto* type = card->findChild<QComboBox*>(QStringLiteral("pcbLayerTypeCombo"));
    ASSERT_NE(type, nullptr);
    // The combo box already holds Copper. Picking it again does not change the index, so a page
    // listening for index changes alone would miss this confirmation.
    ASSERT_EQ(type->currentData().toInt(), int(Layer::Copper));

    QTest::mouseClick(type, Qt::LeftButton);
    ASSERT_TRUE(testwait::pumpUntil("the list open", [&] { return type->view()->isVisible(); }));
    // Return takes the highlighted row, which is the current one, Copper.
    QTest::keyClick(type->view(), Qt::Key_Return);

    const PCBSourceRecord* written = record("f");
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->sourceSide, SourceSide::Top);
    EXPECT_EQ(written->layerType, Layer::Copper);
    EXPECT_EQ(written->strMappingState, "UserConfirmed");
    EXPECT_EQ(written->mappingReason, "Confirmed by the user.");
    EXPECT_EQ(written->classificationSource, PCBClassificationSource::User);
    EXPECT_TRUE(written->preserveImportMappingPosition) << "it needed review";
    EXPECT_GE(data.count(), 1);
    // The page is filled again from the project once the pick is handled.
    ASSERT_TRUE(testwait::pumpUntil("the page refilled", [&] { return card.isNull(); }));
    for (QGroupBox* c : panel->findChildren<QGroupBox*>(QStringLiteral("mappingCard")))
        EXPECT_FALSE(c->property("review").toBool());
}

// The three files get the same new mapping, so the differing flags come from their former states.
// Conflict and NeedsReview keep the place, UserConfirmed does not. In the last step "conflict" is
// already confirmed when it is mapped again, and the flag stays.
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

// Moving copper from one side to the other keeps the alignment; turning a layer into Ignore or
// back resets it. Mapping Ignore to Ignore does nothing.
TEST_F(PcbWizardBinding, OnlyALayerTakenInOrOutResetsTheBottomAlignment)
{
    add("cu", SourceSide::Top, Layer::Copper, "UserConfirmed");
    add("ignored", SourceSide::Bottom, Layer::Ignore, "UserConfirmed");
    // Copper on both sides throughout: the board stays double-sided.
    add("top-cu", SourceSide::Top, Layer::Copper, "UserConfirmed");
    add("bottom-cu", SourceSide::Bottom, Layer::Copper, "UserConfirmed");
    PCBSourceService::refreshBoardMode(pcb());
    ASSERT_EQ(pcb().boardMode, PCBBoardMode::DoubleSided);
    makeWizard();
    struct Case
    {
        const char* what;
        const char* id;
        SourceSide side;
        Layer type;
        bool reset;
    };
    // The cases build on each other: "cu" is already Bottom copper when the second one turns it
    // into Ignore. Changing their order changes what they test.
    const Case cases[] = {
        {"Top copper to Bottom copper", "cu", SourceSide::Bottom, Layer::Copper, false},
        {"Copper to Ignore", "cu", SourceSide::Bottom, Layer::Ignore, true},
        {"Ignore to Ignore, nothing changed", "ignored", SourceSide::Bottom, Layer::Ignore, false},
        {"Ignore to Bottom copper", "ignored", SourceSide::Bottom, Layer::Copper, true},
    };
    for (const Case& c : cases) {
        // Each case starts from an aligned Bottom, because the one before may have reset it.
        alignBottom();
        emit panel->sigMappingChanged(c.id, int(c.side), int(c.type));
        // Shows that the mode stayed the same, so a reset cannot be put down to a change of the
        // board mode.
        EXPECT_EQ(pcb().boardMode, PCBBoardMode::DoubleSided) << c.what;
        // Compared with the flag instead of asserted, so the line also fails when an alignment is
        // reset that should have been kept.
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
    // Set after the wizard is made and before the copy is taken, so the flag is part of both sides
    // of the comparison.
    pcb().bReadOnly = true;
    ProjectManager::getInstance().setIsProjectChanged(false);
    const SchemeInfoPCB before = pcb();
    emit panel->sigMappingChanged("cu", int(SourceSide::Bottom), int(Layer::Ignore));
    // No answer is scripted, as none should be needed: a read-only part refuses the deletion
    // before the user is asked.
    ModalScript boxes;
    emit panel->sigDeleteSourceRequested("cu");
    EXPECT_EQ(pcb(), before);
    EXPECT_FALSE(changed());
    EXPECT_TRUE(boxes.boxes.empty());
}

// A visible file's card selects its graphics in the scene. With the file hidden the same request
// leaves nothing selected, whether it comes as a signal or as a click on the card.
TEST_F(PcbWizardBinding, SelectingAHiddenFileOnlyClearsTheSelection)
{
    importAndPlaceBoard();
    makeWizard();
    const QString id = sourceNamed("board-top.gtl")->sourceId;
    emit panel->sigSourceSelected(id);
    EXPECT_FALSE(facade.getSelectedMeshes().empty());

    // Cards share one object name, so the right one is found by the source id stored as a
    // property.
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

    // The same by hand: another file's graphics selected, then a click on
    // the hidden file's card selects the card and clears the scene.
    emit panel->sigSourceSelected(sourceNamed("board-bottom.gbl")->sourceId);
    // Something has to be selected before the click, or the empty selection at the end would prove
    // nothing.
    ASSERT_FALSE(facade.getSelectedMeshes().empty());
    auto* name = card->findChild<QWidget*>(QStringLiteral("mappingFileName"));
    ASSERT_NE(name, nullptr);
    QTest::mouseClick(name, Qt::LeftButton);
    EXPECT_EQ(panel->selectedSource(), id);
    EXPECT_TRUE(facade.getSelectedMeshes().empty());
}

// The same request is sent twice, first declined and then accepted, and the count of sources is
// compared after each.
TEST_F(PcbWizardBinding, AFileIsDeletedOnlyWhenTheUserConfirms)
{
    importAndPlaceBoard();
    makeWizard();
    const QString id = sourceNamed("board-outline.gko")->sourceId;
    const int count = pcb().sources.size();
    // Watches from before the first request. The single signal counted at the end therefore also
    // shows that the declined deletion sent none.
    QSignalSpy validity(wizard.get(), &PCBWorkflowController::sigMappingValidityChanged);

    ModalScript boxes;
    boxes.answer(int(QMessageBox::Cancel));
    emit panel->sigDeleteSourceRequested(id);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Tip");
    EXPECT_EQ(boxes.boxes[0].text,
              "This action cannot be undone. Delete PCB file \"board-outline.gko\"?");
    EXPECT_EQ(pcb().sources.size(), count);

    // The second answer is added once the first box has been closed, so each request meets its own
    // answer.
    boxes.answer(int(QMessageBox::Ok));
    emit panel->sigDeleteSourceRequested(id);
    EXPECT_EQ(pcb().sources.size(), count - 1);
    EXPECT_EQ(PCBSourceService::findSourceById(pcb(), id), nullptr);
    EXPECT_EQ(panel->mappings().size(), count - 1);
    EXPECT_EQ(validity.count(), 1);
}

// Binding a page twice must not connect it twice, or one edit would be reported two times. The
// strategy edit is passed on even while the mapping page is shown, whereas a replaced copper tool
// needs its page to be the current one.
TEST_F(PcbWizardBinding, StrategyEditsReachTheMainButtonOnce)
{
    add("cu", SourceSide::Top, Layer::Copper, "UserConfirmed");
    pcb().boardMode = PCBBoardMode::SingleTop;
    makeWizard();
    auto* page = new PCBStrategyWidget(projectRecord(), pageScene());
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

// Entering a page rebuilds the visibility from the project and from that page's settings, whatever
// was shown before. A file hidden on the mapping page is therefore visible again on the strategy
// page.
TEST_F(PcbWizardBinding, EnteringAPageShowsItsLayersAsTheProjectNowIs)
{
    importAndPlaceBoard();
    makeWizard();
    auto* topStrategy = new PCBStrategyWidget(projectRecord(), pageScene());
    topStrategy->setContext(pcb().boardMode, Side::Top);
    stack->addWidget(topStrategy);
    wizard->bindPage(topStrategy);
    // An empty list gives false, so a file whose meshes are not found cannot pass as shown.
    const auto allShown = [&](const char* name, Side side) {
        const QList<Mesh*> meshes = meshesOf(name, side);
        bool shown = !meshes.isEmpty();
        for (Mesh* mesh : meshes)
            shown = shown && mesh->visibility();
        return shown;
    };
    // An empty list gives true here. The checks with allShown() on the same files make sure there
    // are meshes to look at.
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
    // The click changed the card's state alone; the scene still shows the file because the mapping
    // page is not the current one.
    ASSERT_TRUE(allShown("board-top.gtl", Side::Top));
    QSignalSpy view(wizard.get(), &PCBWorkflowController::sigViewUpdateRequested);
    stack->setCurrentWidget(panel);
    // Switching the stack does not stand in for this call. The tests tell the controller about the
    // new page themselves, and the stack must already show it.
    wizard->handleAlignmentPageChanged(stack->indexOf(panel));
    EXPECT_TRUE(noneShown("board-top.gtl", Side::Top));
    EXPECT_TRUE(allShown("board-bottom.gbl", Side::Bottom));
    EXPECT_EQ(view.count(), 1);

    // The Top strategy page is refilled on entry and shows the Top side's
    // layers only.
    ASSERT_EQ(topStrategy->findChildren<QFrame*>(QStringLiteral("strategyCard")).size(), 0);
    stack->setCurrentWidget(topStrategy);
    // Restoring the current page sets up the view just as a page change does and asks for one more
    // update.
    wizard->restoreCurrentPageView();
    EXPECT_GT(topStrategy->findChildren<QFrame*>(QStringLiteral("strategyCard")).size(), 0);
    EXPECT_TRUE(allShown("board-top.gtl", Side::Top));
    EXPECT_TRUE(noneShown("board-bottom.gbl", Side::Bottom));
    EXPECT_EQ(view.count(), 2);
}

// An edit that changes the outline marks the project changed and sends one signal of each kind.
// Repeating the same mode sends none.
TEST_F(PcbWizardBinding, OutlineEditsReachTheProjectOnlyWhenTheyChangeIt)
{
    pcb().boardMode = PCBBoardMode::SingleTop;
    Mesh* board = contour(0, 0, 100, 80);
    addDrawnSource("board.gtl", Layer::Copper, {board});
    makeWizard();
    PCBStrategyWidget* page = addStrategyPage(Side::Top);
    stack->setCurrentWidget(page);
    QSignalSpy data(wizard.get(), &PCBWorkflowController::sigPCBDataChanged);
    QSignalSpy validity(wizard.get(), &PCBWorkflowController::sigMappingValidityChanged);
    QSignalSpy view(wizard.get(), &PCBWorkflowController::sigViewUpdateRequested);
    ModalScript boxes;

    struct Step
    {
        const char* what;
        std::function<void()> act;
        bool changes;
    };
    // The steps run in this order on one project. The second repeats the first, and the last
    // clears the outline taken in the third.
    const Step steps[] = {
        {"a single line instead of two",
         [&] { emit page->sigOutlineModeChanged(int(Side::Top), int(Mode::SingleLine)); }, true},
        {"the same mode again",
         [&] { emit page->sigOutlineModeChanged(int(Side::Top), int(Mode::SingleLine)); }, false},
        {"the selected contour taken as the outline",
         [&] {
             select({board});
             emit page->sigOutlineUseCurrentSelectionRequested(int(Side::Top));
         },
         true},
        {"the outline cleared", [&] { emit page->sigOutlineSelectionCleared(int(Side::Top)); },
         true},
    };
    for (const Step& step : steps) {
        // Restores the tools and clears the flag and the spies, so the counts below belong to one
        // step.
        pickTools(Side::Top);
        ProjectManager::getInstance().setIsProjectChanged(false);
        data.clear();
        validity.clear();
        view.clear();
        step.act();
        EXPECT_EQ(changed(), step.changes) << step.what;
        EXPECT_EQ(data.count(), step.changes ? 1 : 0) << step.what;
        EXPECT_EQ(validity.count(), step.changes ? 1 : 0) << step.what;
        EXPECT_EQ(view.count(), step.changes ? 1 : 0) << step.what;
        const PCBLayerStrategyInfo* silk = strategyOf(Layer::Silkscreen);
        ASSERT_NE(silk, nullptr) << step.what;
        EXPECT_EQ(silk->toolId, "v-bit") << step.what << ": only copper forgets its tools";
    }
    EXPECT_TRUE(boxes.boxes.empty());
    const PCBOutlineFallbackState* state = Outline::fallbackState(pcb(), Side::Top);
    ASSERT_NE(state, nullptr);
    // Clearing leaves a state behind, marked as the user's own doing. A generated layer that was
    // deleted leads to "Missing" instead.
    EXPECT_EQ(state->strIndependentLayerState, "UserCleared");
}

// Follows the accepted outline into the project: the state is enabled for machining and refers to
// the one selected mesh. The copper tools go with the change, while the silkscreen tool stays.
TEST_F(PcbWizardBinding, TakingTheSelectedContourAsTheOutlineForgetsTheCopperTools)
{
    pcb().boardMode = PCBBoardMode::SingleTop;
    Mesh* board = contour(0, 0, 100, 80);
    addDrawnSource("board.gtl", Layer::Copper, {board});
    makeWizard();
    PCBStrategyWidget* page = addStrategyPage(Side::Top);
    stack->setCurrentWidget(page);
    emit page->sigOutlineModeChanged(int(Side::Top), int(Mode::SingleLine));
    // Picked after the mode change, so that their loss can be put down to taking the outline.
    pickTools(Side::Top);
    select({board});
    emit page->sigOutlineUseCurrentSelectionRequested(int(Side::Top));
    const PCBOutlineFallbackState* state = Outline::fallbackState(pcb(), Side::Top);
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->enabled);
    EXPECT_TRUE(state->machiningEnabled);
    ASSERT_EQ(state->objectReferences.size(), 1);
    EXPECT_EQ(state->objectReferences[0].meshUuids, QStringList{idOf(board)});
    EXPECT_TRUE(copperToolsForgotten());
    EXPECT_EQ(strategyOf(Layer::Silkscreen)->toolId, "v-bit");

    // The page itself keeps tools picked for a confirmed outline: it was
    // the outline change that made them go.
    pickTools(Side::Top);
    // Refilling the page must not clear the tools as a side effect, or a user could not keep a
    // choice made after the outline was confirmed.
    page->refreshFromProject();
    EXPECT_FALSE(copperToolsForgotten());
}

// Two closed contours are selected where one is required. The user gets a single message, and the
// project, its changed flag and the signals stay as they were.
TEST_F(PcbWizardBinding, ARefusedOutlineSelectionIsExplainedAndChangesNothing)
{
    pcb().boardMode = PCBBoardMode::SingleTop;
    Mesh* board = contour(0, 0, 100, 80);
    Mesh* other = contour(120, 0, 130, 10);
    addDrawnSource("board.gtl", Layer::Copper, {board, other});
    makeWizard();
    PCBStrategyWidget* page = addStrategyPage(Side::Top);
    stack->setCurrentWidget(page);
    emit page->sigOutlineModeChanged(int(Side::Top), int(Mode::SingleLine));
    pickTools(Side::Top);
    ProjectManager::getInstance().setIsProjectChanged(false);
    // Copied after the mode change and the tools, both of which alter the project. The spy below
    // is made here for the same reason.
    const SchemeInfoPCB before = pcb();
    QSignalSpy data(wizard.get(), &PCBWorkflowController::sigPCBDataChanged);

    ModalScript boxes;
    select({board, other});
    emit page->sigOutlineUseCurrentSelectionRequested(int(Side::Top));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Tip");
    EXPECT_EQ(boxes.boxes[0].text, "Select exactly one closed PCB contour in the canvas first.");
    EXPECT_EQ(pcb(), before);
    EXPECT_FALSE(changed());
    EXPECT_EQ(data.count(), 0);
}

TEST_F(PcbWizardBinding, OutlineEditsOfAReadOnlyPartAreIgnored)
{
    pcb().boardMode = PCBBoardMode::DoubleSided;
    Mesh* board = contour(0, 0, 100, 80);
    addDrawnSource("board.gtl", Layer::Copper, {board});
    addDrawnSource("silk.gto", Layer::Silkscreen, {contour(10, 10, 20, 20)});
    makeWizard();
    PCBStrategyWidget* page = addStrategyPage(Side::Top);
    stack->setCurrentWidget(page);
    // Creates the outline state up front, so that its mere creation could not show up as a
    // difference later.
    Outline::ensureFallbackState(pcb(), Side::Top);
    pickTools(Side::Top);
    pcb().bReadOnly = true;
    ProjectManager::getInstance().setIsProjectChanged(false);
    const SchemeInfoPCB before = pcb();
    QSignalSpy data(wizard.get(), &PCBWorkflowController::sigPCBDataChanged);
    QSignalSpy validity(wizard.get(), &PCBWorkflowController::sigMappingValidityChanged);
    ModalScript boxes;

    // One closed contour, which a writable part accepts. The refusal can therefore come from the
    // read-only flag and not from the selection.
    select({board});
    emit page->sigOutlineUseCurrentSelectionRequested(int(Side::Top));
    emit page->sigOutlineModeChanged(int(Side::Top), int(Mode::SingleLine));
    emit page->sigOutlineSelectionCleared(int(Side::Top));
    emit page->sigOutlineSourceSideChanged(int(Side::Bottom));
    emit page->sigOutlineSourceFileChanged(int(Side::Top), QStringLiteral("silk.gto"));
    EXPECT_EQ(pcb(), before);
    EXPECT_FALSE(changed());
    EXPECT_EQ(data.count(), 0);
    EXPECT_EQ(validity.count(), 0);
    EXPECT_TRUE(boxes.boxes.empty()) << "no warning either";
}

// Choosing a file or a side is stored in the project and reported once. Choosing the same one
// again reports no change of data, though the same file still refreshes the view.
TEST_F(PcbWizardBinding, TheOutlineFileAndSideOfADoubleSidedBoard)
{
    pcb().boardMode = PCBBoardMode::DoubleSided;
    addDrawnSource("board.gtl", Layer::Copper, {contour(0, 0, 100, 80)});
    addDrawnSource("silk.gto", Layer::Silkscreen, {contour(10, 10, 20, 20)});
    makeWizard();
    PCBStrategyWidget* page = addStrategyPage(Side::Top);
    stack->setCurrentWidget(page);
    QSignalSpy data(wizard.get(), &PCBWorkflowController::sigPCBDataChanged);
    QSignalSpy view(wizard.get(), &PCBWorkflowController::sigViewUpdateRequested);
    // Before any choice the copper file is the one in use, so the switch to the silkscreen below
    // is a real change.
    ASSERT_EQ(Outline::selectedSourceId(project(), Side::Top), "board.gtl");

    // Another file: remembered, the project changed.
    emit page->sigOutlineSourceFileChanged(int(Side::Top), QStringLiteral("silk.gto"));
    EXPECT_EQ(Outline::selectedSourceId(project(), Side::Top), "silk.gto");
    EXPECT_TRUE(changed());
    EXPECT_EQ(data.count(), 1);
    EXPECT_EQ(view.count(), 1);
    // The same file again still sets the pick filter and the view up.
    ProjectManager::getInstance().setIsProjectChanged(false);
    emit page->sigOutlineSourceFileChanged(int(Side::Top), QStringLiteral("silk.gto"));
    EXPECT_FALSE(changed());
    // The data count stands still while the view count below moves on, which tells a repeated
    // choice from a new one.
    EXPECT_EQ(data.count(), 1);
    EXPECT_EQ(view.count(), 2);

    // The outline cut from the Bottom: the copper tools are kept.
    emit page->sigOutlineSourceSideChanged(int(Side::Bottom));
    EXPECT_EQ(Outline::sourceSide(pcb()), Side::Bottom);
    EXPECT_TRUE(changed());
    EXPECT_EQ(data.count(), 2);
    EXPECT_EQ(view.count(), 3);
    emit page->sigOutlineSourceSideChanged(int(Side::Bottom));
    EXPECT_EQ(data.count(), 2) << "nothing moved";
}

// The signal has to pass two tests: the page that sends it must be the current one, and the side
// it names must be that page's own. The first two emits fail one test each and leave the scene as
// it was.
TEST_F(PcbWizardBinding, TheCurrentLayerOnlyViewFollowsOnlyTheShownPageOfItsSide)
{
    importAndPlaceBoard();
    makeWizard();
    PCBStrategyWidget* topStrategy = addStrategyPage(Side::Top);
    PCBStrategyWidget* bottomStrategy = addStrategyPage(Side::Bottom);
    // True as soon as one mesh is visible. An empty list gives false, so the two checks that
    // expect true also show that the meshes exist.
    const auto anyShown = [&](const char* name, Side side) {
        for (Mesh* mesh : meshesOf(name, side))
            if (mesh->visibility())
                return true;
        return false;
    };
    QSignalSpy view(wizard.get(), &PCBWorkflowController::sigViewUpdateRequested);

    // Not the shown page, or another side: nothing.
    stack->setCurrentWidget(panel);
    emit topStrategy->sigCurrentLayerOnlyVisibilityChanged(int(Side::Top), true);
    stack->setCurrentWidget(bottomStrategy);
    emit bottomStrategy->sigCurrentLayerOnlyVisibilityChanged(int(Side::Top), true);
    EXPECT_EQ(view.count(), 0);
    EXPECT_TRUE(anyShown("board-bottom.gbl", Side::Bottom));
    EXPECT_TRUE(anyShown("board-top.gtl", Side::Top));

    // The shown page of its side: that side alone, the selection cleared by
    // the pick filter (no outline is being picked).
    select(meshesOf("board-bottom.gbl", Side::Bottom));
    // The value false turns the single-layer view off. The page still limits the scene to its own
    // side, so the Top copper disappears.
    emit bottomStrategy->sigCurrentLayerOnlyVisibilityChanged(int(Side::Bottom), false);
    EXPECT_EQ(view.count(), 1);
    EXPECT_TRUE(anyShown("board-bottom.gbl", Side::Bottom));
    EXPECT_FALSE(anyShown("board-top.gtl", Side::Top));
    EXPECT_TRUE(facade.getSelectedMeshes().empty());
}

TEST_F(PcbWizardBinding, APageChangeLiftsThePickFilterAndDropsAnOutlineWhoseLayerWasDeleted)
{
    pcb().boardMode = PCBBoardMode::SingleTop;
    Mesh* board = contour(0, 0, 100, 80);
    Mesh* silk = contour(10, 10, 20, 20);
    addDrawnSource("board.gtl", Layer::Copper, {board});
    addDrawnSource("silk.gto", Layer::Silkscreen, {silk});
    makeWizard();
    PCBStrategyWidget* page = addStrategyPage(Side::Top);

    // The outline pick filter of the strategy page leaves only the chosen
    // file pickable; the mapping page lifts it.
    stack->setCurrentWidget(page);
    // Entering the strategy page sets the pick filter to the outline file, here the copper one, so
    // the silkscreen contour cannot be picked.
    wizard->handleAlignmentPageChanged(stack->indexOf(page));
    ASSERT_TRUE(board->pickable);
    ASSERT_FALSE(silk->pickable);
    // Selected while the filter is on, so that the empty selection below shows the page change
    // clearing it.
    select({board});
    stack->setCurrentWidget(panel);
    wizard->handleAlignmentPageChanged(stack->indexOf(panel));
    EXPECT_TRUE(silk->pickable);
    EXPECT_TRUE(facade.getSelectedMeshes().empty());

    // A page change with the outline's generated layer in place keeps the
    // copper tools; once the user deleted that layer the outline is gone
    // and so are they.
    emit page->sigOutlineModeChanged(int(Side::Top), int(Mode::SingleLine));
    select({board});
    emit page->sigOutlineUseCurrentSelectionRequested(int(Side::Top));
    ASSERT_TRUE(Outline::fallbackState(pcb(), Side::Top)->enabled);
    // Taking the outline generates a layer of its own. It is fetched here so that it can be
    // deleted as a user would delete it.
    Graphics* generated =
        PCBSourceService::derivedLayer(project(), PCBSourceService::DerivedLayer::TopOutline);
    ASSERT_NE(generated, nullptr);
    // Taking the outline has just cleared the copper tools. They are picked again, so that the two
    // page changes below have something to keep or to lose.
    pickTools(Side::Top);
    // The control: with the generated layer in place, a page change leaves the tools alone.
    wizard->handleAlignmentPageChanged(stack->indexOf(panel));
    EXPECT_FALSE(copperToolsForgotten());
    deleteLayer(generated);
    // The controller notices the deletion on a page change, not at the moment the layer goes.
    wizard->handleAlignmentPageChanged(stack->indexOf(panel));
    EXPECT_TRUE(copperToolsForgotten());
    EXPECT_EQ(Outline::fallbackState(pcb(), Side::Top)->strIndependentLayerState, "Missing");
    EXPECT_FALSE(Outline::fallbackState(pcb(), Side::Top)->enabled);
}

// Entering the page does not start the move at once but on the next turn of the event loop.
// Leaving before that turn cancels it, and a read-only part does not get it.
TEST_F(PcbWizardBinding, EnteringTheTopAlignmentPageMovesTopLayersOutsideTheStock)
{
    importAndPlaceBoard();
    makeWizard();
    auto* topAlignment = new PCBAlignmentWidget();
    topAlignment->setContext(pcb().boardMode, Side::Top, true);
    stack->addWidget(topAlignment);
    wizard->bindPage(topAlignment);
    const int index = stack->indexOf(topAlignment);
    // The grid mesh stands for the stock, so resizing it puts the same layers inside or outside
    // without moving them.
    auto* grid = dynamic_cast<GridMesh*>(scene()->getMeshByName("grid"));
    ASSERT_NE(grid, nullptr);
    QSignalSpy moves(wizard.get(), &PCBWorkflowController::sigTopAlignmentMoveRequested);

    struct Case
    {
        const char* what;
        float stockSize; // a square stock from the origin
        bool readOnly;
        bool leaveBeforeNextTurn;
        bool moves;
    };
    // A square of 1000 holds the placed board, while one of 5 is smaller than the board itself.
    const Case cases[] = {
        {"the layers inside the stock", 1000.0f, false, false, false},
        {"the layers outside the stock", 5.0f, false, false, true},
        {"the page left before the next turn", 5.0f, false, true, false},
        {"a read-only part", 5.0f, true, false, false},
    };
    for (const Case& c : cases) {
        grid->changeTo(glm::vec3(0.0f, 0.0f, -1.6f), glm::vec3(c.stockSize, c.stockSize, 0.0f));
        pcb().bReadOnly = c.readOnly;
        // Ends a move left by the case before, and the switch to page 0 below makes the next one a
        // fresh entry.
        topAlignment->setTopObjectsMoveActive(false);
        moves.clear();
        stack->setCurrentIndex(0);
        wizard->handleAlignmentPageChanged(0);
        stack->setCurrentIndex(index);
        wizard->handleAlignmentPageChanged(index);
        // Page changes while the page stays shown do not start it again.
        wizard->handleAlignmentPageChanged(index);
        // Leaves while the start is still pending, which is the case the deferred start has to
        // look out for.
        if (c.leaveBeforeNextTurn) {
            stack->setCurrentIndex(0);
            wizard->handleAlignmentPageChanged(0);
        }
        // Lets the pending turn run. Without it the count would be zero in every case.
        ASSERT_TRUE(testwait::pumpPastTimers(0)) << c.what;
        EXPECT_EQ(moves.count(), c.moves ? 1 : 0) << c.what;
        EXPECT_EQ(topAlignment->isTopObjectsMoveActive(), c.moves) << c.what;
        EXPECT_EQ(facade.getSelectedMeshes().empty(), !c.moves)
            << c.what << ": the Top layers stay selected for the move only";
        // Another page change on the page now shown, with its timers run as well, must not add a
        // second request.
        wizard->handleAlignmentPageChanged(stack->currentIndex());
        ASSERT_TRUE(testwait::pumpPastTimers(0)) << c.what;
        EXPECT_EQ(moves.count(), c.moves ? 1 : 0) << c.what << ": once per entry";
    }
}

// While contours are being picked, a change of the layer view must not throw the pick away.
// Without a pick in progress the same kind of signal clears the selection, as the test of the
// current layer view shows.
TEST_F(PcbWizardBinding, ContoursBeingPickedForTheOutlineStaySelectedAcrossTheLayerView)
{
    pcb().boardMode = PCBBoardMode::SingleTop;
    Mesh* board = contour(0, 0, 100, 80);
    Mesh* inner = contour(10, 10, 20, 20);
    addDrawnSource("board.gtl", Layer::Copper, {board, inner});
    addDrawnSource("silk.gto", Layer::Silkscreen, {contour(30, 30, 40, 40)});
    makeWizard();
    PCBStrategyWidget* page = addStrategyPage(Side::Top);
    stack->setCurrentWidget(page);
    emit page->sigOutlineModeChanged(int(Side::Top), int(Mode::SingleLine));
    wizard->handleAlignmentPageChanged(stack->indexOf(page));
    auto* start = page->findChild<QPushButton*>(QStringLiteral("outlineSelectionButton"));
    ASSERT_NE(start, nullptr);
    // A real click, because the page itself keeps the picking state that the controller looks at.
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_TRUE(page->outlineSelectionInProgress());

    // The user picks a contour, then switches the layer view.
    select({board});
    QSignalSpy view(wizard.get(), &PCBWorkflowController::sigViewUpdateRequested);
    emit page->sigCurrentLayerOnlyVisibilityChanged(int(Side::Top), true);
    EXPECT_EQ(view.count(), 1);
    const std::vector<Mesh*> selected = facade.getSelectedMeshes();
    // Checks the one mesh itself, since a count alone would also accept the inner contour.
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], board);
}

TEST_F(PcbWizardBinding, TheOutlinePreviewIsShownWhileThePageShowsTheOutline)
{
    pcb().boardMode = PCBBoardMode::SingleTop;
    Mesh* board = contour(0, 0, 100, 80);
    addDrawnSource("board.gtl", Layer::Copper, {board});
    makeWizard();
    PCBStrategyWidget* page = addStrategyPage(Side::Top);
    stack->setCurrentWidget(page);
    emit page->sigOutlineModeChanged(int(Side::Top), int(Mode::SingleLine));
    select({board});
    emit page->sigOutlineUseCurrentSelectionRequested(int(Side::Top));
    // Fetches the generated layer anew on each call, so no pointer is kept across page changes. A
    // missing preview mesh counts as not shown.
    const auto previewShown = [&] {
        Graphics* layer =
            PCBSourceService::derivedLayer(project(), PCBSourceService::DerivedLayer::TopOutline);
        Mesh* preview = meshOf(layer);
        return preview && preview->visibility();
    };
    EXPECT_TRUE(previewShown()) << "the outline just taken";

    // Other pages show no preview; the strategy page shows it again.
    stack->setCurrentWidget(panel);
    // Leaving for the mapping page hides the preview but keeps the outline, as its return on the
    // strategy page shows.
    wizard->handleAlignmentPageChanged(stack->indexOf(panel));
    EXPECT_FALSE(previewShown());
    stack->setCurrentWidget(page);
    wizard->handleAlignmentPageChanged(stack->indexOf(page));
    EXPECT_TRUE(previewShown());

    // The copper layer alone: no outline preview, until the view is whole
    // again.
    QCheckBox* copperOnly = nullptr;
    // Several check boxes share this name and are told apart by the layer key. The validity check
    // matters because a property that is not set reads as 0 and could be taken for a layer type.
    for (QCheckBox* box : page->findChildren<QCheckBox*>(QStringLiteral("chkSwitchPCBStrategy")))
        if (box->property("currentLayerOnlyKey").isValid() &&
            box->property("currentLayerOnlyKey").toInt() == int(Layer::Copper))
            copperOnly = box;
    ASSERT_NE(copperOnly, nullptr);
    QTest::mouseClick(copperOnly, Qt::LeftButton);
    // Makes sure the click reached the page's own state before the scene is judged by it.
    ASSERT_FALSE(page->currentLayerShowsOutline());
    EXPECT_FALSE(previewShown());
    // The second click turns the single-layer view off again, and the preview returns without a
    // page change.
    QTest::mouseClick(copperOnly, Qt::LeftButton);
    EXPECT_TRUE(previewShown());
}
