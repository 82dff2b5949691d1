// The control panel's status tiles while the machining-task flow holds the
// panel, a press beside an open popup, and what the job wizard forgets when
// the machine goes: a Device page connected to the fake machine over
// loopback TCP.
#include "machine/protocol/MachineMetaTypes.h"
#include "render/gcodepreview/PreviewCnc.h"
#include "tests/support/PanelParts.h"
#include "tests/ui/device/DevicePageOnFake.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/PanelValuePopups.h"
#include "ui/jobsetup/MachiningTaskManager.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>

#include <string>

namespace {

using namespace pageonfake;
using Page = MachiningTaskManager::TaskPage;
using Source = MachiningTaskManager::PageEntrySource;

// Builds on the connected Device page and works on that page's control panel. Each test begins
// after the machine has reported Idle, and reaches tiles, popups and wizard fields by object name.
class PanelOnFake : public DevicePageOnFake
{
protected:
    void SetUp() override
    {
        // Makes the type known to Qt's queued signals, before the base class sets up the page and
        // its connection.
        qRegisterMetaType<std::string>("std::string");
        DevicePageOnFake::SetUp();
        // Borrowed from the page, so it can be fetched only after the base SetUp and is of no use
        // once the page is gone.
        panel = page->controlPanel();
        ASSERT_TRUE(report(statusLine("Idle", kOv1)));
    }
    void TearDown() override
    {
        // The preview's variables are global and outlive the page, so the toolpath bounds set by a
        // test are put back to 0 here.
        for (const char* name : {"xmin", "ymin", "xmax", "ymax"})
            CNC::vars.set(name, 0);
        DevicePageOnFake::TearDown();
    }
    QWidget* tile(const char* name) const
    {
        return panel->findChild<QWidget*>(QLatin1String(name));
    }
    // Gives null both when there is no popup and when the current one is hidden, so a closed popup
    // counts as none.
    QWidget* openPopup() const
    {
        QWidget* popup = panelValuePopups(*panel)->currentPopup();
        return popup && popup->isVisible() ? popup : nullptr;
    }
    ::testing::AssertionResult closed(QWidget* popup)
    {
        return testwait::pumpUntil("the popup closed", [&] { return !popup->isVisible(); });
    }
    template <class W> W* inWizard(const char* name) const
    {
        return panelWizard(*panel)->findChild<W*>(QLatin1String(name));
    }
    double wizardValue(const char* field) const
    {
        return inWizard<UnitDoubleSpinBox>(field)->getValue();
    }
    void typeInWizard(const char* field, const QString& text)
    {
        // The keys have to go to the plain spin box inside the unit widget. Ctrl+A selects the old
        // number first, so typing 12.5 replaces 50 instead of being inserted into it.
        auto* spin = inWizard<UnitDoubleSpinBox>(field)->findChild<QDoubleSpinBox*>();
        ASSERT_NE(spin, nullptr) << field;
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spin, text);
    }
    // Ends the flow as well as the wizard page, so the next shortcut starts a new session.
    void cancelWizard()
    {
        click(inWizard<QPushButton>("btnTxt_cancel"));
        EXPECT_FALSE(panelTaskFlow(*panel).isActive());
    }

    ControlWidgetDisplayPanel* panel = nullptr;
};

} // namespace

TEST_F(PanelOnFake, PanelLayoutVideoTheXAndYTilesAreLeftAloneDuringTheTaskFlow)
{
    // Outside the flow the X tile opens its popup.
    QTest::mouseClick(tile("widget_WorkPointX"), Qt::LeftButton);
    QWidget* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup, Qt::Key_Escape);
    ASSERT_TRUE(closed(popup));

    panel->__enterShortcutConfigPage(Page::SetOrigin, Source::ShortcutOrigin);
    ASSERT_TRUE(panelTaskFlow(*panel).isActive());
    for (const char* held : {"widget_WorkPointX", "widget_WorkPointY"}) {
        // A disabled tile would ignore the press by itself. With the tile enabled, a popup that
        // stays away must be due to the flow.
        ASSERT_TRUE(tile(held)->isEnabled()) << held << ": a shortcut leaves the tiles enabled";
        QTest::mouseClick(tile(held), Qt::LeftButton);
        EXPECT_EQ(openPopup(), nullptr) << held;
        // A refused press must not leave the tile marked as selected either.
        EXPECT_FALSE(tile(held)->property("selected").toBool()) << held;
    }
    // The Z tile is handled as ever.
    QTest::mouseClick(tile("widget_WorkPointZ"), Qt::LeftButton);
    popup = openPopup();
    ASSERT_NE(popup, nullptr);
    // The counterpart in the same flow: this tile opens its popup and is marked, so the clicks do
    // reach the panel.
    EXPECT_TRUE(tile("widget_WorkPointZ")->property("selected").toBool());
    QTest::keyClick(popup, Qt::Key_Escape);
    ASSERT_TRUE(closed(popup));
    cancelWizard();
}

TEST_F(PanelOnFake, PanelLayoutVideoAPressOnATileBesideTheOpenPopupOnlyClosesIt)
{
    QTest::mouseClick(tile("widget_WorkPointZ"), Qt::LeftButton);
    QWidget* setPoint = openPopup();
    ASSERT_NE(setPoint, nullptr);
    QWidget* feed = tile("widget_Feedrate");
    const QPoint feedCentre = feed->mapToGlobal(feed->rect().center());
    // The click below lands on the tile's centre. If the popup covered that point, the press would
    // not be one beside it.
    ASSERT_FALSE(setPoint->frameGeometry().contains(feedCentre)) << "the test needs a press beside";

    // The press closes the drawer and goes no further: no feed popup.
    QTest::mouseClick(feed, Qt::LeftButton);
    ASSERT_TRUE(closed(setPoint));
    // Checked only after the drawer has closed, so the drawer itself cannot be mistaken for a feed
    // popup.
    EXPECT_EQ(openPopup(), nullptr);
    EXPECT_FALSE(feed->property("selected").toBool());

    // With nothing open, the next press opens the feed popup.
    QTest::mouseClick(feed, Qt::LeftButton);
    QWidget* feedPopup = openPopup();
    ASSERT_NE(feedPopup, nullptr);
    EXPECT_EQ(feedPopup->objectName(), "SetControlPatametWdg");
    QTest::keyClick(feedPopup, Qt::Key_Escape);
    ASSERT_TRUE(closed(feedPopup));
}

TEST_F(PanelOnFake, PanelDisconnectionForgetsTheTypedPathOriginProbeOffsets)
{
    // Bounds of 0 to 100 in X and 0 to 40 in Y put the toolpath's centre at 50, 20, the offsets
    // shown as long as nothing has been typed.
    CNC::vars.set("xmin", 0);
    CNC::vars.set("ymin", 0);
    CNC::vars.set("xmax", 100);
    CNC::vars.set("ymax", 40);
    // Used for all three sessions. It also checks that the probe choice is Path Origin each time,
    // as the offsets compared below belong to that choice.
    auto openZProbe = [&] {
        panel->__enterShortcutConfigPage(Page::AutoProbe, Source::ShortcutZProbe);
        EXPECT_EQ(panelWizard(*panel)->currentPage(), Page::AutoProbe);
        EXPECT_EQ(inWizard<QComboBox>("comboBox_probe")->currentText(), "Path Origin");
    };
    openZProbe();
    // The toolpath's centre until the user types an offset of their own.
    EXPECT_DOUBLE_EQ(wizardValue("dZProbeXOffset"), 50);
    typeInWizard("dZProbeXOffset", QStringLiteral("12.5"));
    typeInWizard("dZProbeYOffset", QStringLiteral("-3"));
    cancelWizard();

    // Kept from one wizard session to the next while connected.
    openZProbe();
    EXPECT_DOUBLE_EQ(wizardValue("dZProbeXOffset"), 12.5);
    EXPECT_DOUBLE_EQ(wizardValue("dZProbeYOffset"), -3);
    cancelWizard();

    MachineController* controller = page->machineController();
    click(page->findChild<QPushButton*>(QStringLiteral("btnImgDisconnectDev")));
    // The link does not have to be down when the click returns, so the test waits before it
    // connects again.
    ASSERT_TRUE(testwait::pumpUntil("the link closed", [&] { return !controller->isConnected(); }));

    // The next machine may be another: the typed offsets are gone.
    ASSERT_TRUE(connect());
    openZProbe();
    // The bounds have not changed since the start, so the offsets return to the centre, (0 + 100)
    // / 2 = 50 and (0 + 40) / 2 = 20, in place of 12.5 and -3.
    EXPECT_DOUBLE_EQ(wizardValue("dZProbeXOffset"), 50);
    EXPECT_DOUBLE_EQ(wizardValue("dZProbeYOffset"), 20);
    cancelWizard();
}

TEST_F(PanelOnFake, RunFlowControlsStopHaltsTheMachineAndGreysTheLamps)
{
    const char* const lamps[] = {"label_Profile_Icon", "label_Detection_Icon",
                                 "label_Leveling_Icon"};
    // The lamp's state is read from its style sheet, which names the image it shows.
    auto lampLook = [&](const char* name) {
        return panel->findChild<QLabel*>(QLatin1String(name))->styleSheet();
    };
    // The page lights the lamps of the preparations of a job it starts.
    panel->setPreparationStatus(true, true, true);
    for (const char* lamp : lamps)
        ASSERT_FALSE(lampLook(lamp).contains("Control_Gray")) << lamp;
    auto* stop = panel->findChild<QPushButton*>(QStringLiteral("btnImgProgressStop"));
    ASSERT_TRUE(stop->isEnabled()) << "Stop needs a connected machine only";
    // The spy has to listen before the click, since it records only signals sent after it was
    // made.
    QSignalSpy stops(panel, &ControlWidgetDisplayPanel::sigStopProcess);
    click(stop);
    EXPECT_EQ(stops.count(), 1);
    // The frame travels over TCP, so the fake's record is polled until a frame of type 0xA1
    // carries 0x18 as its whole payload.
    ASSERT_TRUE(testwait::pumpUntil("the stop character at the machine", [&] {
        for (const fakemachine::RecordedFrame& f : machine.frames())
            if (f.frame.type == 0xA1 && f.frame.payload == fakemachine::Bytes{0x18})
                return true;
        return false;
    }));
    // The whole style sheet is compared, so a lamp with no image at all would fail too.
    for (const char* lamp : lamps)
        EXPECT_EQ(lampLook(lamp), "image:url(:/images/ControlImage/Control_Gray.svg);") << lamp;
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("lblProgressValue"))->text(), "0%");
}
