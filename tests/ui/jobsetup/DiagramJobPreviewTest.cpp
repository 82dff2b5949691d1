/*
 * Drives the job wizard with clicks and typed values, then checks the data its diagram is given to
 * draw: stock, toolpath, work origin, levelling grid, probe point and legend filter. The fixture
 * stores path bounds in the global CNC variables and refreshes the diagram before a test body
 * runs. Tests then open a page or change a control and read the outcome through one accessor, so
 * no pixels are compared here. Expected positions are mostly the reported work origin plus the
 * path's minimum or a stock offset.
 */
#include "tests/support/WizardSession.h"
#include "tests/ui/jobsetup/WizardFixture.h"
#include "ui/jobsetup/WorkOriginArithmetic.h"

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QRadioButton>

namespace {

// The built-in layout's first fence corner, where the fixture's machine
// reports its work origin.
const QPointF kAnchor1(-360.158, -234.568);

class DiagramJobPreview : public WizardFixture
{
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        // The path is 60 x 30 and starts at (2, 3) from the work origin. A start away from zero
        // makes a toolpath drawn at the bare origin fail the position checks. The refresh has to
        // follow these four writes to pick them up.
        CNC::vars.set("xmin", 2);
        CNC::vars.set("ymin", 3);
        CNC::vars.set("xmax", 62);
        CNC::vars.set("ymax", 33);
        diagram->refreshFromMachineState();
    }
    const MachineDiagramData& shown() const { return diagram->diagramData(); }
    void clickRadio(const char* name)
    {
        auto* radio = find<QRadioButton>(name);
        // Qt takes a click on a radio button or check box only over its indicator and label. The
        // centre of a widget stretched by its layout can miss both, so the click lands 8 pixels
        // from the left edge.
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
    }
    void toggle(const char* name)
    {
        auto* box = find<QCheckBox>(name);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }
    static void expectNear(const QPointF& actual, const QPointF& expected, const char* what)
    {
        EXPECT_NEAR(actual.x(), expected.x(), 1e-6) << what;
        EXPECT_NEAR(actual.y(), expected.y(), 1e-6) << what;
    }
};

TEST_F(DiagramJobPreview, TheStockSitsAtTheChosenFenceAndNowhereWithACustomMount)
{
    wizard->startTask(false, stock(100, 40, 0), true);
    ASSERT_EQ(page(), 0);
    EXPECT_TRUE(shown().stock.valid);
    // QRectF's top left is the corner with the smallest x and y, which is the lower left on a
    // machine whose y points up. The stock therefore spans x from -360.158 to -260.158.
    expectNear(shown().stock.rect.topLeft(), kAnchor1, "at anchor 1");
    EXPECT_DOUBLE_EQ(shown().stock.rect.width(), 100);
    EXPECT_DOUBLE_EQ(shown().stock.rect.height(), 40);
    EXPECT_EQ(shown().table.highlightAnchor, 1);
    EXPECT_FALSE(shown().workOriginVisible) << "no origin on the stock page";
    EXPECT_FALSE(shown().toolpathVisible);

    clickRadio("rbMountAnchor2");
    EXPECT_EQ(shown().table.highlightAnchor, 2);
    // The second fence is computed from the current machine status, so this checks that diagram
    // and origin arithmetic agree rather than pinning a number.
    const QPointF anchor2 = work_origin::selectedAnchor(
        work_origin::Anchor2, CNCStateManager::getInstance().getCurrentStatus());
    expectNear(shown().stock.rect.topLeft(), anchor2, "at anchor 2");

    clickRadio("rbMountCustom");
    EXPECT_FALSE(shown().stock.valid) << "a usable stock, but no fence to put it at";
    EXPECT_EQ(shown().table.highlightAnchor, 0);

    click("btnTxt_StepSetOrigin");
    EXPECT_FALSE(shown().stock.valid) << "nor on the later pages";
    EXPECT_TRUE(shown().workOriginVisible);
}

TEST_F(DiagramJobPreview, AnEditedOffsetMovesTheMarkerAndLeavesTheToolpathWhereItRuns)
{
    wizard->startTask(false, stock(100, 40, 0), true);
    click("btnTxt_StepSetOrigin");
    expectNear(shown().workOrigin, kAnchor1, "the present origin");
    EXPECT_FALSE(shown().targetVisible);

    type("dWorkOriginXOffset", "30");
    // The typed 30 moves the marker to x = -330.158. The pending toolpath starts 2 further on at
    // -328.158, while the solid one stays at -358.158.
    const QPointF preview = kAnchor1 + QPointF(30, 0);
    expectNear(shown().workOrigin, preview, "the marker previews the typed origin");
    EXPECT_TRUE(shown().targetVisible) << "the pending toolpath";
    expectNear(shown().targetRect.topLeft(), preview + QPointF(2, 3), "pending at the preview");
    expectNear(shown().toolpathRect.topLeft(), kAnchor1 + QPointF(2, 3),
               "the solid toolpath stays at the present origin");

    type("dWorkOriginXOffset", "0");
    EXPECT_FALSE(shown().targetVisible) << "back on the present origin";
    expectNear(shown().toolpathRect.topLeft(), kAnchor1 + QPointF(2, 3), "one toolpath");

    type("dWorkOriginXOffset", "30");
    ASSERT_TRUE(shown().targetVisible);
    click("btnTxt_setOrigin");
    // The test plays the machine's part by reporting the new origin itself. The checks below count
    // only once the wizard has stopped applying, hence the assertion in between.
    reportOrigin(preview.x(), preview.y());
    ASSERT_FALSE(wizardState(*wizard).applyingWorkOrigin);
    EXPECT_FALSE(shown().targetVisible) << "applied: no second copy";
    expectNear(shown().workOrigin, preview, "the new origin");
    expectNear(shown().toolpathRect.topLeft(), preview + QPointF(2, 3), "toolpath moved along");
}

TEST_F(DiagramJobPreview, GridAndProbeMarkerShowOnRunOnlyWhenSwitchedOn)
{
    wizard->startTask(false, stock(100, 40, 0), true);
    click("btnTxt_StepRun");
    EXPECT_FALSE(shown().levelGridVisible);
    EXPECT_FALSE(shown().zProbeVisible);

    click("btnTxt_StepAutoProbe");
    EXPECT_FALSE(shown().levelGridVisible) << "the wizard's switch is off";
    // One switch turns on two markers, the grid and the probe point. Both must survive the change
    // back to the run page.
    toggle("chkSwitch_autoLevel");
    EXPECT_TRUE(shown().levelGridVisible);
    EXPECT_TRUE(shown().zProbeVisible) << "levelling brings the probe along";
    click("btnTxt_StepRun");
    EXPECT_TRUE(shown().levelGridVisible);
    EXPECT_TRUE(shown().zProbeVisible);
    // The probe point is the path origin plus the offsets, at the machine's
    // present origin.
    const auto* x = find<UnitDoubleSpinBox>("dZProbeXOffset");
    // The offsets are read from the spin boxes, so the expected point holds whatever values they
    // start with.
    const auto* y = find<UnitDoubleSpinBox>("dZProbeYOffset");
    expectNear(shown().zProbePoint, kAnchor1 + QPointF(2 + x->getValue(), 3 + y->getValue()),
               "probe point");

    // The switch is still on here; it is the stock page that hides both markers.
    click("btnTxt_StepSetStock");
    EXPECT_FALSE(shown().levelGridVisible);
    EXPECT_FALSE(shown().zProbeVisible);
}

TEST_F(DiagramJobPreview, ProbeShortcutsShowTheirMarkersWithTheSwitchesOff)
{
    // One wizard is reopened three ways, so each opening has to replace the legend filter left by
    // the one before.
    wizard->openConfigPage(Page::AutoProbe, Source::ShortcutProbe, false, stock(100, 40, 0), true);
    EXPECT_FALSE(find<QCheckBox>("chkSwitch_autoLevel")->isChecked());
    EXPECT_TRUE(shown().levelGridVisible);
    EXPECT_TRUE(shown().zProbeVisible);
    EXPECT_EQ(shown().legendFilter, MachineDiagramLegendFilter::ActiveOnly);
    wizard->openConfigPage(Page::SetOrigin, Source::ShortcutOrigin, false, stock(100, 40, 0), true);
    EXPECT_EQ(shown().legendFilter, MachineDiagramLegendFilter::WithTarget);
    wizard->startTask(false, stock(100, 40, 0), true);
    EXPECT_EQ(shown().legendFilter, MachineDiagramLegendFilter::All);
}

TEST_F(DiagramJobPreview, ADirectRunStockSitsAroundTheOriginByItsOriginCorner)
{
    const struct
    {
        int corner;
        QPointF fromOrigin;
    } cases[] = {{0, {0, 0}}, {2, {-50, -20}}, {4, {-100, -40}}};
    // The stock is placed so that its chosen corner lies on the origin. For 100 x 40, corner 0
    // gives no shift, corner 2 puts the centre there with (-50, -20), and corner 4 puts the far
    // corner there with (-100, -40).
    for (const auto& c : cases) {
        wizard->openConfigPage(Page::SetOrigin, Source::DirectRunConfig, false,
                               stock(100, 40, c.corner), true);
        ASSERT_TRUE(shown().stock.valid) << c.corner;
        expectNear(shown().stock.rect.topLeft(), kAnchor1 + c.fromOrigin, "around the origin");
    }
}

TEST_F(DiagramJobPreview, AFourAxisStockLeavesTheChuckAtItsInsertionDepth)
{
    wizard->startTask(true, stock(120, 30, 0), true);
    ASSERT_TRUE(shown().stock.valid);
    // Positions are measured from the right edge of the rotary head. The deeper the stock sits in
    // the chuck, the further left it starts: 37, 32 and 28.5 for depths of 5, 10 and 13.5.
    const double head = diagram->rotaryHeadRightX();
    EXPECT_EQ(shown().rotaryMount, MachineDiagramRotaryMount::ReverseOuterTooth);
    EXPECT_NEAR(shown().stock.rect.left(), head + 37, 1e-9) << "reverse outer tooth: 42 - 5";
    EXPECT_NEAR(shown().stock.rect.center().y(), diagram->rotaryAxisCenterY(), 1e-9);

    QTest::mouseClick(find<QWidget>("cardInnerTooth"), Qt::LeftButton);
    EXPECT_NEAR(shown().stock.rect.left(), head + 32, 1e-9) << "inner tooth: 42 - 10";

    clickRadio("rbJawStandard");
    EXPECT_EQ(shown().rotaryMount, MachineDiagramRotaryMount::Standard);
    EXPECT_NEAR(shown().stock.rect.left(), head + 42 - 13.5, 1e-9) << "standard, 13.5 deep";
}

TEST_F(DiagramJobPreview, AStockWithoutPictureBytesIsTexturedByItsMaterial)
{
    StockMaterialInfo plain = stock(100, 40, 0);
    plain.materialUuid = QStringLiteral("walnut-7");
    wizard->startTask(false, plain, true);
    EXPECT_EQ(shown().stock.textureKey, "walnut-7");
    EXPECT_TRUE(shown().stock.texture.isNull());

    StockMaterialInfo broken = plain;
    // Bytes that do not decode must leave the texture null, as missing bytes do, so that the
    // material key still decides the look.
    broken.materialPic = QByteArray("not a picture");
    wizard->startTask(false, broken, true);
    EXPECT_TRUE(shown().stock.texture.isNull()) << "left to the lookup";

    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::darkYellow);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    StockMaterialInfo pictured = plain;
    // The bytes are copied only after the save, because the array is still empty before it. The
    // sides of 4 and 3 differ, so a swapped size would show.
    pictured.materialPic = png;
    wizard->startTask(false, pictured, true);
    EXPECT_EQ(shown().stock.texture.size(), QSize(4, 3));
}

TEST_F(DiagramJobPreview, TheDirectRunSummaryDrawsTheStoredChoices)
{
    MachiningTaskConfig& config = MachiningTaskConfig::instance();
    // The configuration is a shared instance, so it is reset before the choices are stored;
    // otherwise values from an earlier test could leak in.
    config.resetToDefault(false, stock(100, 40, 2));
    config.setWorkOrigin(2, 0, 0);
    config.setLeveling(true, 9, 3, 15);
    config.setZProbe(true, 1, 4, 6);
    wizard->applyDirectRunSummaryDiagram(false, stock(100, 40, 2));
    EXPECT_TRUE(shown().levelGridVisible);
    EXPECT_EQ(shown().levelGridX, 9);
    EXPECT_EQ(shown().levelGridY, 3);
    EXPECT_TRUE(shown().zProbeVisible);
    // The stored offset (4, 6) is added to the origin alone, without the path's minimum of (2, 3).
    expectNear(shown().zProbePoint, kAnchor1 + QPointF(4, 6), "from the work origin");
    // Fence 2 is highlighted because it is the stored choice, yet stock and probe point are still
    // placed from the origin the machine reports.
    EXPECT_EQ(shown().table.highlightAnchor, 2);
    ASSERT_TRUE(shown().stock.valid);
    expectNear(shown().stock.rect.topLeft(), kAnchor1 + QPointF(-50, -20), "around the origin");

    // The numbers stay the same and only the flags change, so the markers must vanish because of
    // the flags.
    config.setLeveling(false, 9, 3, 15);
    config.setZProbe(false, 1, 4, 6);
    wizard->applyDirectRunSummaryDiagram(true, stock(100, 40, 2));
    EXPECT_FALSE(shown().levelGridVisible);
    EXPECT_FALSE(shown().zProbeVisible);
    EXPECT_FALSE(shown().stock.valid) << "no stock drawn for four-axis jobs";
}

} // namespace
