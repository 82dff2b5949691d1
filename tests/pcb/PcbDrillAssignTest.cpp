// The drill tool assignment of a side: how a cutter scores against a hole
// or slot, the automatic mode over detected groups, the manual mode over
// the user's entries, and what a rebuild stores and marks out of date.

#include "tests/pcb/PcbDrillFixture.h"

#include "model/Coordinates.h"
#include "pcb/services/toolpath/PCBDrillToolRules.h"

namespace {

namespace Rules = PCBDrillToolRules;

// Each test describes detected groups by hand, passes them to Assign::rebuild for one side, and
// reads back the groups stored in pcb() and the tool entries kept in that side's drill process.
// The tool ids name cutters of the library filled in SetUp.
class PcbDrillAssign : public PcbDrillFixture
{
protected:
    void SetUp() override
    {
        PcbDrillFixture::SetUp();
        ownLibrary();
        // arg() writes a double without trailing zeros: 0.85 gives "drill-0.85", but 1.0 would
        // give "drill-1". That is why drill-1.0 is added by its literal name below.
        for (double mm : {0.1, 0.2, 0.5, 0.6, 0.85, 0.9})
            drill(QStringLiteral("drill-%1").arg(mm), mm);
        // The same size as drill-0.6 under another id, so that two entries can tie.
        drill("drill-0.6b", 0.6);
        drill("drill-1.0", 1.0);
        flat("flat-0.5", 0.5);
        flat("flat-0.8", 0.8);
        flat("flat-1.0", 1.0);
        library->load();
    }
    // Resolves the id first, so an empty or unknown id is scored as well and yields 0.
    int score(const QString& toolId, const PCBDrillFeatureInfo& f)
    {
        return Rules::matchScore(Rules::resolveDrillTool(toolId), f);
    }
    // Puts the side into manual mode with one entry per tool, in the given order, replacing any
    // earlier list. The side needs its drill process first, since the strategy is used without a
    // null check. Groups change only at the next rebuild, which names them after the entry:
    // "drill-0.85" becomes entry "e-drill-0.85" and group "drill-entry-e-drill-0.85".
    void manual(Side side, const QStringList& toolIds)
    {
        QList<PCBDrillToolEntry> list;
        for (const QString& id : toolIds) {
            PCBDrillToolEntry e;
            e.entryId = QStringLiteral("e-") + id;
            e.toolId = id;
            list << e;
        }
        PCBLayerStrategyInfo* process = Rules::drillStrategy(pcb(), side);
        process->parameters.insert("drillToolEntries", Rules::entriesToJson(list));
        process->parameters.insert("drillToolsUserAdjusted", true);
    }
    // The entry id holding the feature of that mesh after a rebuild.
    QString holderOf(Side side, const QString& meshId)
    {
        for (const PCBDrillGroupInfo& g : pcb().drillGroups)
            if (g.executionSide == side && featureMeshes(g).contains(meshId))
                return g.groupKey;
        // An empty key means that no group of the side holds the feature, which differs from its
        // being held by "drill-unassigned".
        return QString();
    }
    // A 0.5 mm drill on a 2.0 mm hole is no fit under the scoring rules. The group's survival in
    // the tests thus shows that pin groups are taken over without being matched.
    PCBDrillGroupInfo pinGroup(Side side)
    {
        return group("registration-pins", side, "drill-0.5", {hole(2.0, "pin-1")}, false, 2.0);
    }
};

} // namespace

TEST_F(PcbDrillAssign, ScoresOfToolsAgainstHolesAndSlots)
{
    const PCBDrillFeatureInfo slot = feature(Kind::Slot, 1.0, "s");
    // A feature that points to no mesh can't be machined, so it scores 0 even with the drill of
    // its exact size.
    PCBDrillFeatureInfo unreferenced = hole(0.6, "h");
    unreferenced.objectReference.meshUuids.clear();
    // The scores rank the fits: 3 beats 2, 2 beats 1, and 0 means that the tool cannot be used.
    // Manual mode relies on this order to choose among entries.
    const struct
    {
        PCBDrillFeatureInfo f;
        const char* tool;
        int score;
    } cases[] = {
        // Holes of 0.6 mm or less take only the drill of their size
        // rounded to 0.1 mm.
        {hole(0.55, "h"), "drill-0.6", 3},
        {hole(0.55, "h"), "drill-0.5", 0},
        {hole(0.55, "h"), "flat-0.5", 0},
        {hole(0.6, "h"), "drill-0.6", 3},
        // A larger hole: its exact drill, a milling tool inside it, the
        // drill of the size rounded to 0.1 mm.
        {hole(0.85, "h"), "drill-0.85", 3},
        {hole(0.85, "h"), "flat-0.8", 2},
        {hole(0.85, "h"), "drill-0.9", 1},
        {hole(0.85, "h"), "flat-1.0", 0},
        // Slots take milling tools only.
        {slot, "drill-1.0", 0},
        {slot, "flat-0.5", 2},
        {slot, "flat-0.8", 2},
        // A cutter as wide as the slot finds nothing to pocket in it.
        {slot, "flat-1.0", 0},
        // 0.145 mm counts as 0.15 mm, drilled at 0.2 mm.
        {hole(0.145, "h"), "drill-0.2", 3},
        {hole(0.145, "h"), "drill-0.1", 0},
        // Nothing to score.
        {hole(0.6, "h"), "", 0},
        {hole(0.6, "h"), "unknown", 0},
        {unreferenced, "drill-0.6", 0},
        {feature(Kind::Unknown, 0.6, "h"), "drill-0.6", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.f.featureSizeMm << " with '" << c.tool << "'");
        EXPECT_EQ(score(c.tool, c.f), c.score);
    }
    // With a drill diameter of 0 the tool still matches a 0.85 mm hole, so its plain diameter is
    // used instead. The same tool is refused for a slot of that width.
    Tool plain;
    plain.setToolType(5);
    plain.setDiameter(0.85);
    plain.setDrillDiameter(0);
    EXPECT_TRUE(Assign::matchesTool(plain, hole(0.85, "h")));
    EXPECT_FALSE(Assign::matchesTool(plain, feature(Kind::Slot, 0.85, "h")));
}

TEST_F(PcbDrillAssign, AutomaticModeAcceptsGroupsWhoseToolFitsAll)
{
    drillProcess(Side::Top, true);
    drillProcess(Side::Bottom, false);
    const PCBDrillGroupInfo bottom =
        group("corn-1.000", Side::Bottom, "flat-1.0", {hole(1.2, "b1")});
    // Stored beforehand for the other side. A rebuild of Top must leave it alone and must also
    // ignore the Bottom group in the detected list.
    pcb().drillGroups = {bottom};
    // In the second group flat-0.8 fits the 0.85 mm hole but not the 0.61 mm one, so h3 goes to
    // the unassigned group along with h4. The fourth group names no tool, which sends h5 there
    // too.
    const QList<PCBDrillGroupInfo> detected = {
        group("drill-rounded-0.600", Side::Top, "drill-0.6", {hole(0.55, "h1"), hole(0.6, "h2")},
              true, 0.6),
        // One hole its tool cannot machine drops the whole group.
        group("corn-0.600", Side::Top, "flat-0.8", {hole(0.85, "h3"), hole(0.61, "h4")}, false,
              0.6),
        group("slot-1.000", Side::Top, "flat-0.8", {feature(Kind::Slot, 1.0, "s1")}, false, 1.0),
        group("corn-1.500", Side::Top, "", {hole(2.0, "h5")}, false, 1.5),
        pinGroup(Side::Top),
        group("corn-0.600", Side::Bottom, "flat-0.5", {hole(0.8, "ignored")}),
    };
    EXPECT_TRUE(Assign::rebuild(project(), Side::Top, detected));

    // Accepted groups keep the order in which they were detected, and the unassigned group comes
    // last.
    EXPECT_EQ(groupKeys(Side::Top), QStringList({"drill-rounded-0.600", "slot-1.000",
                                                 "registration-pins", "drill-unassigned"}));
    EXPECT_EQ(groupKeys(Side::Bottom), QStringList({"corn-1.000"}));
    // Accepted groups are stored exactly as detected, the pin group included.
    EXPECT_EQ(*storedGroup(Side::Top, "drill-rounded-0.600"), detected[0]);
    EXPECT_EQ(*storedGroup(Side::Top, "registration-pins"), detected[4]);
    const PCBDrillGroupInfo& unassigned = *storedGroup(Side::Top, "drill-unassigned");
    EXPECT_EQ(featureMeshes(unassigned), QStringList({"h3", "h4", "h5"}));
    EXPECT_TRUE(unassigned.toolId.isEmpty());
    EXPECT_FALSE(unassigned.roundedSmallHoleGroup);
    EXPECT_TRUE(unassigned.machiningEnabled);
    // Taken from h3, the first feature collected; the group has no tool that could give a size.
    EXPECT_DOUBLE_EQ(unassigned.nominalToolDiameterMm, 0.85);
    EXPECT_EQ(unassigned.holeDiametersMm, QList<double>({0.85, 0.61, 2.0}));

    // Entries in the order their tools first occur; the flat end only
    // because the slot group uses it.
    const QList<PCBDrillToolEntry> entries = Assign::entries(pcb(), Side::Top);
    // The pin group names drill-0.5, yet it adds no entry: just the two accepted drill and slot
    // groups do.
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].toolId, "drill-0.6");
    EXPECT_EQ(entries[0].groupKeys, QStringList({"drill-rounded-0.600"}));
    EXPECT_TRUE(entries[0].systemRecommended);
    EXPECT_TRUE(entries[0].deletionProtected);
    EXPECT_EQ(entries[1].toolId, "flat-0.8");
    EXPECT_EQ(entries[1].groupKeys, QStringList({"slot-1.000"}));
    EXPECT_FALSE(entries[1].systemRecommended); // no corn bits in this library
    EXPECT_FALSE(entries[1].deletionProtected);
    EXPECT_FALSE(Assign::isManual(pcb(), Side::Top));

    // The same input again changes nothing; stored entries keep their ids.
    EXPECT_FALSE(Assign::rebuild(project(), Side::Top, detected));
    EXPECT_EQ(Assign::entries(pcb(), Side::Top), entries);
}

TEST_F(PcbDrillAssign, ManualModeGivesEachHoleTheBestEntry)
{
    drillProcess(Side::Top);
    // The tools named here don't matter in manual mode. The hole comes with drill-0.6, which can't
    // make 0.85 mm, and the slot with none.
    const QList<PCBDrillGroupInfo> detected = {
        group("corn-0.600", Side::Top, "drill-0.6", {hole(0.85, "h1")}),
        group("slot-1.000", Side::Top, "", {feature(Kind::Slot, 1.0, "s1")}),
        pinGroup(Side::Top),
    };
    // In the first row the 0.85 mm hole scores 3 with drill-0.85, 2 with flat-0.8 and 1 with
    // drill-0.9, so the exact drill wins; the slot can use the flat end only. With flat-0.5 and
    // flat-0.8 both score 2, and the larger wins although it is listed later. An empty string
    // means that no entry fits.
    const struct
    {
        QStringList entries;
        const char* holeTool;
        const char* slotTool;
    } cases[] = {
        {{"flat-0.8", "drill-0.85", "drill-0.9"}, "drill-0.85", "flat-0.8"},
        {{"drill-0.9", "flat-0.8"}, "flat-0.8", "flat-0.8"},
        {{"drill-0.9", "flat-0.5"}, "flat-0.5", "flat-0.5"},
        {{"drill-0.9", "flat-1.0"}, "drill-0.9", ""},
        {{"flat-0.5", "flat-0.8"}, "flat-0.8", "flat-0.8"},
        {{"flat-0.5", "flat-1.0", "flat-0.8"}, "flat-0.8", "flat-0.8"},
        {{"drill-1.0"}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries.join(",").toStdString());
        // Replaces the entries of the previous row, while the groups stored by that row are still
        // there when the rebuild runs.
        manual(Side::Top, c.entries);
        Assign::rebuild(project(), Side::Top, detected);
        const auto expected = [](const char* tool) {
            return *tool ? QStringLiteral("drill-entry-e-") + tool
                         : QStringLiteral("drill-unassigned");
        };
        EXPECT_EQ(holderOf(Side::Top, "h1"), expected(c.holeTool));
        EXPECT_EQ(holderOf(Side::Top, "s1"), expected(c.slotTool));
        // The pins stay in their own group whatever the entries are, even when none of them fits
        // the hole or the slot.
        EXPECT_EQ(holderOf(Side::Top, "pin-1"), "registration-pins");
    }
    // Entry groups carry their entry's tool, size and kind.
    manual(Side::Top, {"drill-0.85", "flat-0.8"});
    Assign::rebuild(project(), Side::Top, detected);
    const PCBDrillGroupInfo* drilled = storedGroup(Side::Top, "drill-entry-e-drill-0.85");
    ASSERT_NE(drilled, nullptr);
    EXPECT_EQ(drilled->toolId, "drill-0.85");
    EXPECT_DOUBLE_EQ(drilled->nominalToolDiameterMm, 0.85);
    // Set because the entry's tool is a drill; the group of the flat end below has it off. That
    // one is of kind Slot because the slot is all it holds.
    EXPECT_TRUE(drilled->roundedSmallHoleGroup);
    const PCBDrillGroupInfo* milled = storedGroup(Side::Top, "drill-entry-e-flat-0.8");
    ASSERT_NE(milled, nullptr);
    EXPECT_FALSE(milled->roundedSmallHoleGroup);
    EXPECT_EQ(milled->featureType, Kind::Slot);
    const QList<PCBDrillToolEntry> entries = Assign::entries(pcb(), Side::Top);
    // The rebuild also writes each entry's group key back into the stored list, which is what a
    // later rebuild can look up.
    EXPECT_EQ(entries[0].groupKeys, QStringList({"drill-entry-e-drill-0.85"}));
    EXPECT_TRUE(Assign::isManual(pcb(), Side::Top));
}

TEST_F(PcbDrillAssign, TiesStayWithThePreviousEntry)
{
    drillProcess(Side::Top);
    // Both drills score 3 on a 0.6 mm hole. With no earlier assignment to go by, the entry listed
    // first gets it.
    manual(Side::Top, {"drill-0.6", "drill-0.6b"});
    QList<PCBDrillGroupInfo> detected = {
        group("drill-rounded-0.600", Side::Top, "drill-0.6", {hole(0.6, "h1")}, true, 0.6)};
    Assign::rebuild(project(), Side::Top, detected);
    EXPECT_EQ(holderOf(Side::Top, "h1"), "drill-entry-e-drill-0.6");
    const QString firstGroupId = storedGroup(Side::Top, "drill-entry-e-drill-0.6")->groupId;

    // The user's earlier arrangement put the hole under the second entry.
    PCBDrillGroupInfo moved = *storedGroup(Side::Top, "drill-entry-e-drill-0.6");
    moved.groupKey = "drill-entry-e-drill-0.6b";
    moved.groupId = "kept-id";
    // Drops the first entry's group from the store, so only the moved one is left for the next
    // rebuild to find. The entries' own keys are changed to agree with it below.
    pcb().drillGroups = {moved};
    QList<PCBDrillToolEntry> list = Assign::entries(pcb(), Side::Top);
    list[0].groupKeys.clear();
    list[1].groupKeys = QStringList{"drill-entry-e-drill-0.6b"};
    Rules::drillStrategy(pcb(), Side::Top)
        ->parameters.insert("drillToolEntries", Rules::entriesToJson(list));
    detected[0].features.append(hole(0.6, "h2")); // a hole seen for the first time
    Assign::rebuild(project(), Side::Top, detected);
    // The score is still equal, so the earlier place decides for h1. The new hole h2 has no such
    // place and goes to the first entry.
    EXPECT_EQ(holderOf(Side::Top, "h1"), "drill-entry-e-drill-0.6b");
    EXPECT_EQ(holderOf(Side::Top, "h2"), "drill-entry-e-drill-0.6");
    // A group rebuilt under a stored key keeps that group's id. The first entry's group was no
    // longer stored, so it is made anew and its id differs from the one noted above.
    EXPECT_EQ(storedGroup(Side::Top, "drill-entry-e-drill-0.6b")->groupId, "kept-id");
    EXPECT_NE(storedGroup(Side::Top, "drill-entry-e-drill-0.6")->groupId, firstGroupId);
}

TEST_F(PcbDrillAssign, AnEmptyManualListLeavesEverythingUnassigned)
{
    drillProcess(Side::Top);
    // The list is empty but marked as adjusted by the user, so it is obeyed: the rebuild does not
    // fall back to the tools the detected groups name.
    manual(Side::Top, {});
    const QList<PCBDrillGroupInfo> detected = {
        group("corn-0.600", Side::Top, "drill-0.6", {hole(0.85, "h1"), hole(0.7, "h2")}),
        group("slot-1.000", Side::Top, "flat-1.0", {feature(Kind::Slot, 1.0, "s1")}),
        pinGroup(Side::Top),
    };
    EXPECT_TRUE(Assign::rebuild(project(), Side::Top, detected));
    EXPECT_EQ(groupKeys(Side::Top), QStringList({"registration-pins", "drill-unassigned"}));
    const PCBDrillGroupInfo& unassigned = *storedGroup(Side::Top, "drill-unassigned");
    EXPECT_EQ(unassigned.features.size(), 3);
    // Its size is the first feature's in assignment order; the kinds differ.
    EXPECT_DOUBLE_EQ(unassigned.nominalToolDiameterMm, 0.85);
    // Two holes and a slot share the group, so no single kind describes it.
    EXPECT_EQ(unassigned.featureType, Kind::Unknown);
}

TEST_F(PcbDrillAssign, ARebuildThatChangesTheGroupsMarksTheirToolpathsOutOfDate)
{
    drillProcess(Side::Top);
    // A hole with a real mesh, because an operation is tied to a hole only through the mesh uuids
    // it selects.
    Mesh* holeMesh = lineMesh(circle(10, 10, 0.5f));
    const QString holeId = QString::fromStdString(holeMesh->uuid);
    auto* drilling = new Paths();
    drilling->setSelectedMeshesUuid({holeMesh->uuid});
    drilling->setPathState(PathState::Success);
    auto* other = new Paths();
    other->setSelectedMeshesUuid({"elsewhere"});
    other->setPathState(PathState::Success);
    top->setPath({drilling, other});

    QList<PCBDrillGroupInfo> detected = {
        group("corn-0.600", Side::Top, "flat-0.5", {hole(0.8, holeId)}, false, 0.6)};
    Assign::rebuild(project(), Side::Top, detected); // the first groups: nothing was stored
    EXPECT_EQ(drilling->getPathState(), PathState::Success);

    // Same input: no change, nothing reset.
    EXPECT_FALSE(Assign::rebuild(project(), Side::Top, detected));
    EXPECT_EQ(drilling->getPathState(), PathState::Success);

    // Another tool for the group: its old holes' operations are reset.
    detected[0].toolId = "flat-0.8";
    EXPECT_TRUE(Assign::rebuild(project(), Side::Top, detected));
    EXPECT_EQ(drilling->getPathState(), PathState::None);
    // Its selection holds none of the changed group's holes, so it keeps its state.
    EXPECT_EQ(other->getPathState(), PathState::Success);

    // Only a pin group change: the side's drill toolpaths stay.
    drilling->setPathState(PathState::Success);
    detected.append(pinGroup(Side::Top));
    // True here although no toolpath is reset: the result reports a change in what is stored, not
    // in the operations.
    EXPECT_TRUE(Assign::rebuild(project(), Side::Top, detected));
    EXPECT_EQ(drilling->getPathState(), PathState::Success);
}

TEST_F(PcbDrillAssign, ASideWithoutHolesHasNothingToStore)
{
    drillProcess(Side::Top);
    EXPECT_FALSE(Assign::rebuild(project(), Side::Top, {}));
    EXPECT_TRUE(Assign::entries(pcb(), Side::Top).isEmpty());
    // A pin group of the other side counts as nothing detected. The same group on Top is enough to
    // store something, even without any hole.
    EXPECT_FALSE(Assign::rebuild(project(), Side::Top, {pinGroup(Side::Bottom)}));
    EXPECT_TRUE(Assign::rebuild(project(), Side::Top, {pinGroup(Side::Top)}));
}

TEST_F(PcbDrillAssign, NoDrillProcessOrAReadOnlyPartChangesNothing)
{
    const QList<PCBDrillGroupInfo> detected = {
        group("corn-0.600", Side::Top, "flat-0.5", {hole(0.8, "h1")})};
    // The side has no drill process yet, so there is no place to keep entries, and the groups are
    // not stored either.
    EXPECT_FALSE(Assign::rebuild(project(), Side::Top, detected));
    EXPECT_TRUE(pcb().drillGroups.isEmpty());
    EXPECT_TRUE(Assign::entries(pcb(), Side::Top).isEmpty());
    EXPECT_FALSE(Assign::isManual(pcb(), Side::Top));

    drillProcess(Side::Top);
    // Set once the process exists, so that the refusal below can only come from this flag.
    pcb().bReadOnly = true;
    EXPECT_FALSE(Assign::rebuild(project(), Side::Top, detected));
    EXPECT_TRUE(pcb().drillGroups.isEmpty());
    // The process must stay untouched as well: no tool entries are written into its parameters.
    EXPECT_TRUE(Rules::drillStrategy(pcb(), Side::Top)->parameters.isEmpty());
}

TEST_F(PcbDrillAssign, EntriesReadFromTheProcessSkipWhatTheyCannotUse)
{
    PCBLayerStrategyInfo& process = drillProcess(Side::Top);
    // Of the four elements two are usable. The object without an entryId and the bare 7 are
    // skipped, and so is the number 3 among the group keys.
    process.parameters.insert("drillToolEntries",
                              QJsonArray{QJsonObject{{"entryId", "a"},
                                                     {"toolId", "drill-0.6"},
                                                     {"deletionProtected", true},
                                                     {"groupKeys", QJsonArray{"k1", 3, "k2"}}},
                                         QJsonObject{{"toolId", "no id"}},
                                         QJsonObject{{"entryId", "b"}}, 7});
    const QList<PCBDrillToolEntry> entries = Assign::entries(pcb(), Side::Top);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].groupKeys, QStringList({"k1", "k2"}));
    EXPECT_TRUE(entries[0].deletionProtected);
    // A flag that is missing in the JSON reads as false.
    EXPECT_FALSE(entries[0].systemRecommended);
    EXPECT_EQ(entries[1].entryId, "b");
    // An entry needs its id but not a tool: "b" is kept with an empty toolId.
    EXPECT_TRUE(entries[1].toolId.isEmpty());
    // Entry "b" was read from a single key but is written with all five. QJsonObject returns its
    // keys sorted, hence the alphabetical order.
    EXPECT_EQ(
        Rules::entriesToJson(entries)[1].toObject().keys(),
        QStringList({"deletionProtected", "entryId", "groupKeys", "systemRecommended", "toolId"}));
}
