// Open cancelled keeps the project that was open: a new custom three-axis
// project with a drawing added by hand, then Ctrl+O with the save question
// answered "Do not save" and the file dialog cancelled. The drawing, the
// project and its title stay, and the project is still marked changed.
// Only input events reach the widgets; the modal seam answers the boxes.
#include "app/window/ApplicationStyle.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/FacadeReset.h"
#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace roadsteps;

class CancelOpenKeepsProject : public WindowFixture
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

TEST_F(CancelOpenKeepsProject, CancellingTheFileDialogKeepsTheDrawing)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    ModalScript script;
    ASSERT_TRUE(showProgramWindow(1600, 1000));
    MainWindow& w = *window;
    DesignPage design;
    ASSERT_TRUE(newCustom3AxisProject(w, design));
    script.answerFile({writeRectangleDxf(files.filePath("plate.dxf"), 60.0, 40.0)});
    Mesh* drawing = nullptr;
    ASSERT_TRUE(addAndPickDrawing(design, drawing));
    const std::string drawingId = drawing->uuid;
    ProjectManager& manager = ProjectManager::getInstance();
    ASSERT_TRUE(manager.IsHaveProject());
    ASSERT_TRUE(manager.getIsProjectChanged());
    const QString title = w.windowTitle();

    // The save question answered "Do not save", the file dialog left
    // without a file (no answer queued: cancelled).
    script.answer(QMessageBox::Discard);
    const std::size_t dialogs = script.files.size();
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(testwait::pumpUntil("the file dialog asked",
                                    [&] { return script.files.size() == dialogs + 1; }));
    QApplication::processEvents();

    EXPECT_TRUE(manager.IsHaveProject());
    EXPECT_TRUE(manager.getIsProjectChanged());
    EXPECT_EQ(w.windowTitle(), title);
    EXPECT_NE(design.scene->getMeshById(drawingId), nullptr) << "the drawing is gone";
    EXPECT_NE(manager.getCurCoordinates(), nullptr);
}

} // namespace
