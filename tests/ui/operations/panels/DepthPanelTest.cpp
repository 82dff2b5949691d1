// The depth, safe-position and retract panels: their fields by operation
// kind, values from the operation into the fields and back, the not-set
// depths, the depths measured from the chosen meshes, the 3D thread's end
// offset, and the folded summaries.
#include "tests/ui/operations/panels/PanelTestKit.h"

#include "model/Chamfer3DPath.h"
#include "model/Contour3DPath.h"
#include "model/DepthMarks.h"
#include "model/Drill2DPath.h"
#include "model/Drill3DPath.h"
#include "model/Pocket2DPath.h"
#include "model/Pocket3DPath.h"
#include "model/Relief3DPath.h"
#include "model/RotationReliefPath.h"
#include "model/Thread3DPath.h"
#include "project/ProjectInfo.h"
#include "project/ProjectManager.h"
#include "tests/workspace/FeatureScene.h"
#include "ui/operations/BasePathWgt.h"
#include "ui/operations/dialogs/Pocket2DPathWgt.h"
#include "ui/operations/panels/PathDepthWidget.h"
#include "ui/operations/panels/PathRetractStrategyWidget.h"
#include "ui/operations/panels/PathSafePositionWidget.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace panelkit;

// A depth panel of one kind, unfolded, with the kind's operation.
struct DepthKind
{
    // The panel is declared before the operation, so it is built first and destroyed last. It is
    // never shown, which the helpers below have to allow for.
    explicit DepthKind(PathType kind) : path(operation(kind))
    {
        panel.setObjectName("widget_Depth");
        panel.setCurrentPathType(kind);
    }
    // isVisibleTo asks whether the widget would be visible if the panel were. Plain isVisible
    // would be false for everything here, because the panel is never shown.
    bool shown(const char* name) const { return child<QWidget>(&panel, name)->isVisibleTo(&panel); }
    bool enabled(const char* name) const { return child<QWidget>(&panel, name)->isEnabled(); }
    QString labelText(const char* name) const { return child<QLabel>(&panel, name)->text(); }
    void fold() { clickTitle(&panel); }

    PathDepthWidget panel;
    std::unique_ptr<Paths> path;
};

TEST(DepthPanel, FieldsFollowTheKind)
{
    // start, end shown; end enabled; start enabled; end offset; depth
    // offset; select tip; last layer; max depth; end label text.
    struct Case
    {
        int kind;
        bool start, end, endEnabled, startEnabled, endOffset, depthOffset, tip, lastLayer, maxDepth;
        const char* endLabel;
    };
    const Case cases[] = {
        {0, true, true, true, true, false, false, false, true, false, "End Depth"},
        {1, true, true, true, true, false, false, false, true, false, "End Depth"},
        {2, true, true, true, true, false, false, false, false, false, "Drill Tip End Depth"},
        {6, true, false, true, true, false, false, false, false, true, "End Depth"},
        {7, true, false, true, true, false, false, true, false, false, "End Depth"},
        {8, true, true, false, true, true, false, false, true, false, "End Depth"},
        {9, true, true, true, true, false, false, false, false, false, "End Depth"},
        {10, true, true, false, true, false, true, false, false, false, "Drill Tip End Depth"},
        {11, false, false, true, true, false, false, false, false, true, "End Depth"},
        {12, true, true, false, false, true, false, false, false, false, "End Depth"},
        {13, true, true, true, true, true, false, false, false, false, "Chamfer Depth"},
        {14, true, true, true, false, true, false, false, false, false, "Chamfer Depth"},
        {16, true, false, true, true, false, false, false, false, true, "End Depth"},
        {3, true, true, true, true, false, false, false, false, false, "End Depth"},
    };
    // A new panel per kind, so a field hidden or disabled for one kind cannot carry over and make
    // the next row pass by accident.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        DepthKind d(PathType(c.kind));
        EXPECT_EQ(d.shown("lineEditStartDepth"), c.start);
        EXPECT_EQ(d.shown("lblStartDepth"), c.start);
        EXPECT_EQ(d.shown("lineEditEndDepth"), c.end);
        EXPECT_EQ(d.enabled("lineEditEndDepth"), c.endEnabled);
        EXPECT_EQ(d.enabled("lineEditStartDepth"), c.startEnabled);
        EXPECT_EQ(d.shown("lineEditEndDepthOffset"), c.endOffset);
        EXPECT_EQ(d.shown("lineEditDepthOffset"), c.depthOffset);
        EXPECT_EQ(d.shown("lblEndDepth_Select_tip"), c.tip);
        EXPECT_EQ(d.shown("chkLastLayerDepth"), c.lastLayer);
        EXPECT_EQ(d.shown("lineEditLastLayerDepth"), c.lastLayer);
        EXPECT_EQ(d.shown("chkMaxDepth"), c.maxDepth);
        EXPECT_EQ(d.labelText("lblEndDepth"), c.endLabel);
        EXPECT_FALSE(d.panel.isFolded());
    }
    // Kinds with a chamfer tip reword the end offset label as well, which the table does not
    // cover.
    DepthKind chamfer(PathType::Chamfer2D);
    EXPECT_EQ(chamfer.labelText("lblEndDepthOffset"), "Tip Depth Offset");
    EXPECT_EQ(DepthKind(PathType::Drill2D).labelText("lblStartDepth"), "Drill Tip Start Depth");
}

// Sets every value the panel might touch, loads, stores into the same
// operation and returns the depth record afterwards.
Depth roundTrip(DepthKind& d, const std::function<void(Paths&)>& extra = {})
{
    // Start, end and finish step differ from one another, so a value stored in the wrong place
    // shows up in the result.
    Depth depth(1.25, 6.5);
    depth.setEnableLastLayer(true);
    depth.setFinishStepDown(0.4);
    d.path->setDepth(depth);
    if (extra)
        extra(*d.path);
    // The names read from the panel's side: getCurrentPathDepth fills the fields from the
    // operation, setCurrentPathDepth writes the fields into the operation. Swapping the two calls
    // would overwrite the operation with the contents of an unloaded panel.
    d.panel.getCurrentPathDepth(d.path.get());
    d.panel.setCurrentPathDepth(d.path.get());
    return *d.path->getDepth();
}

TEST(DepthPanel, LoadAndStoreRoundTripPerKind)
{
    struct Case
    {
        int kind;
        double start, end;
        bool lastLayer;
        double finish;
    };
    // Most kinds give back what went in, even where the last-layer fields are hidden. Kinds 2 and
    // 10 come back with the last layer off and a finish step of 0, and kind 9 stores its end
    // depth, 6.5, as the finish step instead of 0.4.
    const Case cases[] = {
        {0, 1.25, 6.5, true, 0.4},   {1, 1.25, 6.5, true, 0.4},  {2, 1.25, 6.5, false, 0.0},
        {6, 1.25, 6.5, true, 0.4},   {7, 1.25, 6.5, true, 0.4},  {9, 1.25, 6.5, true, 6.5},
        {10, 1.25, 6.5, false, 0.0}, {11, 1.25, 6.5, true, 0.4}, {13, 1.25, 6.5, true, 0.4},
        {14, 1.25, 6.5, true, 0.4},  {16, 1.25, 6.5, true, 0.4}, {3, 1.25, 6.5, true, 0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        DepthKind d{PathType(c.kind)};
        const Depth after = roundTrip(d);
        EXPECT_EQ(after.getStartDepth(), c.start);
        EXPECT_EQ(after.getEndDepth(), c.end);
        EXPECT_EQ(after.getEnableLastLayer(), c.lastLayer);
        // Comparing doubles exactly works because the values have few decimals: 0.4 written as
        // text and read back gives the same double.
        EXPECT_EQ(after.getFinishStepDown(), c.finish);
    }

    // The extra values of the kinds that carry one.
    DepthKind drill(PathType::Drill3D);
    // The static_casts rely on operation(kind) creating the class that belongs to the kind. A
    // mismatch would be undefined behaviour, not a failed test.
    roundTrip(drill, [](Paths& p) { static_cast<Drill3DPath&>(p).offset = 0.75; });
    EXPECT_EQ(static_cast<Drill3DPath&>(*drill.path).offset, 0.75);
    DepthKind chamfer(PathType::Chamfer3D);
    roundTrip(chamfer, [](Paths& p) { static_cast<Chamfer3DPath&>(p).chamferTipOffset = -0.2; });
    EXPECT_EQ(static_cast<Chamfer3DPath&>(*chamfer.path).chamferTipOffset, -0.2);
    DepthKind contour(PathType::Contour3D);
    roundTrip(contour, [](Paths& p) { static_cast<Contour3DPath&>(p).setEndOffset(0.3); });
    EXPECT_EQ(static_cast<Contour3DPath&>(*contour.path).getEndOffset(), 0.3);

    // Fields edited by the user: negative depths are stored as they are.
    DepthKind pocket(PathType::Pocket2D);
    // The field is set without loading first, as if typed by the user, and the sign must survive:
    // no clamping to 0 and no absolute value.
    pocket.panel.setLineEditStartDepthText("-2");
    pocket.panel.setCurrentPathDepth(pocket.path.get());
    EXPECT_EQ(pocket.path->getDepth()->getStartDepth(), -2.0);
}

TEST(DepthPanel, NotSetDepthsShowAsDashAndComeBack)
{
    DepthKind chamfer(PathType::Chamfer3D);
    // Start and end use different marks for "not set". Both show the same way in their fields, yet
    // storing has to put each mark back in its own place.
    chamfer.path->setDepth(Depth(kDepthNotSet, kChamferEndDepthNotSet));
    chamfer.panel.getCurrentPathDepth(chamfer.path.get());
    EXPECT_TRUE(field(&chamfer.panel, "lineEditStartDepth")->isNotSet());
    EXPECT_TRUE(field(&chamfer.panel, "lineEditEndDepth")->isNotSet());
    chamfer.panel.setCurrentPathDepth(chamfer.path.get());
    EXPECT_EQ(chamfer.path->getDepth()->getStartDepth(), kDepthNotSet);
    EXPECT_EQ(chamfer.path->getDepth()->getEndDepth(), kChamferEndDepthNotSet);

    // Editing one field gives that depth a real value and must leave the other not set, so the two
    // are converted independently.
    chamfer.panel.setLineEditEndDepthText("4");
    chamfer.panel.setCurrentPathDepth(chamfer.path.get());
    EXPECT_EQ(chamfer.path->getDepth()->getEndDepth(), 4.0);
    EXPECT_EQ(chamfer.path->getDepth()->getStartDepth(), kDepthNotSet);
}

TEST(DepthPanel, ContourEndDepthComesFromTheChosenMeshes)
{
    featurescene::FeatureScene work;
    // The end depth is the lowest Z of a mesh with its sign turned: 3 for the first and third
    // mesh, 4 for the second. The third also reaches up to 2 while the first stops at 0, which
    // shows that the top plays no part.
    Mesh* low = work.mesh(MeshType::Model, {glm::vec3(0, 0, -3), glm::vec3(1, 1, 0)});
    Mesh* lower = work.mesh(MeshType::Model, {glm::vec3(5, 0, -4), glm::vec3(6, 1, 0)});
    Mesh* same = work.mesh(MeshType::Model, {glm::vec3(9, 0, -3), glm::vec3(10, 1, 2)});

    DepthKind d(PathType::Contour3D);
    // A real depth is stored first, so the not-set result below must come from the meshes
    // disagreeing, 3 against 4, and not from an end that was never filled in.
    d.path->getDepth()->setEndDepth(4.5);
    d.path->setSelectedMeshesUuid({low->uuid, lower->uuid});
    d.panel.getCurrentPathDepth(d.path.get());
    EXPECT_TRUE(field(&d.panel, "lineEditEndDepth")->isNotSet());
    d.panel.setCurrentPathDepth(d.path.get());
    EXPECT_EQ(d.path->getDepth()->getEndDepth(), kDepthNotSet);

    // Both meshes bottom out at -3, so they agree and the depth becomes 3.0, replacing the not-set
    // mark stored just before.
    d.path->setSelectedMeshesUuid({low->uuid, same->uuid});
    d.panel.getCurrentPathDepth(d.path.get());
    d.panel.setCurrentPathDepth(d.path.get());
    EXPECT_EQ(d.path->getDepth()->getEndDepth(), 3.0);

    // Nothing measured ("nothing found"): the stored end depth stays; it
    // used to be replaced by -99999, shown as -9999 and stored.
    for (std::vector<std::string> ids :
         {std::vector<std::string>{}, std::vector<std::string>{"no such mesh"}}) {
        // Stored again in each round, because the step before left 3.0 in the operation and the
        // point is that 4.5 survives both loading and storing.
        d.path->getDepth()->setEndDepth(4.5);
        d.path->setSelectedMeshesUuid(ids);
        d.panel.getCurrentPathDepth(d.path.get());
        EXPECT_EQ(field(&d.panel, "lineEditEndDepth")->text(), "4.500");
        d.panel.setCurrentPathDepth(d.path.get());
        EXPECT_EQ(d.path->getDepth()->getEndDepth(), 4.5);
    }
}

TEST(DepthPanel, ThreadEndOffsetIsAddedOnceWhateverTheApplies)
{
    DepthKind d(PathType::Thread3D);
    auto& thread = static_cast<Thread3DPath&>(*d.path);
    // The operation stores the sum, 10 + (-0.5) = 9.5, and keeps the offset beside it. That is
    // what allows a later load to work back to the 10 the user typed.
    d.panel.setLineEditEndDepthText("10");
    field(&d.panel, "lineEditEndDepthOffset")->setText("-0.5");
    d.panel.setCurrentPathDepth(d.path.get());
    EXPECT_EQ(d.path->getDepth()->getEndDepth(), 9.5);
    EXPECT_EQ(thread.offset, -0.5);

    // Reloaded, the field shows the depth before the offset; applying again
    // without fresh faces keeps 9.5 (it went 9.0, 8.5, ... before).
    d.panel.getCurrentPathDepth(d.path.get());
    // Loading takes the offset off again: 9.5 - (-0.5) = 10. Without this step the next store
    // would add the offset to 9.5.
    EXPECT_EQ(field(&d.panel, "lineEditEndDepth")->text(), "10.000");
    d.panel.setCurrentPathDepth(d.path.get());
    // A second full round of load and store, since a drift of 0.5 per round would show up here as
    // 9.0 or less.
    d.panel.getCurrentPathDepth(d.path.get());
    d.panel.setCurrentPathDepth(d.path.get());
    EXPECT_EQ(d.path->getDepth()->getEndDepth(), 9.5);

    // None of these offsets shifts the end: zero, a positive one and a huge negative one all leave
    // 10 stored. The reload must show 10 too, so loading may not take off an offset that storing
    // did not add.
    for (const char* offset : {"0", "0.5", "-2000000"}) {
        SCOPED_TRACE(offset);
        d.panel.setLineEditEndDepthText("10");
        field(&d.panel, "lineEditEndDepthOffset")->setText(offset);
        d.panel.setCurrentPathDepth(d.path.get());
        EXPECT_EQ(d.path->getDepth()->getEndDepth(), 10.0);
        d.panel.getCurrentPathDepth(d.path.get());
        EXPECT_EQ(field(&d.panel, "lineEditEndDepth")->text(), "10.000");
    }

    // A not-set end stays not set.
    d.panel.setLineEditEndDepthText("-");
    field(&d.panel, "lineEditEndDepthOffset")->setText("-0.5");
    d.panel.setCurrentPathDepth(d.path.get());
    EXPECT_EQ(d.path->getDepth()->getEndDepth(), kDepthNotSet);
}

TEST(DepthPanel, SummariesByKind)
{
    struct Case
    {
        int kind;
        bool box; // the last-layer or max-depth box checked
        const char* summary;
    };
    // The summary does not simply mirror the visible fields: kind 11 hides start and end depth but
    // lists both, and kind 4 has no summary at all. Kind 2 ignores the checked boxes, since it
    // offers neither a last layer nor a max depth.
    const Case cases[] = {
        {0, false, "Start Depth:1.000 | End Depth:2.000"},
        {1, true, "Start Depth:1.000 | End Depth:2.000 | Last Layer Depth:0.300"},
        {2, true, "Start Depth:1.000 | End Depth:2.000"},
        {9, false, "Start Depth:1.000 | End Depth:2.000"},
        {6, true, "Start Depth:1.000 | Max Depth:0.300"},
        {16, false, "Start Depth:1.000"},
        {7, false, "Start Depth:1.000"},
        {8, true,
         "Start Depth:1.000 | End Depth:2.000 | End Depth Offset:0.000 | Last Layer Depth:0.300"},
        {10, false, "Start Depth:1.000 | End Depth:2.000 | Offset:0.000"},
        {11, true, "Start Depth:1.000 | End Depth:2.000 | Max Depth:0.300"},
        {12, false, "Start Depth:1.000 | End Depth:2.000 | Offset:0.000"},
        {13, false, "Start Depth:1.000 | Chamfer Depth:2.000 | Tip Depth Offset:0.000"},
        {14, false, "Start Depth:1.000 | Chamfer Depth:2.000 | Tip Depth Offset:0.000"},
        {4, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        DepthKind d(PathType(c.kind));
        d.panel.setLineEditStartDepthText("1");
        d.panel.setLineEditEndDepthText("2");
        // Both boxes get the same state and both fields the same 0.3, so the words in the summary
        // tell which of the two the kind takes up.
        child<QCheckBox>(&d.panel, "chkLastLayerDepth")->setChecked(c.box);
        child<QCheckBox>(&d.panel, "chkMaxDepth")->setChecked(c.box);
        field(&d.panel, "lineEditLastLayerDepth")->setText("0.3");
        field(&d.panel, "lineEditMaxDepth")->setText("0.3");
        // The summary belongs to the folded panel, so the values are filled in before the title is
        // clicked.
        d.fold();
        EXPECT_EQ(summaryOf(&d.panel), c.summary);
    }
}

// The machine's Z travel as the user types, from a machine record of 60 mm
// and no limits file (the configuration folder is a fresh one).
class DepthPanelMachine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Kept for TearDown, because the environment belongs to the whole process and later tests
        // would otherwise look into a temporary folder that is gone.
        previousConfig = qgetenv("XDG_CONFIG_HOME");
        // Done before the operation is loaded, so a limits file in the user's own configuration
        // cannot take the place of the 60 mm set below.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
        // A copy of the whole record, not a reference: ProjectManager is a single instance shared
        // by the tests, and the machine range and the four-axis flag are both changed here.
        previousProject = project;
        project.machine.range_z = 60;
        project.b4DType = false;
        // A shallow depth to start from, so the dialog opens without a finding and the first one
        // is caused by typing.
        pocket.getDepth()->setEndDepth(10);
        dialog.setPathInfo(&pocket);
        // The dialog is really shown because the test asks isVisible of the finding's label, which
        // is true only inside a visible window.
        showSettled(&dialog);
    }
    void TearDown() override
    {
        ProjectManager::getInstance().getProjectInfo() = previousProject;
        // If the variable was not set before, it comes back as an empty one, which the XDG rules
        // treat the same as unset.
        qputenv("XDG_CONFIG_HOME", previousConfig);
    }
    QString finding() const { return dialog.depthPanel()->endDepthFinding(); }

    QTemporaryDir config;
    QByteArray previousConfig;
    ProjectInfo previousProject;
    // Declared before the dialog, which holds on to its address through setPathInfo. Members are
    // destroyed in reverse order, so the dialog goes first and never outlives its operation.
    Pocket2DPath pocket;
    Pocket2DPathWgt dialog;
};

TEST_F(DepthPanelMachine, ZTravelShowsUnderEndDepthWhileTyping)
{
    EXPECT_TRUE(finding().isEmpty());
    typeInto(field(dialog.depthPanel(), "lineEditEndDepth"), "50");
    // The clearance height sits in another panel of the dialog, so this also checks that a change
    // there reaches the finding under End Depth: 15 + 50 = 65, which is more than 60.
    typeInto(field(dialog.safePositionPanel(), "lineEditClearanceHeight"), "15");
    EXPECT_EQ(finding(), "This cut needs 65.000 mm of Z travel (Clearance Height 15.000 + End "
                         "Depth 50.000); the machine has 60.000 mm.");
    EXPECT_TRUE(child<QLabel>(dialog.depthPanel(), "lblEndDepthFinding")->isVisible());
    EXPECT_EQ(pocket.getDepth()->getEndDepth(), 10.0); // the operation is not touched

    // 15 + 40 = 55 fits into the 60 mm, so both the text and its label have to go again, without
    // the operation being applied or reloaded.
    typeInto(field(dialog.depthPanel(), "lineEditEndDepth"), "40");
    EXPECT_TRUE(finding().isEmpty());
    EXPECT_FALSE(child<QLabel>(dialog.depthPanel(), "lblEndDepthFinding")->isVisible());

    // Shown again, an operation over the limit shows it at once.
    pocket.getDepth()->setEndDepth(50);
    SafePosition safe;
    safe.setSafeZ(15);
    pocket.setSafePosition(safe);
    dialog.setPathInfo(&pocket);
    EXPECT_FALSE(finding().isEmpty());

    // A four-axis project measures Z from the axis: no finding.
    ProjectManager::getInstance().getProjectInfo().b4DType = true;
    // The new value makes the panel check again after the flag has changed. At 15 + 51 = 66 a
    // three-axis project would get a finding.
    typeInto(field(dialog.depthPanel(), "lineEditEndDepth"), "51");
    EXPECT_TRUE(finding().isEmpty());
}

// --- safe position ---

struct SafeKind
{
    explicit SafeKind(PathType kind) : path(operation(kind)) { panel.setCurrentPathType(kind); }
    QCheckBox* toggle() const { return child<QCheckBox>(&panel, "chkSwitchEnableStartPosition"); }
    bool blockShown() const
    {
        // Asked relative to the panel, because the panel itself is not shown in these tests.
        return child<QWidget>(&panel, "wgtEnableStartPositon")->isVisibleTo(&panel);
    }
    // As in the depth panel, the get method fills the fields from the operation and the set method
    // in store writes them back.
    void load() { panel.getCurrentPathSafePosition(path.get()); }
    void store() { panel.setCurrentPathSafePosition(path.get()); }

    PathSafePositionWidget panel;
    std::unique_ptr<Paths> path;
};

SafePosition safeAt(double z, double x, double y, double retract)
{
    SafePosition safe;
    safe.setSafeZ(z);
    safe.setStartX(x);
    safe.setStartY(y);
    // The retract height is kept as the start Z of the record, so the retract field and getStartZ
    // speak of the same value.
    safe.setStartZ(retract);
    return safe;
}

TEST(SafePositionPanel, StartPositionFlagOfEachKind)
{
    struct Case
    {
        PathType kind;
        // The operation classes name and expose the start flag differently, some by getter and
        // some as a plain member, so each row brings its own way to read it.
        std::function<bool(Paths&)> flag;
    };
    const Case cases[] = {
        {PathType::Pocket2D,
         [](Paths& p) { return static_cast<Pocket2DPath&>(p).getEnableStartPosition(); }},
        {PathType::Pocket3D,
         [](Paths& p) { return static_cast<Pocket3DPath&>(p).getStartPositionEnable(); }},
        {PathType::Relief3D,
         [](Paths& p) { return static_cast<Relief3DPath&>(p).getEnabelStartPosition(); }},
        {PathType::RotationRelief,
         [](Paths& p) { return static_cast<RotationReliefPath&>(p).getEnabelStartPosition(); }},
        {PathType::Drill3D,
         [](Paths& p) { return static_cast<Drill3DPath&>(p).enableStartPosition; }},
        {PathType::Thread3D, [](Paths& p) { return static_cast<Thread3DPath&>(p).setStartXYZ; }},
        {PathType::Contour3D,
         [](Paths& p) { return static_cast<Contour3DPath&>(p).bEnableStartPosition; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        SafeKind s(c.kind);
        s.path->setSafePosition(safeAt(15, 3, 4, 2));
        s.load();
        EXPECT_FALSE(s.toggle()->isChecked());
        s.panel.setEnableStartPosition(true);
        s.store();
        EXPECT_TRUE(c.flag(*s.path));
        // The panel is switched off before loading, so the ticked box that follows can only have
        // come from the flag stored in the operation.
        s.panel.setEnableStartPosition(false);
        s.load();
        EXPECT_TRUE(s.toggle()->isChecked());
        EXPECT_TRUE(s.blockShown());

        // Off: the flag goes off, the start X and Y stay in the record.
        s.toggle()->setChecked(false);
        EXPECT_FALSE(s.blockShown());
        s.store();
        EXPECT_FALSE(c.flag(*s.path));
        // Switching the start position off must not clear its coordinates, so that switching it on
        // again brings back 3 and 4.
        EXPECT_EQ(s.path->getSafePosition().getStartX(), 3.0);
        EXPECT_EQ(s.path->getSafePosition().getStartY(), 4.0);
        EXPECT_EQ(s.path->getSafePosition().getSafeZ(), 15.0);
    }
}

TEST(SafePositionPanel, KindWithoutFlagStillCopiesTheValues)
{
    SafeKind s(PathType::LaserImage);
    s.path->setSafePosition(safeAt(8, 1, 2, 3));
    // This kind has no flag to load from, so the box is ticked by hand first. Loading has to leave
    // it as it is, and the same goes for the unticked box at the end.
    s.panel.setEnableStartPosition(true);
    s.load();
    EXPECT_TRUE(s.toggle()->isChecked());
    s.toggle()->setChecked(false);
    field(&s.panel, "lineEditRetractHeight")->setText("5");
    s.store();
    // The edited 5 arrives as start Z while the clearance height stays 8: the values are stored
    // even though there is no flag to go with them.
    EXPECT_EQ(s.path->getSafePosition().getStartZ(), 5.0);
    EXPECT_EQ(s.path->getSafePosition().getSafeZ(), 8.0);
    s.load();
    EXPECT_EQ(field(&s.panel, "lineEditRetractHeight")->text(), "5.000");
    EXPECT_FALSE(s.toggle()->isChecked());
}

TEST(SafePositionPanel, SummaryNamesTheStartOnlyWhenOn)
{
    SafeKind s(PathType::Pocket2D);
    s.path->setSafePosition(safeAt(15, 3, 4, 2));
    s.load();
    clickTitle(&s.panel);
    EXPECT_EQ(summaryOf(&s.panel), "Clearance Height:15.000 | Retract Height:2.000");
    // Clicking the title toggles the fold, so this click opens the panel and the next but one
    // folds it again with the start position on.
    clickTitle(&s.panel);
    s.panel.setEnableStartPosition(true);
    clickTitle(&s.panel);
    EXPECT_EQ(summaryOf(&s.panel),
              "Clearance Height:15.000 | Retract Height:2.000 | Start X:3.000, Y:4.000");
}

// --- retract ---

struct RetractKind
{
    explicit RetractKind(PathType kind = PathType::Drill2D) { panel.setCurrentPathType(kind); }
    QRadioButton* radio(const char* name) const { return child<QRadioButton>(&panel, name); }
    bool shown(const char* name) const { return field(&panel, name)->isVisibleTo(&panel); }

    PathRetractStrategyWidget panel;
};

Drill2DPath drillWith(int position, double z, double distance)
{
    Drill2DPath drill;
    // Position 1 is a fixed Z, 2 a relative distance and 0 no retract. Height and distance are
    // both set whatever the position, so a test can see whether the unused one survives.
    drill.setRetractPosition(RetractPosition(position));
    drill.setRetractZ(z);
    drill.setRetractDistance(distance);
    return drill;
}

TEST(RetractPanel, LoadsBothValuesWhateverTheMode)
{
    RetractKind r;
    Drill2DPath a = drillWith(1, 5.25, 2);
    r.panel.getCurrentPathRamping(&a);
    EXPECT_TRUE(r.radio("radioButton_fixedZ")->isChecked());
    EXPECT_EQ(field(&r.panel, "lineEdit_fixedZ")->text(), "5.25");
    EXPECT_TRUE(r.shown("lineEdit_fixedZ"));
    EXPECT_FALSE(r.shown("lineEdit_relativeZ"));
    // The distance field is hidden in this mode, yet storing writes it too. Had loading skipped
    // it, the 2.0 would be replaced by whatever the field held.
    r.panel.setCurrentPathRamping(&a);
    EXPECT_EQ(a.getRetractDistance(), 2.0);
    EXPECT_EQ(a.getRetractZ(), 5.25);

    // B in the same panel: its own values, not A's 5.25 left in the field
    // of the mode B does not use.
    Drill2DPath b = drillWith(2, 3, 7);
    r.panel.getCurrentPathRamping(&b);
    EXPECT_TRUE(r.radio("radioButton_relativeZ")->isChecked());
    r.panel.setCurrentPathRamping(&b);
    EXPECT_EQ(b.getRetractDistance(), 7.0);
    EXPECT_EQ(b.getRetractZ(), 3.0);
    EXPECT_EQ(static_cast<int>(b.getRetractPosition()), 2);
}

TEST(RetractPanel, TwoDecimalsChoicesAndOtherKinds)
{
    RetractKind r(PathType::Drill3D);
    Drill3DPath drill;
    drill.setRetractPosition(RetractPosition3D(1));
    // The retract fields hold two decimals, so loading and storing with no edit in between already
    // turns 1.2345 into 1.23.
    drill.setRetractZ(1.2345);
    r.panel.getCurrentPathRamping(&drill);
    r.panel.setCurrentPathRamping(&drill);
    EXPECT_EQ(drill.getRetractZ(), 1.23);

    // Shown before the radio buttons are clicked, so the mode changes by a real mouse click, and
    // the fields must switch with it before anything is stored.
    showSettled(&r.panel);
    click(r.radio("radioButton_relativeZ"));
    EXPECT_FALSE(r.shown("lineEdit_fixedZ"));
    EXPECT_TRUE(r.shown("lineEdit_relativeZ"));
    field(&r.panel, "lineEdit_relativeZ")->setText("4");
    r.panel.setCurrentPathRamping(&drill);
    EXPECT_EQ(static_cast<int>(drill.getRetractPosition()), 2);
    EXPECT_EQ(drill.getRetractDistance(), 4.0);

    click(r.radio("radioButton"));
    EXPECT_FALSE(r.shown("lineEdit_relativeZ"));

    // A panel of another kind reads and writes nothing.
    RetractKind other(PathType::Pocket2D);
    // The operation is a drill with real retract values, but the panel was built for a pocket. The
    // panel's kind decides, not the class of the operation passed in.
    Drill2DPath untouched = drillWith(1, 9, 8);
    other.panel.getCurrentPathRamping(&untouched);
    EXPECT_EQ(field(&other.panel, "lineEdit_fixedZ")->text(), "0.00");
    other.panel.setCurrentPathRamping(&untouched);
    // The fields still hold 0.00, so a panel that did write would have replaced the 9 with 0.
    EXPECT_EQ(untouched.getRetractZ(), 9.0);
}

TEST(RetractPanel, Summaries)
{
    struct Case
    {
        int position;
        const char* summary;
    };
    // The drill carries both 5.25 and 2 in every case, so the text shows that the position picks
    // the value, and that no value is named without a retract.
    const Case cases[] = {
        {0, "No Retract"}, {1, "Fixed Z Height:5.25"}, {2, "Relative Retract Distance::2.00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        RetractKind r;
        Drill2DPath drill = drillWith(c.position, 5.25, 2);
        r.panel.getCurrentPathRamping(&drill);
        clickTitle(&r.panel);
        EXPECT_EQ(summaryOf(&r.panel), c.summary);
    }
}

} // namespace
