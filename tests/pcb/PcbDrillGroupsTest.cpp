// The holes and slots of a side read from its drill layers' names, grouped
// by the tool that machines them, duplicates kept once, dowel pins added on
// Top, and stored groups continued.

#include "tests/pcb/PcbDrillFixture.h"

#include "pcb/services/toolpath/PCBDrillGroupDetection.h"

#include <limits>

namespace {

using pcbtest::PcbCutterLibrary;

class PcbDrillGroups : public PcbDrillFixture
{
protected:
    // The result is returned and not stored, so a test can change its input and detect again from
    // the same stored groups.
    QList<PCBDrillGroupInfo> detect(Side side = Side::Top)
    {
        return detectDrillGroups(scene(), project(), side);
    }
    static QStringList keys(const QList<PCBDrillGroupInfo>& groups)
    {
        QStringList out;
        for (const PCBDrillGroupInfo& g : groups)
            out << g.groupKey;
        return out;
    }
    // The pointer leads into the list passed in. With a temporary list it may be used only within
    // the same statement.
    static const PCBDrillGroupInfo* find(const QList<PCBDrillGroupInfo>& groups, const QString& key)
    {
        for (const PCBDrillGroupInfo& g : groups)
            if (g.groupKey == key)
                return &g;
        return nullptr;
    }
    void pins(double diameter, Side side = Side::Top)
    {
        PCBRegistrationPinState& state = pcb().registrationPins;
        state.enabled = true;
        state.executionSide = side;
        state.diameterMm = diameter;
        // Without this, a second call would add two more pins instead of changing the diameter or
        // the side of the existing ones.
        state.positions.clear();
        for (const char* id : {"pin-a", "pin-b"}) {
            PCBPointInfo point;
            point.pointId = id;
            // The pins name meshes that are not in the scene; the valid reference state is enough
            // for them to be taken.
            point.geometryReference.meshUuids = QStringList{QString::fromLatin1(id)};
            point.geometryReference.referenceState = PCBReferenceState::Valid;
            state.positions.append(point);
        }
    }
};

} // namespace

TEST_F(PcbDrillGroups, LayerNamesAnnounceHolesAndSlots)
{
    // Letter case and outer blanks do not matter, and a size without a kind means a round hole.
    // The size must be above 0 and at most 100 mm, and nothing may follow the unit.
    const struct
    {
        const char* name;
        bool found;
        Kind kind;
        double size;
    } cases[] = {
        {"board.drl --hole-- 0.30 mm", true, Kind::RoundHole, 0.3},
        {"board.drl --HOLE-- 0.3MM", true, Kind::RoundHole, 0.3},
        {"  board.drl -- Slot --1.234 mm  ", true, Kind::Slot, 1.234},
        {"board.drl --0.8mm", true, Kind::RoundHole, 0.8},
        {"board.drl --hole-- 100 mm", true, Kind::RoundHole, 100.0},
        {"board.drl --hole-- 0 mm", false, Kind::Unknown, 0},
        {"board.drl --hole-- 150 mm", false, Kind::Unknown, 0},
        {"board.drl --hole--", false, Kind::Unknown, 0},
        {"board.drl", false, Kind::Unknown, 0},
        {"board.drl --hole-- 0.8 mm extra", false, Kind::Unknown, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both outputs start afresh for each row, so a value left from the previous name cannot
        // pass the checks.
        Kind kind = Kind::Unknown;
        double size = 0;
        ASSERT_EQ(drillFeatureFromLayerName(c.name, kind, size), c.found);
        // After a refusal the outputs carry no meaning, so they are compared only for names that
        // were understood.
        if (c.found) {
            EXPECT_EQ(kind, c.kind);
            EXPECT_DOUBLE_EQ(size, c.size);
        }
    }
}

TEST_F(PcbDrillGroups, SizesPickTheGroup)
{
    const struct
    {
        // The kind is passed as a plain number: 1 gives a round hole and 2 a slot, while 0, used
        // further down, is refused.
        int kind;
        double size;
        const char* key;
        double nominal;
        bool rounded, slot;
    } cases[] = {
        {1, 0.3, "drill-rounded-0.300", 0.3, true, false},
        {1, 0.604, "drill-rounded-0.600", 0.6, true, false},
        {1, 0.61, "corn-0.600", 0.6, false, false},
        {1, 1.0, "corn-1.000", 1.0, false, false},
        {1, 1.49, "corn-1.000", 1.0, false, false},
        {1, 1.5, "corn-1.500", 1.5, false, false},
        {1, 3.2, "corn-1.500", 1.5, false, false},
        {2, 1.234, "slot-1.230", 1.23, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // A fresh list for each row, since a feature with a key already present would join that
        // candidate instead of making one.
        QList<PCBDrillGroupCandidate> candidates;
        collectDrillFeature(candidates, c.kind, c.size, hole(1, "m").objectReference, false);
        ASSERT_EQ(candidates.size(), 1);
        // Small holes are rounded to 0.01 mm, so 0.604 becomes 0.600 and stays in a rounded group.
        // From 0.61 on, the hole falls to the widest step not above it: 1.49 goes to 1.0, and 1.5
        // and 3.2 both go to 1.5. A slot is rounded as well, 1.234 to 1.23, but keeps a group for
        // its own width.
        EXPECT_EQ(candidates[0].groupKey, c.key);
        EXPECT_DOUBLE_EQ(candidates[0].nominalToolDiameterMm, c.nominal);
        EXPECT_EQ(candidates[0].roundedSmallHoleGroup, c.rounded);
        EXPECT_EQ(candidates[0].slotGroup, c.slot);
        ASSERT_EQ(candidates[0].features.size(), 1);
        EXPECT_DOUBLE_EQ(candidates[0].features[0].featureSizeMm, c.size); // as found
    }

    QList<PCBDrillGroupCandidate> candidates;
    const PCBObjectReference ref = hole(1, "m").objectReference;
    // Zero, negative, too large and not-a-number sizes must not leave even an empty candidate
    // behind.
    for (double bad : {0.0, -1.0, 100.5, std::numeric_limits<double>::quiet_NaN()})
        collectDrillFeature(candidates, 1, bad, ref, false);
    collectDrillFeature(candidates, 0, 1.0, ref, false);
    EXPECT_TRUE(candidates.isEmpty());
    // A hole without a reference makes its group but joins none.
    collectDrillFeature(candidates, 1, 1.0, PCBObjectReference(), false);
    ASSERT_EQ(candidates.size(), 1);
    // The candidate exists without members, so code that reads the features of a candidate has to
    // allow for an empty list.
    EXPECT_TRUE(candidates[0].features.isEmpty());
    // A pin keeps its size as given and its own key; a later member keeps
    // the values the candidate was made with.
    collectDrillFeature(candidates, 2, 2.00004, ref, true);
    // Two pins of different sizes share one candidate because the pin key holds no diameter.
    collectDrillFeature(candidates, 1, 3.0, ref, true);
    ASSERT_EQ(candidates.size(), 2);
    EXPECT_EQ(candidates[1].groupKey, "registration-pins");
    // Rounding to 0.01 mm would have given 2.0, so this value shows that pins skip that step.
    EXPECT_DOUBLE_EQ(candidates[1].nominalToolDiameterMm, 2.00004);
    EXPECT_EQ(candidates[1].features.size(), 2);
    // The first pin was passed as kind 2, a slot, but the pin flag outweighs the kind and makes it
    // a round hole.
    EXPECT_EQ(candidates[1].features[0].featureType, Kind::RoundHole);
}

TEST_F(PcbDrillGroups, DrillLayersBecomeOrderedGroupsWithTools)
{
    standardLibrary();
    drillProcess(Side::Top, true);
    drillLayer("pth", Side::Top, "pth.drl --hole-- 0.30 mm", {{10, 10}, {20, 10}}, 0.15f);
    drillLayer("pth", Side::Top, "pth.drl --slot-- 1.234 mm", {{30, 10}});
    drillLayer("pth", Side::Top, "pth.drl --0.8mm", {{40, 10}});
    // The name gives a size of 0, so the layer is passed over without disturbing the others.
    drillLayer("pth", Side::Top, "pth.drl --hole-- 0 mm", {{50, 10}});
    drillLayer("bottom", Side::Bottom, "other.drl --hole-- 1.0 mm", {{60, 10}});

    const QList<PCBDrillGroupInfo> groups = detect();
    // The groups follow their nominal diameters, 0.3, 0.6 and 1.23, and not the layers, where the
    // slot comes before the 0.8 mm hole.
    ASSERT_EQ(keys(groups), QStringList({"drill-rounded-0.300", "corn-0.600", "slot-1.230"}));
    const PCBDrillGroupInfo& small = groups[0];
    EXPECT_EQ(small.toolId, PcbCutterLibrary::drillId(0.3));
    EXPECT_TRUE(small.roundedSmallHoleGroup);
    EXPECT_DOUBLE_EQ(small.nominalToolDiameterMm, 0.3);
    EXPECT_EQ(small.executionSide, Side::Top);
    EXPECT_TRUE(small.machiningEnabled);
    EXPECT_FALSE(small.groupId.isEmpty());
    EXPECT_FALSE(small.taskId.isEmpty());
    // A new group gets two separate ids, one for itself and one for its task.
    EXPECT_NE(small.groupId, small.taskId);
    ASSERT_EQ(small.features.size(), 1); // one layer, one feature of its meshes
    EXPECT_EQ(small.features[0].objectReference.meshUuids.size(), 2);
    EXPECT_EQ(small.features[0].objectReference.referenceState, PCBReferenceState::Valid);
    EXPECT_EQ(small.holeDiametersMm, QList<double>({0.3}));
    EXPECT_EQ(small.featureType, Kind::RoundHole);
    // The 0.8 mm hole is machined with the 0.6 mm corn bit of its group, a tool narrower than the
    // hole.
    EXPECT_EQ(groups[1].toolId, PcbCutterLibrary::cornId(0.6));
    EXPECT_EQ(groups[2].toolId, PcbCutterLibrary::cornId(1.0)); // a 1.23 mm slot
    EXPECT_EQ(groups[2].featureType, Kind::Slot);
    // The nominal diameter stays that of the slot, although the tool chosen for it is 1.0 mm.
    EXPECT_DOUBLE_EQ(groups[2].nominalToolDiameterMm, 1.23);

    // No Drill process was made for Bottom, yet its group is found: detection goes by the layers
    // and their sources.
    EXPECT_EQ(keys(detect(Side::Bottom)), QStringList({"corn-1.000"}));
    EXPECT_TRUE(pcb().drillGroups.isEmpty()); // nothing stored
}

// Holes are matched by where they lie and not by uuid, as each import makes new meshes. The second
// copy also lists its two 1.0 mm holes in reverse, so their order must not matter either.
TEST_F(PcbDrillGroups, ADrillFileImportedTwiceKeepsEachHoleOnce)
{
    standardLibrary();
    drillProcess(Side::Top);
    // Kept so that its mesh uuids can be compared with those of the surviving feature.
    const Graphics* first =
        drillLayer("a", Side::Top, "a.drl --hole-- 1.0 mm", {{10, 10}, {20, 10}});
    drillLayer("a", Side::Top, "a.drl --hole-- 0.8 mm", {{30, 10}});
    // The same file again, and a third one sharing one hole of the first.
    drillLayer("b", Side::Top, "a.drl --hole-- 1.0 mm", {{20, 10}, {10, 10}});
    drillLayer("b", Side::Top, "a.drl --hole-- 0.8 mm", {{30, 10}});
    drillLayer("c", Side::Top, "c.drl --hole-- 1.0 mm", {{10, 10}, {15, 15}});

    const QList<PCBDrillGroupInfo> groups = detect();
    ASSERT_EQ(keys(groups), QStringList({"corn-0.600", "corn-1.000"}));
    EXPECT_EQ(groups[0].features.size(), 1);
    const PCBDrillGroupInfo& wide = groups[1];
    // Three layers hold 1.0 mm holes, but the one from the second import loses both its holes and
    // drops out as a feature.
    ASSERT_EQ(wide.features.size(), 2);
    QStringList firstIds;
    for (const std::string& uuid : first->getMeshesUuidList())
        firstIds << QString::fromStdString(uuid);
    // The first occurrence wins, so the feature keeps the meshes of the layer added first.
    EXPECT_EQ(wide.features[0].objectReference.meshUuids, firstIds);
    // Only the new hole of the third file stays.
    EXPECT_EQ(wide.features[1].objectReference.meshUuids.size(), 1);
    // The list of hole references must shrink together with the features.
    EXPECT_EQ(wide.holeReferences.size(), 2);
}

TEST_F(PcbDrillGroups, HolesThatCannotBeComparedAreKept)
{
    standardLibrary();
    drillProcess(Side::Top);
    // The one ordinary hole; the layers below must not be taken for copies of it.
    drillLayer("a", Side::Top, "a.drl --hole-- 1.0 mm", {{10, 10}});
    // A layer naming a mesh the scene lacks, and one whose mesh has too few
    // vertices to compare: both kept as they are.
    drillLayer("b", Side::Top, "b.drl --hole-- 1.0 mm", {{10, 10}});
    Graphics* missing = top->getGraphics().last();
    missing->setMeshesUuidList({"no-such-mesh"});
    // The source has to name the same uuid as the layer, because the two are matched by their
    // meshes.
    pcb().sources.last().objectReference.meshUuids = QStringList{"no-such-mesh"};
    // Without centres the helper still makes the layer and its source, both empty, ready to be
    // given the tiny mesh.
    auto* layer = drillLayer("c", Side::Top, "c.drl --hole-- 1.0 mm", {});
    Mesh* speck = lineMesh({{10, 10, 0}, {10.1f, 10, 0}});
    layer->setMeshesUuidList({speck->uuid});
    pcb().sources.last().objectReference.meshUuids =
        QStringList{QString::fromStdString(speck->uuid)};
    // Identical to the first tiny mesh. If such meshes were compared, this one would be dropped as
    // a duplicate.
    Mesh* speck2 = lineMesh({{10, 10, 0}, {10.1f, 10, 0}});
    auto* again = drillLayer("d", Side::Top, "d.drl --hole-- 1.0 mm", {});
    again->setMeshesUuidList({speck2->uuid});
    pcb().sources.last().objectReference.meshUuids =
        QStringList{QString::fromStdString(speck2->uuid)};

    const QList<PCBDrillGroupInfo> groups = detect();
    ASSERT_EQ(groups.size(), 1);
    // Four features: the ordinary hole, the missing mesh and the two tiny ones.
    EXPECT_EQ(groups[0].features.size(), 4);
}

TEST_F(PcbDrillGroups, AGroupOfDuplicatesDisappears)
{
    // Sizes 1e-7 mm apart on either side of a rounding step: the second
    // layer's group holds only duplicates of the first layer's holes.
    standardLibrary();
    drillProcess(Side::Top);
    // The two circles coincide, so only the sizes in the layer names differ.
    drillLayer("a", Side::Top, "a.drl --hole-- 0.6049999 mm", {{10, 10}});
    drillLayer("b", Side::Top, "b.drl --hole-- 0.605 mm", {{10, 10}});
    // The second layer's size leads to a different key. Its absence shows that a group left
    // without features is removed, not returned empty.
    EXPECT_EQ(keys(detect()), QStringList({"drill-rounded-0.600"}));
}

TEST_F(PcbDrillGroups, DowelPinsJoinTheTopSideOnly)
{
    standardLibrary();
    // The two switches differ on purpose, so that the pin group shows which process it takes its
    // own from.
    drillProcess(Side::Top, false);
    drillProcess(Side::Bottom, true);
    drillLayer("a", Side::Top, "a.drl --hole-- 0.8 mm", {{10, 10}});
    drillLayer("a", Side::Top, "a.drl --hole-- 3.2 mm", {{20, 10}});
    // Lies exactly where a hole on Top does. It is still found for Bottom, because duplicates are
    // sought within one side.
    drillLayer("b", Side::Bottom, "b.drl --hole-- 0.8 mm", {{10, 10}});
    pins(2.0);
    QList<PCBDrillGroupInfo> groups = detect();
    // The 3.2 mm hole sorts by the 1.5 mm of its group and so comes before the 2.0 mm pins.
    ASSERT_EQ(keys(groups), QStringList({"corn-0.600", "corn-1.500", "registration-pins"}));
    const PCBDrillGroupInfo& pinGroup = groups[2];
    EXPECT_EQ(pinGroup.toolId, PcbCutterLibrary::drillId(2.0));
    EXPECT_EQ(pinGroup.features.size(), 2);
    EXPECT_FALSE(pinGroup.machiningEnabled); // the Top Drill process is off
    EXPECT_FALSE(pinGroup.roundedSmallHoleGroup);
    EXPECT_EQ(keys(detect(Side::Bottom)), QStringList({"corn-0.600"}));

    // Pins sort by their diameter among the groups.
    pins(1.2);
    // With 1.2 mm the pins move between 0.6 and 1.5, so their place is not fixed at the end.
    EXPECT_EQ(keys(detect()), QStringList({"corn-0.600", "registration-pins", "corn-1.500"}));
    // Bottom pins, or pins without a valid reference, form no group.
    pins(2.0, Side::Bottom);
    EXPECT_EQ(keys(detect()), QStringList({"corn-0.600", "corn-1.500"}));
    pins(2.0);
    // Done after `pins`, which would mark the references valid again.
    for (PCBPointInfo& point : pcb().registrationPins.positions)
        point.geometryReference.referenceState = PCBReferenceState::Unresolved;
    EXPECT_EQ(keys(detect()), QStringList({"corn-0.600", "corn-1.500"}));
}

TEST_F(PcbDrillGroups, StoredGroupsKeepIdsSwitchesAndTools)
{
    standardLibrary();
    drillProcess(Side::Top, true);
    drillLayer("a", Side::Top, "a.drl --hole-- 0.8 mm", {{10, 10}});
    drillLayer("a", Side::Top, "a.drl --hole-- 1.2 mm", {{20, 10}});
    pins(2.0);
    // The stored group has no features, since those are read anew from the layers, and its tool
    // differs from the recommended one, so keeping it can be told from choosing it again.
    PCBDrillGroupInfo corn = group("corn-0.600", Side::Top, PcbCutterLibrary::drillId(0.8), {});
    corn.machiningEnabled = false;
    // The stored nominal diameter of 2.0 matters: the pin drill is kept only while the present pin
    // diameter agrees with it.
    PCBDrillGroupInfo pinGroup =
        group("registration-pins", Side::Top, PcbCutterLibrary::drillId(3.0), {}, false, 2.0);
    // Has the key of a group expected on Top but belongs to Bottom, and it is stored first, so a
    // search by key alone would pick it up.
    PCBDrillGroupInfo otherSide = group("corn-1.000", Side::Bottom, "x", {});
    pcb().drillGroups = {otherSide, corn, pinGroup};

    QList<PCBDrillGroupInfo> groups = detect();
    ASSERT_EQ(keys(groups), QStringList({"corn-0.600", "corn-1.000", "registration-pins"}));
    // The ids must carry over so that whatever refers to the group or its task still finds it.
    EXPECT_EQ(groups[0].groupId, "corn-0.600-id");
    EXPECT_EQ(groups[0].taskId, "corn-0.600-task");
    EXPECT_FALSE(groups[0].machiningEnabled);
    EXPECT_EQ(groups[0].toolId, PcbCutterLibrary::drillId(0.8));
    EXPECT_NE(groups[1].groupId, "corn-1.000-id"); // the Bottom one is not continued
    EXPECT_TRUE(groups[1].machiningEnabled);       // new: the process' switch
    EXPECT_EQ(groups[1].toolId, PcbCutterLibrary::cornId(1.0));
    // A 3.0 mm drill for 2.0 mm pins is not what detection would recommend, but the stored choice
    // stands while the diameter is unchanged.
    EXPECT_EQ(groups[2].toolId, PcbCutterLibrary::drillId(3.0));

    // A pin diameter 0.00005 mm off keeps the chosen drill; 0.5 mm off
    // takes the recommendation for the new size.
    pins(2.00005);
    // The comparison is with the stored 2.0, since the earlier detection wrote nothing back. The
    // difference of 0.00005 is within the tolerance.
    EXPECT_EQ(find(detect(), "registration-pins")->toolId, PcbCutterLibrary::drillId(3.0));
    pins(2.5);
    // Kept in a variable because two statements look into it, and the pointers from `find` need
    // the list to stay alive.
    const QList<PCBDrillGroupInfo> resized = detect();
    EXPECT_EQ(find(resized, "registration-pins")->toolId, PcbCutterLibrary::drillId(2.5));
    // A new diameter replaces the tool but not the group, which goes on under its stored id.
    EXPECT_EQ(find(resized, "registration-pins")->groupId, "registration-pins-id");
}
