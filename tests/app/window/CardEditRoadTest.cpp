// An operation edited on its card by hand in the program's own window, under
// the German locale: a 2D pocket in a drawn 60 x 40 mm rectangle calculated
// through its dialog with a 6 mm flat end from the cutter library; back in
// the operation list, "3,5" typed into the card's End Depth and the other
// flat end of the same library group picked in the card's cutter list.
// "Generate Toolpath" on the card makes the toolpath again. Only input
// events reach the widgets; boxes, the library and file dialogs are answered
// by the modal seam.
#include "model/Coordinates.h"
#include "model/Paths.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/OperationDialogRoad.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/library/CutterLibraryFixture.h"
#include "tests/support/WaitFor.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/operations/BasePathWgt.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "ui/operations/list/KnifePathDragWdg.h"
#include "workspace/Application.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <set>
#include <string>

namespace {

using testwait::pumpUntil;

constexpr int kFirstFeed = 1200;
constexpr int kSecondFeed = 1500;

// The ids of the operation's toolpath meshes that the scene holds, each a
// G-code polyline.
std::set<std::string> toolpathsOf(const Paths& path, Scene& scene)
{
    std::set<std::string> ids;
    for (const auto& [tool, meshIds] : path.getMapGcodeMeshesUuid())
        for (const std::string& id : meshIds)
            if (Mesh* mesh = scene.getMeshById(id); mesh && mesh->name == "gcode_polyline")
                ids.insert(id);
    return ids;
}

QImage iconImage(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage();
}

class CardEditRoad : public OperationDialogRoad
{
protected:
    // One material and one group of two 6 mm flat ends, each with its own
    // feed in that material.
    void fillLibrary(cuttertest::CutterLibraryFile& file) override
    {
        file.material(true, "a1", "Aluminium");
        file.group(true, "g1", "Flat");
        file.cutter(true, {"flat6", "g1", "Flat 6", 1, 1, 6.0, 6.0});
        file.cutter(true, {"flat6b", "g1", "Flat 6 long", 2, 1, 6.0, 6.0});
        cuttertest::DataRow first{"flat6-a1", "a1", "flat6"};
        first.feed = kFirstFeed;
        cuttertest::DataRow second{"flat6b-a1", "a1", "flat6b"};
        second.feed = kSecondFeed;
        file.data(true, first);
        file.data(true, second);
    }
};

TEST_F(CardEditRoad, EndDepthAndCutterChangedOnTheCardThenGenerated)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());

    ASSERT_TRUE(showProgramWindow(1280, 900));

    roadsteps::DesignPage design;
    ASSERT_TRUE(roadsteps::newCustom3AxisProject(*window, design));
    CutterPathDesignArea* page = design.page;
    Scene& scene = *design.scene;
    // The stock is of the library's material and the machine holds 6 mm
    // shanks.
    roadsteps::arrangeStockAndSixMillimetreCollet(QStringLiteral("a1"));

    script.answerFile({roadsteps::writeRectangleDxf(files.filePath("rectangle.dxf"), 60, 40)});
    Mesh* drawing = nullptr;
    ASSERT_TRUE(roadsteps::addAndPickDrawing(design, drawing));
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    ASSERT_NE(system, nullptr);

    // The pocket through "Add Toolpath", 2 mm deep, calculated with "Flat 6".
    ASSERT_TRUE(byhand::click(page, QStringLiteral("Next")));
    ASSERT_TRUE(byhand::click(page, QStringLiteral("btnTxtAddPath")));
    ASSERT_TRUE(roadsteps::clickKindCard(page, QStringLiteral("2D Pocket")));
    BasePathWgt* dialog = nullptr;
    ASSERT_TRUE(pumpUntil("the pocket's dialog", [&] {
        dialog = roadsteps::shownPanel(page);
        return system->getPath().size() == 1 && dialog;
    }));
    Paths* pocket = system->getPath().first();
    ASSERT_TRUE(byhand::type(dialog, QStringLiteral("lineEditEndDepth"), QStringLiteral("2")));
    script.act([](QDialog& box, const ModalSeam::BoxRecord&) {
        return roadsteps::chooseInLibraryByHand(box, QStringLiteral("Flat 6"));
    });
    auto* tools = dialog->findChild<QAbstractItemView*>(QStringLiteral("listWidget"));
    ASSERT_NE(tools, nullptr);
    ASSERT_TRUE(byhand::click(dialog, tools->model()->rowCount() == 0
                                          ? QStringLiteral("pushButton_AddTool")
                                          : QStringLiteral("btnChooseTool")));
    ASSERT_EQ(script.boxes.size(), 1u) << "the library was not asked for";
    script.boxes.clear();
    ASSERT_TRUE(byhand::click(dialog, QStringLiteral("btnMainCalculate")));
    ASSERT_TRUE(pumpUntil("the toolpath", [&] {
        return pocket->getPathState() != PathState::None || !script.boxes.empty();
    }));
    ASSERT_TRUE(script.boxes.empty()) << script.boxes.front().text.toStdString();
    ASSERT_EQ(pocket->getPathState(), PathState::Success);
    ASSERT_EQ(pocket->getTools().size(), 1);
    ASSERT_EQ(pocket->getTools().first()->getId(), "flat6");
    const std::set<std::string> firstToolpaths = toolpathsOf(*pocket, scene);
    ASSERT_FALSE(firstToolpaths.empty());

    // The calculation's progress box took the keyboard with it; the window
    // takes it back as a window manager would give it.
    window->activateWindow();
    ASSERT_TRUE(
        pumpUntil("the window active", [&] { return QApplication::activeWindow() == window; }));

    // Back in the list, the pocket's row is its card.
    ASSERT_TRUE(byhand::click(page, QStringLiteral("btnImgReturn")));
    auto* list = page->findChild<KnifePathControl*>(QStringLiteral("PathListWidget"));
    ASSERT_NE(list, nullptr);
    KnifePathDragWdg* card = nullptr;
    ASSERT_TRUE(pumpUntil("the pocket's card", [&] {
        card = list->cardOf(pocket->getId());
        return card && byhand::onScreen(card);
    }));
    EXPECT_EQ(card->getPathInfo(), pocket);
    EXPECT_EQ(card->getTitle(), pocket->getPathName());
    ProjectManager::getInstance().setIsProjectChanged(false);

    // End Depth in the German form.
    ASSERT_TRUE(byhand::type(card, QStringLiteral("dspbEndDepth"), QStringLiteral("3,5")));
    EXPECT_DOUBLE_EQ(pocket->getDepth()->getEndDepth(), 3.5);
    EXPECT_EQ(pocket->getPathState(), PathState::None);
    EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());

    // The other cutter of the group: a click opens the card's cutter list,
    // a click on its row takes it.
    auto* cutters = card->findChild<QListWidget*>(QStringLiteral("lwCutterList"));
    ASSERT_NE(cutters, nullptr);
    ASSERT_EQ(cutters->count(), 1);
    auto* selector = qobject_cast<CutterCmbWgt*>(cutters->itemWidget(cutters->item(0)));
    ASSERT_NE(selector, nullptr);
    // The click lands on what the user sees at the list's middle.
    QWidget* face = selector->childAt(selector->rect().center());
    ASSERT_TRUE(byhand::click(face ? face : selector));
    QAbstractItemView* popup = selector->view();
    ASSERT_TRUE(pumpUntil("the cutter list open", [&] { return byhand::onScreen(popup); }));
    const int row = selector->findText(QStringLiteral("Flat 6 long"));
    ASSERT_GE(row, 0);
    // The pointer moves onto the row first, as a hand does; the list takes
    // a release only after the pointer left the spot that opened it. The
    // list's row under the pointer says the move arrived.
    const QModelIndex entry = popup->model()->index(row, 0);
    ASSERT_TRUE(byhand::movePointer(popup->viewport(), popup->visualRect(entry).center()));
    ASSERT_TRUE(
        pumpUntil("the pointer on the row", [&] { return popup->currentIndex() == entry; }));
    roadsteps::clickRow(*popup, entry);
    ASSERT_TRUE(pumpUntil("the new cutter", [&] {
        return pocket->getTools().size() == 1 && pocket->getTools().first()->getId() == "flat6b";
    }));
    ASSERT_TRUE(script.boxes.empty()) << script.boxes.front().text.toStdString();
    const Tool* picked = pocket->getTools().first();
    EXPECT_EQ(picked->getFeedrate(), kSecondFeed);
    const QString prefix = QStringLiteral("[T%1]").arg(picked->getToolNumber());
    EXPECT_TRUE(pocket->getPathName().startsWith(prefix)) << pocket->getPathName().toStdString();
    EXPECT_EQ(card->getTitle(), pocket->getPathName());
    EXPECT_DOUBLE_EQ(pocket->getDepth()->getEndDepth(), 3.5);
    EXPECT_EQ(pocket->getPathState(), PathState::None);
    auto* generate = card->findChild<QPushButton*>(QStringLiteral("btnApplyPath"));
    ASSERT_NE(generate, nullptr);
    EXPECT_EQ(iconImage(generate->icon()),
              iconImage(QIcon(QStringLiteral(":/images/ToolPath/PathStateNone.svg"))));
    EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());

    // "Generate Toolpath" on the card: computed again, with a new polyline.
    ASSERT_TRUE(byhand::click(generate));
    ASSERT_TRUE(pumpUntil("the card's toolpath", [&] {
        return pocket->getPathState() != PathState::None || !script.boxes.empty();
    }));
    ASSERT_TRUE(script.boxes.empty()) << script.boxes.front().text.toStdString();
    EXPECT_EQ(pocket->getPathState(), PathState::Success);
    const std::set<std::string> secondToolpaths = toolpathsOf(*pocket, scene);
    ASSERT_FALSE(secondToolpaths.empty());
    for (const std::string& id : secondToolpaths)
        EXPECT_EQ(firstToolpaths.count(id), 0u) << "not a new toolpath: " << id;
    EXPECT_EQ(iconImage(generate->icon()),
              iconImage(QIcon(QStringLiteral(":/images/ToolPath/PathStateSuccess.svg"))));

    ASSERT_TRUE(pumpUntil("the card active", [&] { return card->isActive(); }));
    const QString picture = byhand::saveGrab(window, QStringLiteral("card-edited"));
    EXPECT_FALSE(picture.isEmpty());
}

} // namespace
