// The layer, ramping and thread-type panels: their choices loaded from the
// operation and stored back, the rules between the choices, the kinds they
// leave alone, and their folded summaries.
#include "tests/ui/operations/panels/PanelTestKit.h"

#include "model/Contour2DPath.h"
#include "model/Contour3DPath.h"
#include "model/Drill2DPath.h"
#include "model/Pocket2DPath.h"
#include "model/Thread2DPath.h"
#include "model/Thread3DPath.h"
#include "ui/operations/panels/PathLayerStrategyWidget.h"
#include "ui/operations/panels/PathRampingStrategyWidget.h"
#include "ui/operations/panels/PathThreadTypeWidget.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using namespace panelkit;

QRadioButton* radio(const QWidget* panel, const char* name)
{
    return child<QRadioButton>(panel, name);
}

// The kind is set before the panel is shown and settled, so a test starts from the fields of that
// kind. The tests and table rows build one of their own, which keeps a choice made in one case
// from reaching the next.
struct LayerPanelOf
{
    explicit LayerPanelOf(PathType kind = PathType::Contour2D)
    {
        panel.setCurrentPathType(kind);
        showSettled(&panel);
    }
    // isEnabled is also false when an enclosing widget is disabled, so this gives the state the
    // user meets and not just the widget's own flag.
    bool enabled(const char* name) const { return child<QWidget>(&panel, name)->isEnabled(); }

    PathLayerStrategyWidget panel;
};

// useHelix and useHelixRetract are separate flags, so an equal-interval contour can still carry a
// spiral retract. The panel shows that retract with both of its radios disabled, and storing has
// to hand back true and 0.75 instead of dropping what the user cannot reach.
TEST(LayerPanel, HelixOffWithSpiralRetractKeepsTheRetract)
{
    LayerPanelOf l;
    Contour2DPath contour;
    contour.contourSettings.useHelix = false;
    contour.contourSettings.useHelixRetract = true;
    contour.contourSettings.retractLayerDepth = 0.75;
    l.panel.getCurrentPathLayerStrategy(&contour);
    EXPECT_TRUE(radio(&l.panel, "radioButton_equal_interval")->isChecked());
    EXPECT_TRUE(radio(&l.panel, "radioButton_Spirally")->isChecked());
    EXPECT_FALSE(l.enabled("radioButton_Spirally"));
    EXPECT_FALSE(l.enabled("radioButton_Directly"));
    EXPECT_FALSE(l.enabled("lineEditSsho"));
    // The depth field follows the checked retract radio, even while that radio is itself disabled.
    // lineEditSsho belongs to the helix and goes off with it.
    EXPECT_TRUE(l.enabled("lineEditRetractLayerDepth"));
    l.panel.setCurrentPathLayerStrategy(&contour);
    EXPECT_FALSE(contour.contourSettings.useHelix);
    EXPECT_TRUE(contour.contourSettings.useHelixRetract);
    EXPECT_EQ(contour.contourSettings.retractLayerDepth, 0.75);
}

// One panel walks through a chain of states: spiral, direct retract, parallel on, parallel off,
// spiral barred. Each step starts from the state the last one left, so the steps cannot be
// reordered.
TEST(LayerPanel, ClicksAndParallelRules)
{
    LayerPanelOf l(PathType::Contour3D);
    Contour3DPath contour;
    l.panel.getCurrentPathLayerStrategy(&contour);
    click(radio(&l.panel, "radioButton_spiral"));
    EXPECT_TRUE(l.panel.getSpiralStatus());
    // Nothing clicked this radio: choosing the spiral brings the spiral retract along with it.
    EXPECT_TRUE(radio(&l.panel, "radioButton_Spirally")->isChecked());
    EXPECT_TRUE(l.enabled("lineEditSsho"));
    click(radio(&l.panel, "radioButton_Directly"));
    EXPECT_FALSE(l.enabled("lineEditRetractLayerDepth"));

    l.panel.updateParallelClicked(true);
    // Parallel takes the spiral away altogether, both the choice and the means to make it again.
    EXPECT_FALSE(l.panel.getSpiralStatus());
    EXPECT_FALSE(l.enabled("radioButton_spiral"));
    EXPECT_FALSE(l.enabled("lineEditRetractLayerDepth"));
    l.panel.updateParallelClicked(false);
    EXPECT_TRUE(l.panel.getSpiralStatus());
    // Directly was clicked before parallel began, yet Spirally is checked now. The spiral that
    // comes back brings its own retract and not the one chosen earlier.
    EXPECT_TRUE(radio(&l.panel, "radioButton_Spirally")->isChecked());
    EXPECT_TRUE(l.enabled("radioButton_spiral"));
    // This bars the radio without undoing the choice. The offset field stays enabled, and the
    // store below still writes useHelix as true.
    l.panel.updateSpiralStatus(false);
    EXPECT_FALSE(l.enabled("radioButton_spiral"));
    EXPECT_TRUE(l.enabled("lineEditSsho"));

    field(&l.panel, "lineEditSsho")->setText("1.5");
    l.panel.setCurrentPathLayerStrategy(&contour);
    EXPECT_TRUE(contour.contourSettings.useHelix);
    EXPECT_EQ(contour.contourSettings.helixStartOffset, 1.5);
    EXPECT_TRUE(contour.contourSettings.useHelixRetract);
}

// The panel's own kind decides whether anything is copied. The same path class is read and written
// by a Contour2D panel above, but a panel set to Pocket2D passes it by in both directions.
TEST(LayerPanel, OtherKindsAreLeftAlone)
{
    LayerPanelOf l(PathType::Pocket2D);
    Contour2DPath contour;
    contour.contourSettings.useHelix = true;
    contour.contourSettings.helixStartOffset = 3;
    l.panel.getCurrentPathLayerStrategy(&contour);
    // The path says useHelix is true, so a false here shows that the load was skipped.
    EXPECT_FALSE(l.panel.getSpiralStatus());
    l.panel.setCurrentPathLayerStrategy(&contour);
    // A store that ran would have put the panel's false in place of this true.
    EXPECT_TRUE(contour.contourSettings.useHelix);
    EXPECT_EQ(contour.contourSettings.helixStartOffset, 3.0);
}

TEST(LayerPanel, Summaries)
{
    struct Case
    {
        bool helix, retract;
        const char* summary;
    };
    // The retract counts only under a spiral: row two loads a spiral retract and still reads
    // Directly. Lengths are written with three decimals, so 1 becomes 1.000 and 0.5 becomes 0.500.
    const Case cases[] = {{false, false, "Equal-Interval | Directly"},
                          {false, true, "Equal-Interval | Directly"},
                          {true, false, "Spiral | Offset:1.000 | Directly"},
                          {true, true, "Spiral | Offset:1.000 | Spirally : 0.500"}};
    for (const Case& c : cases) {
        // A new panel for each row, because a click on the title toggles the fold. On a shared
        // panel the second row's click would unfold it instead of building a summary.
        LayerPanelOf l;
        Contour2DPath contour;
        contour.contourSettings.useHelix = c.helix;
        contour.contourSettings.useHelixRetract = c.retract;
        contour.contourSettings.helixStartOffset = 1;
        contour.contourSettings.retractLayerDepth = 0.5;
        l.panel.getCurrentPathLayerStrategy(&contour);
        clickTitle(&l.panel);
        EXPECT_EQ(summaryOf(&l.panel), c.summary);
    }
}

// --- ramping ---

Ramping rampOf(bool on, int type, double angle)
{
    Ramping ramp;
    ramp.setUseRamping(on);
    // The type comes in as a plain number: 0 is the fixed angle and 1 is auto, which checks
    // radioButton_auto.
    ramp.setRampingType(RampingType(type));
    ramp.setAngle(angle);
    // Z and distance are the same in every ramp but differ from each other, so a mix-up of the two
    // fields would show.
    ramp.setRampingZ(1.5);
    ramp.setRampingDistance(8);
    return ramp;
}

struct RampingPanelOf
{
    explicit RampingPanelOf(PathType kind = PathType::Pocket2D)
    {
        panel.setCurrentPathType(kind);
        showSettled(&panel);
    }
    QCheckBox* box() const { return child<QCheckBox>(&panel, "chkSwitch_Ramping"); }
    bool fieldsShown() const
    {
        // isVisibleTo tells whether the group would show if the panel did, so the answer depends
        // on the ramping switch and not on the window around it.
        return child<QWidget>(&panel, "widgetRamping")->isVisibleTo(&panel);
    }

    PathRampingStrategyWidget panel;
};

// Switching ramping off hides the fields but must not lose their contents: the angle 30, the start
// Z 1.5 and the distance 8 still pass through the panel.
TEST(RampingPanel, WithoutRampingTheValuesStillTravel)
{
    RampingPanelOf r;
    Pocket2DPath pocket;
    pocket.setRamping(rampOf(false, 1, 30));
    r.panel.getCurrentPathRamping(&pocket);
    EXPECT_FALSE(r.box()->isChecked());
    EXPECT_FALSE(r.fieldsShown());
    r.panel.setCurrentPathRamping(&pocket);
    const Ramping stored = pocket.getRamping();
    EXPECT_FALSE(stored.getUseRamping());
    // The type is the exception. It went in as 1, and with ramping off it is stored as 0.
    EXPECT_EQ(static_cast<int>(stored.getRampingType()), 0);
    EXPECT_EQ(stored.getAngle(), 30.0);
    EXPECT_EQ(stored.getRampingZ(), 1.5);
    EXPECT_EQ(stored.getRampingDistance(), 8.0);
    EXPECT_FALSE(child<QWidget>(&r.panel, "checkBox_global")->isVisibleTo(&r.panel));
}

// sigRampingChecked stands for the user's click alone. Loading a path with ramping on and
// unchecking the box by code both change the state without a signal, so a listener does not take a
// load for a decision of the user.
TEST(RampingPanel, AClickSignalsAndCodeDoesNot)
{
    RampingPanelOf r(PathType::Contour2D);
    QSignalSpy clicks(&r.panel, &PathRampingStrategyWidget::sigRampingChecked);
    Contour2DPath contour;
    contour.setRamping(rampOf(true, 1, 20));
    r.panel.getCurrentPathRamping(&contour);
    r.panel.setRampingChecked(false);
    EXPECT_EQ(clicks.size(), 0);
    // The code above left the box unchecked, so this click switches ramping on and the signal
    // carries true.
    click(r.box());
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_TRUE(clicks.at(0).at(0).toBool());
    EXPECT_TRUE(r.fieldsShown());
    EXPECT_TRUE(r.panel.isRampingChecked());
    // Auto comes from the loaded type 1 and outlasts the box going off and on. Under auto the
    // fixed angle cannot be edited.
    EXPECT_TRUE(radio(&r.panel, "radioButton_auto")->isChecked());
    EXPECT_FALSE(field(&r.panel, "lineEdit_fixed")->isEnabled());
    r.panel.setCurrentPathRamping(&contour);
    EXPECT_EQ(static_cast<int>(contour.getRamping().getRampingType()), 1);
}

TEST(RampingPanel, Summaries)
{
    struct Case
    {
        bool on;
        int type;
        const char* summary;
    };
    // A fixed angle adds its value as a part of its own, Fixed Angle:30.000, while auto has no
    // number to show. With ramping off, the loaded distance and Z are not mentioned.
    const Case cases[] = {
        {false, 0, "No Ramping Strategy"},
        {true, 1, "Ramping Distance:8.000 | Ramping Angle:Auto | Ramping Start Z Height:1.500"},
        {true, 0,
         "Ramping Distance:8.000 | Ramping Angle:Fixed | Fixed Angle:30.000 | Ramping Start Z "
         "Height:1.500"},
    };
    for (const Case& c : cases) {
        RampingPanelOf r;
        Pocket2DPath pocket;
        pocket.setRamping(rampOf(c.on, c.type, 30));
        r.panel.getCurrentPathRamping(&pocket);
        clickTitle(&r.panel);
        EXPECT_EQ(summaryOf(&r.panel), c.summary);
    }
    // Neither angle chosen: the distance only.
    RampingPanelOf r;
    r.panel.setRamping(true);
    // Qt refuses to uncheck the checked radio of an auto-exclusive group, so the exclusivity has
    // to be lifted before setChecked(false) can work.
    radio(&r.panel, "radioButton_fixed")->setAutoExclusive(false);
    radio(&r.panel, "radioButton_fixed")->setChecked(false);
    clickTitle(&r.panel);
    EXPECT_EQ(summaryOf(&r.panel), "Ramping Distance:0.000");
}

TEST(RampingPanel, KindsWithoutRampingAreUntouched)
{
    for (PathType kind : {PathType::Drill2D, PathType::Thread2D, PathType::Chamfer2D}) {
        SCOPED_TRACE(static_cast<int>(kind));
        RampingPanelOf r(kind);
        std::unique_ptr<Paths> path = operation(kind);
        // The panel gets a state of its own before the load, switched on with a distance of 5, so
        // that a load which copied anything from the path would be noticed.
        r.panel.setRamping(true);
        field(&r.panel, "lineEdit_ramping_distance")->setText("5");
        // The whole operation is compared as JSON, so a stray write to any saved field would show,
        // not just one to the ramping.
        const QJsonObject before = path->toJson();
        r.panel.getCurrentPathRamping(path.get());
        EXPECT_TRUE(r.box()->isChecked());
        EXPECT_EQ(field(&r.panel, "lineEdit_ramping_distance")->text(), "5.000");
        r.panel.setCurrentPathRamping(path.get());
        EXPECT_EQ(path->toJson(), before);
    }
}

// --- thread type ---

struct ThreadPanelOf
{
    explicit ThreadPanelOf(PathType kind)
    {
        panel.setCurrentPathType(kind);
        showSettled(&panel);
    }
    PathThreadTypeWidget panel;
};

TEST(ThreadTypePanel, HandAndSideTravelAndShowInTheSummary)
{
    ThreadPanelOf t(PathType::Thread2D);
    Thread2DPath thread;
    thread.zuoXuan = true;
    thread.inSide = false;
    t.panel.getCurrentPathThreadType(&thread);
    EXPECT_TRUE(radio(&t.panel, "radioButton_leftHand")->isChecked());
    EXPECT_TRUE(radio(&t.panel, "radioButton_out")->isChecked());
    // The diameter is handed to the panel separately from the path. The summary gives it two
    // decimals, so 6 reads 6.00.
    t.panel.setThreadSize(6);
    clickTitle(&t.panel);
    EXPECT_EQ(summaryOf(&t.panel), "Thread Diameter 6.00 | Left-hand | External");

    // Both flags are turned round before the store, so the values checked below can only have come
    // from the radios.
    thread.zuoXuan = false;
    thread.inSide = true;
    t.panel.setCurrentPathThreadType(&thread);
    EXPECT_TRUE(thread.zuoXuan);
    EXPECT_FALSE(thread.inSide);
}

TEST(ThreadTypePanel, ThreeDThreadHasNoSideAndPicturesAreButtons)
{
    ThreadPanelOf t(PathType::Thread3D);
    EXPECT_FALSE(child<QWidget>(&t.panel, "widgetInOut")->isVisibleTo(&t.panel));
    EXPECT_TRUE(child<QWidget>(&t.panel, "widgetLeftRight")->isVisibleTo(&t.panel));
    // A press on the picture has to count as a click on its radio. Checking the radio by code
    // alone would not emit clicked, and listeners would miss the choice.
    QSignalSpy clicks(radio(&t.panel, "radioButton_leftHand"), &QAbstractButton::clicked);
    QTest::mousePress(child<QLabel>(&t.panel, "label_leftHand"), Qt::LeftButton);
    EXPECT_TRUE(radio(&t.panel, "radioButton_leftHand")->isChecked());
    EXPECT_EQ(clicks.size(), 1);
    QTest::mousePress(child<QLabel>(&t.panel, "label_rightHand"), Qt::LeftButton);
    clickTitle(&t.panel);
    // A 3D thread gets no side in its summary. No size was set here, so the diameter reads 0.00.
    EXPECT_EQ(summaryOf(&t.panel), "Thread Diameter 0.00 | Right-hand");

    // The hidden side keeps its loaded state.
    Thread3DPath thread;
    thread.inSide = false;
    t.panel.getCurrentPathThreadType(&thread);
    // Turned to true between load and store, so the false at the end must come from the hidden
    // radios.
    thread.inSide = true;
    t.panel.setCurrentPathThreadType(&thread);
    EXPECT_FALSE(thread.inSide);
}

TEST(ThreadTypePanel, OtherKindsAreLeftAlone)
{
    ThreadPanelOf t(PathType::Drill2D);
    Thread2DPath thread;
    thread.zuoXuan = true;
    t.panel.getCurrentPathThreadType(&thread);
    // The path asks for the left hand, but a drilling panel does not read it and stays at the
    // right hand.
    EXPECT_TRUE(radio(&t.panel, "radioButton_rightHand")->isChecked());
    thread.zuoXuan = false;
    t.panel.setCurrentPathThreadType(&thread);
    EXPECT_FALSE(thread.zuoXuan);
    clickTitle(&t.panel);
    EXPECT_EQ(summaryOf(&t.panel), "");
}

} // namespace
