// What a made toolpath stands on, changed by hand in the program's own
// window: a custom three-axis project with a drawn rectangle and a 2D
// contour on it, generated. Each change in turn (the stock made longer on
// the set-up page, the work origin put at the stock's centre in the origin
// dialog, the drawing moved in the move panel) turns the contour's card
// stale, in words on its button and its tip; Send to Machine then offers
// nothing, its dialog naming the contour as left out and why; the card's
// own button makes it again. A pocket on the same drawing, made with its
// fit question answered Apply, moves the drawing's layer onto the stock:
// the contour made before turns stale and stays out. Apart from that, a
// new work origin leaves the drawing where it lies on the stock, and the
// origin button shows its picture. And a contour made on a drawing that
// lies half off the stock is asked about before Send to Machine writes it,
// as a laser's burns are. Only input events reach the widgets; boxes and
// dialogs are answered through the modal seam.
#include "base/AppSettings.h"
#include "model/Coordinates.h"
#include "model/Paths.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "tests/app/window/BoxSteps.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/OperationDialogRoad.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/support/WaitFor.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/objects/MoveDlg.h"
#include "ui/objects/SetCoordinateDlg.h"
#include "ui/operations/BasePathWgt.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/operations/list/KnifePathDragWdg.h"
#include "widgets/UnitDoubleSpinBox.h"
#include "workspace/commands/CommandManager.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using testwait::pumpUntil;

QStringList jobFiles()
{
    return QDir(AppSettings::appDataDir() + QStringLiteral("/GCodes"))
        .entryList({QStringLiteral("*.nc")}, QDir::Files, QDir::Name);
}

glm::AABB worldBox(Mesh* mesh)
{
    mesh->updateBoundingBox();
    return mesh->getWorldBounds();
}

class StaleRoad : public OperationDialogRoad
{
protected:
    // The rectangle drawn and picked, then a 2D contour 2 mm deep on it
    // with the Flat 6, calculated in its dialog; back on the list.
    void contourOnRectangle()
    {
        ASSERT_TRUE(files.isValid());
        ASSERT_TRUE(projectWithRectangle(design, files, 60, 40, drawing));
        page = design.page;
        system = ProjectManager::getInstance().getCurCoordinates();
        ASSERT_NE(system, nullptr);
        ASSERT_TRUE(byhand::click(page, QStringLiteral("Next")));
        ASSERT_TRUE(operationOnDrawing(QStringLiteral("2D Contour"), contour));
        ASSERT_TRUE(cardShown());
    }

    // "Add Toolpath" and the kind card, 2 mm deep with the Flat 6,
    // calculated in its dialog (its fit question, when `fitAnswer` is
    // given, answered with it), until it is made; back on the list.
    testing::AssertionResult operationOnDrawing(const QString& kind, Paths*& made,
                                                int fitAnswer = 0)
    {
        const int before = system->getPath().size();
        if (!byhand::click(page, QStringLiteral("btnTxtAddPath")) ||
            !roadsteps::clickKindCard(page, kind))
            return testing::AssertionFailure() << kind.toStdString() << " cannot be added";
        BasePathWgt* dialog = nullptr;
        if (auto shown = pumpUntil("the dialog",
                                   [&] {
                                       dialog = roadsteps::shownPanel(page);
                                       return system->getPath().size() == before + 1 && dialog;
                                   });
            !shown)
            return shown;
        made = system->getPath().last();
        if (!byhand::type(dialog, QStringLiteral("lineEditEndDepth"), QStringLiteral("2")))
            return testing::AssertionFailure() << "no end depth";
        const std::size_t boxes = script.boxes.size();
        script.act([](QDialog& box, const ModalSeam::BoxRecord&) {
            return roadsteps::chooseInLibraryByHand(box, QStringLiteral("Flat 6"));
        });
        auto* tools = dialog->findChild<QAbstractItemView*>(QStringLiteral("listWidget"));
        const QString toolButton = tools && tools->isVisible() && tools->model()->rowCount() == 0
                                       ? QStringLiteral("pushButton_AddTool")
                                       : QStringLiteral("btnChooseTool");
        QWidget* button = byhand::findAll(dialog, toolButton).value(0);
        if (!byhand::scrollTo(button) || !byhand::click(button))
            return testing::AssertionFailure() << "no " << toolButton.toStdString();
        if (script.boxes.size() != boxes + 1)
            return testing::AssertionFailure() << "the library was not asked for";
        if (fitAnswer != 0)
            script.answer(fitAnswer);
        QWidget* calculate = byhand::findAll(dialog, QStringLiteral("btnMainCalculate")).value(0);
        if (!byhand::scrollTo(calculate) || !byhand::click(calculate))
            return testing::AssertionFailure() << "Calculate cannot be clicked";
        Paths* operation = made;
        if (auto done = pumpUntil("the toolpath",
                                  [&] { return operation->getPathState() != PathState::None; });
            !done)
            return done << roadsteps::saidInBoxes(script);
        if (operation->getPathState() != PathState::Success)
            return testing::AssertionFailure()
                   << kind.toStdString() << " not made" << roadsteps::saidInBoxes(script);
        window->activateWindow();
        if (auto active = pumpUntil("the window active",
                                    [&] { return QApplication::activeWindow() == window; });
            !active)
            return active;
        return byhand::click(page, QStringLiteral("btnImgReturn"))
                   ? testing::AssertionSuccess()
                   : testing::AssertionFailure() << "no way back to the list";
    }

    // The drawing moved half past the stock's right side and the contour
    // made again on it as it lies (the fit question answered Yes).
    testing::AssertionResult contourHalfOffTheStock()
    {
        if (auto moved = drawingMovedByHand(80); !moved)
            return moved;
        if (auto stale = pumpUntil("the card stale",
                                   [&] { return contour->getPathState() == PathState::Stale; });
            !stale)
            return stale;
        script.boxes.clear();
        script.answer(QMessageBox::Yes);
        QPushButton* generate = generateButton();
        if (!byhand::scrollTo(generate) || !byhand::click(generate))
            return testing::AssertionFailure() << "the card's button cannot be clicked";
        if (auto made = pumpUntil("made again",
                                  [&] { return contour->getPathState() == PathState::Success; });
            !made)
            return made;
        if (script.boxes.size() != 1 ||
            !script.boxes.front().text.contains(QLatin1String("does not fit its stock")))
            return testing::AssertionFailure()
                   << "no fit question: " << roadsteps::saidInBoxes(script);
        script.boxes.clear();
        window->activateWindow();
        return pumpUntil("the window active",
                         [&] { return QApplication::activeWindow() == window; });
    }

    testing::AssertionResult cardShown()
    {
        list = page->findChild<KnifePathControl*>(QStringLiteral("PathListWidget"));
        if (!list)
            return testing::AssertionFailure() << "no operation list";
        return pumpUntil("the contour's card", [&] {
            card = list->cardOf(contour->getId());
            return card && byhand::onScreen(card);
        });
    }

    QPushButton* generateButton() const
    {
        return card ? card->findChild<QPushButton*>(QStringLiteral("btnApplyPath")) : nullptr;
    }

    // The origin dialog from the list's origin button, the stock's centre
    // chosen on it and taken with OK.
    testing::AssertionResult originAtCentre()
    {
        script.act([](QDialog& dialog, const ModalSeam::BoxRecord&) {
            EXPECT_NE(qobject_cast<SetCoordinateDlg*>(&dialog), nullptr);
            dialog.show();
            byhand::clickMark(byhand::find(&dialog, QStringLiteral("radioButton_center")));
            byhand::click(&dialog, QStringLiteral("btnOKChange"));
            const int result = dialog.result();
            dialog.hide();
            return result;
        });
        const int before = system->getOriginPoint();
        if (!byhand::click(page, QStringLiteral("btnImgCoordinateEdit")))
            return testing::AssertionFailure() << "no origin button";
        return pumpUntil("the new origin", [&] { return system->getOriginPoint() != before; });
    }

    // The drawing picked in the view, the move panel from the left menu,
    // its X typed `by` millimetres on with Return, until the history holds
    // the move.
    testing::AssertionResult drawingMovedByHand(long by = 2)
    {
        CommandManager& history = *CommandManager::instance();
        history.clearHistory();
        const glm::AABB bounds = worldBox(drawing);
        if (design.scene->selectedMeshes.empty() &&
            !byhand::clickView(*design.view, glm::vec3((bounds.min.x + bounds.max.x) / 2,
                                                       bounds.min.y, bounds.max.z)))
            return testing::AssertionFailure() << "the drawing cannot be clicked";
        if (auto picked = pumpUntil("the drawing picked",
                                    [&] { return !design.scene->selectedMeshes.empty(); });
            !picked)
            return picked;
        if (!byhand::click(page, QStringLiteral("MenuBtn_Move")))
            return testing::AssertionFailure() << "no move in the menu";
        auto* move = page->findChild<MoveDlg*>();
        if (auto shown = pumpUntil("the move panel", [&] { return byhand::onScreen(move); });
            !shown)
            return shown;
        auto* x =
            qobject_cast<UnitDoubleSpinBox*>(byhand::find(move, QStringLiteral("lineEdt_Move_X")));
        if (!x)
            return testing::AssertionFailure() << "no X field";
        if (!byhand::type(x, QString::number(std::lround(x->getValue()) + by), Qt::Key_Return))
            return testing::AssertionFailure() << "X cannot be typed";
        return pumpUntil("the move recorded", [&] { return !history.undoStack.empty(); });
    }

    // Back to the set-up page, the stock's length typed, on to the list.
    testing::AssertionResult stockMadeLonger()
    {
        const double longer =
            ProjectManager::getInstance().getProjectInfo().stStockInfo.length + 20;
        // The summary over the list leads back to the set-up page.
        if (!byhand::click(page, QStringLiteral("btnImgProInfoLabelsSetUp")))
            return testing::AssertionFailure() << "no way back to the set-up";
        QWidget* panel = nullptr;
        if (auto shown = pumpUntil("the set-up page",
                                   [&] {
                                       panel = roadsteps::shownNamed(
                                           page, QStringLiteral("wgtCusProjectInfo"));
                                       return panel != nullptr;
                                   });
            !shown)
            return shown;
        if (!byhand::type(panel, QStringLiteral("dspbLength"), QString::number(longer)))
            return testing::AssertionFailure() << "the length cannot be typed";
        if (auto typed = pumpUntil(
                "the stock longer",
                [&] {
                    return ProjectManager::getInstance().getProjectInfo().stStockInfo.length ==
                           longer;
                });
            !typed)
            return typed;
        if (!byhand::click(page, QStringLiteral("Next")))
            return testing::AssertionFailure() << "no Next on the set-up page";
        return cardShown();
    }

    // Send to Machine: the preview question answered "Send Anyway", the
    // export dialog read and closed. What its tree and its left-out note
    // say comes back.
    struct Offered
    {
        bool contourOffered = true;
        QString leftOut;
        QString tip;
    };
    testing::AssertionResult sendToMachine(Offered& offered)
    {
        script.act([](QDialog& box, const ModalSeam::BoxRecord& record) {
            EXPECT_EQ(record.text, "This project has not been previewed. Preview it?");
            return roadsteps::clickInBox(box, QStringLiteral("Send Anyway"));
        });
        script.act([&offered](QDialog& dialog, const ModalSeam::BoxRecord&) {
            dialog.show();
            auto* tree = dialog.findChild<QTreeWidget*>(QStringLiteral("treeWidget_Paths"));
            auto* note = dialog.findChild<QLabel*>(QStringLiteral("labelLeftOut"));
            EXPECT_NE(tree, nullptr);
            EXPECT_NE(note, nullptr);
            if (tree && tree->topLevelItemCount() > 0 && tree->topLevelItem(0)->childCount() > 0) {
                const QTreeWidgetItem* row = tree->topLevelItem(0)->child(0);
                offered.contourOffered =
                    (row->flags() & Qt::ItemIsUserCheckable) && (row->flags() & Qt::ItemIsEnabled);
                offered.tip = row->toolTip(0);
            }
            if (note && byhand::onScreen(note))
                offered.leftOut = note->text();
            byhand::saveGrab(&dialog, QStringLiteral("stale-left-out"));
            dialog.hide();
            return static_cast<int>(QDialog::Rejected);
        });
        if (!byhand::click(page, QStringLiteral("btnTxtMainExportPath")))
            return testing::AssertionFailure() << "no Send to Machine";
        return pumpUntil("the export dialog answered", [&] { return script.boxes.size() >= 2; });
    }

    QTemporaryDir files;
    roadsteps::DesignPage design;
    CutterPathDesignArea* page = nullptr;
    Coordinates* system = nullptr;
    Mesh* drawing = nullptr;
    Paths* contour = nullptr;
    KnifePathControl* list = nullptr;
    KnifePathDragWdg* card = nullptr;
};

using StaleAfterMove = StaleRoad;
using OriginChangeKeepsDrawing = StaleRoad;
using MillingExportSaysCutsOffTheStock = StaleRoad;

} // namespace

TEST_F(StaleAfterMove, EachChangeByHandLeavesTheCardStaleAndOutOfSendToMachine)
{
    QDir(AppSettings::appDataDir() + QStringLiteral("/GCodes")).removeRecursively();
    contourOnRectangle();
    if (HasFatalFailure())
        return;

    struct Change
    {
        const char* what;
        std::function<testing::AssertionResult()> make;
        QString says;
    };
    const std::vector<Change> changes = {
        {"the stock made longer", [this] { return stockMadeLonger(); }, "stock"},
        {"the work origin at the stock's centre", [this] { return originAtCentre(); },
         "work origin"},
        {"the drawing moved by hand", [this] { return drawingMovedByHand(); }, "moved"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        ASSERT_EQ(contour->getPathState(), PathState::Success);
        ASSERT_TRUE(change.make());
        ASSERT_TRUE(pumpUntil("the card stale",
                              [&] { return contour->getPathState() == PathState::Stale; }));
        QPushButton* generate = generateButton();
        ASSERT_NE(generate, nullptr);
        EXPECT_EQ(generate->text(), "Stale: Generate Again");
        EXPECT_TRUE(generate->toolTip().contains(change.says)) << generate->toolTip().toStdString();
        EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("stale-card")).isEmpty());

        script.boxes.clear();
        Offered offered;
        ASSERT_TRUE(sendToMachine(offered));
        EXPECT_FALSE(offered.contourOffered);
        EXPECT_TRUE(offered.tip.contains(change.says)) << offered.tip.toStdString();
        EXPECT_TRUE(offered.leftOut.contains(contour->getPathName()))
            << offered.leftOut.toStdString();
        EXPECT_TRUE(offered.leftOut.contains(change.says)) << offered.leftOut.toStdString();
        EXPECT_TRUE(jobFiles().isEmpty());
        script.boxes.clear();

        // The card's own button makes it again, on what stands now.
        ASSERT_TRUE(byhand::scrollTo(generate));
        ASSERT_TRUE(byhand::click(generate));
        ASSERT_TRUE(pumpUntil("made again", [&] {
            return contour->getPathState() == PathState::Success || !script.boxes.empty();
        }));
        ASSERT_TRUE(script.boxes.empty()) << script.boxes.front().text.toStdString();
        EXPECT_EQ(generate->text(), "Generate Toolpath");
        window->activateWindow();
        ASSERT_TRUE(
            pumpUntil("the window active", [&] { return QApplication::activeWindow() == window; }));
    }
}

TEST_F(OriginChangeKeepsDrawing, TheDrawingStaysOnTheStockAndTheButtonShowsItsPicture)
{
    contourOnRectangle();
    if (HasFatalFailure())
        return;
    auto* button = page->findChild<QPushButton*>(QStringLiteral("btnImgCoordinateEdit"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->icon().pixmap(QSize(22, 22)).isNull());

    const glm::AABB before = worldBox(drawing);
    ASSERT_TRUE(originAtCentre());
    const glm::AABB after = worldBox(drawing);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(after.min[axis], before.min[axis], 1e-3f) << "axis " << axis;
        EXPECT_NEAR(after.max[axis], before.max[axis], 1e-3f) << "axis " << axis;
    }
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("origin-centre")).isEmpty());
}

TEST_F(MillingExportSaysCutsOffTheStock, ACutterPastTheStocksSidesIsAskedAboutBeforeSending)
{
    QDir(AppSettings::appDataDir() + QStringLiteral("/GCodes")).removeRecursively();
    contourOnRectangle();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(contourHalfOffTheStock());

    // Send to Machine: the contour is offered and sent, and the box says
    // the cutter leaves the stock before anything is written; Cancel.
    script.boxes.clear();
    script.act([](QDialog& box, const ModalSeam::BoxRecord&) {
        return roadsteps::clickInBox(box, QStringLiteral("Send Anyway"));
    });
    script.act([](QDialog& dialog, const ModalSeam::BoxRecord&) {
        dialog.show();
        byhand::click(&dialog, QStringLiteral("btnMainSendToMachine"));
        const int result = dialog.result();
        dialog.hide();
        return result;
    });
    QString asked;
    script.act([&asked](QDialog& box, const ModalSeam::BoxRecord& record) {
        asked = record.text;
        box.show();
        byhand::saveGrab(&box, QStringLiteral("cut-past-stock"));
        return roadsteps::clickInBox(box, QStringLiteral("Cancel"));
    });
    ASSERT_TRUE(byhand::click(page, QStringLiteral("btnTxtMainExportPath")));
    ASSERT_TRUE(pumpUntil("the question", [&] { return !asked.isEmpty(); }))
        << roadsteps::saidInBoxes(script);
    EXPECT_TRUE(asked.startsWith("The cutter leaves the stock in these toolpaths:"))
        << asked.toStdString();
    EXPECT_TRUE(asked.contains(contour->getPathName() + ": the cutter runs "))
        << asked.toStdString();
    EXPECT_TRUE(asked.contains("mm past the stock's sides")) << asked.toStdString();
    EXPECT_TRUE(jobFiles().isEmpty());
}

TEST_F(StaleAfterMove, AnotherCardsFitApplyMovesTheLayerAndTheFirstCardTurnsStale)
{
    contourOnRectangle();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(contourHalfOffTheStock());

    // A pocket on the same drawing: its fit question's Apply moves the
    // drawing's layer onto the stock, and the contour no longer holds.
    const glm::AABB bounds = worldBox(drawing);
    if (design.scene->selectedMeshes.empty()) {
        ASSERT_TRUE(byhand::clickView(*design.view, glm::vec3((bounds.min.x + bounds.max.x) / 2,
                                                              bounds.min.y, bounds.max.z)));
        ASSERT_TRUE(
            pumpUntil("the drawing picked", [&] { return !design.scene->selectedMeshes.empty(); }));
    }
    Paths* pocket = nullptr;
    ASSERT_TRUE(operationOnDrawing(QStringLiteral("2D Pocket"), pocket, QMessageBox::Apply));
    EXPECT_NE(worldBox(drawing).min.x, bounds.min.x) << "the Apply moved nothing";
    ASSERT_TRUE(pumpUntil("the contour stale",
                          [&] { return contour->getPathState() == PathState::Stale; }));
    EXPECT_EQ(pocket->getPathState(), PathState::Success);
    ASSERT_TRUE(cardShown());
    QPushButton* generate = generateButton();
    ASSERT_NE(generate, nullptr);
    EXPECT_EQ(generate->text(), "Stale: Generate Again");
    EXPECT_TRUE(generate->toolTip().contains("moved")) << generate->toolTip().toStdString();

    script.boxes.clear();
    Offered offered;
    ASSERT_TRUE(sendToMachine(offered));
    EXPECT_FALSE(offered.contourOffered);
    EXPECT_TRUE(offered.leftOut.contains(contour->getPathName())) << offered.leftOut.toStdString();
    EXPECT_FALSE(offered.leftOut.contains(pocket->getPathName())) << offered.leftOut.toStdString();
}
