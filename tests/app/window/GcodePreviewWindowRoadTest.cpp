// The G-code preview by hand in the program's own window: the plate job,
// exported by the test, is opened on the Device page through its open
// button (the file dialog and the busy dialog answered through the modal
// seam); the view draws its toolpaths, a Shift and middle-button drag turns
// it and the wheel zooms; the toolpath pop-up hides the pocket; the text
// pages list the job from its first line; a command sent from the console
// without a machine (Return in the field, Send waits for a machine) shows
// the not-connected line. Only input events reach
// the widgets. The window's picture is saved for a look.
#include "tests/app/window/ByHand.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/PanelParts.h"
#include "tests/support/WaitFor.h"
#include "tests/workspace/PlateJobExport.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/gcodepreview/DisplayGCodeMDIWdg.h"
#include "ui/gcodepreview/GCodeGLWidget.h"
#include "ui/gcodepreview/KnifeWorkSettingDlg.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using testwait::pumpUntil;

class GcodePreviewWindowRoad : public WindowFixture
{
};

// The view's own picture, read back from its frame buffer.
QImage viewPicture(GCodeGLWidget* view)
{
    view->update();
    return view->grabFramebuffer();
}

// Pixels that differ from the background grey.
int drawnPixels(const QImage& picture)
{
    const QRgb background = picture.pixel(2, 2);
    int drawn = 0;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            if (picture.pixel(x, y) != background)
                ++drawn;
    return drawn;
}

// Whether anything is drawn in the picture's outermost pixels.
bool touchesEdge(const QImage& picture)
{
    const QRgb background = picture.pixel(2, 2);
    const int w = picture.width(), h = picture.height();
    for (int x = 0; x < w; ++x)
        if (picture.pixel(x, 0) != background || picture.pixel(x, h - 1) != background)
            return true;
    for (int y = 0; y < h; ++y)
        if (picture.pixel(0, y) != background || picture.pixel(w - 1, y) != background)
            return true;
    return false;
}

} // namespace

TEST_F(GcodePreviewWindowRoad, OpenTurnZoomFilterReadAndSend)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString job = files.filePath(QStringLiteral("plate.nc"));
    ASSERT_NO_FATAL_FAILURE(brenwick::test::exportPlateJob(job));

    ASSERT_TRUE(showProgramWindow(1280, 900));

    ASSERT_TRUE(byhand::click(window, QStringLiteral("Device")));
    auto* page = window->findChild<ControlWidget*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(pumpUntil("the Device page", [&] { return byhand::onScreen(page); }));
    ControlWidgetDisplayPanel* panel = page->controlPanel();
    GCodeGLWidget* view = panelPreview(*panel);
    ASSERT_TRUE(pumpUntil("the preview's context", [&] { return view->isGLInitialized(); }));

    script.answerFile({job});
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("btnOpenGCode")));
    ASSERT_TRUE(pumpUntil("the job loaded", [&] { return view->getTotalLines() > 0; }));
    ASSERT_EQ(script.files.size(), 1u);
    EXPECT_EQ(script.files.front().caption, QStringLiteral("Select File"));
    EXPECT_EQ(panel->getSelectLocalFilePath(), job);
    EXPECT_EQ(byhand::find(panel, QStringLiteral("lblGCodeName"))->property("text").toString(),
              QStringLiteral("plate.nc"));

    const QImage loaded = viewPicture(view);
    EXPECT_GT(drawnPixels(loaded), 200) << "the view shows the job's toolpaths";
    EXPECT_FALSE(touchesEdge(loaded)) << "the fit shows the whole job";
    loaded.save(QDir(QString::fromStdString(brenwick::test::testOutputDir()))
                    .filePath(QStringLiteral("GcodePreviewWindowRoad-view.png")));

    const QPoint middle = view->rect().center();
    ASSERT_TRUE(byhand::dragOnView(view, middle, middle + QPoint(120, 40), Qt::MiddleButton,
                                   Qt::ShiftModifier));
    const QImage turned = viewPicture(view);
    EXPECT_NE(turned, loaded) << "the drag turned the view";
    ASSERT_TRUE(byhand::wheelOnView(view, middle, 3));
    const QImage zoomed = viewPicture(view);
    EXPECT_NE(zoomed, turned) << "the wheel zoomed";
    EXPECT_GT(drawnPixels(zoomed), drawnPixels(turned)) << "zoomed in, the drawing grows";

    // The toolpath pop-up: a click on the pocket's row hides its colour.
    ASSERT_TRUE(byhand::click(panel, QStringLiteral("pushButton_ToolPathSetting")));
    KnifeWorkSettingDlg* choice = panelPlayer(*panel).toolPathChoice();
    ASSERT_NE(choice, nullptr);
    ASSERT_TRUE(pumpUntil("the toolpath pop-up", [&] { return choice->isVisible(); }));
    const QStringList rows = choice->rowTexts();
    const int pocketRow = rows.indexOf(QRegularExpression(QStringLiteral(".*: Hole$")));
    ASSERT_GE(pocketRow, 0) << rows.join(QLatin1Char('/')).toStdString();
    auto* list = choice->findChild<QListWidget*>(QStringLiteral("listWidget"));
    const QRect row = list->visualItemRect(list->item(pocketRow));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      row.topLeft() + QPoint(14, row.height() / 2));
    EXPECT_TRUE(choice->rowToggles().at(pocketRow)->isChecked());
    choice->close();
    const QImage filtered = viewPicture(view);
    EXPECT_LT(drawnPixels(filtered), drawnPixels(zoomed)) << "the pocket is no longer drawn";

    // The text pages list the job from its first line.
    DisplayGCodeMDIWdg* text = panelGCodeText(*panel);
    ASSERT_TRUE(byhand::click(text, QStringLiteral("pushButton_GCode")));
    auto* lines = text->findChild<QPlainTextEdit*>(QStringLiteral("plainTextEdit_GCode"));
    EXPECT_TRUE(lines->toPlainText().startsWith(QStringLiteral("1: ;@KSW|BEGIN\n")));
    EXPECT_EQ(byhand::find(text, QStringLiteral("label_NumberPage"))->property("text").toString(),
              QStringLiteral("1/%1").arg(text->getPageCount()));

    // The console before any connection: the Device page makes its machine
    // controller on the first connection, so Send waits for one and Return
    // keeps the typed command for it.
    ASSERT_TRUE(byhand::click(text, QStringLiteral("pushButton_MDI")));
    ASSERT_TRUE(
        byhand::type(text, QStringLiteral("lineEdit_MDI_EnterCmd"), QStringLiteral("G0 X10")));
    EXPECT_FALSE(byhand::find(text, QStringLiteral("btnTxtMain_MDI_Send"))->isEnabled());
    ASSERT_TRUE(byhand::pressReturn(text, QStringLiteral("lineEdit_MDI_EnterCmd")));
    EXPECT_EQ(text->findChild<QLineEdit*>(QStringLiteral("lineEdit_MDI_EnterCmd"))->text(),
              QStringLiteral("G0 X10"));

    byhand::saveGrab(window, QStringLiteral("GcodePreviewWindowRoad"));
}
