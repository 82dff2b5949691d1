// The wizard's controller handing the Design page's tools to the wizard's
// pages: the move dialog kept hidden on the alignment pages and what ends
// it (Escape among them, committing pins placed meanwhile), the edit menu
// on the alignment pages and its states given back, and the board import's
// question about a file named like one already imported and its report.
#include "tests/pcb/PcbAlignmentFixture.h"
#include "tests/pcb/PcbPinGizmo.h"
#include "tests/support/ModalScript.h"
#include "tests/support/ZipBytes.h"

#include "pcb/workflow/PCBWorkflowController.h"
#include "pcb/workflow/wizard/PCBLayerMappingPanel.h"
#include "ui/design/MenuListWidget.h"
#include "ui/objects/MoveDlg.h"
#include "widgets/BaseRoundedWgt.h"
#include "widgets/MyMessageBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

using Side = PCBExecutionSide;

// Runs a PCBWorkflowController inside a small shown window and checks how it and the widgets of
// that window act on each other. Keys and clicks go in as real events, and the results are read
// from signals, the count of committed pin placements and the state of the widgets. makeWizard
// builds the window, the pages and the move dialog before the controller, then binds the pages and
// shows the window last. Several tests run a table of cases against one controller, so whatever a
// case changes must be put back or allowed for in the next one.
class PcbWizardBindingHandOffs : public PcbAlignmentFixture
{
protected:
    void TearDown() override
    {
        // The window owns the pages, the canvas and the dialog, and the controller points to
        // several of them. It therefore goes before the window.
        wizard.reset();
        window.reset();
        PcbAlignmentFixture::TearDown();
    }

    // The Design page in small: the scheme stack (setup, mapping, Top and
    // Bottom alignment pages), a canvas and the move dialog, all children of
    // the shown host.
    void makeWizard()
    {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        pages = new QStackedWidget(window.get());
        layout->addWidget(pages);
        canvas = new QWidget(window.get());
        layout->addWidget(canvas);
        pages->addWidget(new QWidget());
        panel = new PCBLayerMappingPanel();
        pages->addWidget(panel);
        top = new PCBAlignmentWidget();
        top->setContext(pcb().boardMode, Side::Top, true);
        pages->addWidget(top);
        bottom = new PCBAlignmentWidget();
        bottom->setContext(pcb().boardMode, Side::Bottom, false);
        pages->addWidget(bottom);
        move = new MoveDlg(&facade, window.get());
        // A child hidden explicitly stays hidden when its parent is shown. Without this call the
        // show at the end could open the dialog before a test asks for it.
        move->hide();
        wizard = std::make_unique<PCBWorkflowController>(&facade, boundPinGizmo(facade), pages,
                                                         window.get());
        // The casts give the braced list a single element type. Pointers to different classes
        // would not let the loop deduce one.
        for (QWidget* page : {static_cast<QWidget*>(panel), static_cast<QWidget*>(top),
                              static_cast<QWidget*>(bottom)})
            wizard->bindPage(page);
        window->show();
    }

    // The move dialog opened on the current page; true when it was kept
    // hidden.
    bool openMoveDialog()
    {
        // The controller has to react while show runs, because visibility is read right after it.
        // The window must be shown as well: a child of a hidden window is never visible, and that
        // would look like a held dialog.
        move->show();
        return !move->isVisible();
    }

    std::unique_ptr<QWidget> window;
    // The window owns these widgets through their parents, so the pointers are not to be deleted
    // and are stale once the window is reset.
    QStackedWidget* pages = nullptr;
    QWidget* canvas = nullptr;
    PCBLayerMappingPanel* panel = nullptr;
    PCBAlignmentWidget* top = nullptr;
    PCBAlignmentWidget* bottom = nullptr;
    MoveDlg* move = nullptr;
    std::unique_ptr<PCBWorkflowController> wizard;
};

TEST_F(PcbWizardBindingHandOffs, EscapeClosesTheHiddenMoveDialogAndCommitsPinsPlacedMeanwhile)
{
    makeWizard();
    struct Case
    {
        const char* what;
        bool topWithPins;
        int commits;
    };
    // commits is compared with the running total of the controller. That works because the first
    // case adds 0, so the total after the second is its own 1. A new case has to allow for those
    // before it.
    const Case cases[] = {
        {"Bottom alignment page", false, 0},
        {"Top alignment page placing pins", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pages->setCurrentWidget(c.topWithPins ? top : bottom);
        if (c.topWithPins)
            wizard->beginRegistrationPinPlacement();
        QSignalSpy closed(move, &MoveDlg::sigcloseBtnCheckable);
        ASSERT_TRUE(openMoveDialog());

        // The key goes to the canvas, since the hidden dialog cannot have the focus. Escape has to
        // work from elsewhere in the window.
        QTest::keyClick(canvas, Qt::Key_Escape);
        EXPECT_EQ(closed.count(), 1);
        EXPECT_EQ(wizard->committedPinPlacements(), c.commits);
        // Escape ends the placement as well as the dialog. In the first case none was running, and
        // the answer is the same.
        EXPECT_FALSE(wizard->isRegistrationPinPlacementActive());
        // Nothing is held any more: another Escape closes nothing.
        QTest::keyClick(canvas, Qt::Key_Escape);
        EXPECT_EQ(closed.count(), 1);
    }
    // With the pins placed the Top page lends the dialog openly again.
    EXPECT_FALSE(openMoveDialog());
}

TEST_F(PcbWizardBindingHandOffs, TheMoveDialogShowsWhereTheGizmoIsNotUsedAlone)
{
    makeWizard();
    struct Case
    {
        const char* what;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"the setup page", [&] { pages->setCurrentIndex(0); }},
        {"the mapping page", [&] { pages->setCurrentWidget(panel); }},
        {"the Top page without pin placement", [&] { pages->setCurrentWidget(top); }},
        {"centre alignment on the Bottom page",
         [&] {
             // The alignment is begun on the setup page and the Bottom page is entered afterwards,
             // so the dialog is opened with centre alignment already running. Without it the
             // Bottom page would hold the dialog hidden.
             pages->setCurrentIndex(0);
             wizard->beginCenterAlignment();
             pages->setCurrentWidget(bottom);
         }},
        {"another project kind",
         [&] {
             pages->setCurrentWidget(bottom);
             project().emSchemeType = SchemeType::Custom3D;
         }},
        {"the operation list shown",
         [&] {
             pages->setCurrentWidget(bottom);
             project().bCurSchemeWidget = false;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        EXPECT_FALSE(openMoveDialog());
        // From here on the case is undone, whatever it changed: dialog, centre alignment, project
        // kind and shown panel. A state left behind could let a later case pass for the wrong
        // reason.
        move->hide();
        wizard->cancelCenterAlignment();
        project().emSchemeType = SchemeType::PCB;
        project().bCurSchemeWidget = true;
    }
}

TEST_F(PcbWizardBindingHandOffs, TheHeldMoveDialogClosesWhenItsStepEnds)
{
    makeWizard();
    struct Case
    {
        const char* what;
        std::function<void()> act;
        int commits;
    };
    auto* otherPanel = new BaseRoundedWgt(window.get());
    otherPanel->hide();
    QAction moveAction(QStringLiteral("Move"), nullptr);
    // The first five endings keep the pins, so each adds one commit. Cancelling the placement also
    // closes the dialog but commits nothing.
    const Case cases[] = {
        {"another page", [&] { pages->setCurrentIndex(0); }, 1},
        {"the stack hidden", [&] { pages->hide(); }, 1},
        {"another floating panel", [&] { otherPanel->show(); }, 1},
        {"the menu of another page", [&] { wizard->updateMenuState(canvas, &moveAction, 0); }, 1},
        {"the project closed", [&] { wizard->resetAlignment(); }, 1},
        {"pin placement ended", [&] { wizard->cancelRegistrationPinPlacement(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This undoes the case that hid the stack, and the next line the one that opened the other
        // panel. Both must happen before the dialog is opened again.
        pages->show();
        otherPanel->hide();
        pages->setCurrentWidget(top);
        wizard->beginRegistrationPinPlacement();
        // The counter runs on through all cases, so each one is judged by the difference from this
        // value.
        const int before = wizard->committedPinPlacements();
        QSignalSpy closed(move, &MoveDlg::sigcloseBtnCheckable);
        ASSERT_TRUE(openMoveDialog());
        c.act();
        EXPECT_EQ(closed.count(), 1);
        EXPECT_EQ(wizard->committedPinPlacements() - before, c.commits);
        // Ends a placement that a case may have left running, so the next one begins from a clean
        // start. It comes after the count was checked.
        wizard->cancelRegistrationPinPlacement();
    }
}

TEST_F(PcbWizardBindingHandOffs, TheTopPagesMoveButtonStartsAndEndsTheTopMove)
{
    pcb().registrationPins.enabled = true;
    makeWizard();
    pages->setCurrentWidget(top);
    auto* moveTop = top->findChild<QPushButton*>(QStringLiteral("btnMoveTopObjects"));
    auto* pickPins = top->findChild<QPushButton*>(QStringLiteral("btnPickRegistrationPinPosition"));
    ASSERT_TRUE(moveTop && pickPins);
    ASSERT_TRUE(moveTop->isEnabled() && pickPins->isEnabled());
    QSignalSpy requested(wizard.get(), &PCBWorkflowController::sigTopAlignmentMoveRequested);
    QSignalSpy mode(wizard.get(), &PCBWorkflowController::sigTopAlignmentMoveModeChanged);
    QSignalSpy view(wizard.get(), &PCBWorkflowController::sigViewUpdateRequested);

    QTest::mouseClick(moveTop, Qt::LeftButton);
    EXPECT_TRUE(top->isTopObjectsMoveActive());
    EXPECT_EQ(requested.count(), 1);
    // The same button ends the move. The first click emits the request and the second the mode
    // change with false, so after both clicks each spy has counted one.
    QTest::mouseClick(moveTop, Qt::LeftButton);
    EXPECT_FALSE(top->isTopObjectsMoveActive());
    ASSERT_EQ(mode.count(), 1);
    EXPECT_FALSE(mode.front().at(0).toBool());
    EXPECT_GE(view.count(), 1);

    // Placing pins ends a running Top move.
    QTest::mouseClick(moveTop, Qt::LeftButton);
    ASSERT_TRUE(top->isTopObjectsMoveActive());
    QTest::mouseClick(pickPins, Qt::LeftButton);
    EXPECT_FALSE(top->isTopObjectsMoveActive());
    // The second mode change comes from the pin button, which had to end the move started by the
    // third click.
    EXPECT_EQ(mode.count(), 2);

    // Read-only: the page's move is switched off again and nothing starts.
    wizard->setReadOnly(true);
    QTest::mouseClick(moveTop, Qt::LeftButton);
    EXPECT_FALSE(top->isTopObjectsMoveActive());
    // The two requests are those of the first and the third click on the button. The read-only
    // click adds none.
    EXPECT_EQ(requested.count(), 2);
}

TEST_F(PcbWizardBindingHandOffs, RecoveringAnOpenedProjectReportsWhatChanged)
{
    makeWizard();
    QSignalSpy data(wizard.get(), &PCBWorkflowController::sigPCBDataChanged);
    // With nothing to recover the call returns false and stays silent, so callers can use the
    // result to learn whether the project changed.
    EXPECT_FALSE(wizard->recoverLegacySources());
    EXPECT_EQ(data.count(), 0);

    // A board saved before its layers were sources: its layer becomes one.
    auto* mesh = new Mesh("board.GTL -- basic", nullptr, MeshType::Vector2D);
    scene()->addToCoordinate(mesh);
    auto* layer = new Graphics();
    // The id is taken from the project's counter and the counter moves on, so a later layer does
    // not get the same one.
    layer->setId(project().nGraphihcessMaxNum++);
    layer->setType(static_cast<GraphicsType>(2));
    layer->setName("board.GTL -- basic");
    // The layer refers to its mesh by uuid. The mesh was added to the scene first, so the
    // reference can be resolved there.
    layer->setMeshesUuidList({mesh->uuid});
    // The qualified name is needed because this fixture has a member top of its own, the alignment
    // page, which hides the inherited one.
    PcbProjectFixture::top->setGraphics({layer});
    EXPECT_TRUE(wizard->recoverLegacySources());
    EXPECT_EQ(data.count(), 1);
    ASSERT_EQ(pcb().sources.size(), 1);
    // The file name is the part of the layer name before " -- ": "board.GTL -- basic" gives
    // "board.GTL".
    EXPECT_EQ(pcb().sources[0].originalFileName, "board.GTL");
    // The layer now has its source, so a second run finds nothing more to do and sends no further
    // signal.
    EXPECT_FALSE(wizard->recoverLegacySources());
    EXPECT_EQ(data.count(), 1);
}

TEST_F(PcbWizardBindingHandOffs, TheMenuKeepsMoveAndMirrorForTheAlignmentPagesAndGivesAllBack)
{
    makeWizard();
    MenuListWidget menu(nullptr);
    QAction moveAction(QStringLiteral("Move"), nullptr);
    // The action starts disabled while the setup page will enable it. The two states differ, so
    // getting the first one back at the end can be told from leaving it alone.
    moveAction.setEnabled(false);
    QMap<QString, bool> earlier;
    for (QAbstractButton* button : menu.findChildren<QAbstractButton*>()) {
        const QString name = button->objectName();
        if (!name.startsWith(QLatin1String("MenuBtn_")))
            continue;
        // Some entries start disabled, to see that both states come back.
        button->setEnabled(name != QLatin1String("MenuBtn_Undo") &&
                           name != QLatin1String("MenuBtn_Scale"));
        // The state is read back from the button after it was set, and the final comparison uses
        // this map. Undo and Scale go in as false, the other menu buttons as true.
        earlier.insert(name, button->isEnabled());
    }
    ASSERT_TRUE(earlier.contains("MenuBtn_Mirror") && earlier.contains("MenuBtn_Rotation"));
    // A name without a button gives false, the same as a disabled button. The assertion above
    // makes sure that Mirror and Rotation are really there.
    const auto enabled = [&](const char* name) {
        auto* button = menu.findChild<QAbstractButton*>(QString::fromLatin1(name));
        return button && button->isEnabled();
    };

    struct Case
    {
        const char* what;
        QWidget* page;
        bool readOnly;
        bool mirror;
        bool moveUndo;
    };
    const Case cases[] = {
        {"Top alignment page", top, false, false, true},
        {"Bottom alignment page", bottom, false, true, true},
        {"read-only Bottom page", bottom, true, false, false},
    };
    // The cases follow each other without giving the buttons back in between. The saved states
    // must therefore be the ones from before the first call: Undo starts disabled and is enabled
    // on the Top page, and a second save on the Bottom page would keep the wrong value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pcb().bReadOnly = c.readOnly;
        wizard->updateMenuState(&menu, &moveAction, pages->indexOf(c.page));
        EXPECT_EQ(enabled("MenuBtn_Mirror"), c.mirror);
        for (const char* name : {"MenuBtn_Move", "MenuBtn_Undo", "MenuBtn_Redo"})
            EXPECT_EQ(enabled(name), c.moveUndo) << name;
        for (const char* name : {"MenuBtn_Rotation", "MenuBtn_Scale", "MenuBtn_Add"})
            EXPECT_FALSE(enabled(name)) << name;
        EXPECT_EQ(moveAction.isEnabled(), c.moveUndo);
    }
    pcb().bReadOnly = false;

    // The mapping page: every button as it was; the Move action is the
    // wizard's on a PCB page (off, as on every page but setup and alignment).
    wizard->updateMenuState(&menu, &moveAction, pages->indexOf(panel));
    for (auto it = earlier.constBegin(); it != earlier.constEnd(); ++it) {
        auto* button = menu.findChild<QAbstractButton*>(it.key());
        EXPECT_EQ(button->isEnabled(), it.value()) << it.key().toStdString();
        // The property holds the saved state while the wizard controls a button. It has to be gone
        // after the return, or a later visit could restore an outdated value.
        EXPECT_FALSE(button->property("pcbOriginalEnabled").isValid()) << it.key().toStdString();
    }
    EXPECT_FALSE(moveAction.isEnabled());
    wizard->updateMenuState(&menu, &moveAction, 0);
    EXPECT_TRUE(moveAction.isEnabled());
    // Off the wizard's pages the action gets its own state back.
    wizard->updateMenuState(&menu, &moveAction, -1);
    // The action was enabled on the setup page a moment ago, so false here is the value it had
    // before the first call.
    EXPECT_FALSE(moveAction.isEnabled());
    EXPECT_FALSE(moveAction.property("pcbOriginalEnabled").isValid());
}

TEST_F(PcbWizardBindingHandOffs, TheDuplicateQuestionShowsTheArchiveMemberAndEscapeSkipsIt)
{
    makeWizard();
    QSignalSpy data(wizard.get(), &PCBWorkflowController::sigPCBDataChanged);
    ASSERT_TRUE(wizard->importFiles({copyOf("board-top.gtl", "board-top.gtl")}));
    EXPECT_EQ(data.count(), 1);
    EXPECT_EQ(panel->mappings().size(), 1);

    // A same-named member with other contents, in an archive whose name
    // looks like markup.
    QFile other(fixture("board-bottom.gbl"));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    // The member has the name of the board imported above but the contents of the Bottom file.
    // That pairing is what raises the question.
    ZipBytesEntry member;
    member.name = "my layers/board-top.gtl";
    member.data = other.readAll();
    const QString zip = folder.filePath("<i>boards & more.zip");
    ASSERT_TRUE(writeZipBytes(zip, {member}));
    // The box shows archive and member joined by "!/", all of it escaped. The archive name thus
    // appears as "&lt;i&gt;boards &amp; more.zip" in the text.
    const QString shown = (zip + "!/my layers/board-top.gtl").toHtmlEscaped();

    struct Case
    {
        const char* what;
        bool keepBoth;
        int sources;
    };
    // Escape comes first because it leaves one source, so the second case meets the same duplicate
    // again. In the other order the project would already hold both files.
    const Case cases[] = {
        {"Escape", false, 1},
        {"Keep both", true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModalScript boxes;
        QString informative;
        QStringList defaultAndEscape;
        bool richText = false;
        boxes.act([&](QDialog& dialog, const ModalSeam::BoxRecord&) {
            auto& box = static_cast<MyMessageBox&>(dialog);
            informative = box.informativeText();
            richText = box.textFormat() == Qt::RichText;
            defaultAndEscape << box.defaultButton()->text() << box.escapeButton()->text();
            // The handler shows the box itself, because the key and the click are sent to it as
            // real events. The chosen button then sets the result that is returned below.
            box.show();
            if (c.keepBoth) {
                for (QAbstractButton* button : box.buttons())
                    if (button->text() == QLatin1String("Keep both"))
                        QTest::mouseClick(button, Qt::LeftButton);
            } else {
                QTest::keyClick(&box, Qt::Key_Escape);
            }
            return box.result();
        });
        // Skipping the only file offered means nothing was imported, and the call returns false.
        EXPECT_EQ(wizard->importFiles({zip}), c.keepBoth);
        // More boxes may follow the question, so at least one is required and the checks look at
        // the first.
        ASSERT_GE(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].title, "PCB import");
        EXPECT_EQ(boxes.boxes[0].text,
                  "A file with the same name but different contents is already imported.");
        EXPECT_EQ(boxes.boxes[0].buttons, (QStringList{"Keep both", "Skip new file"}));
        // The default and the escape button are both the skip, so neither Enter nor Escape adds a
        // file by accident.
        EXPECT_EQ(defaultAndEscape, (QStringList{"Skip new file", "Skip new file"}));
        EXPECT_TRUE(richText);
        // Both paths are passed to one arg call, which fills the two places in a single pass. A
        // percent sign in the first path can then not be taken for the second place.
        EXPECT_EQ(informative, QStringLiteral("<p align='left'><b>Existing file</b><br>%1</p>"
                                              "<p align='left'><b>Incoming file</b><br>%2</p>")
                                   .arg(folder.filePath("board-top.gtl").toHtmlEscaped(), shown));
        EXPECT_EQ(pcb().sources.size(), c.sources);
        EXPECT_EQ(panel->mappings().size(), c.sources);
    }
}

TEST_F(PcbWizardBindingHandOffs, TheImportReportIsRichTextOfEscapedNames)
{
    makeWizard();
    const QString bad = write("<b>board<i>.zip", "not an archive");
    ModalScript boxes;
    bool richText = false;
    boxes.act([&](QDialog& dialog, const ModalSeam::BoxRecord&) {
        richText = static_cast<MyMessageBox&>(dialog).textFormat() == Qt::RichText;
        return int(QMessageBox::Ok);
    });
    EXPECT_FALSE(wizard->importFiles({bad}));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "PCB import");
    EXPECT_EQ(boxes.boxes[0].buttons, QStringList{"Ok"});
    // The box is rich text, so an unescaped name would be read as tags: "<b>board<i>.zip" would
    // show as a formatted "board.zip".
    EXPECT_TRUE(boxes.boxes[0].text.contains("&lt;b&gt;board&lt;i&gt;.zip"));
    EXPECT_TRUE(richText);
}

TEST_F(PcbWizardBindingHandOffs, ThePinPreviewShowsOnlyWhenTheViewLooksAtTheTop)
{
    makeWizard();
    const auto previewsShown = [this] {
        const QList<Mesh*> pins = registrationPinPreviewMeshes(scene());
        // An empty list counts as not shown. Otherwise a scene without previews would pass for the
        // Top side.
        bool shown = !pins.isEmpty();
        for (Mesh* pin : pins)
            shown = shown && pin && pin->visibility();
        return shown;
    };
    // Top comes a second time after Bottom, which checks that previews hidden once come back.
    // Unassigned then follows a shown state, so hiding them is a visible change there too.
    for (const Side side : {Side::Top, Side::Bottom, Side::Top, Side::Unassigned}) {
        SCOPED_TRACE(int(side));
        wizard->applyExecutionView(side);
        EXPECT_EQ(wizard->shownSide(), side);
        EXPECT_EQ(previewsShown(), side == Side::Top);
    }
}

TEST_F(PcbWizardBindingHandOffs, AnotherPageClearsTheMappingSelection)
{
    importAndPlaceBoard();
    makeWizard();
    // The board was imported before this panel existed, so its cards have to be filled in here
    // before one can be looked up and clicked.
    wizard->refreshMappingPanel();
    pages->setCurrentWidget(panel);
    const QString id = sourceNamed("board-top.gtl")->sourceId;
    QGroupBox* card = nullptr;
    // The cards share one object name, and the sourceId property tells which file each stands for.
    for (QGroupBox* c : panel->findChildren<QGroupBox*>(QStringLiteral("mappingCard")))
        if (c->property("sourceId").toString() == id)
            card = c;
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card, Qt::LeftButton);
    ASSERT_EQ(panel->selectedSource(), id);
    // The argument is the page to spare. With the mapping panel itself the selection stays, and
    // with another page both the card and the meshes selected in the scene are cleared.
    wizard->clearMappingSelectionUnless(panel);
    EXPECT_EQ(panel->selectedSource(), id);
    wizard->clearMappingSelectionUnless(top);
    EXPECT_TRUE(panel->selectedSource().isEmpty());
    EXPECT_TRUE(facade.getSelectedMeshes().empty());
}

} // namespace
