#include "tests/ui/jobsetup/WizardFixture.h"

#include "tests/support/WizardSession.h"
#include "widgets/MyMessageBox.h"

#include <QPushButton>
#include <QSignalSpy>

namespace {

// The tool changer's band on the built-in 340 x 240 table: machine Y from
// -59.568 up to -9.568.
constexpr double kAnchor1X = -360.158;
constexpr double kAnchor1Y = -234.568;
constexpr double kBandBottom = -59.568;

class ToolRackCheckWizard : public WizardFixture
{
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        status.info.modelCode = 5;
        status.info.modelName = "DV1ATC";
        reportOrigin(kAnchor1X, kAnchor1Y);
        // A 60 x 100 program from its origin.
        CNC::vars.set("xmin", 0);
        CNC::vars.set("xmax", 60);
        CNC::vars.set("ymin", 0);
        CNC::vars.set("ymax", 100);
    }
    void openOriginShortcut()
    {
        wizard->openConfigPage(Page::SetOrigin, Source::ShortcutOrigin, false, stock(60, 100, 0),
                               true);
    }
    // The Y offset from anchor 1 that puts the program's top at `gap` mm
    // below the band (negative: into it).
    static QString yOffsetBelowBand(double gap)
    {
        return QString::number(kBandBottom - gap - 100 - kAnchor1Y, 'f', 3);
    }
    QString defaultOfNextBox;
};

TEST_F(ToolRackCheckWizard, ApplyingIntoTheBandAsksAndCancelSendsNothing)
{
    openOriginShortcut();
    type("dWorkOriginXOffset", "20");
    type("dWorkOriginYOffset", yOffsetBelowBand(-10));

    boxes.act([this](QDialog& dialog, const ModalSeam::BoxRecord&) {
        auto* box = qobject_cast<MyMessageBox*>(&dialog);
        if (box && box->defaultButton())
            defaultOfNextBox = box->defaultButton()->text().remove(QLatin1Char('&'));
        return 0; // closed with the window button
    });
    click("btnTxt_setOrigin");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Collision Risk");
    EXPECT_TRUE(boxes.boxes[0].text.startsWith(
        "The toolpath machining area overlaps the tool rack warning area."));
    EXPECT_TRUE(boxes.boxes[0].text.contains("\nSelect Ignore to accept this risk"));
    EXPECT_EQ(defaultOfNextBox, "Cancel");
    EXPECT_TRUE(announced.empty());
    EXPECT_FALSE(wizardState(*wizard).applyingWorkOrigin);

    boxes.answer(QMessageBox::Cancel);
    click("btnTxt_setOrigin");
    EXPECT_TRUE(announced.empty());

    boxes.answer(QMessageBox::Ignore);
    click("btnTxt_setOrigin");
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_TRUE(wizardState(*wizard).applyingWorkOrigin);
}

TEST_F(ToolRackCheckWizard, TheCheckedOriginIsTheTypedOneNotTheMachines)
{
    // The machine's origin reaches into the band; the typed one does not.
    reportOrigin(kAnchor1X, kBandBottom - 50);
    openOriginShortcut();
    type("dWorkOriginXOffset", "20");
    type("dWorkOriginYOffset", yOffsetBelowBand(0)); // touching is no risk
    click("btnTxt_setOrigin");
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(announced.size(), 1u);
}

TEST_F(ToolRackCheckWizard, OnlyTheToolChangerModelAsks)
{
    for (int model : {0, 1, 2, 3, 4, 6, 7}) {
        status.info.modelCode = model;
        status.info.modelName = "DV1";
        reportOrigin(kAnchor1X, kBandBottom - 50);
        EXPECT_TRUE(MachiningTaskManager::confirmToolRackCollisionRisk(nullptr, false)) << model;
    }
    EXPECT_TRUE(boxes.boxes.empty());
    status.info.modelCode = 5;
    reportOrigin(kAnchor1X, kBandBottom - 50);
    EXPECT_FALSE(MachiningTaskManager::confirmToolRackCollisionRisk(nullptr, false))
        << "closing the box is Cancel";
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(ToolRackCheckWizard, LeavingTheOriginPageAndRunCheckTheMachinesOrigin)
{
    reportOrigin(kAnchor1X, kBandBottom - 50); // 50 of the program's 100 mm in the band
    wizard->startTask(false, stock(60, 100, 0), true);
    click("btnMain_nextOrRun");
    ASSERT_EQ(page(), 1);
    // The page opens on the job's own origin; No keeps the machine's.
    boxes.answer(QMessageBox::No);
    boxes.answer(QMessageBox::Cancel);
    click("btnMain_nextOrRun");
    EXPECT_EQ(page(), 1) << "Cancel stays";
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].title, "Work Origin");
    EXPECT_EQ(boxes.boxes[1].title, "Collision Risk");

    boxes.answer(QMessageBox::Ignore);
    click("btnMain_nextOrRun");
    ASSERT_EQ(page(), 2);
    click("btnMain_nextOrRun");
    click("btnMain_nextOrRun");
    ASSERT_EQ(page(), 4);

    QSignalSpy run(wizard.get(), &MachiningTaskManager::sigTaskRunRequested);
    click("btnMain_nextOrRun"); // no answer: closed
    EXPECT_EQ(run.count(), 0);
    boxes.answer(QMessageBox::Ignore);
    click("btnMain_nextOrRun");
    EXPECT_EQ(run.count(), 1);
    EXPECT_EQ(boxes.boxes.size(), 5u);
}

} // namespace
