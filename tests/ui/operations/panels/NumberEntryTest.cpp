// Numbers typed into the panels: the user's locale in the field, the C
// locale toward the operation, and checked ranges that keep and report a
// value instead of changing it silently, collected for the dialog by
// panelErrors. Fields the panel hides or disables pass their value through.
#include "tests/ui/operations/panels/PanelTestKit.h"

#include "model/Contour2DPath.h"
#include "model/Pocket2DPath.h"
#include "model/Relief3DPath.h"
#include "model/Tool.h"
#include "tests/support/HeadlessWorkspace.h"
#include "ui/operations/BasePathWgt.h"
#include "ui/operations/dialogs/Pocket2DPathWgt.h"
#include "ui/operations/dialogs/ReliefPathWgt.h"
#include "ui/operations/panels/PanelNumbers.h"
#include "ui/operations/panels/PathDepthWidget.h"
#include "ui/operations/panels/PathLayerStrategyWidget.h"
#include "ui/operations/panels/PathRampingStrategyWidget.h"
#include "widgets/UnitSpinBox.h"

#include <QCheckBox>
#include <QLocale>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using namespace panelkit;

// A cutter that can carry its number, so that Calculate gets past the
// tool-number commit.
Tool* numberedCutter(int number)
{
    // The tool is created with new and given straight to appendTool; no test here keeps or deletes
    // it.
    auto* tool = new Tool;
    tool->setToolName(QStringLiteral("Flat"));
    tool->setToolNumber(number);
    return tool;
}

// The debug lines written while it lives.
class LogCapture
{
public:
    // Qt returns the handler that was in place, and the destructor puts it back. Nested captures
    // therefore have to end in the reverse order of their start.
    LogCapture() { previous = qInstallMessageHandler(&LogCapture::record); }
    ~LogCapture() { qInstallMessageHandler(previous); }
    // A Qt message handler is a plain function without an object, so the lines live in a static
    // list. The list outlasts each capture, and a test has to clear it before it counts.
    static QStringList& lines()
    {
        static QStringList recorded;
        return recorded;
    }

private:
    static void record(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        // The message type is ignored, so warnings count like debug lines. Nothing is passed on to
        // the previous handler, which keeps captured messages out of the usual output.
        lines().append(text);
    }
    QtMessageHandler previous = nullptr;
};

// Each test starts with a shown pocket dialog whose end depth was loaded as 3. The pocket is
// declared before the dialog, so the dialog is destroyed first and never outlives the operation it
// was given.
class NumberEntry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pocket.getDepth()->setEndDepth(3);
        dialog.setPathInfo(&pocket);
        showSettled(&dialog);
        end = field(dialog.depthPanel(), "lineEditEndDepth");
    }

    Pocket2DPath pocket;
    Pocket2DPathWgt dialog;
    UnitDoubleSpinBox* end = nullptr;
};

TEST_F(NumberEntry, FieldsTakeTheUsersLocaleAndStoreTheNumber)
{
    const QLocale previous;
    // Only QLocale objects built from now on take up the new default, so this test creates its own
    // dialog inside the block instead of using the fixture's.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
        Pocket2DPath german;
        german.appendTool(numberedCutter(1));
        Pocket2DPathWgt shown;
        shown.setPathInfo(&german);
        showSettled(&shown);
        UnitDoubleSpinBox* box = field(shown.depthPanel(), "lineEditEndDepth");
        typeInto(box, "2,5");
        // The typed comma was read as the decimal sign. The text comes back with a point and three
        // decimals, and the operation receives 2.5.
        EXPECT_EQ(box->text(), "2.500");
        click(child<QPushButton>(&shown, "btnMainCalculate"));
        EXPECT_EQ(german.getDepth()->getEndDepth(), 2.5);
    }
    // The default locale holds for the whole process, so leaving German in place would change how
    // later tests read their numbers.
    QLocale::setDefault(previous);
}

// 12000 lies above the limit of 9999. The field keeps it, marks itself invalid and gives the same
// sentence as tooltip and as entry in panelErrors.
TEST_F(NumberEntry, OutOfRangeIsKeptAndReported)
{
    EXPECT_TRUE(panelErrors(&dialog).isEmpty());
    typeInto(end, "12000");
    EXPECT_EQ(end->text(), "12000.000");
    EXPECT_TRUE(end->property("invalid").toBool());
    EXPECT_EQ(end->toolTip(), "End Depth: enter a value from -9999.000 to 9999.000.");
    EXPECT_EQ(panelErrors(&dialog),
              QStringList{"End Depth: enter a value from -9999.000 to 9999.000."});
    // Folding hides the body, not the finding.
    clickTitle(dialog.depthPanel());
    EXPECT_EQ(panelErrors(&dialog).size(), 1);
    // The finding does not hold the store back: the panel writes 12000 as it stands, not 9999.
    dialog.depthPanel()->setCurrentPathDepth(&pocket);
    EXPECT_EQ(pocket.getDepth()->getEndDepth(), 12000.0);

    // The panel is still folded here. A value within the range clears both the mark and the entry
    // in the list.
    typeInto(end, "12");
    EXPECT_FALSE(end->property("invalid").toBool());
    EXPECT_TRUE(panelErrors(&dialog).isEmpty());
}

TEST_F(NumberEntry, HiddenOrDisabledFieldsPassTheirLoadedValue)
{
    for (PathType kind : {PathType::Pocket3D, PathType::Contour3D}) {
        SCOPED_TRACE(static_cast<int>(kind));
        std::unique_ptr<Paths> path = operation(kind);
        // The same 12000 is reported in a field the user can edit. Here the user could not correct
        // it, so it raises no error and has to come back unchanged.
        path->getDepth()->setEndDepth(12000);
        PathDepthWidget panel;
        panel.setCurrentPathType(kind); // end hidden (3D pocket) or disabled (3D contour)
        panel.getCurrentPathDepth(path.get());
        EXPECT_TRUE(panelErrors(&panel).isEmpty());
        panel.setCurrentPathDepth(path.get());
        EXPECT_EQ(path->getDepth()->getEndDepth(), 12000.0);
    }
}

TEST_F(NumberEntry, StoredNegativeRetractLayerDepthIsShownAndFlagged)
{
    PathLayerStrategyWidget layer;
    layer.setCurrentPathType(PathType::Contour2D);
    Contour2DPath contour;
    // The spiral retract keeps the depth field enabled even without a helix. A disabled field
    // would not be checked, and the negative depth would go unreported.
    contour.contourSettings.useHelixRetract = true;
    contour.contourSettings.retractLayerDepth = -0.5;
    layer.getCurrentPathLayerStrategy(&contour);
    UnitDoubleSpinBox* depth = field(&layer, "lineEditRetractLayerDepth");
    // Loading shows the stored value as it is and does not lift it to the lower limit of 0.
    EXPECT_EQ(depth->text(), "-0.500");
    EXPECT_EQ(panelErrors(&layer),
              QStringList{"Retract Layer Depth: enter a value of 0.000 or more."});
    layer.setCurrentPathLayerStrategy(&contour);
    EXPECT_EQ(contour.contourSettings.retractLayerDepth, -0.5);
}

TEST_F(NumberEntry, RampAngleIsCheckedOnlyWhileRampingIsOn)
{
    struct Case
    {
        bool on;
        double angle;
        QStringList errors;
    };
    // 0 and 90 each lie one degree outside the range of 1 to 89, and 45 lies inside. The last row
    // repeats the 0 with ramping off, where the angle field is out of use and is not judged.
    const Case cases[] = {
        {true, 0, {"Fixed Angle: enter a value from 1.000 to 89.000."}},
        {true, 90, {"Fixed Angle: enter a value from 1.000 to 89.000."}},
        {true, 45, {}},
        {false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        PathRampingStrategyWidget ramping;
        ramping.setCurrentPathType(PathType::Pocket2D);
        Pocket2DPath path;
        Ramping ramp;
        ramp.setUseRamping(c.on);
        ramp.setAngle(c.angle);
        path.setRamping(ramp);
        ramping.getCurrentPathRamping(&path);
        EXPECT_EQ(panelErrors(&ramping), c.errors);
        ramping.setCurrentPathRamping(&path);
        EXPECT_EQ(path.getRamping().getAngle(), c.angle); // never 1 or 89
    }
}

TEST_F(NumberEntry, ReliefMaxDepthIsCheckedAgainstTheStock)
{
    // The stock reaches from z 0 to z 20, which gives the limit of 20.000 mm in the message. The
    // workspace has to exist for as long as the panel checks against it.
    HeadlessWorkspace workspace(glm::vec3(-100, -100, 0), glm::vec3(100, 100, 20));
    Relief3DPath relief;
    relief.appendTool(numberedCutter(1));
    ReliefPathWgt shown;
    shown.setPathInfo(&relief);
    child<QCheckBox>(shown.depthPanel(), "chkMaxDepth")->setChecked(true);
    UnitDoubleSpinBox* maxDepth = field(shown.depthPanel(), "lineEditMaxDepth");
    showSettled(&shown);
    typeInto(maxDepth, "25");
    EXPECT_EQ(maxDepth->text(), "25.000"); // not lowered to 20
    EXPECT_EQ(panelErrors(&shown),
              QStringList{"Max Depth cannot exceed the stock height (20.000 mm)."});
    typeInto(maxDepth, "15");
    EXPECT_TRUE(panelErrors(&shown).isEmpty());
    click(child<QPushButton>(&shown, "btnMainCalculate"));
    // For a relief the Max Depth field is stored as the finish step-down of the operation's depth.
    EXPECT_EQ(relief.getDepth()->getFinishStepDown(), 15.0);
}

TEST_F(NumberEntry, TextsThatAreNoNumber)
{
    LogCapture log;
    LogCapture::lines().clear();
    end->setText("7");
    // An empty field is not an error: it reads as 0, logs nothing and reports nothing. The 7
    // before it shows that the 0 is not a value left over.
    end->setText("");
    EXPECT_TRUE(LogCapture::lines().isEmpty());
    EXPECT_EQ(end->getValue(), 0.0);
    EXPECT_TRUE(end->rangeError().isEmpty());

    end->setText("4");
    // Text that is no number is logged once and reported, and the field holds on to the last
    // number, 4. A slip of the keys thus cannot turn into a depth of 0.
    end->setText("abc");
    EXPECT_EQ(LogCapture::lines().size(), 1);
    EXPECT_EQ(end->getValue(), 4.0); // not passed on as 0
    EXPECT_EQ(panelErrors(&dialog), QStringList{"End Depth: enter a number."});
    typeInto(end, "5");
    EXPECT_TRUE(panelErrors(&dialog).isEmpty());

    // Unchecked fields keep their old reading.
    UnitDoubleSpinBox plain;
    plain.setText("abc");
    EXPECT_EQ(plain.getValue(), 0.0);
    EXPECT_TRUE(plain.rangeError().isEmpty());
}

TEST_F(NumberEntry, WholeNumberFieldsCheckAlike)
{
    QWidget holder;
    auto* box = new UnitSpinBox(&holder);
    // Range checking and the label are set by hand on this bare box; the label is what opens each
    // message.
    box->setRangeChecked(true);
    box->setFieldLabel("Feed Rate");
    box->setRange(1, 5000);
    box->setText("6000");
    EXPECT_EQ(box->getValue(), 6000);
    EXPECT_EQ(panelErrors(&holder), QStringList{"Feed Rate: enter a value from 1 to 5000."});
    box->setText("x");
    // The value falls back to the last number read, and that is 6000 even though it was itself out
    // of range. The finding changes from the range to the missing number.
    EXPECT_EQ(box->getValue(), 6000);
    EXPECT_EQ(panelErrors(&holder), QStringList{"Feed Rate: enter a number."});
    box->setValue(300);
    EXPECT_TRUE(panelErrors(&holder).isEmpty());
    // A disabled box is not judged, so 9000 passes without an error although it is above 5000.
    box->setEnabled(false);
    box->setText("9000");
    EXPECT_TRUE(panelErrors(&holder).isEmpty());
}

} // namespace
