// The V-carve dialog on a headless workspace: the full V depth and the flat
// depth, the name after every cutter, the V-bit from the library (V-bits
// only), the sections every load turns over, the kind defaults written by
// each Calculate, the handed-in operation as the one applied and left, and
// the refusals of a bad angle and of empty required numbers, also under the
// comma-decimal locale.
#include "tests/ui/operations/dialogs/VCarveDialogKit.h"

#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "widgets/LockerButton.h"

#include <QComboBox>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>

namespace {

using panelkit::child;
using vcarvekit::VCarveKit;

// Records what the dialog sends out: each operation it applies and each one it leaves with. Unlike
// the clearance fixture it hands nothing in, so a test can prepare the operation first and then
// call handIn() itself.
class VCarveDialog : public VCarveKit
{
protected:
    void SetUp() override
    {
        // The answer is read when the signal fires, so a test can change it between two
        // Calculates.
        QObject::connect(&dialog, &BasePathWgt::sigApplyPath, [this](Paths* path) {
            applied << path;
            return answer;
        });
        // A null path means the dialog was left without an operation, as Cancel and Escape do.
        QObject::connect(&dialog, &BasePathWgt::sigBackToPathList,
                         [this](Paths* path) { backs << path; });
    }
    void calculate() { click("btnMainCalculate"); }

    QList<Paths*> applied;
    QList<Paths*> backs;
    // With 0 the dialog goes on to leave with the operation; with -1 it stays open and sends no
    // second signal.
    int answer = 0;
};

// The fold buttons of the six sections. A flat button stands for an open section, one that is not
// flat for a closed section whose summary label is shown.
const char* const kFolds[] = {"pushButton_fold_depth",     "pushButton_fold_height",
                              "pushButton_fold_tool",      "pushButton_fold_tool_clearn",
                              "pushButton_fold_direction", "pushButton_fold_ramping_clearn"};

} // namespace

// The full depth is where the cone reaches its whole width: radius over the tangent of half the
// angle, here 3 / tan(45°) = 3 mm.
TEST_F(VCarveDialog, TheFullDepthFollowsTheBitAndTheFlatDepthLimitsIt)
{
    handIn(); // 6 mm at 90 degrees
    struct Case
    {
        bool flat;
        const char* depth;
        double end;
    };
    // With the box off the typed 1.0 is ignored and the depth stays 3. With it on, 1.0 cuts the
    // depth to 1, but 5.0 lies below the full depth and ends at 3 again.
    for (const Case& c : {Case{false, "1.0", 3.0}, {true, "1.0", 1.0}, {true, "5.0", 3.0}}) {
        SCOPED_TRACE(c.depth);
        if (in<QCheckBox>("checkBox_flat_depth")->isChecked() != c.flat)
            click("checkBox_flat_depth");
        // The table writes its depths with a point, so they are turned to the locale's decimal
        // sign before being typed.
        type("lineEdit_flat_depth",
             QString::fromLatin1(c.depth).replace('.', QLocale().decimalPoint()));
        calculate();
        EXPECT_NEAR(carve.getDepth()->getEndDepth(), c.end, 1e-9);
        // The full depth is kept beside the end depth and does not shrink when the flat depth
        // limits the cut.
        EXPECT_NEAR(carve.maxDepth, 3.0, 1e-9);
        EXPECT_EQ(carve.getDepth()->getEnableLastLayer(), c.flat);
    }
    EXPECT_EQ(applied.size(), 3);
}

TEST_F(VCarveDialog, TheNameListsTheVBitAndTheClearanceToolsWhileTheyAreUsed)
{
    handIn("[T1]Logo");
    useClearanceTools(true);
    addTool("Flat 3");
    addTool("Flat 4");
    // Switching the tools off takes them out of the name and the operation but not out of the
    // dialog's list. That is why both return below without being added again.
    useClearanceTools(false);
    calculate();
    EXPECT_EQ(carve.getPathName(), "[T1]Logo");
    EXPECT_EQ(toolIds(), QStringList{"vbit"});
    EXPECT_FALSE(carve.getEnableClear());

    useClearanceTools(true);
    calculate();
    EXPECT_EQ(carve.getPathName(), "[T1,3,4]Logo");
    EXPECT_EQ(toolIds(), (QStringList{"vbit", "flat3", "flat4"}));
    EXPECT_TRUE(carve.getEnableClear());
    EXPECT_EQ(carve.carvingTool.getId(), "vbit");
}

TEST_F(VCarveDialog, OnlyAVBitIsTakenFromTheLibrary)
{
    handIn();
    // The choice is scripted before the click, because the library opens as a modal box inside it.
    pick("Engraver");
    click("pushButton");
    ASSERT_EQ(script.boxes.size(), 2u); // the library, then the refusal
    EXPECT_EQ(boxTexts().last(), "The selected tool type is incorrect, please select again.");
    EXPECT_EQ(dialog.vBit().getId(), "vbit");
    EXPECT_EQ(text("label_tool"), "V 90");

    // The operation's bit and the library's row are both called "V 90", so the bit is renamed
    // first; otherwise the label would read the same whether or not the choice was taken. The feed
    // shows it too, going from 800 to the library's 1200.
    carve.getTools().first()->setToolName(QStringLiteral("old"));
    dialog.setPathInfo(&carve);
    pick("V 90");
    click("pushButton");
    EXPECT_EQ(script.boxes.size(), 3u); // the library only
    EXPECT_EQ(text("label_tool"), "V 90");
    EXPECT_EQ(text("lineEdit_feedrate"), "1200");
    EXPECT_EQ(text("label_data_diameter"), QLocale().toString(6.0, 'f', 3));
}

// A load toggles the sections instead of setting them to a fixed state, so what is open depends on
// how many loads came before. The first load opens them and the second closes them.
TEST_F(VCarveDialog, EveryLoadTurnsEverySectionOver)
{
    // Built open, closed by the reset of construction (no defaults file).
    for (const char* fold : kFolds)
        EXPECT_FALSE(in<LockerButton>(fold)->isFlat()) << fold;
    handIn();
    for (const char* fold : kFolds)
        EXPECT_TRUE(in<LockerButton>(fold)->isFlat()) << fold;
    EXPECT_TRUE(in<QLabel>("label_tip_depth")->isHidden());

    // The depth is changed on a copy and set back, then loaded again, so the closed section's
    // summary has a start depth other than zero to show.
    Depth depth = *carve.getDepth();
    depth.setStartDepth(1.5);
    carve.setDepth(depth);
    dialog.setPathInfo(&carve);
    for (const char* fold : kFolds)
        EXPECT_FALSE(in<LockerButton>(fold)->isFlat()) << fold;
    EXPECT_TRUE(in<QWidget>("widget_2")->isHidden());
    EXPECT_EQ(text("label_tip_depth"), "Start Depth:" + QLocale().toString(1.5, 'f', 3));
    EXPECT_EQ(text("label_tip_tool"), "Tool:V 90");
    EXPECT_EQ(text("label_tip_ramping_clearn"), "No Ramping Strategy");
}

TEST_F(VCarveDialog, TheNameFieldShowsTheTitleAfterTheToolNumbers)
{
    // The title begins after the first closing bracket, so "A]B]C" keeps "B]C", and a name without
    // a bracket is shown whole.
    for (const auto& [name, title] : {std::pair<const char*, const char*>{"[T1,3]Logo", "Logo"},
                                      {"A]B]C", "B]C"},
                                      {"Plain", "Plain"}}) {
        handIn(QString::fromLatin1(name));
        EXPECT_EQ(text("lineEdit_path_name"), title) << name;
    }
}

TEST_F(VCarveDialog, EachCalculateLeavesItsOperationAsTheKindDefaults)
{
    handIn("[T1]Logo");
    type("lineEdit_start_depth", QLocale().toString(0.5, 'f', 1));
    calculate();
    // The defaults land in the sandbox's folder, so the test neither reads nor changes the user's
    // own.
    const QJsonObject saved =
        QJsonDocument::fromJson(sandbox.readFile("PrjPathConfig/VCarvePath.json")).object();
    EXPECT_EQ(saved.value("pathName").toString(), "[T1]Logo");

    // No operation is handed to this dialog, so what it shows was read during construction. The
    // saved name would have given the title "Logo", which the expected "2D Vcarve" rules out.
    VCarvePathWgt next; // starts from them, but keeps its own name
    EXPECT_EQ(child<QLineEdit>(&next, "lineEdit_start_depth")->text(),
              QLocale().toString(0.5, 'f', 3));
    EXPECT_EQ(child<QLineEdit>(&next, "lineEdit_path_name")->text(), "2D Vcarve");
    EXPECT_EQ(child<QLabel>(&next, "label_tool")->text(), "V 90");
}

TEST_F(VCarveDialog, TheHandedInOperationIsAppliedAndTheDialogLeavesThroughTheBase)
{
    // Set before handing in and not touched by handIn(), these two must come through Calculate
    // unchanged, along with the type.
    carve.setSelectedMeshesUuid({"mesh-1"});
    carve.setShowState(false);
    handIn();
    // The dialog works on the very object it was given, not on a copy, so the pointers sent with
    // both signals can be compared with it.
    EXPECT_EQ(dialog.getPathInfo(), &carve);
    calculate();
    EXPECT_EQ(applied, QList<Paths*>{&carve});
    EXPECT_EQ(backs, QList<Paths*>{&carve});
    EXPECT_EQ(carve.getSelectedMeshesUuid(), std::vector<std::string>{"mesh-1"});
    EXPECT_FALSE(carve.getShowState());
    EXPECT_EQ(carve.getType(), PathType::VCarve);

    // The operation is sent out a second time, but the refusal keeps the count of departures at 1.
    answer = -1; // the page refused: the dialog stays
    calculate();
    EXPECT_EQ(applied.size(), 2);
    EXPECT_EQ(backs.size(), 1);

    click("pushButton_cancel");
    EXPECT_EQ(backs.last(), nullptr);
    EXPECT_TRUE(dialog.isHidden());
    // Cancel has hidden the dialog, so it is shown again before it can take the key.
    panelkit::showSettled(&dialog);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    // The shortcut presses Close as a user sees it pressed: a moment later.
    EXPECT_TRUE(testwait::pumpUntil("the dialog left", [&] { return backs.size() == 3; }));
    EXPECT_EQ(backs.size(), 3);
    EXPECT_EQ(backs.last(), nullptr);
}

TEST_F(VCarveDialog, ABadAngleOrAnEmptyRequiredNumberRefusesCalculate)
{
    const QString angle = "The V-bit angle must lie between 0 and 180 degrees.";
    // Both limits are excluded: at 0 the tangent of the half angle is 0 and the depth has no
    // finite value, while at 180 the cone is flat and has no depth.
    for (double bad : {0.0, 180.0, -10.0}) {
        handIn("[T1]Logo", 6.0, bad);
        calculate();
        // value() gives an empty string when there is no box yet, so a missing refusal fails the
        // check instead of reading out of range.
        EXPECT_EQ(boxTexts().value(int(script.boxes.size()) - 1), angle) << bad;
    }
    EXPECT_TRUE(applied.isEmpty());

    handIn("[T1]Logo");
    type("lineEdit_feedrate", QString());
    calculate();
    EXPECT_EQ(boxTexts().last(), "Feed Rate: enter a number.");
    type("lineEdit_feedrate", "900");
    // A lone minus sign is no number, so it is refused just as an empty text is.
    type("lineEdit_start_depth", "-");
    calculate();
    EXPECT_EQ(boxTexts().last(), "Start Depth: enter a number.");
    EXPECT_TRUE(applied.isEmpty());
    // The feed already reads 900 on the form, yet the stored 800 remains: a refusal over one field
    // keeps the valid ones from being written as well.
    EXPECT_EQ(carve.getTools().first()->getFeedrate(), 800); // unchanged

    // The optional fields keep counting an empty text as 0.
    type("lineEdit_start_depth", QLocale().toString(0.5, 'f', 1));
    type("lineEdit_angle", QString());
    type("lineEdit_offest", QString());
    calculate();
    ASSERT_EQ(applied.size(), 1);
    EXPECT_EQ(carve.getParallelAngle(), 0.0);
    EXPECT_EQ(carve.getTools().first()->getFeedrate(), 900);
}

// The check boxes only decide whether ramping and the start position are used; the numbers are
// stored either way, so switching one off does not lose them.
TEST_F(VCarveDialog, RampingAndTheStartPositionAreWrittenWhileOff)
{
    // The ramp angle and Z are not typed in this test, so they have to come back from Calculate
    // exactly as they were loaded.
    Ramping ramping;
    ramping.setAngle(12.5);
    ramping.setRampingZ(2.0);
    carve.setRamping(ramping);
    handIn();
    useClearanceTools(true);
    click("checkBox_ramping_clearn");
    type("lineEdit_ramping_distance_clearn", QLocale().toString(2.5, 'f', 1));
    click("checkBox_ramping_clearn"); // off again
    type("lineEdit_startX", QLocale().toString(4.25, 'f', 2));
    EXPECT_FALSE(in<QCheckBox>("checkBox")->isChecked());
    calculate();
    EXPECT_FALSE(carve.getRamping().getUseRamping());
    EXPECT_DOUBLE_EQ(carve.getRamping().getRampingDistance(), 2.5);
    EXPECT_DOUBLE_EQ(carve.getRamping().getAngle(), 12.5);
    EXPECT_DOUBLE_EQ(carve.getRamping().getRampingZ(), 2.0);
    EXPECT_DOUBLE_EQ(carve.getSafePosition().getStartX(), 4.25);
}

TEST_F(VCarveDialog, CommaDecimalsTypedUnderTheGermanLocaleAreRead)
{
    // A default-constructed QLocale copies the current default, which makes this the value to
    // restore at the end.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
        // The fixture's own dialog was built before the locale changed, so a second one is needed.
        // handIn() would load the fixture's dialog, which is why the operation is put together by
        // hand here. The inner block destroys this dialog before the old locale returns.
        VCarvePathWgt german; // its validators take the locale's separator
        QObject::connect(&german, &BasePathWgt::sigApplyPath, [](Paths*) { return 0; });
        carve.setType(PathType::VCarve);
        auto* bit = new Tool;
        bit->setToolType(2);
        bit->setDiameter(6.0);
        bit->setAngle(90.0);
        bit->setStepDown(1.5);
        bit->setFeedrate(800);
        bit->setPlungeFeedrate(300);
        bit->setSpindleSpeed(18000);
        bit->setToolNumber(1);
        carve.appendTool(bit);
        german.setPathInfo(&carve);
        panelkit::showSettled(&german);
        auto* stepDown = child<QLineEdit>(&german, "lineEdit_step_down");
        EXPECT_EQ(stepDown->text(), "1,500");
        stepDown->setFocus();
        stepDown->selectAll();
        QTest::keyClick(stepDown, Qt::Key_Delete);
        QTest::keyClicks(stepDown, "0,2");
        EXPECT_EQ(stepDown->text(), "0,2");
        auto* start = child<QLineEdit>(&german, "lineEdit_start_depth");
        start->setFocus();
        start->selectAll();
        QTest::keyClick(start, Qt::Key_Delete);
        QTest::keyClicks(start, "0.5"); // the point is read too
        panelkit::click(child<QPushButton>(&german, "btnMainCalculate"));
        EXPECT_DOUBLE_EQ(carve.getTools().first()->getStepDown(), 0.2);
        EXPECT_DOUBLE_EQ(carve.getDepth()->getStartDepth(), 0.5);
        EXPECT_EQ(child<QLabel>(&german, "label_data_diameter")->text(), "6,000");
    }
    // The default locale holds for the whole process, and other tests format their expected texts
    // with it. The checks above are all EXPECTs, so a failed one does not skip this line.
    QLocale::setDefault(before);
}

TEST_F(VCarveDialog, EditingAnOperationOfTheListByItsPlaceMakesItTheEditedOne)
{
    Coordinates* system = manager.getProjectInfo().lstCoordinate.value(0);
    auto* first = new VCarvePath;
    auto* second = new VCarvePath;
    second->setPathName(QStringLiteral("[T2]Second"));
    auto* bit = new Tool;
    bit->setToolType(2);
    bit->setDiameter(6.0);
    bit->setAngle(90.0);
    bit->setToolNumber(2);
    bit->setFeedrate(500);
    bit->setPlungeFeedrate(200);
    bit->setSpindleSpeed(12000);
    second->appendTool(bit);
    system->setPath({first, second});
    // Another operation is loaded first, so the call below has to replace it and not merely fill
    // an empty dialog.
    handIn();

    // Places count from 0, so index 1 means the second operation in the list of the system stored
    // under key 0.
    int mode = 1, face = 0, index = 1;
    dialog.get_id(&mode, &face, &index);
    EXPECT_EQ(dialog.getPathInfo(), second);
    EXPECT_EQ(text("lineEdit_path_name"), "Second");
    calculate();
    EXPECT_EQ(applied, QList<Paths*>{second});
    EXPECT_EQ(second->getPathName(), "[T2]Second");
    EXPECT_EQ(carve.getPathName(), "[T1]Logo"); // untouched
}

TEST_F(VCarveDialog, TheMachineJudgesTheTypedRatesNotTheStoredOnes)
{
    manager.getProjectInfo().machine.maxFeedRate = 4000;
    handIn(); // stored feed 800
    // The stored 800 is within the limit of 4000 and the typed 6000 is not, so a refusal can only
    // come from the typed value.
    type("lineEdit_feedrate", "6000");
    calculate();
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_TRUE(script.boxes.front().text.contains(
        "Feed Rate 6000 mm/min exceeds the machine's limit of 4000 mm/min."))
        << script.boxes.front().text.toStdString();
    EXPECT_TRUE(applied.isEmpty());
    EXPECT_EQ(carve.getTools().first()->getFeedrate(), 800);

    // The reverse case: the stored 6000 is over the limit, but the typed 900 replaces it and
    // passes.
    carve.getTools().first()->setFeedrate(6000); // stored above the limit
    dialog.setPathInfo(&carve);
    type("lineEdit_feedrate", "900");
    calculate();
    EXPECT_EQ(applied.size(), 1);
    EXPECT_EQ(carve.getTools().first()->getFeedrate(), 900);
}

TEST_F(VCarveDialog, TheStrategyAndRampingLoadAndWriteBackAsStored)
{
    struct Case
    {
        int strategy;
        int direction;
        int rotation;
        int order;
        int rampingType;
        const char* summary;
    };
    // The offset case must run first. It expects a parallel angle of 0 because the field is still
    // empty; after the parallel case the field would hold 30 and that would be written.
    for (const Case& c :
         {Case{0, 3, 1, 2, 1, "Processing Strategy:Offset | Direction:Outside In"},
          Case{1, 1, 0, 3, 0, "Processing Strategy:Parallel | Direction:Back To Front"}}) {
        SCOPED_TRACE(c.strategy);
        carve.setPocketStrategy(PocketStrategy(c.strategy));
        carve.setDirection(Direction(c.direction));
        carve.setKniteRotateDirection(PathDirection(c.rotation));
        carve.setPathOrder(PathOrderCLear(c.order));
        carve.setParallelAngle(30.0);
        Ramping ramping;
        ramping.setUseRamping(true);
        ramping.setRampingType(RampingType(c.rampingType));
        ramping.setAngle(15.0);
        ramping.setRampingDistance(4.0);
        carve.setRamping(ramping);
        // Each case loads twice, here and before its summary is read. The pair opens the sections
        // and closes them again, so the next case starts from the same state.
        handIn();
        // The fixed angle can be edited with ramping type 0 only, and the offset direction with
        // strategy 0 only.
        EXPECT_EQ(in<QLineEdit>("lineEdit_fixed_clearn")->isEnabled(), c.rampingType == 0);
        EXPECT_EQ(in<QComboBox>("comboBox_offset")->isEnabled(), c.strategy == 0);
        calculate();
        EXPECT_EQ(carve.getPocketStrategy(), c.strategy);
        EXPECT_EQ(carve.getDirection(), c.direction);
        EXPECT_EQ(carve.getKniteRotateDirection(), c.rotation);
        EXPECT_EQ(carve.getPathOrder(), c.order);
        // The angle loads with the parallel strategy only; the field keeps
        // what it held (empty here, so 0) under the offset strategy.
        EXPECT_DOUBLE_EQ(carve.getParallelAngle(), c.strategy == 1 ? 30.0 : 0.0);
        EXPECT_TRUE(carve.getRamping().getUseRamping());
        EXPECT_EQ(carve.getRamping().getRampingType(), c.rampingType);
        EXPECT_DOUBLE_EQ(carve.getRamping().getRampingDistance(), 4.0);
        // The auto angle leaves the fixed-angle field empty: 0 then.
        EXPECT_DOUBLE_EQ(carve.getRamping().getAngle(), c.rampingType == 0 ? 15.0 : 0.0);
        // Closed by a second load, the section sums up what it holds.
        dialog.setPathInfo(&carve);
        EXPECT_TRUE(text("label_tip_strategy").startsWith(c.summary))
            << text("label_tip_strategy").toStdString();
    }
}

namespace {

using VCarveFormFits = VCarveKit;

} // namespace

// At the width the Design page gives an operation's form (356), the
// V-carve form fits: it scrolls down, never sideways, and no field runs
// past the right edge.
TEST_F(VCarveFormFits, TheFormFitsThePagesPanelWidth)
{
    // A fixed width stops the layout from widening the dialog to suit its contents, which would
    // hide a form that is too wide.
    dialog.setFixedWidth(356);
    dialog.resize(356, 800);
    handIn();
    auto* area = in<QScrollArea>("scrollArea");
    // in() reports a missing widget but goes on and returns null, so the test has to stop here
    // before using it.
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(testwait::pumpUntil("the form laid out", [&] { return area->isVisible(); }));
    // The area is mapped into the dialog's coordinates so the two right edges can be compared
    // directly.
    const QRect inDialog(area->mapTo(&dialog, QPoint(0, 0)), area->size());
    EXPECT_LE(inDialog.right(), dialog.rect().right())
        << "the form is " << area->width() << " px wide in a " << dialog.width() << " px panel";
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
    for (QWidget* field : area->widget()->findChildren<QWidget*>()) {
        // Fields on hidden parts have no layout to judge, and widgets of another window, such as a
        // combo box's popup, do not take up room in the form.
        if (!field->isVisible() || field->window() != &dialog ||
            !(qobject_cast<QLineEdit*>(field) || qobject_cast<QComboBox*>(field)))
            continue;
        // This is the point just past the field's last pixel, so a field flush with the edge
        // equals the viewport's width and still passes.
        const int right = field->mapTo(area->viewport(), QPoint(field->width(), 0)).x();
        EXPECT_LE(right, area->viewport()->width()) << field->objectName().toStdString();
    }
    // Nor is a caption cut: each label is as wide as its text.
    for (QLabel* label : area->widget()->findChildren<QLabel*>()) {
        // Wrapped text, pictures and marked-up text are skipped, since the width of the raw string
        // on one line says nothing about the room they need.
        if (!label->isVisible() || label->text().isEmpty() || label->wordWrap() ||
            !label->pixmap(Qt::ReturnByValue).isNull() || label->text().contains(QLatin1Char('<')))
            continue;
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
            << label->objectName().toStdString() << " \"" << label->text().toStdString() << '"';
    }
    const QString picture = QDir(QString::fromStdString(brenwick::test::testOutputDir()))
                                .filePath(QStringLiteral("vcarve-form.png"));
    // save() returns false when the file cannot be written, so the output folder has to exist and
    // be writable for the test to pass.
    EXPECT_TRUE(dialog.grab().save(picture));
}
