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
#include "model/DefaultParamFiles.h"
#include "model/OperationVerdict.h"
#include "model/Paths.h"
#include "project/ProjectManager.h"
#include "render/core/Camera.h"
#include "render/gizmo/GizmoController.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "tests/app/window/BasisChangeSteps.h"
#include "tests/app/window/BoxSteps.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/FreshLibraryWindow.h"
#include "tests/app/window/HexKnobPart.h"
#include "tests/app/window/OperationDialogRoad.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/support/WaitFor.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/objects/SelectObject3DCard.h"
#include "ui/objects/SelectObjectPopupBase.h"
#include "ui/operations/BasePathWgt.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/operations/list/KnifePathDragWdg.h"
#include "ui/schemes/Relief4DSchemeWgt.h"
#include "ui/schemes/SchemeStepWidget.h"
#include "ui/schemes/cards/Contour2DSchemeItemWgt.h"
#include "ui/schemes/cards/Contour3DSchemeItemWgt.h"
#include "ui/view3d/MainWidget.h"
#include "workspace/Application.h"
#include "workspace/commands/CommandManager.h"
#include "workspace/commands/TransCommand.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <ostream>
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

    testing::AssertionResult originAtCentre()
    {
        return basischange::originAtCentre(script, page, *system);
    }

    // The drawing picked in the view, then moved `by` millimetres in X in
    // the move panel.
    testing::AssertionResult drawingMovedByHand(long by = 2)
    {
        const glm::AABB bounds = worldBox(drawing);
        if (design.scene->selectedMeshes.empty() &&
            !byhand::clickView(*design.view, glm::vec3((bounds.min.x + bounds.max.x) / 2,
                                                       bounds.min.y, bounds.max.z)))
            return testing::AssertionFailure() << "the drawing cannot be clicked";
        if (auto picked = pumpUntil("the drawing picked",
                                    [&] { return !design.scene->selectedMeshes.empty(); });
            !picked)
            return picked;
        return basischange::movedInPanel(page, by);
    }

    // The stock made longer on the set-up page, back on the list.
    testing::AssertionResult stockMadeLonger()
    {
        if (auto longer = basischange::stockMadeLonger(page); !longer)
            return longer;
        return cardShown();
    }

    // Send to Machine read back: whether the contour's row can be ticked,
    // its tip, and the note of what is left out.
    struct Offered
    {
        bool contourOffered = true;
        QString leftOut;
        QString tip;
    };
    testing::AssertionResult sendToMachine(Offered& offered)
    {
        basischange::Offered shown;
        if (auto read = basischange::sendToMachine(script, page, shown); !read)
            return read;
        if (!shown.rows.empty()) {
            offered.contourOffered = shown.rows.front().offered;
            offered.tip = shown.rows.front().tip;
        }
        offered.leftOut = shown.leftOut;
        return testing::AssertionSuccess();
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

// The same changes on the guided roads: a new project of the road at every
// default from a fresh data folder, a small box opened through the left
// menu's Add, Next through the road's pages (a row left at "None" given a
// ball nose by hand, the rotary page's Calculate Tools clicked) and Generate
// Path, which leaves the road's cards made on the list. Each change in turn
// leaves every card stale on its button, none offered by Send to Machine,
// each named as left out; each card's own button makes it again, green, its
// toolpath where the part now lies. The move panel's move, the undo of it,
// a drag on the move gizmo's X arrow, a longer stock and a new work origin.
namespace {

struct GuidedRoadCase
{
    const char* name;
    const char* mode;
    // A box model of this size, or with `drawing` a rectangle drawing of
    // its length and width.
    glm::vec3 part;
    bool drawing;
    // The cutter a row left at "None" takes.
    const char* cutter;
    // A four-axis job's origin is the bar's axis: its dialog offers no
    // other point.
    bool originChoice;
};

void PrintTo(const GuidedRoadCase& road, std::ostream* out)
{
    *out << road.name;
}

class GuidedStaleRoad : public FreshLibraryWindow,
                        public ::testing::WithParamInterface<GuidedRoadCase>
{
protected:
    void SetUp() override
    {
        FreshLibraryWindow::SetUp();
        QString error;
        ASSERT_TRUE(DefaultParamFiles::installShippedDefaults(&error)) << error.toStdString();
    }

    QList<Paths*> cards() const { return system ? system->getPath() : QList<Paths*>(); }

    bool allIn(PathState state) const
    {
        const QList<Paths*> made = cards();
        return !made.isEmpty() && std::all_of(made.begin(), made.end(), [state](const Paths* p) {
            return p->getPathState() == state;
        });
    }

    // The road's project, the box added, every page passed with Next and
    // Generate Path clicked, until every card the road made is green on the
    // list.
    testing::AssertionResult roadGenerated()
    {
        if (!files.isValid())
            return testing::AssertionFailure() << "no folder";
        if (auto shown = newProjectShown(QString::fromLatin1(GetParam().mode)); !shown)
            return shown;
        const glm::vec3 size = GetParam().part;
        if (GetParam().drawing) {
            script.answerFile(
                {roadsteps::writeRectangleDxf(files.filePath("part.dxf"), size.x, size.y)});
            if (auto added = roadsteps::addAndPickDrawing(design, part); !added)
                return added << boxTexts();
        } else {
            script.answerFile({modelFile.isEmpty()
                                   ? roadsteps::writeBoxStl(files.filePath("part.stl"), size)
                                   : modelFile});
            if (auto added = roadsteps::addModel(
                    design, part, modelFile.isEmpty() ? MeshType::Model : MeshType::StepModel);
                !added)
                return added << boxTexts();
        }
        system = ProjectManager::getInstance().getCurCoordinates();
        if (!system)
            return testing::AssertionFailure() << "no work system";
        QWidget* next = nullptr;
        for (int step = 0; step < 10; ++step) {
            next = byhand::find(design.page, QStringLiteral("btnTxtMainNext"));
            if (!next)
                return testing::AssertionFailure() << "no Next";
            if (auto added = contourCardOnThePart(); !added)
                return added;
            if (auto made = cuttersOnShownPage(); !made)
                return made;
            if (byhand::shownText(next) == QLatin1String("Generate Path"))
                break;
            const int before = roadsteps::schemeStack(design)->currentIndex();
            const std::size_t boxes = script.boxes.size();
            if (!byhand::click(next))
                return testing::AssertionFailure() << "Next cannot be clicked";
            if (auto moved = pumpUntil("the next page or a box",
                                       [&] {
                                           return roadsteps::schemeStack(design)->currentIndex() !=
                                                      before ||
                                                  script.boxes.size() > boxes;
                                       });
                !moved)
                return moved << boxTexts();
        }
        if (byhand::shownText(next) != QLatin1String("Generate Path"))
            return testing::AssertionFailure() << "no Generate Path" << boxTexts();
        const std::size_t boxes = script.boxes.size();
        if (!byhand::click(next))
            return testing::AssertionFailure() << "Generate Path cannot be clicked";
        if (auto made = pumpUntil("the cards made or a box",
                                  [&] {
                                      const QList<Paths*> listed = cards();
                                      return (!listed.isEmpty() &&
                                              std::none_of(listed.begin(), listed.end(),
                                                           [](const Paths* p) {
                                                               return p->getPathState() ==
                                                                      PathState::None;
                                                           }) &&
                                              listShown()) ||
                                             script.boxes.size() > boxes;
                                  });
            !made)
            return made << boxTexts();
        // The run's summary is the one word a run may say, and only of
        // what it left standing.
        for (std::size_t k = boxes; k < script.boxes.size(); ++k)
            if (!script.boxes[k].text.contains(QLatin1String("left")))
                return testing::AssertionFailure() << "the run said" << boxTexts();
        if (!allIn(PathState::Success))
            return testing::AssertionFailure() << "not every card made" << boxTexts();
        script.boxes.clear();
        return windowActive();
    }

    // On a contour page with no card (the 3D model road offers none by
    // itself): Add, the box's top clicked in the view and the selection
    // card closed, until the card holds it.
    testing::AssertionResult contourCardOnThePart()
    {
        SchemeStepWidget* shown = roadsteps::shownSchemePage(design);
        if (!shown || !shown->schemeItems().isEmpty())
            return testing::AssertionSuccess();
        if (shown->matchesSchemePage(PathType::Contour2D, false)) {
            auto* card = roadsteps::addSchemeCard<Contour2DSchemeItemWgt>(shown);
            if (!card)
                return testing::AssertionFailure() << "no contour card";
            if (auto drawn = byhand::framesPainted(*design.view); !drawn)
                return drawn;
            if (auto chosen = roadsteps::chooseInView(design, card, {part}); !chosen)
                return chosen;
            // Not through the stock: 3 mm deep, within the flute of the
            // shipped small cutters.
            if (!byhand::click(card, QStringLiteral("chkSwitch_enable_tcut")))
                return testing::AssertionFailure() << "no through-cut switch";
            return byhand::type(card, QStringLiteral("lineEdit_end_depth"), QStringLiteral("3"))
                       ? testing::AssertionSuccess()
                       : testing::AssertionFailure() << "no end depth";
        }
        if (!shown->matchesSchemePage(PathType::Contour3D, false))
            return testing::AssertionSuccess();
        auto* card = roadsteps::addSchemeCard<Contour3DSchemeItemWgt>(shown);
        auto* chooser =
            card ? card->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObj")) : nullptr;
        if (!chooser)
            return testing::AssertionFailure() << "no contour card";
        SelectObjectPopupBase* popup = chooser->popup();
        if ((!popup || !popup->isOpen()) && !byhand::click(chooser, QStringLiteral("btnChooseObj")))
            return testing::AssertionFailure() << "no choose button";
        popup = chooser->popup();
        if (auto open = pumpUntil("the selection card", [&] { return byhand::onScreen(popup); });
            !open)
            return open;
        if (auto drawn = byhand::framesPainted(*design.view); !drawn)
            return drawn;
        const glm::AABB box = worldBox(part);
        if (auto clicked = byhand::hoverAndClickView(
                *design.view, glm::vec3(box.getCenter().x, box.getCenter().y, box.max.z));
            !clicked)
            return clicked;
        auto* selection = qobject_cast<SelectObject3DCard*>(popup);
        if (!selection)
            return testing::AssertionFailure() << "no selection card";
        if (auto taken = pumpUntil("the box taken",
                                   [&] { return selection->chooseObjBtn()->getObjCount() == 1; });
            !taken)
            return taken;
        if (!byhand::click(popup, QStringLiteral("btnClose")))
            return testing::AssertionFailure() << "the selection card cannot be closed";
        return pumpUntil("the selection card closed", [&] { return !popup->isVisible(); });
    }

    // Rows of the shown page left at "None" take a ball nose by hand; the
    // rotary page's cutters are calculated first.
    testing::AssertionResult cuttersOnShownPage()
    {
        for (auto* rotary : design.page->findChildren<Relief4DSchemeWgt*>()) {
            auto* rough = rotary->findChild<QListWidget*>(QStringLiteral("lwRoughCutter"));
            if (!byhand::onScreen(rotary) || !rough || rough->count() > 0)
                continue;
            const std::size_t boxes = script.boxes.size();
            QWidget* calculate = byhand::find(rotary, QStringLiteral("btnTxtGenerateCutter"));
            if (!byhand::scrollTo(calculate) || !byhand::click(calculate))
                return testing::AssertionFailure() << "no Calculate Tools";
            if (auto found =
                    pumpUntil("the rotary cutters",
                              [&] { return rough->count() > 0 || script.boxes.size() > boxes; });
                !found)
                return found;
        }
        if (roadsteps::chooseCutterOnEmptyRows(design.page, script,
                                               QString::fromLatin1(GetParam().cutter)) < 0)
            return testing::AssertionFailure() << "a row takes no cutter" << boxTexts();
        return testing::AssertionSuccess();
    }

    bool listShown()
    {
        list = design.page->findChild<KnifePathControl*>(QStringLiteral("PathListWidget"));
        return list && byhand::onScreen(list);
    }

    testing::AssertionResult windowActive()
    {
        window->activateWindow();
        return pumpUntil("the window active",
                         [&] { return QApplication::activeWindow() == window; });
    }

    QPushButton* generateButton(const Paths* path)
    {
        KnifePathDragWdg* card = list ? list->cardOf(path->getId()) : nullptr;
        return card ? card->findChild<QPushButton*>(QStringLiteral("btnApplyPath")) : nullptr;
    }

    // The part picked in the view: a model on its top, a drawing on its
    // lower edge.
    testing::AssertionResult partPicked()
    {
        if (!GetParam().drawing && modelFile.isEmpty())
            return roadsteps::pickModel(design, part);
        const auto picked = [&] {
            const std::vector<Mesh*>& chosen = design.scene->selectedMeshes;
            return std::find(chosen.begin(), chosen.end(), part) != chosen.end();
        };
        if (picked())
            return testing::AssertionSuccess();
        if (auto drawn = byhand::framesPainted(*design.view, 1); !drawn)
            return drawn;
        // A STEP model is picked with its face under the click.
        const glm::AABB box = worldBox(part);
        const glm::vec3 at = GetParam().drawing
                                 ? roadsteps::lowerEdge(part)
                                 : glm::vec3(box.getCenter().x, box.getCenter().y, box.max.z);
        if (!byhand::clickView(*design.view, at))
            return testing::AssertionFailure() << "the part cannot be clicked";
        return pumpUntil("the part picked", picked);
    }

    // The part moved in the move panel, 10 mm in X unless told.
    testing::AssertionResult movedInPanel(long dx = 10, long dy = 0)
    {
        if (auto picked = partPicked(); !picked)
            return picked;
        return basischange::movedInPanel(design.page, dx, dy);
    }

    // Undo on the left menu, until the box stands where the last move took
    // it from.
    testing::AssertionResult moveUndone()
    {
        CommandManager& history = *CommandManager::instance();
        if (history.undoStack.empty() || !dynamic_cast<TransCommand*>(history.undoStack.back()))
            return testing::AssertionFailure() << "no move to undo";
        const glm::mat4 moved = part->worldMatrix;
        if (!byhand::click(design.page, QStringLiteral("MenuBtn_Undo")))
            return testing::AssertionFailure() << "no Undo";
        return pumpUntil("the move undone", [&] { return part->worldMatrix != moved; });
    }

    // "Move" on the left menu, then a drag 40 pixels along the move gizmo's
    // X arrow in the view, until the history holds the drag.
    testing::AssertionResult draggedByHand()
    {
        if (auto picked = partPicked(); !picked)
            return picked;
        CommandManager& history = *CommandManager::instance();
        history.clearHistory();
        if (!byhand::click(design.page, QStringLiteral("MenuBtn_Move")))
            return testing::AssertionFailure() << "no move in the menu";
        Application& app = *design.view->application();
        Gizmo::GizmoController& gizmo = *app.gizmoController;
        if (auto shown = pumpUntil(
                "the gizmo on the part",
                [&] { return gizmo.visible && gizmo.enabled && !gizmo.boundMeshes.empty(); });
            !shown)
            return shown;
        if (auto drawn = byhand::framesPainted(*design.view); !drawn)
            return drawn;
        const Camera& camera = *app.camera;
        const float scale = (2.0f / camera.projectionMatrix()[1][1]) * 0.2f *
                            Gizmo::GizmoController::gizmoSizeSetting;
        const QPoint onX = byhand::viewPixel(*design.view, gizmo.gizmoTransform.position +
                                                               0.7f * scale * glm::vec3(1, 0, 0));
        if (!byhand::dragView(*design.view, onX, onX + QPoint(40, 0), 4, [&] {
                return static_cast<bool>(byhand::framesPainted(*design.view));
            }))
            return testing::AssertionFailure() << "the arrow cannot be dragged";
        return pumpUntil("the drag recorded", [&] { return !history.undoStack.empty(); });
    }

    // Every card's own button, one card after the other, until each is
    // green again.
    testing::AssertionResult generatedAgain()
    {
        for (Paths* path : cards()) {
            QPushButton* generate = generateButton(path);
            if (!byhand::scrollTo(generate) || !byhand::click(generate))
                return testing::AssertionFailure()
                       << path->getPathName().toStdString() << ": no button";
            if (auto made = pumpUntil("made again",
                                      [&] {
                                          return path->getPathState() == PathState::Success ||
                                                 !script.boxes.empty();
                                      });
                !made)
                return made;
            if (!script.boxes.empty())
                return testing::AssertionFailure()
                       << path->getPathName().toStdString() << boxTexts();
            if (auto active = windowActive(); !active)
                return active;
        }
        return testing::AssertionSuccess();
    }

    // Each card's toolpath drawn, its box in the world, by the card's name.
    std::map<QString, glm::AABB> toolpathBoxes()
    {
        std::map<QString, glm::AABB> boxes;
        for (const Paths* path : cards()) {
            glm::AABB drawn;
            for (Mesh* mesh : dialogroad::toolpathsOf(*path, *design.scene))
                drawn.extend(worldBox(mesh));
            boxes[path->getPathName()] = drawn;
        }
        return boxes;
    }

    QTemporaryDir files;
    // A model file the road opens instead of the box.
    QString modelFile;
    Mesh* part = nullptr;
    Coordinates* system = nullptr;
    KnifePathControl* list = nullptr;
};

using StaleAfterMoveOnGuidedRoads = GuidedStaleRoad;

} // namespace

TEST_P(StaleAfterMoveOnGuidedRoads, EachChangeLeavesEveryCardStaleUntilMadeAgain)
{
    QDir(AppSettings::appDataDir() + QStringLiteral("/GCodes")).removeRecursively();
    ASSERT_TRUE(roadGenerated());

    struct Change
    {
        const char* what;
        std::function<testing::AssertionResult()> make;
        QString says;
        bool movesPart;
    };
    const std::vector<Change> changes = {
        {"the box moved in the move panel", [this] { return movedInPanel(); }, "moved", true},
        {"the move undone", [this] { return moveUndone(); }, "moved", true},
        {"the box dragged by hand", [this] { return draggedByHand(); }, "moved", true},
        {"the stock made longer", [this] { return basischange::stockMadeLonger(design.page); },
         "stock", false},
        {"the work origin at the stock's centre",
         [this] { return basischange::originAtCentre(script, design.page, *system); },
         "work origin", false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        if (change.says == QLatin1String("work origin") && !GetParam().originChoice)
            continue;
        ASSERT_TRUE(allIn(PathState::Success));
        const float partBefore = worldBox(part).getCenter().x;
        const std::map<QString, glm::AABB> pathsBefore = toolpathBoxes();
        ASSERT_TRUE(change.make()) << boxTexts();
        ASSERT_TRUE(pumpUntil("every card stale", [&] { return allIn(PathState::Stale); })) << [&] {
            std::string states;
            for (const Paths* path : cards())
                states += " " + path->getPathName().toStdString() + "=" +
                          std::to_string(static_cast<int>(path->getPathState()));
            return states;
        }();
        ASSERT_TRUE(listShown());
        for (const Paths* path : cards()) {
            QPushButton* generate = generateButton(path);
            ASSERT_NE(generate, nullptr) << path->getPathName().toStdString();
            EXPECT_EQ(generate->text(), "Stale: Generate Again");
            EXPECT_TRUE(generate->toolTip().contains(change.says))
                << generate->toolTip().toStdString();
        }
        EXPECT_FALSE(
            byhand::saveGrab(window, QStringLiteral("guided-stale-") + GetParam().name).isEmpty());

        // Send to Machine offers none of them, and says why each is out.
        script.boxes.clear();
        basischange::Offered offered;
        ASSERT_TRUE(basischange::sendToMachine(script, design.page, offered));
        EXPECT_EQ(offered.rows.size(), static_cast<std::size_t>(cards().size()));
        for (const basischange::Offered::Row& row : offered.rows) {
            EXPECT_FALSE(row.offered) << row.name.toStdString();
            EXPECT_TRUE(row.tip.contains(change.says)) << row.tip.toStdString();
        }
        for (const Paths* path : cards())
            EXPECT_TRUE(offered.leftOut.contains(path->getPathName()))
                << offered.leftOut.toStdString();
        EXPECT_TRUE(offered.leftOut.contains(change.says)) << offered.leftOut.toStdString();
        EXPECT_TRUE(jobFiles().isEmpty());
        script.boxes.clear();
        ASSERT_TRUE(windowActive());

        // Made again by each card's button: green, where the part lies now.
        ASSERT_TRUE(generatedAgain());
        for (const Paths* path : cards())
            EXPECT_EQ(generateButton(path)->text(), "Generate Toolpath");
        const float shift = worldBox(part).getCenter().x - partBefore;
        if (change.movesPart) {
            EXPECT_GT(std::fabs(shift), 1.0f);
        }
        // Each toolpath is made over the part where it lies now: across
        // its middle, and gone the way the part went.
        const float partMiddle = worldBox(part).getCenter().x;
        const std::map<QString, glm::AABB> pathsAfter = toolpathBoxes();
        for (const auto& [name, before] : pathsBefore) {
            SCOPED_TRACE(name.toStdString());
            ASSERT_EQ(pathsAfter.count(name), 1u);
            const glm::AABB& after = pathsAfter.at(name);
            ASSERT_FALSE(after.isEmpty());
            EXPECT_LT(after.min.x, partMiddle);
            EXPECT_GT(after.max.x, partMiddle);
            if (change.movesPart) {
                EXPECT_GT((after.getCenter().x - before.getCenter().x) * shift, 0.0f);
            }
        }
    }
}

const GuidedRoadCase kGuidedRoads[] = {
    {"Relief", "3-Axis Relief Carving", {30, 20, 5}, false, "Ball Nose 3.175 mm", true},
    {"Model3D", "3D Model Machining", {30, 20, 5}, false, "Ball Nose 3.175 mm", true},
    {"Vector2D", "2D Vector Machining", {60, 40, 0}, true, "Flat End 3.175 mm", true},
    {"Rotary", "4-Axis Rotary Carving", {30, 20, 20}, false, "Ball Nose 3.175 mm", false},
};

INSTANTIATE_TEST_SUITE_P(Roads, StaleAfterMoveOnGuidedRoads, ::testing::ValuesIn(kGuidedRoads),
                         [](const ::testing::TestParamInfo<GuidedRoadCase>& info) {
                             return std::string(info.param.name);
                         });

// A knob with a hexagonal through bore (whose corners the contour's cutter
// cannot clear) and a pocket, opened on a guided road and generated; each
// card's verdict read from its button's tip. Then, for each move of a
// table, the knob moved in the move panel and the job made again with the
// list's Recalculate: each card's tip says its operation's verdict, the
// same as at the old place, its places shifted by the move. One card made
// while the others were stale is judged alone; the cards made after it
// judge it again with them, and its card shows that.
namespace {

struct KnobMove
{
    const char* name;
    long dx;
    long dy;
};

// The verdict's places ("at X36.7 Y47.6") moved by (dx, dy).
QString placesShifted(const QString& text, long dx, long dy)
{
    static const QRegularExpression place(QStringLiteral("X(-?\\d+\\.\\d) Y(-?\\d+\\.\\d)"));
    QString shifted;
    qsizetype from = 0;
    for (auto it = place.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        shifted += text.mid(from, match.capturedStart() - from);
        shifted += QStringLiteral("X%1 Y%2").arg(
            QString::number(match.captured(1).toDouble() + dx, 'f', 1),
            QString::number(match.captured(2).toDouble() + dy, 'f', 1));
        from = match.capturedEnd();
    }
    return shifted + text.mid(from);
}

// Whether two verdicts say the same in the same words and figures, a
// figure allowed its last printed hundredth either way: the replay samples
// the moved part at other points of its cells, so a height on the edge of
// a rounding may print one hundredth apart.
testing::AssertionResult sameVerdict(const QString& seen, const QString& expected)
{
    static const QRegularExpression figure(QStringLiteral("-?\\d+\\.\\d+"));
    const QString seenWords = QString(seen).replace(figure, QStringLiteral("#"));
    const QString expectedWords = QString(expected).replace(figure, QStringLiteral("#"));
    std::vector<double> seenFigures, expectedFigures;
    for (auto it = figure.globalMatch(seen); it.hasNext();)
        seenFigures.push_back(it.next().captured().toDouble());
    for (auto it = figure.globalMatch(expected); it.hasNext();)
        expectedFigures.push_back(it.next().captured().toDouble());
    bool alike = seenWords == expectedWords && seenFigures.size() == expectedFigures.size();
    for (std::size_t i = 0; alike && i < seenFigures.size(); ++i)
        alike = std::abs(seenFigures[i] - expectedFigures[i]) <= 0.0101;
    if (alike)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "seen: " << seen.toStdString() << "\nexpected: " << expected.toStdString();
}

class VerdictAfterMove : public GuidedStaleRoad
{
protected:
    // Each card's tip by the card's name, each the verdict of its
    // operation.
    std::map<QString, QString> cardVerdicts()
    {
        std::map<QString, QString> tips;
        for (Paths* path : cards()) {
            QPushButton* generate = generateButton(path);
            EXPECT_NE(generate, nullptr) << path->getPathName().toStdString();
            if (!generate)
                continue;
            EXPECT_EQ(generate->toolTip().toStdString(), verdictSentence(*path).toStdString())
                << path->getPathName().toStdString();
            tips[path->getPathName()] = generate->toolTip();
        }
        return tips;
    }
};

} // namespace

TEST_P(VerdictAfterMove, EveryCardKeepsItsVerdictShiftedWithThePart)
{
    modelFile = files.filePath(QStringLiteral("knob.step"));
    ASSERT_TRUE(knobpart::writeHexKnob(modelFile.toStdString()));
    ASSERT_TRUE(roadGenerated());
    std::map<QString, QString> before = cardVerdicts();
    // The contour's cutter leaves the bore's corners: a verdict with places.
    ASSERT_TRUE(std::any_of(before.begin(), before.end(), [](const auto& tip) {
        return tip.second.contains(QLatin1String(" Y"));
    }));

    const KnobMove moves[] = {
        {"10 mm in X", 10, 0}, {"10 mm in Y", 0, 10}, {"a diagonal", -15, -10}};
    for (const KnobMove& move : moves) {
        SCOPED_TRACE(move.name);
        ASSERT_TRUE(movedInPanel(move.dx, move.dy));
        ASSERT_TRUE(pumpUntil("every card stale", [&] { return allIn(PathState::Stale); }));
        ASSERT_TRUE(listShown());
        script.boxes.clear();
        ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtReCalcPath")));
        ASSERT_TRUE(pumpUntil("every card made", [&] { return allIn(PathState::Success); }))
            << boxTexts();
        const std::map<QString, QString> after = cardVerdicts();
        for (const auto& [name, tip] : before) {
            SCOPED_TRACE(name.toStdString());
            ASSERT_EQ(after.count(name), 1u);
            EXPECT_TRUE(sameVerdict(after.at(name), placesShifted(tip, move.dx, move.dy)));
        }
        before = after;
    }
}

const GuidedRoadCase kKnobRoads[] = {
    {"Relief", "3-Axis Relief Carving", {}, false, "Ball Nose 3.175 mm", true},
    {"Model3D", "3D Model Machining", {}, false, "Ball Nose 3.175 mm", true},
};

INSTANTIATE_TEST_SUITE_P(Roads, VerdictAfterMove, ::testing::ValuesIn(kKnobRoads),
                         [](const ::testing::TestParamInfo<GuidedRoadCase>& info) {
                             return std::string(info.param.name);
                         });
