// The guided 3D road's thread page by hand in the program's window, from
// the program's own library (a long 3 mm flat end added for the pilot
// holes where a road needs one): a new "3D Model Machining" project, a STEP
// part added through the left menu's Add, Next from the set-up page to the
// last page. A part with a hole to pick from above brings the thread and
// hole pages; a disc and a coin whose rim rings a shallow field (a recess,
// no hole) bring neither. On the plate's M5 tap hole, where the library's
// thread mills have another thread of their own, the thread card offers
// the held mill told M5 x 0.8, as the custom road's thread operation does;
// its button takes the mill onto the card and Generate Path makes the
// thread. A thread kept at both questions that does not fit stops the run
// with its reason. Only input events reach the widgets; boxes and file dialogs are
// answered by the modal seam.

#include "model/Paths.h"
#include "model/Thread3DPath.h"
#include "model/Tool.h"
#include "scene/Mesh.h"
#include "tests/app/window/BoxSteps.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/HolePageParts.h"
#include "tests/app/window/PlateRoad.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/support/WaitFor.h"
#include "toolpath/gcode/ProgramCuts.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/objects/SelectObject3DCard.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "ui/operations/list/KnifePathDragWdg.h"
#include "ui/schemes/SchemeStepWidget.h"
#include "ui/schemes/cards/Thread3DSchemeItemWgt.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QStackedWidget>

#include <string>
#include <utility>
#include <vector>

namespace {

using testwait::pumpUntil;

// A page as the user tells it: its kind and whether it finishes; the set-up
// page has none.
using PageKey = std::pair<int, bool>;

PageKey keyOf(QWidget* page)
{
    auto* step = qobject_cast<SchemeStepWidget*>(page);
    return step ? PageKey{int(step->config().pathType), step->config().finishing}
                : PageKey{-1, false};
}

std::string pagesText(const std::vector<PageKey>& pages)
{
    std::string text;
    for (const PageKey& page : pages)
        text += "(" + std::to_string(page.first) + (page.second ? " finishing) " : ") ");
    return text;
}

class ThreadsPageRoad : public plateroad::SeededWindow
{
protected:
    // A new 3D project with `part` written and added through the left
    // menu's Add, until its STEP model stands under the work system.
    testing::AssertionResult partProject(const holepageparts::Part& part, Mesh*& model)
    {
        if (auto made =
                roadsteps::newSchemeProject(*window, QStringLiteral("3D Model Machining"), design);
            !made)
            return made;
        const QString file = files.filePath(QString::fromLatin1(part.file));
        if (!holepageparts::writePart(part, file.toStdString()))
            return testing::AssertionFailure() << "the part cannot be written";
        script.answerFile({file});
        if (!byhand::click(design.page, QStringLiteral("MenuBtn_Add")))
            return testing::AssertionFailure() << "Add cannot be clicked";
        return pumpUntil("the part",
                         [&] { return (model = plateroad::stepModelOf(*design.scene)); });
    }

    // The plate's tap hole on the thread page with a new card: a long 3 mm
    // flat end added to mill the pilot, on the 6 mm shank the project is
    // told it holds.
    testing::AssertionResult threadCardOnThePlate(Mesh*& plate, Thread3DSchemeItemWgt*& card)
    {
        if (!roadsteps::addLibraryCutters(*library,
                                          {{"road-flat-3", "Flat End 3 mm long", ToolType::FlatEnd,
                                            6.0, 3.0, 15.0, 0.0, 0.0, 0.0, 1}}))
            return testing::AssertionFailure() << "the flat end cannot be added";
        if (!showProgramWindow(1280, 1000))
            return testing::AssertionFailure() << "the window does not show";
        if (auto made = partProject(holepageparts::parts().front(), plate); !made)
            return made;
        if (!roadsteps::holdShank(design.page, 6.0))
            return testing::AssertionFailure() << "the 6 mm shank cannot be told";
        if (auto shown = next(); !shown)
            return shown;
        if (!roadsteps::nextSchemePageUntil(design, PathType::Thread3D))
            return testing::AssertionFailure() << "no thread page";
        card = roadsteps::addSchemeCard<Thread3DSchemeItemWgt>(roadsteps::shownSchemePage(design));
        if (!card)
            return testing::AssertionFailure() << "no thread card";
        return testing::AssertionSuccess();
    }

    // Next from the page shown, the fit question (when the part stands out
    // of the stock) answered with its Apply, until another page shows.
    testing::AssertionResult next()
    {
        QStackedWidget* stack = roadsteps::schemeStack(design);
        const int before = stack->currentIndex();
        if (before == 0)
            script.act([](QDialog& box, const ModalSeam::BoxRecord&) {
                return roadsteps::clickInBox(box, QStringLiteral("Apply"));
            });
        if (!byhand::click(design.page, QStringLiteral("btnTxtMainNext")))
            return testing::AssertionFailure() << "Next cannot be clicked";
        auto moved = pumpUntil("the next page", [&] { return stack->currentIndex() != before; });
        script.dropUnused();
        return moved;
    }

    // The card's choose button, a click on the plate's tap hole wall in the
    // tilted view until the selection counts it, and the choice confirmed.
    testing::AssertionResult chooseTheHole(Thread3DSchemeItemWgt& card, Mesh& plate)
    {
        SelectObject3DCard* selection = nullptr;
        if (auto open = roadsteps::openFaceSelection(&card, selection); !open)
            return open;
        ChooseObjBtnWgt* chooser = card.chooser();
        plate.updateBoundingBox();
        const glm::AABB bounds = plate.getWorldBounds();
        if (auto clicked = roadsteps::clickHoleWall(
                design,
                glm::vec3(bounds.min.x + holepageparts::kPlateLength / 2,
                          bounds.min.y + holepageparts::kPlateWidth / 2, bounds.max.z),
                float(holepageparts::kTapHole / 2), float(holepageparts::kTapDepth));
            !clicked)
            return clicked;
        ChooseObjBtnWgt* executor = selection->chooseObjBtn();
        if (auto counted =
                pumpUntil("the hole counted", [&] { return executor->getObjCount() == 1; });
            !counted)
            return counted;
        if (!byhand::click(executor, QStringLiteral("btnImgOkObj")))
            return testing::AssertionFailure() << "the confirm cannot be clicked";
        return pumpUntil("the choice ended",
                         [&] { return !selection->isVisible() && chooser->getIsEndChoose(); });
    }

    std::string boxTexts() const { return roadsteps::saidInBoxes(script); }

    roadsteps::DesignPage design;
};

class HolePagesRoad : public ThreadsPageRoad,
                      public ::testing::WithParamInterface<holepageparts::Part>
{
};

TEST_P(HolePagesRoad, OnlyAPartWithAHoleBringsTheThreadAndHolePages)
{
    const holepageparts::Part& part = GetParam();
    SCOPED_TRACE(part.label);
    ASSERT_TRUE(showProgramWindow(1280, 1000));
    Mesh* model = nullptr;
    ASSERT_TRUE(partProject(part, model)) << boxTexts();
    QStackedWidget* stack = roadsteps::schemeStack(design);
    ASSERT_NE(stack, nullptr);
    const PageKey contours{int(PathType::Contour3D), false};
    std::vector<PageKey> shown{keyOf(stack->currentWidget())};
    // The pages stand once the set-up page is left; the contours come last.
    while (shown.back() != contours && shown.size() < 10) {
        ASSERT_TRUE(next()) << boxTexts();
        shown.push_back(keyOf(stack->currentWidget()));
    }
    std::vector<PageKey> expected{{-1, false}};
    if (part.hasHole) {
        expected.push_back({int(PathType::Thread3D), false});
        expected.push_back({int(PathType::Drill3D), false});
    }
    for (const PageKey& page : {PageKey{int(PathType::Pocket3D), false},
                                PageKey{int(PathType::Pocket3D), true}, contours})
        expected.push_back(page);
    EXPECT_EQ(stack->currentIndex(), stack->count() - 1);
    EXPECT_EQ(shown, expected) << pagesText(shown) << boxTexts();
}

INSTANTIATE_TEST_SUITE_P(Parts, HolePagesRoad, ::testing::ValuesIn(holepageparts::parts()),
                         [](const testing::TestParamInfo<holepageparts::Part>& info) {
                             std::string name;
                             for (const char* c = info.param.file; *c && *c != '.'; ++c)
                                 name += *c;
                             return name;
                         });

// The thread operation the run made, as its card in the operation list
// shows it, once it is made or the run's box said why not.
Paths* madeThread(QWidget& window, const ModalScript& script, std::size_t boxesBefore)
{
    Paths* thread = nullptr;
    pumpUntil("the thread made", [&] {
        for (auto* card : window.findChildren<KnifePathDragWdg*>())
            if (Paths* path = card->getPathInfo(); path && path->getType() == PathType::Thread3D &&
                                                   path->getPathState() == PathState::Success)
                thread = path;
        for (std::size_t i = boxesBefore; !thread && i < script.boxes.size(); ++i)
            if (script.boxes[i].text.contains(QLatin1String("generation failed")))
                return true;
        return thread != nullptr;
    });
    return thread;
}

TEST_F(ThreadsPageRoad, TheHeldMillToldTheHolesThreadCutsIt)
{
    Mesh* plate = nullptr;
    Thread3DSchemeItemWgt* card = nullptr;
    ASSERT_TRUE(threadCardOnThePlate(plate, card)) << boxTexts();

    // The hole's wall clicked in the tilted view, the choice confirmed: the
    // card asks, and its button takes the thread.
    const QString take = QStringLiteral("Use M5 x 0.8");
    script.act([take](QDialog& box, const ModalSeam::BoxRecord&) {
        return roadsteps::clickInBox(box, take);
    });
    const std::size_t before = script.boxes.size();
    ASSERT_TRUE(chooseTheHole(*card, *plate)) << boxTexts();
    ASSERT_TRUE(pumpUntil("the card's thread mill", [&] {
        return !card->getSchemeItemInfo().cutterID.isEmpty();
    })) << boxTexts();
    ASSERT_EQ(script.boxes.size(), before + 1) << boxTexts();
    const ModalSeam::BoxRecord& asked = script.boxes.back();
    EXPECT_TRUE(asked.buttons.contains(take)) << asked.buttons.join('|').toStdString();
    // A question offering another thread, not an error report.
    EXPECT_EQ(asked.title, QStringLiteral("Warning"));
    // The custom road's sentence and question, after what the card found.
    for (const char* said : {"No thread mill the project's collets hold fits the 4.20 mm hole "
                             "10.00 mm deep",
                             "does not fit the hole of diameter 4.20", "fits a thread M5 x 0.8",
                             "Use M5 x 0.8 with a pilot hole of 4.20 mm instead?"})
        EXPECT_TRUE(asked.text.contains(QLatin1String(said))) << asked.text.toStdString();
    const Thread3DSchemeItemInfo info = card->getSchemeItemInfo();
    EXPECT_DOUBLE_EQ(info.toldNominal, 5.0);
    EXPECT_DOUBLE_EQ(info.toldPitch, 0.8);
    EXPECT_NEAR(info.toldPilot, holepageparts::kTapHole, 0.01);
    EXPECT_EQ(card->pilotHoleText(), QStringLiteral("4.20mm"));

    // On to the last page and Generate Path: the thread is made with the
    // held mill told M5 x 0.8, and nothing is asked again. (The job's
    // verdict may say what it finds of the job: the card makes no
    // roughing.)
    ASSERT_TRUE(roadsteps::nextSchemePageUntil(design, PathType::Contour3D)) << boxTexts();
    QWidget* generate = byhand::find(design.page, QStringLiteral("btnTxtMainNext"));
    ASSERT_EQ(byhand::shownText(generate), "Generate Path");
    const std::size_t boxes = script.boxes.size();
    ASSERT_TRUE(byhand::click(generate));
    Paths* thread = madeThread(*window, script, boxes);
    ASSERT_NE(thread, nullptr) << boxTexts();
    for (std::size_t i = boxes; i < script.boxes.size(); ++i)
        EXPECT_FALSE(script.boxes[i].buttons.contains(take)) << boxTexts();
    ASSERT_FALSE(thread->getTools().isEmpty());
    const Tool& mill = *thread->getTools().first();
    EXPECT_EQ(mill.getId(), info.cutterID);
    EXPECT_DOUBLE_EQ(mill.getThreadSpecification(), 5.0);
    EXPECT_DOUBLE_EQ(mill.getPitch(), 0.8);
    EXPECT_TRUE(gcode::programCuts(thread->getGcodeString()));
    byhand::saveGrab(window, QStringLiteral("threads-page-told-thread"));
}

// The same hole with the held M4 mill chosen on the card by hand and its
// thread kept at both questions: the run stops on the thread's card, and
// its box says why, as the custom road's refusal does, not a bare failure.
TEST_F(ThreadsPageRoad, AThreadKeptThatDoesNotFitStopsTheRunWithItsReason)
{
    Mesh* plate = nullptr;
    Thread3DSchemeItemWgt* card = nullptr;
    ASSERT_TRUE(threadCardOnThePlate(plate, card)) << boxTexts();

    // The card's question kept; the library's box, opened from the card's
    // thread row, takes the held M4 mill; the run's question kept too.
    const auto keep = [](QDialog& box, const ModalSeam::BoxRecord&) {
        return roadsteps::clickInBox(box, QStringLiteral("Keep"));
    };
    script.act(keep);
    const std::size_t before = script.boxes.size();
    ASSERT_TRUE(chooseTheHole(*card, *plate)) << boxTexts();
    ASSERT_TRUE(pumpUntil("the card's question", [&] { return script.boxes.size() > before; }));
    CutterCmbWgt* row = nullptr;
    for (CutterCmbWgt* shown : card->findChildren<CutterCmbWgt*>())
        if (!row && byhand::onScreen(shown))
            row = shown;
    ASSERT_NE(row, nullptr);
    const QString mill = QStringLiteral("Thread 3.175 mm");
    script.act([mill](QDialog& box, const ModalSeam::BoxRecord&) {
        return roadsteps::chooseInLibraryByHand(box, mill);
    });
    ASSERT_TRUE(byhand::click(row, QStringLiteral("btnImgEdit")));
    ASSERT_TRUE(pumpUntil("the held mill chosen", [&] {
        return row->getCurrentTool().getToolName() == mill;
    })) << boxTexts();

    ASSERT_TRUE(roadsteps::nextSchemePageUntil(design, PathType::Contour3D)) << boxTexts();
    QWidget* generate = byhand::find(design.page, QStringLiteral("btnTxtMainNext"));
    const std::size_t boxes = script.boxes.size();
    script.act(keep);
    ASSERT_TRUE(byhand::click(generate));
    EXPECT_EQ(madeThread(*window, script, boxes), nullptr) << boxTexts();
    QString failed;
    for (std::size_t i = boxes; i < script.boxes.size(); ++i)
        if (script.boxes[i].text.contains(QLatin1String("generation failed")))
            failed = script.boxes[i].text;
    EXPECT_TRUE(failed.contains(QLatin1String("does not fit the hole of diameter 4.20")))
        << boxTexts();
}

} // namespace
