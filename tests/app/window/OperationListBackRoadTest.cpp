// The back buttons of the Design page's right panel by hand: in a custom
// three-axis project the operation list's own back button stays hidden (a
// custom project has no scheme pages to go back to), an operation dialog's
// title strip shows its back button (drawn as a picture), and a click on it
// leads back to the list with the operation's card. Only input events reach the widgets; the
// file dialog is answered by the modal seam.

#include "app/window/ApplicationStyle.h"
#include "model/Coordinates.h"
#include "model/Paths.h"
#include "project/ProjectManager.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/WaitFor.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/operations/list/KnifePathDragWdg.h"
#include "ui/operations/panels/PathTitleWidget.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using testwait::pumpUntil;

class OperationListBackButton : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        resetFacadeState();
        applyApplicationStyle(*qApp);
    }
    void TearDown() override
    {
        WindowFixture::TearDown();
        resetFacadeState();
    }
};

TEST_F(OperationListBackButton, OnlyTheDialogsBackButtonShowsAndLeadsToTheList)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    ASSERT_TRUE(showProgramWindow(1400, 950));
    roadsteps::DesignPage design;
    ASSERT_TRUE(roadsteps::newCustom3AxisProject(*window, design));
    CutterPathDesignArea* page = design.page;
    script.answerFile({roadsteps::writeBoxStl(files.filePath("box.stl"), {30, 20, 10})});
    Mesh* box = nullptr;
    ASSERT_TRUE(roadsteps::addAndPickModel(design, box));

    auto* list = page->findChild<KnifePathControl*>(QStringLiteral("PathListWidget"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(byhand::click(page, QStringLiteral("Next")));
    ASSERT_TRUE(pumpUntil("the operation list", [&] { return byhand::onScreen(list); }));
    EXPECT_FALSE(byhand::onScreen(list->backButton()));

    // A 3D pocket through "Add Toolpath": its dialog replaces the list.
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    ASSERT_NE(system, nullptr);
    ASSERT_TRUE(byhand::click(page, QStringLiteral("btnTxtAddPath")));
    QWidget* kindName = nullptr;
    ASSERT_TRUE(pumpUntil("the kind chooser", [&] {
        for (QWidget* widget : byhand::findAll(page, QStringLiteral("3D Pocket")))
            if (widget->isVisible())
                kindName = widget;
        return kindName != nullptr;
    }));
    ASSERT_TRUE(byhand::scrollTo(kindName));
    ASSERT_TRUE(roadsteps::clickKindCard(page, QStringLiteral("3D Pocket")));
    ASSERT_TRUE(pumpUntil("the pocket", [&] { return system->getPath().size() == 1; }));
    Paths* pocket = system->getPath().first();
    QPushButton* dialogBack = nullptr;
    ASSERT_TRUE(pumpUntil("the dialog's back button", [&] {
        for (auto* title : page->findChildren<PathTitleWidget*>())
            if (auto* back = title->findChild<QPushButton*>(QStringLiteral("btnImgReturn"));
                back && byhand::onScreen(back))
                dialogBack = back;
        return dialogBack != nullptr;
    }));
    EXPECT_FALSE(byhand::onScreen(list));
    // The user sees it: its picture draws dark strokes on the strip.
    const QImage picture =
        window->grab(QRect(dialogBack->mapTo(window, QPoint(0, 0)), dialogBack->size())).toImage();
    int strokes = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            strokes += qGray(picture.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(strokes, 0) << "the back button draws nothing";
    byhand::saveGrab(window, QStringLiteral("operation-dialog"));

    // Its click leads back to the list, whose own back button stays hidden.
    ASSERT_TRUE(byhand::click(dialogBack));
    ASSERT_TRUE(pumpUntil("the pocket's card in the list", [&] {
        KnifePathDragWdg* card = list->cardOf(pocket->getId());
        return card && byhand::onScreen(card);
    }));
    EXPECT_FALSE(byhand::onScreen(dialogBack));
    EXPECT_FALSE(byhand::onScreen(list->backButton()));
    EXPECT_EQ(system->getPath().size(), 1);
}

} // namespace
