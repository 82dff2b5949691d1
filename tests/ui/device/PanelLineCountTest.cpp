// The control panel's line count of a G-code file: text lines as a text
// stream reads them, kept as the last count; a file that cannot be opened
// counts 0 and leaves the kept count alone.
#include "ui/device/ControlWidgetDisplayPanel.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(UncalledPartsBuilt, TheLineCountIsKeptUntilAFileThatCannotBeOpened)
{
    struct Case
    {
        const char* what;
        QByteArray text;
        qint64 lines;
    };
    const Case cases[] = {
        {"an empty file", "", 0},
        {"one line without its end", "G0 X0", 1},
        {"lines each ended", "G0 X0\nG1 X5\nM5\n", 3},
        {"a last line without its end", "G0 X0\nG1 X5", 2},
        {"Windows line ends", "G0 X0\r\nG1 X5\r\n", 2},
        {"empty lines count", "\n\n\n", 3},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ControlWidgetDisplayPanel panel;
    EXPECT_EQ(panel.totalFileLines(), 0) << "nothing counted yet";
    int index = 0;
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("job%1.nc").arg(index++));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.text);
        file.close();
        EXPECT_EQ(panel.__countFileLines(path), c.lines) << c.what;
        EXPECT_EQ(panel.totalFileLines(), c.lines) << c.what;
    }

    const QString big = dir.filePath(QStringLiteral("big.nc"));
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < 5000; ++i)
        file.write("G1 X1 Y2\n");
    file.close();
    EXPECT_EQ(panel.__countFileLines(big), 5000);

    EXPECT_EQ(panel.__countFileLines(dir.filePath(QStringLiteral("missing.nc"))), 0);
    EXPECT_EQ(panel.totalFileLines(), 5000) << "a file that does not open changes nothing";
    EXPECT_EQ(panel.__countFileLines(dir.path()), 0) << "a folder is no file";
    EXPECT_EQ(panel.totalFileLines(), 5000);
}
