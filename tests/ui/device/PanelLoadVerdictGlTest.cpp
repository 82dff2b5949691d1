// A G-code load asked for while the preview still reads another file (the
// machine's offer of a file, a job handed over) waits for that one; its
// verdict, "Failed to parse G-code file." included, comes when its own
// load has ended, and the load it replaced is no longer its caller's.
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/gcodepreview/GCodeGLWidget.h"

#include "tests/support/ModalScript.h"
#include "tests/support/PanelParts.h"
#include "tests/support/WaitFor.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Six lines of text against three in the file loaded first, so a line count of 6 can only come
// from the second file.
const char kVerdictSquare[] = "G0 X0 Y0 Z5\nG1 Z-1 F600\nG1 X40\nG1 Y40\nG1 X0\nG1 Y0\n";
const char kVerdictLine[] = "G0 X0 Y0 Z5\nG1 Z-1 F600\nG1 X10\n";
// A comment and an M5 give the preview no movement to draw, which is what makes the load fail
// although the file opens.
const char kVerdictStill[] = "; nothing moves here\nM5\n";

} // namespace

// The second load is started from inside the first one's busy dialog, so one loadGCode call runs
// within another. The outer call must then report false, the inner one true, and the verdict on
// the second file is waited for afterwards.
TEST(GcodeLoadVerdict, ALoadAskedForDuringAnotherIsJudgedWhenItsOwnLoadEnds)
{
    struct Case
    {
        const char* name;
        const char* second;
        bool parses;
    };
    const Case cases[] = {
        {"a good file", kVerdictSquare, true},
        {"a file without motion", kVerdictStill, false},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // The file object is destroyed on return, which closes it, so the text is fully on disk
        // before a load begins.
        auto write = [&](const char* name, const char* text) {
            const QString path = dir.filePath(QLatin1String(name));
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text);
            return path;
        };
        const QString first = write("first.nc", kVerdictLine);
        const QString second = write("second.nc", c.second);

        ModalScript modal;
        ControlWidgetDisplayPanel panel;
        panel.resize(900, 500);
        panel.show();
        ASSERT_TRUE(testwait::pumpUntil("the preview's context",
                                        [&] { return panelPreview(panel)->isGLInitialized(); }));

        // While the first file's busy dialog is up, the second is asked for.
        bool secondAccepted = false;
        bool askedDuringTheFirst = false;
        bool parseRefusedWhileLoading = false;
        // Four handlers are queued, as the number of boxes differs between the cases. Each one can
        // take either kind of box, so their order does not matter.
        for (int box = 0; box < 4; ++box)
            modal.act([&](QDialog&, const ModalSeam::BoxRecord& record) {
                // Notes whether the preview was still reading at the moment the refusal appeared.
                if (record.text == QLatin1String("Failed to parse G-code file."))
                    parseRefusedWhileLoading = panelPreview(panel)->isLoading();
                // The second load may show a busy dialog of its own; the flag keeps it from being
                // asked for again there.
                if (record.title == QLatin1String("Loading...") && !askedDuringTheFirst) {
                    askedDuringTheFirst = true;
                    secondAccepted = panel.loadGCode(second);
                }
                return 0;
            });
        const bool firstKept = panel.loadGCode(first);
        ASSERT_TRUE(askedDuringTheFirst) << c.name;
        EXPECT_FALSE(firstKept) << c.name << ": replaced by the second";
        EXPECT_TRUE(secondAccepted) << c.name << ": waits for its turn";

        auto* name = panel.findChild<QLabel*>(QStringLiteral("lblGCodeName"));
        auto refusals = [&] {
            // Each comparison adds 1 when the text matches and 0 otherwise.
            int count = 0;
            for (const ModalSeam::BoxRecord& record : modal.boxes)
                count += record.text == QLatin1String("Failed to parse G-code file.");
            return count;
        };
        if (c.parses) {
            // An idle preview alone does not tell which file it holds, so the name is waited for
            // as well.
            ASSERT_TRUE(testwait::pumpUntil("the second file shown", [&] {
                return !panelPreview(panel)->isLoading() && name->text() == "second.nc";
            })) << c.name;
            EXPECT_EQ(panelPreview(panel)->getTotalLines(), 6) << c.name;
            EXPECT_EQ(refusals(), 0) << c.name;
        } else {
            ASSERT_TRUE(testwait::pumpUntil("the second file refused", [&] {
                return refusals() > 0;
            })) << c.name;
            // Exactly one refusal: the replaced first load must not add a message of its own.
            EXPECT_EQ(refusals(), 1) << c.name;
            EXPECT_FALSE(parseRefusedWhileLoading) << c.name << ": judged after its load";
            // The first file was readable, yet its name does not come back after the second is
            // refused; the panel ends with no file.
            EXPECT_EQ(name->text(), "N/A") << c.name;
            EXPECT_TRUE(panel.getSelectLocalFilePath().isEmpty()) << c.name;
        }
    }
}
