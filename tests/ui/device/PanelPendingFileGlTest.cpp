// A file chosen before the control panel's preview was ever shown waits
// for the preview's context; a second choice in that time replaces it.
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/gcodepreview/GCodeGLWidget.h"

#include "tests/support/PanelParts.h"
#include "tests/support/WaitFor.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The preview has no OpenGL context until the panel is shown, so both loads happen before anything
// can be parsed, and what counts is which file is loaded afterwards.
TEST(PanelPendingFile, GCodeFileOpeningASecondFileBeforeThePreviewExistsReplacesTheFirst)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The QFile closes when the lambda returns, which flushes the text to disk before the panel is
    // given the path.
    auto write = [&](const char* name, const char* text) {
        const QString path = dir.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    };
    const QString first = write("first.nc", "G0 X0 Y0 Z5\nG1 Z-1 F600\nG1 X10\n");
    const QString second = write("second.nc", "G0 X0 Y0 Z5\n"
                                              "G1 Z-1 F600\n"
                                              "G1 X40\n"
                                              "G1 Y40\n"
                                              "G1 X0\n"
                                              "G1 Y0\n");

    ControlWidgetDisplayPanel panel;
    ASSERT_FALSE(panelPreview(panel)->isGLInitialized());
    EXPECT_TRUE(panel.loadGCode(first)) << "waits for the preview";
    EXPECT_TRUE(panel.loadGCode(second));
    // Zero lines shows that both accepted files are still waiting, although loadGCode returned
    // true twice.
    EXPECT_EQ(panelPreview(panel)->getTotalLines(), 0);

    panel.resize(900, 500);
    panel.show();
    ASSERT_TRUE(testwait::pumpUntil("the waiting file loaded",
                                    [&] { return panelPreview(panel)->getTotalLines() > 0; }));
    // The files differ in length so that the count tells them apart: 3 would be the first file, 6
    // is the second, and 9 would mean both had been joined.
    EXPECT_EQ(panelPreview(panel)->getTotalLines(), 6) << "the second file's last move";
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("lblGCodeName"))->text(), "second.nc");
}
