// The user's edits of a side's drill tool list: the stored order, the
// refusals and their texts, protection, removal rules, the read-only part
// and the reset to the automatic assignment.

#include "tests/pcb/PcbDrillFixture.h"

#include "pcb/services/toolpath/PCBDrillToolRules.h"

namespace {

namespace Rules = PCBDrillToolRules;

// Every test starts with a Drill process on Top but none on Bottom, six cutters in the library and
// an empty tool list, so Bottom serves as the side without a process.
class PcbDrillEntries : public PcbDrillFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because it prepares the project that the rest of this method
        // fills.
        PcbDrillFixture::SetUp();
        // This has to run before any `drill` or `flat` call, since both dereference `library` and
        // put their cutter in the group made here.
        ownLibrary();
        drill("drill-1.0", 1.0);
        // This cutter has the same type number and diameter as flat-0.8. Apart from the id, only
        // the name tells the two apart, and the sorting test expects them in a fixed order.
        flat("corn-0.8", 0.8, "Corn Mill 0.8 mm");
        drill("drill-0.8", 0.8);
        flat("flat-0.8", 0.8, "End mill 0.8 mm");
        drill("drill-0.6", 0.6);
        // A cutter that exists but has no diameter, for the refusal that an unknown id also gets.
        flat("no-size", 0.0);
        library->load();
        drillProcess(Side::Top);
    }
    void holes(const QList<PCBDrillFeatureInfo>& features)
    {
        // The group goes straight into the stored project without running detection, under the key
        // for holes no tool has taken and with an empty tool id.
        pcb().drillGroups.append(group("drill-unassigned", Side::Top, "", features));
    }
    void pins()
    {
        // Pins are stored as a group of their own. The removal rule does not count them as
        // ordinary holes, and a reset leaves them in place.
        pcb().drillGroups.append(
            group("registration-pins", Side::Top, "drill-0.6", {hole(2, "pin")}));
    }
    // Marks the first entry of the sorted Top list as protected, so at least one entry must exist.
    // With drill-0.8 and drill-1.0 in the list, it is drill-0.8.
    void protectFirst()
    {
        QList<PCBDrillToolEntry> list = Assign::entries(pcb(), Side::Top);
        list[0].deletionProtected = true;
        list[0].systemRecommended = true;
        // The changed copy has to be written back as the strategy's JSON parameter, otherwise the
        // flags would be lost with the local list.
        Rules::drillStrategy(pcb(), Side::Top)
            ->parameters.insert("drillToolEntries", Rules::entriesToJson(list));
    }
    // A marker text: if it survives a call, the call neither cleared the text nor wrote one of its
    // own.
    QString error = QStringLiteral("untouched");
};

} // namespace

// The empty entries and the largest drill are added first, so the expected order cannot come from
// the order of adding.
TEST_F(PcbDrillEntries, TheListIsStoredBySizeThenKind)
{
    EXPECT_TRUE(Assign::addEmptyTool(project(), Side::Top, &error));
    // The error pointer is optional, and a null one must not stop the edit.
    EXPECT_TRUE(Assign::addEmptyTool(project(), Side::Top, nullptr));
    // The ids are noted before any tool is added, to show later that sorting moves these entries
    // and does not make new ones.
    const QList<PCBDrillToolEntry> empties = Assign::entries(pcb(), Side::Top);
    for (const char* id : {"drill-1.0", "corn-0.8", "drill-0.8", "flat-0.8"})
        EXPECT_TRUE(Assign::addTool(project(), Side::Top, id, &error)) << id;
    EXPECT_EQ(error, "untouched");
    // Diameter decides first, 0.8 before 1.0. Among the three 0.8 mm tools the drill leads, then
    // the corn mill, then the end mill.
    EXPECT_EQ(entryTools(Side::Top),
              QStringList({"drill-0.8", "corn-0.8", "flat-0.8", "drill-1.0", "", ""}));
    const QList<PCBDrillToolEntry> entries = Assign::entries(pcb(), Side::Top);
    // The empty entries last, in the order of adding, as new unprotected
    // entries with ids of their own.
    EXPECT_EQ(entries[4].entryId, empties[0].entryId);
    EXPECT_EQ(entries[5].entryId, empties[1].entryId);
    EXPECT_NE(empties[0].entryId, empties[1].entryId);
    EXPECT_FALSE(entries[0].systemRecommended);
    EXPECT_FALSE(entries[0].deletionProtected);
    // A single edit by the user is what turns the side from automatic to manual tools.
    EXPECT_TRUE(Assign::isManual(pcb(), Side::Top));
}

TEST_F(PcbDrillEntries, AddingAndReplacingRefuseWithTheirTexts)
{
    ASSERT_TRUE(Assign::addTool(project(), Side::Top, "drill-0.8", nullptr));
    ASSERT_TRUE(Assign::addTool(project(), Side::Top, "drill-1.0", nullptr));
    // Entry ids are made at run time, so the table below says "first" and the loop puts this id in
    // its place.
    const QString first = entryIdOf(Side::Top, "drill-0.8");
    const struct
    {
        // Chooses between replacing and adding; `entry` is used for the call only when this is
        // true.
        bool replace;
        const char* entry;
        const char* tool;
        const char* text;
    } cases[] = {
        {false, "", "drill-0.8", "This tool is already in the list."},
        {false, "", "unknown", "Select a tool with a valid cutting diameter."},
        {false, "", "no-size", "Select a tool with a valid cutting diameter."},
        {false, "", "", "Select a tool with a valid cutting diameter."},
        {true, "first", "no-size", "Select a tool with a valid cutting diameter."},
        {true, "first", "drill-0.8", "untouched"}, // its own tool
        {true, "nobody", "corn-0.8", "untouched"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entry << " " << c.tool);
        // Set again for each row, so that a text left by the previous row cannot pass for this
        // row's.
        error = QStringLiteral("untouched");
        const QString entry = QLatin1String(c.entry) == QLatin1String("first") ? first : c.entry;
        const bool done = c.replace
                              ? Assign::replaceTool(project(), Side::Top, entry, c.tool, &error)
                              : Assign::addTool(project(), Side::Top, c.tool, &error);
        // Every row is a refusal, including those without a text: giving an entry the tool it
        // already has reports false because nothing changes.
        EXPECT_FALSE(done);
        EXPECT_EQ(error, c.text);
    }
    // None of the refused calls may have altered the list on its way to the refusal.
    EXPECT_EQ(entryTools(Side::Top), QStringList({"drill-0.8", "drill-1.0"}));
    // Without a Drill process on the side: refused without a text.
    error = QStringLiteral("untouched");
    // The tool is in the library and has a diameter, so the missing process is the reason for the
    // refusal.
    EXPECT_FALSE(Assign::addTool(project(), Side::Bottom, "drill-0.8", &error));
    EXPECT_FALSE(Assign::addEmptyTool(project(), Side::Bottom, &error));
    EXPECT_EQ(error, "untouched");
}

TEST_F(PcbDrillEntries, AReplacedToolKeepsTheEntrysProtection)
{
    // The hole is stored before the tools are added, so that the edits below have something to
    // regroup.
    holes({hole(0.8, "h1")});
    ASSERT_TRUE(Assign::addTool(project(), Side::Top, "drill-0.8", nullptr));
    ASSERT_TRUE(Assign::addTool(project(), Side::Top, "drill-1.0", nullptr));
    protectFirst();
    // The id is read before the replacement because it is what ties the entry before and after:
    // the tool changes, the id stays.
    const QString id = entryIdOf(Side::Top, "drill-0.8");
    ASSERT_TRUE(Assign::replaceTool(project(), Side::Top, id, "corn-0.8", &error));
    // Re-sorted: the corn bit (0.8) still before the 1.0 mm drill.
    const QList<PCBDrillToolEntry> entries = Assign::entries(pcb(), Side::Top);
    EXPECT_EQ(entries[0].entryId, id);
    EXPECT_EQ(entries[0].toolId, "corn-0.8");
    EXPECT_TRUE(entries[0].deletionProtected);
    EXPECT_TRUE(entries[0].systemRecommended);
    // The hole is regrouped under the new tool.
    ASSERT_NE(storedGroup(Side::Top, "drill-entry-" + id), nullptr);
    EXPECT_EQ(storedGroup(Side::Top, "drill-entry-" + id)->toolId, "corn-0.8");
    // A single key also shows that the group of unassigned holes is gone and that the unused 1.0
    // mm drill forms no group.
    EXPECT_EQ(groupKeys(Side::Top), QStringList({"drill-entry-" + id}));

    const char* protectedText =
        "This system-recommended drill entry is protected from deletion, including after a tool "
        "change.";
    // The query and the edit must agree, so the same text is expected from `canRemove` here and
    // from `removeTool` below.
    EXPECT_FALSE(Assign::canRemove(pcb(), Side::Top, id, &error));
    EXPECT_EQ(error, protectedText);
    // Cleared so that the next call has to write the text itself.
    error.clear();
    EXPECT_FALSE(Assign::removeTool(project(), Side::Top, id, &error));
    EXPECT_EQ(error, protectedText);
    EXPECT_EQ(Assign::entries(pcb(), Side::Top).size(), 2);
}

TEST_F(PcbDrillEntries, TheLastToolStaysWhileOrdinaryHolesRemain)
{
    const char* keepText = "Keep at least one tool while ordinary holes are present.";
    ASSERT_TRUE(Assign::addTool(project(), Side::Top, "drill-0.8", nullptr));
    ASSERT_TRUE(Assign::addEmptyTool(project(), Side::Top, nullptr));
    const QString last = entryIdOf(Side::Top, "drill-0.8");
    // An empty tool id finds the entry that was added without a tool.
    const QString empty = entryIdOf(Side::Top, "");

    // Only pins: the last tool may go.
    pins();
    EXPECT_TRUE(Assign::canRemove(pcb(), Side::Top, last, &error));
    // A hole, even an unassigned one: it may not; the empty entry is no
    // other tool.
    holes({hole(3.0, "h1")});
    // The 3.0 mm hole does not fit the 0.8 mm drill, yet it still blocks the removal: the rule
    // looks at whether holes exist, not at whether the tool machines them.
    EXPECT_FALSE(Assign::canRemove(pcb(), Side::Top, last, &error));
    EXPECT_EQ(error, keepText);
    EXPECT_TRUE(Assign::canRemove(pcb(), Side::Top, empty, nullptr));
    // An entry with an unknown tool counts as another tool.
    QList<PCBDrillToolEntry> list = Assign::entries(pcb(), Side::Top);
    // Index 1 is the empty entry, as those sort last. The id is written directly because `addTool`
    // refuses a tool the library lacks.
    list[1].toolId = "gone-from-library";
    Rules::drillStrategy(pcb(), Side::Top)
        ->parameters.insert("drillToolEntries", Rules::entriesToJson(list));
    EXPECT_TRUE(Assign::canRemove(pcb(), Side::Top, last, nullptr));
    EXPECT_TRUE(Assign::removeTool(project(), Side::Top, last, nullptr));
    EXPECT_EQ(entryTools(Side::Top), QStringList({"gone-from-library"}));

    error = QStringLiteral("untouched");
    // An entry that is not found and a side without a Drill process both give a plain refusal that
    // leaves the text alone.
    EXPECT_FALSE(Assign::canRemove(pcb(), Side::Top, "nobody", &error));
    EXPECT_FALSE(Assign::canRemove(pcb(), Side::Bottom, last, &error));
    EXPECT_EQ(error, "untouched");
}

TEST_F(PcbDrillEntries, AReadOnlyPartRefusesEveryEdit)
{
    holes({hole(0.8, "h1")});
    pins();
    ASSERT_TRUE(Assign::addTool(project(), Side::Top, "drill-0.8", nullptr));
    ASSERT_TRUE(Assign::addTool(project(), Side::Top, "drill-1.0", nullptr));
    protectFirst();
    // Set after the arranging edits, which would be refused otherwise.
    pcb().bReadOnly = true;
    // A copy of the whole PCB part, so the comparison below also catches a change outside the tool
    // list.
    const SchemeInfoPCB before = pcb();
    const QString protectedId = entryIdOf(Side::Top, "drill-0.8");
    const QString other = entryIdOf(Side::Top, "drill-1.0");

    error = QStringLiteral("untouched");
    // The tool and the unprotected entry used in these calls would be accepted on a writable part,
    // which leaves the read-only flag as the cause.
    EXPECT_FALSE(Assign::addTool(project(), Side::Top, "corn-0.8", &error));
    EXPECT_FALSE(Assign::addEmptyTool(project(), Side::Top, &error));
    EXPECT_FALSE(Assign::replaceTool(project(), Side::Top, other, "corn-0.8", &error));
    EXPECT_FALSE(Assign::removeTool(project(), Side::Top, other, &error));
    EXPECT_FALSE(Assign::canRemove(pcb(), Side::Top, other, &error));
    EXPECT_EQ(error, "untouched");
    // The reset gives no result to check here, so the comparison with the copy has to show that it
    // did nothing.
    Assign::resetTools(project(), Side::Top);
    EXPECT_EQ(pcb(), before);
    // The protection is still told first.
    EXPECT_FALSE(Assign::removeTool(project(), Side::Top, protectedId, &error));
    // The first 33 characters are enough to tell the protection text from the others.
    EXPECT_EQ(error.left(33), "This system-recommended drill ent");
}

TEST_F(PcbDrillEntries, AResetReturnsTheSideToAutomaticTools)
{
    drillProcess(Side::Bottom);
    holes({hole(0.8, "h1")});
    pins();
    // A group on the other side with a process of its own, which a reset of Top must leave alone.
    pcb().drillGroups.append(group("corn-0.600", Side::Bottom, "corn-0.8", {hole(0.8, "b1")}));
    ASSERT_TRUE(Assign::addTool(project(), Side::Top, "drill-0.8", nullptr));
    ASSERT_TRUE(Assign::isManual(pcb(), Side::Top));

    Assign::resetTools(project(), Side::Top);
    // The group holding the hole is dropped along with the list, and only the pins remain on Top.
    EXPECT_EQ(groupKeys(Side::Top), QStringList({"registration-pins"}));
    EXPECT_EQ(groupKeys(Side::Bottom), QStringList({"corn-0.600"}));
    EXPECT_FALSE(Assign::isManual(pcb(), Side::Top));
    EXPECT_TRUE(Assign::entries(pcb(), Side::Top).isEmpty());
    const QJsonObject parameters = Rules::drillStrategy(pcb(), Side::Top)->parameters;
    // Both parameters have to be removed, not just emptied or set to false.
    EXPECT_FALSE(parameters.contains("drillToolEntries"));
    EXPECT_FALSE(parameters.contains("drillToolsUserAdjusted"));
}

// A row given the tool another row holds is not refused: the two rows
// become one, which machines the holes of both and keeps the protection
// either had; the tool it gave up takes no holes any more.
TEST_F(PcbDrillEntries, BoardDefaultsEveryHoleRowsMergeOnATakenTool)
{
    // One hole for each diameter, so the result shows that the merged row takes the 0.8 mm hole
    // and leaves the other to the 1.0 mm drill.
    holes({hole(0.8, "h1"), hole(1.0, "h2")});
    ASSERT_TRUE(Assign::addTool(project(), Side::Top, "drill-0.8", nullptr));
    ASSERT_TRUE(Assign::addTool(project(), Side::Top, "corn-0.8", nullptr));
    ASSERT_TRUE(Assign::addTool(project(), Side::Top, "drill-1.0", nullptr));
    // The drill row sorts first and gets the protection, while the corn row is the one edited. The
    // flags therefore have to pass from one row to the other.
    protectFirst();
    const QString drillRow = entryIdOf(Side::Top, "drill-0.8");
    const QString cornRow = entryIdOf(Side::Top, "corn-0.8");
    ASSERT_TRUE(Assign::replaceTool(project(), Side::Top, cornRow, "drill-0.8", &error))
        << error.toStdString();
    EXPECT_EQ(error, "untouched");
    const QList<PCBDrillToolEntry> entries = Assign::entries(pcb(), Side::Top);
    ASSERT_EQ(entryTools(Side::Top), QStringList({"drill-0.8", "drill-1.0"}));
    // The edited row survives under its own id, and the row that held the tool before is the one
    // that goes.
    EXPECT_EQ(entries[0].entryId, cornRow);
    EXPECT_TRUE(entries[0].deletionProtected);
    EXPECT_TRUE(entries[0].systemRecommended);
    EXPECT_EQ(entryIdOf(Side::Top, "drill-0.8"), cornRow);
    EXPECT_NE(drillRow, cornRow);
    // Each hole is under a row of its size.
    const PCBDrillGroupInfo* small = storedGroup(Side::Top, "drill-entry-" + cornRow);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(featureMeshes(*small), QStringList({"h1"}));
    // Both holes have found a row, so no group of unassigned holes may be left behind.
    EXPECT_EQ(storedGroup(Side::Top, "drill-unassigned"), nullptr);
}
