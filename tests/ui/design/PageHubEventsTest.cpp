// The Design page following the scene through the hub: the progress dialog
// of long calculations, the status texts and dialogs after selections and
// moves, centre-to-centre moves, and subscriptions that go with the page.
#include "geometry/GizmoMath.h"
#include "pcb/workflow/PCBWorkflowController.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Sigs.h"
#include "tests/ui/design/DesignPageFixture.h"
#include "widgets/ElidingLabel.h"
#include "workspace/view/RenderRatePolicy.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QStackedWidget>

#include <glm/gtc/matrix_transform.hpp>

#include <set>

namespace {

using designpage::DesignPageTest;

class PageHubEvents : public DesignPageTest
{
protected:
    QProgressDialog* progress() { return page->mainWidget()->findChild<QProgressDialog*>(); }

    QString label(const char* name)
    {
        auto* found = page->findChild<QLabel*>(QString::fromLatin1(name));
        return found ? found->text() : QStringLiteral("<missing>");
    }

    // The values the dialog takes of 1 to `count` at this maximum.
    std::vector<int> valuesTaken(int maximum, int count)
    {
        QProgressDialog* dialog = progress();
        auto* bar = dialog->findChild<QProgressBar*>();
        EXPECT_NE(bar, nullptr);
        Sigs::get()->sigProgressStage(QString(), maximum);
        QSignalSpy spy(bar, &QProgressBar::valueChanged);
        for (int value = 1; value <= count; ++value)
            Sigs::get()->sigProgress(value);
        std::vector<int> taken;
        for (const QList<QVariant>& call : spy)
            if (call.at(0).toInt() > 0)
                taken.push_back(call.at(0).toInt());
        return taken;
    }
};

TEST_F(PageHubEvents, ProgressDialogTakesTheFirstValueAndEveryFifthOfTheRange)
{
    struct Row
    {
        int maximum;
        std::vector<int> taken;
    };
    const Row rows[] = {
        {100, {1, 20, 40, 60, 80, 100}},
        {3, {1, 2}},
        {7, {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(valuesTaken(row.maximum, row.maximum), row.taken) << row.maximum;

    // A value of 0 is always taken.
    Sigs::get()->sigProgressStage(QString(), 100);
    Sigs::get()->sigProgress(50);
    Sigs::get()->sigProgress(0);
    EXPECT_EQ(progress()->value(), 0);
}

TEST_F(PageHubEvents, StageTextAndBusyEndFollowTheSchemeRunAndTheShownPanel)
{
    Sigs::get()->sigProgressStage(QStringLiteral("1/3"), 30);
    EXPECT_EQ(progress()->labelText(), QStringLiteral("Calculation Processing...(1/3)"));
    EXPECT_EQ(progress()->maximum(), 30);
    Sigs::get()->sigProgressStage(QString(), 10);
    EXPECT_EQ(progress()->labelText(), QStringLiteral("Calculation Processing..."));

    auto* panel = page->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    ASSERT_NE(panel, nullptr);
    struct Row
    {
        bool schemeRun;
        int panelPage;
        bool keepsDialog;
    };
    const Row rows[] = {{true, 0, true}, {true, 2, false}, {false, 0, false}};
    for (const Row& row : rows) {
        page->__setSchemeGenerationRunning(row.schemeRun);
        panel->setCurrentIndex(row.panelPage);
        Sigs::get()->sigProgressVisible(true);
        ASSERT_TRUE(progress()->isVisible());
        Sigs::get()->sigProgressVisible(false);
        EXPECT_EQ(progress()->isVisible(), row.keepsDialog)
            << row.schemeRun << " on page " << row.panelPage;
        progress()->close();
    }
}

TEST_F(PageHubEvents, GizmoSelectionFillsTheStatusTextsAndAnEmptyOneShowsTheHint)
{
    Mesh* mesh = box(MeshType::Model, glm::vec3(0.0f), glm::vec3(10.0f, 20.0f, 4.0f));
    scene()->selectedMeshes = {mesh};
    workspace->bindGizmo({mesh});
    Sigs::get()->sigSelectMeshes({mesh});
    EXPECT_EQ(label("lblGraphPos"), QStringLiteral("Position X: 5.000 Y: 10.000 Z: 2.000"));
    EXPECT_EQ(label("lblGraphSize"),
              QStringLiteral("Size Length:10.000 Width:20.000 Height:4.000"));
    EXPECT_EQ(page->selectionSize(), glm::vec3(10.0f, 20.0f, 4.0f));
    auto* move = page->findChild<MoveDlg*>();
    move->setObjPos(1.0f, 2.0f, 3.0f);

    Sigs::get()->sigSelectMeshes({});
    EXPECT_EQ(move->objPos(), (std::array<float, 3>{}));
    EXPECT_EQ(page->selectionSize(), glm::vec3(0.0f));
    EXPECT_TRUE(label("lblGraphPos").isEmpty());
    EXPECT_TRUE(label("lblGraphSize").startsWith(QStringLiteral("【Switch Left Button Mode】")));
}

// A status row too short for everything: the long hint gives way, cut with
// "…", and the cursor's coordinates stay whole beside it; with room the
// hint shows whole again. The row never asks for more than the window's
// first width leaves it beside the right panel.
TEST_F(PageHubEvents, TheHintGivesWayAndTheCursorReadoutStaysWhole)
{
    showPageWithoutView();
    Sigs::get()->sigSelectMeshes({});
    auto* hint = page->findChild<ElidingLabel*>(QStringLiteral("lblGraphSize"));
    auto* cursor = page->findChild<QLabel*>(QStringLiteral("lblMousePos"));
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(cursor, nullptr);
    cursor->setText(RenderRate::cursorStatusText(-1234.567, -1234.567, -123.456).trimmed());

    for (int width : {1000, 2400}) {
        page->resize(width, 700);
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const int cursorText = QFontMetrics(cursor->font()).horizontalAdvance(cursor->text());
        EXPECT_GE(cursor->width(), cursorText) << width;
        EXPECT_LE(cursor->geometry().right(), cursor->parentWidget()->width()) << width;
        EXPECT_LE(hint->geometry().right(), cursor->geometry().left()) << width;
        EXPECT_TRUE(hint->text().startsWith(QStringLiteral("【Switch Left Button Mode】")));
        EXPECT_EQ(hint->isElided(), width == 1000) << width;
    }
    EXPECT_LE(cursor->parentWidget()->minimumSizeHint().width(), 1000 - 360);
}

TEST_F(PageHubEvents, DraggingUpdatesThePositionButKeepsTheSizeText)
{
    Mesh* mesh = box(MeshType::Model, glm::vec3(0.0f), glm::vec3(10.0f));
    scene()->selectedMeshes = {mesh};
    workspace->bindGizmo({mesh});
    Sigs::get()->sigSelectMeshes({mesh});
    const QString sizeText = label("lblGraphSize");

    workspace->dragging = true;
    mesh->localMatrix =
        glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(10.0f, 0, 0)), glm::vec3(2.0f));
    mesh->updateBoundingBox();
    workspace->bindGizmo({mesh});
    Sigs::get()->sigSelectionChanged({mesh}, false);

    EXPECT_EQ(label("lblGraphPos"), QStringLiteral("Position X: 20.000 Y: 10.000 Z: 10.000"));
    EXPECT_EQ(label("lblGraphSize"), sizeText);
    EXPECT_EQ(page->findChild<MoveDlg*>()->objPos(), (std::array<float, 3>{20.0f, 10.0f, 10.0f}));

    workspace->dragging = false;
    Sigs::get()->sigSelectionChanged({mesh}, false);
    EXPECT_NE(label("lblGraphSize"), sizeText);
}

TEST_F(PageHubEvents, CentreToCentreOptionSwitchesTheMoveHandleOffForANewSelection)
{
    Mesh* mesh = box(MeshType::Model, glm::vec3(0.0f), glm::vec3(10.0f));
    page->sltMenubuttonClickedById(4, QPoint());
    ASSERT_TRUE(workspace->gizmoOn);
    page->findChild<MoveDlg*>()->on_btnAlignCenter_clicked();
    scene()->selectedMeshes = {mesh};
    workspace->bindGizmo({mesh});
    workspace->gizmoOn = true;
    Sigs::get()->sigSelectMeshes({mesh});
    EXPECT_FALSE(workspace->gizmoOn);
}

TEST_F(PageHubEvents, CentreToCentreMovesTheSelectionByTheCentresDifference)
{
    struct Row
    {
        float firstSystemZ; // where the first pick's work system lies
        glm::vec2 move;
    };
    const Row rows[] = {{0.0f, {15.0f, 5.0f}}, {-10.0f, {-15.0f, 5.0f}}};
    for (const Row& row : rows) {
        Mesh* firstHome = nullptr;
        if (row.firstSystemZ != 0.0f) {
            const std::string id = scene()->addCoordinate(
                glm::vec3(0, 0, row.firstSystemZ), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), "under");
            firstHome = scene()->getCoordinateById(id);
        }
        Mesh* first = box(MeshType::Model, glm::vec3(9, -1, 0), glm::vec3(11, 1, 2));
        if (firstHome) {
            scene()->remove(first);
            firstHome->add(first);
            first->localMatrix =
                glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -row.firstSystemZ));
            first->updateBoundingBox();
        }
        Mesh* second = box(MeshType::Model, glm::vec3(24, 4, 0), glm::vec3(26, 6, 2));
        Mesh* moved = box(MeshType::Model, glm::vec3(0.0f), glm::vec3(2.0f));
        scene()->selectedMeshes = {moved};
        workspace->bindGizmo({moved});
        const glm::vec3 before = centreOf(moved);
        auto* dialog = page->findChild<MoveDlg*>();
        dialog->on_btnAlignCenter_clicked();
        ASSERT_TRUE(dialog->isCenterToCenter());

        Sigs::get()->sigAlignSourcePicked(first);
        EXPECT_EQ(workspace->centreMode, 2);
        Sigs::get()->sigAlignTargetPicked(second);

        const glm::vec3 after = centreOf(moved);
        EXPECT_NEAR(after.x - before.x, row.move.x, 1e-4f) << row.firstSystemZ;
        EXPECT_NEAR(after.y - before.y, row.move.y, 1e-4f) << row.firstSystemZ;
        EXPECT_NEAR(after.z, before.z, 1e-5f);
        EXPECT_EQ(workspace->centreMode, 0);
        // The move is done: the dialog has left the mode and its pointer.
        EXPECT_FALSE(dialog->isCenterToCenter());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

TEST_F(PageHubEvents, DestroyedPageLeavesNoSubscriberOnTheHub)
{
    Sigs* hub = Sigs::get();
    const auto subscribers = [hub] {
        return std::vector<std::size_t>{
            hub->sigTransform.num_slots(),         hub->sigSelectMeshes.num_slots(),
            hub->sigSelectEndMeshes.num_slots(),   hub->sigSelectionChanged.num_slots(),
            hub->sigAlignSourcePicked.num_slots(), hub->sigAlignTargetPicked.num_slots(),
            hub->sigProgressStage.num_slots(),     hub->sigProgress.num_slots(),
            hub->sigProgressVisible.num_slots(),   hub->sigProjectObjectsChanged.num_slots()};
    };
    const std::vector<std::size_t> withPage = subscribers();
    // The scene keeps talking while the page takes itself apart (its board
    // wizard goes last, after the form): nothing may reach the page then.
    Mesh* picked = box(MeshType::Model, glm::vec3(0.0f), glm::vec3(1.0f));
    scene()->selectedMeshes = {picked};
    auto* controller = page->findChild<PCBWorkflowController*>();
    ASSERT_NE(controller, nullptr);
    QObject::connect(controller, &QObject::destroyed, [hub, picked] {
        hub->sigSelectMeshes({picked});
        hub->sigSelectionChanged({picked}, false);
        hub->sigTransform(MessageTransform());
        hub->sigProgressVisible(false);
    });
    page.reset();
    const std::vector<std::size_t> without = subscribers();
    // One slot each, and a second one on transforms and selection changes
    // (the board wizard's alignment controller follows them too) and on
    // picked and end-picked meshes (the operation panel follows the
    // selection); the check of stale cards follows transforms and changed
    // objects as well.
    const std::vector<std::size_t> slotsOfThePage{3, 2, 2, 2, 1, 1, 1, 1, 1, 2};
    for (std::size_t i = 0; i < withPage.size(); ++i)
        EXPECT_EQ(without[i] + slotsOfThePage[i], withPage[i]) << "hub signal " << i;

    // Every subscribed signal once more: nothing reaches the gone page.
    Mesh* mesh = box(MeshType::Model, glm::vec3(0.0f), glm::vec3(1.0f));
    hub->sigTransform(MessageTransform());
    hub->sigSelectMeshes({mesh});
    hub->sigSelectEndMeshes({mesh});
    hub->sigSelectionChanged({mesh}, false);
    hub->sigAlignSourcePicked(mesh);
    hub->sigAlignTargetPicked(mesh);
    hub->sigProgressStage(QStringLiteral("1/2"), 10);
    hub->sigProgress(1);
    hub->sigProgressVisible(true);
    hub->sigProgressVisible(false);
    hub->sigProjectObjectsChanged();
}

TEST_F(PageHubEvents, ModelLayersChangeRebuildsTheObjectList)
{
    entry(5, 3, {}, QStringLiteral("part.stl"));
    auto* list = page->findChild<ObjectDlg*>();
    ASSERT_TRUE(list->modelIds().isEmpty());
    Sigs::get()->sigProjectObjectsChanged();
    EXPECT_EQ(list->modelIds(), QList<int>{5});
}

} // namespace
