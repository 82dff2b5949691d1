// Every text a user meets on the first job's pages is shown whole, by hand
// in the program's window at a laptop's size: labels and buttons on each
// page reached by input events are measured against the room they get.
#include "tests/app/window/ClippedTexts.h"
#include "tests/app/window/FirstJobRoad.h"

#include "library/LibraryProvisioning.h"
#include "model/DefaultParamFiles.h"

#include <QImage>
#include <QSet>
#include <QStackedWidget>
#include <QTreeWidget>

namespace {

using testwait::pumpUntil;

class NoClippedLabels : public FirstJobRoad
{
protected:
    // The library and operation defaults of a first start in place of the
    // road's own two cutters: a four-axis road's Next recommends its
    // cutters, and a project without the shipped material and collet stops
    // on its set-up.
    testing::AssertionResult useShippedLibrary()
    {
        library.reset();
        library = std::make_unique<cuttertest::CutterLibraryFile>(false);
        if (LibraryProvisioning().ensure().status != LibraryProvisioning::Status::Created)
            return testing::AssertionFailure() << "the shipped library was not made";
        CutterLibraryStore::instance().getAllToolListFromDatabase();
        QString error;
        if (!DefaultParamFiles::installShippedDefaults(&error))
            return testing::AssertionFailure() << error.toStdString();
        return testing::AssertionSuccess();
    }
};

// How many colours a picture holds, up to a few: a blank area has one.
int colourCount(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height() && colours.size() < 8; ++y)
        for (int x = 0; x < image.width() && colours.size() < 8; ++x)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

// A new project with a drawing picked and the pointer resting on the view,
// in a window of the form's first size: the Design page, its status line
// with the cursor's coordinates among them.
TEST_F(NoClippedLabels, TheDesignPageWithTheCursorOverTheView)
{
    ASSERT_TRUE(showProgramWindow(1000, 900));
    roadsteps::DesignPage design;
    Mesh* drawing = nullptr;
    ASSERT_TRUE(projectWithRectangle(design, drawing, false));
    ASSERT_TRUE(byhand::pointerOnView(*design.view, design.view->rect().center()));
    auto* cursor = qobject_cast<QLabel*>(roadsteps::shownNamed(design.page, "lblMousePos"));
    ASSERT_NE(cursor, nullptr);
    ASSERT_TRUE(pumpUntil("the cursor's coordinates",
                          [&] { return cursor->text().startsWith(QLatin1String("X:")); }));
    EXPECT_TRUE(byhand::noClippedTexts(window));
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("design-page")).isEmpty());
}

// The Home page as the program starts, then a new project's pocket panel
// and the cutter library it opens to choose a cutter.
TEST_F(NoClippedLabels, TheHomePageAPocketPanelAndTheCutterLibrary)
{
    ASSERT_TRUE(showProgramWindow(1280, 900));
    EXPECT_TRUE(byhand::noClippedTexts(window)) << "the Home page";
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("home")).isEmpty());

    roadsteps::DesignPage design;
    Mesh* drawing = nullptr;
    ASSERT_TRUE(projectWithRectangle(design, drawing, false));
    BasePathWgt* panel = nullptr;
    Paths* operation = nullptr;
    ASSERT_TRUE(openOperation(design, QStringLiteral("2D Pocket"), panel, operation));
    EXPECT_TRUE(byhand::noClippedTexts(window)) << "the pocket panel";
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("pocket-panel")).isEmpty());

    // The library, shown with its first group's cutters, looked at before
    // a cutter is chosen in it.
    QStringList libraryCut;
    ASSERT_TRUE(chooseCutter(*panel, QStringLiteral("Flat 6"), [&](QDialog& box) {
        box.show();
        EXPECT_TRUE(testwait::windowExposed(&box));
        if (auto* tree = box.findChild<QTreeWidget*>("treeWidget");
            tree && tree->topLevelItemCount() > 0)
            roadsteps::clickRow(*tree, tree->model()->index(0, 0));
        libraryCut = byhand::clippedTexts(&box);
        EXPECT_FALSE(byhand::saveGrab(&box, QStringLiteral("cutter-library")).isEmpty());
    }));
    EXPECT_TRUE(libraryCut.isEmpty()) << libraryCut.join(QStringLiteral("\n")).toStdString();
}

// A new four-axis carving project: its set-up page, then with a box added
// the relief page "Next" leads to.
TEST_F(NoClippedLabels, TheFourAxisSetUpAndReliefPages)
{
    ASSERT_TRUE(useShippedLibrary());
    ASSERT_TRUE(showProgramWindow(1280, 900));
    roadsteps::DesignPage design;
    ASSERT_TRUE(
        roadsteps::newSchemeProject(*window, QStringLiteral("4-Axis Rotary Carving"), design));
    script.answerFile({roadsteps::writeBoxStl(files.filePath("box.stl"), {30, 20, 20})});
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("MenuBtn_Add")));
    ASSERT_TRUE(pumpUntil("the box in the scene", [&] {
        return !ProjectManager::getInstance().getProjectInfo().lst3DModels.isEmpty();
    }));
    EXPECT_TRUE(byhand::noClippedTexts(window));
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("four-axis-setup")).isEmpty());
    // Both sections folded: their summaries take their place.
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnDeviceUpFold")));
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnBlankUpFold")));
    for (const char* summary : {"label_deviceInfo", "label_stockInfo"})
        ASSERT_TRUE(pumpUntil(summary, [&] {
            return byhand::onScreen(roadsteps::shownNamed(design.page, summary));
        }));
    EXPECT_TRUE(byhand::noClippedTexts(window));
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("four-axis-setup-folded")).isEmpty());
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnDeviceUpFold")));
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnBlankUpFold")));

    QStackedWidget* stack = roadsteps::schemeStack(design);
    ASSERT_NE(stack, nullptr);
    QWidget* relief = stack->widget(1);
    ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainNext")));
    ASSERT_TRUE(pumpUntil("the relief page", [&] { return byhand::onScreen(relief); }))
        << roadsteps::saidInBoxes(script);
    EXPECT_TRUE(byhand::noClippedTexts(window));
    // The picture area at the page's top shows a picture, not a blank band.
    QWidget* picture = roadsteps::shownNamed(relief, QStringLiteral("label_4dimage"));
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(colourCount(picture->grab().toImage()), 2);
    EXPECT_FALSE(byhand::saveGrab(window, QStringLiteral("four-axis-relief")).isEmpty());
}

} // namespace
