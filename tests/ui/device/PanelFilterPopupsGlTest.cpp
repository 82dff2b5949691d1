// The control panel's two filter popups over a loaded job in a real
// context: one kind of filter at a time, so opening the other popup shows
// every tool again, while reopening the same one keeps its choice.
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/gcodepreview/GCodeGLWidget.h"
#include "ui/gcodepreview/KnifeWorkSettingDlg.h"

#include "tests/support/ModalScript.h"
#include "tests/support/PanelParts.h"
#include "tests/support/WaitFor.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Two tools with one toolpath each, cutting from X0 to X40 at Y0 and at Y20, so the tool popup has
// two rows and one can be hidden while the other stays.
const char kTwoToolJob[] = "T1 M6\n"
                           ";@KSW|TOOLPATH_START|toolpath_number=1\n"
                           "G0 X0 Y0 Z5\n"
                           "G1 Z-1 F600\n"
                           "G1 X40\n"
                           "G0 Z5\n"
                           "T2 M6\n"
                           ";@KSW|TOOLPATH_START|toolpath_number=2\n"
                           "G0 X0 Y20\n"
                           "G1 Z-1 F600\n"
                           "G1 X40\n"
                           "G0 Z5\n";

// Every test starts with the two-tool job loaded through the panel's own open button and a
// scripted file dialog. The popups are reached through the player and opened by their buttons, as
// a user would.
class PanelFilterPopups : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString job = dir.filePath(QStringLiteral("two-tools.nc"));
        QFile file(job);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kTwoToolJob);
        // Closing writes out the buffered text, so the panel reads the whole job.
        file.close();
        panel.resize(900, 500);
        panel.show();
        // The job is opened only after the preview has its GL context.
        ASSERT_TRUE(testwait::pumpUntil("the preview's context",
                                        [&] { return panelPreview(panel)->isGLInitialized(); }));
        // The answer must be queued before the click, because the file dialog is asked for while
        // the click is being handled.
        modal.answerFile({job});
        QTest::mouseClick(button("btnOpenGCode"), Qt::LeftButton);
        ASSERT_TRUE(testwait::pumpUntil("the job loaded",
                                        [&] { return panelPreview(panel)->getTotalLines() > 0; }));
    }
    void TearDown() override
    {
        // TearDown also runs after a failed assertion, so a popup left open halfway through a test
        // is closed before the panel is destroyed.
        panelPlayer(panel).toolChoice()->close();
        panelPlayer(panel).toolPathChoice()->close();
    }
    QPushButton* button(const char* name) const
    {
        return panel.findChild<QPushButton*>(QLatin1String(name));
    }
    // Opens a popup with its button and waits until it shows.
    ::testing::AssertionResult open(const char* name, KnifeWorkSettingDlg* popup)
    {
        QTest::mouseClick(button(name), Qt::LeftButton);
        return testwait::pumpUntil(name, [&] { return popup->isVisible(); });
    }
    static int hiddenRows(const KnifeWorkSettingDlg* popup)
    {
        int hidden = 0;
        // A checked toggle means a hidden row: with two rows, one click on the first gives a count
        // of 1.
        for (const QCheckBox* toggle : popup->rowToggles())
            hidden += toggle->isChecked() ? 1 : 0;
        return hidden;
    }

    // Declared first and so destroyed last: the folder with the job outlives the panel that loaded
    // it.
    QTemporaryDir dir;
    ModalScript modal;
    ControlWidgetDisplayPanel panel;
};

} // namespace

TEST_F(PanelFilterPopups, PanelLayoutVideoTheOtherFilterPopupShowsEveryToolAgain)
{
    KnifeWorkSettingDlg* tools = panelPlayer(panel).toolChoice();
    KnifeWorkSettingDlg* toolPaths = panelPlayer(panel).toolPathChoice();
    ASSERT_TRUE(open("pushButton_KnifeWorkSetting", tools));
    ASSERT_EQ(tools->rowToggles().size(), 2) << tools->rowTexts().join('/').toStdString();
    QTest::mouseClick(tools->rowToggles().front(), Qt::LeftButton);
    ASSERT_EQ(hiddenRows(tools), 1);
    tools->close();

    // The same popup again keeps its hidden tool.
    ASSERT_TRUE(open("pushButton_KnifeWorkSetting", tools));
    EXPECT_EQ(hiddenRows(tools), 1);
    tools->close();

    // The toolpath popup puts every tool back.
    ASSERT_TRUE(open("pushButton_ToolPathSetting", toolPaths));
    // The tool popup is still closed here. Its toggles are read as they stand, so it is the
    // opening of the toolpath popup that took the count from 1 back to 0.
    EXPECT_EQ(hiddenRows(tools), 0);
    toolPaths->close();
}
