// The Bottom copy of a board outline both sides share: removed when the
// outline is no longer shared, remade when it no longer matches, numbered
// from the project's layer counter, and the Bottom coordinate made even
// when the Top one is missing.

#include "tests/pcb/PcbProjectFixture.h"

#include "workspace/commands/CommandManager.h"

namespace {

// Every test starts from a double-sided board with an outline and calls the synchronisation
// itself, without a placement, so the outline's copies are the only layers Bottom receives. The
// outline record holds the reference to its copy, and the tests follow that reference to the
// graphics and on to the meshes in the scene. They then change the board or the reference,
// synchronise again and look at what was kept, remade or removed.
class PcbSharedOutline : public PcbProjectFixture
{
protected:
    void SetUp() override
    {
        PcbProjectFixture::SetUp();
        CommandManager::instance()->clearHistory();
        QStringList files;
        for (const char* name : {"board-top.gtl", "board-bottom.gbl", "board-outline.gko"})
            files << copyOf(name, name);
        ASSERT_TRUE(PCBSourceService::importFiles(projectRecord(), &pcbScene, files, nullptr));
        // The precondition of every test here: a single-sided board gets no copy. A fatal failure
        // in SetUp also keeps the test body from running.
        ASSERT_EQ(pcb().boardMode, PCBBoardMode::DoubleSided);
    }
    void TearDown() override
    {
        CommandManager::instance()->clearHistory();
        PcbProjectFixture::TearDown();
    }
    PCBSourceRecord& outline()
    {
        for (PCBSourceRecord& s : pcb().sources)
            if (s.originalFileName == "board-outline.gko")
                return s;
        ADD_FAILURE();
        return pcb().sources[0];
    }
    // Looks the copies up through the record's present reference, so after a remake it returns the
    // new ones.
    QList<Graphics*> copies()
    {
        return PCBSourceService::graphicsForReference(project(),
                                                      outline().sharedBottomObjectReference);
    }
    bool sync(QString* error = nullptr)
    {
        return PCBSourceService::synchronizeSharedOutlineRepresentations(projectRecord(), &pcbScene,
                                                                         error);
    }
    Coordinates* bottom() { return project().lstCoordinate.value(1, nullptr); }
};

} // namespace

TEST_F(PcbSharedOutline, ACopyIsMadeFromTheCounterAndKept)
{
    // The counter holds the next free number: the first copy takes 17 itself, and a single copy
    // leaves the counter at 18.
    project().nGraphihcessMaxNum = 17;
    ASSERT_TRUE(sync());
    ASSERT_NE(bottom(), nullptr);
    const QList<Graphics*> made = copies();
    ASSERT_EQ(made.size(), PCBSourceService::graphicsForSource(project(), outline()).size());
    EXPECT_EQ(made.front()->getId(), 17);
    EXPECT_EQ(project().nGraphihcessMaxNum, 17 + made.size());
    EXPECT_EQ(outline().sharedBottomObjectReference.referenceState, PCBReferenceState::Valid);
    Mesh* clone = meshOf(made.front());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(scene()->getCoordinateBelongTo(clone),
              scene()->getCoordinateById(bottom()->getUuid()));
    EXPECT_EQ(made.front()->getName(),
              PCBSourceService::graphicsForSource(project(), outline()).front()->getName());

    // In step: kept as it is.
    ASSERT_TRUE(sync());
    // The lists hold pointers, so equality means the very same objects and not lookalikes made
    // again.
    EXPECT_EQ(copies(), made);
}

TEST_F(PcbSharedOutline, ACopyWithOtherMeshCountsIsRemade)
{
    ASSERT_TRUE(sync());
    const QList<Graphics*> first = copies();
    // Copied before the synchronisation, which overwrites the reference it comes from.
    const QString oldUuid = outline().sharedBottomObjectReference.meshUuids.front();
    // One mesh too many on the copy's side: an outline of one mesh would now face two, and the
    // unequal counts force the remake.
    outline().sharedBottomObjectReference.meshUuids.append("gone");
    ASSERT_TRUE(sync());
    const QList<Graphics*> second = copies();
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(outline().sharedBottomObjectReference.meshUuids.front(), oldUuid);
    EXPECT_EQ(scene()->getMeshById(oldUuid.toStdString()), nullptr);
    // The old copies must have left Bottom as well; if they were merely joined by the new ones,
    // the size would be larger.
    EXPECT_EQ(bottom()->getGraphics().size(), second.size());
}

TEST_F(PcbSharedOutline, ASingleSidedBoardLosesTheCopy)
{
    ASSERT_TRUE(sync());
    const QString cloneUuid = outline().sharedBottomObjectReference.meshUuids.front();
    // Only the mode changes and the outline itself stays, so the mode alone decides that the copy
    // goes. The Bottom coordinate remains, emptied.
    pcb().boardMode = PCBBoardMode::SingleTop;
    ASSERT_TRUE(sync());
    EXPECT_FALSE(outline().sharedBottomObjectReference.hasReference());
    EXPECT_TRUE(bottom()->getGraphics().isEmpty());
    EXPECT_EQ(scene()->getMeshById(cloneUuid.toStdString()), nullptr);
}

TEST_F(PcbSharedOutline, TheBottomIsMadeBeforeAMissingTopFails)
{
    pcb().bReadOnly = true;
    EXPECT_TRUE(sync());
    // Read-only reports success without making Bottom, which also shows that the import had not
    // made it.
    EXPECT_EQ(bottom(), nullptr);
    pcb().bReadOnly = false;

    // The layers stay; only the Top system goes from the map.
    project().lstCoordinate.remove(0);
    // Keeps Top alive while no map entry refers to it, even if the test ends early.
    std::unique_ptr<Coordinates> kept(top);
    ProjectManager::getInstance().setIsProjectChanged(false);
    QString error;
    EXPECT_FALSE(sync(&error));
    EXPECT_EQ(error, "The Top or Bottom machining coordinate is unavailable for the shared PCB "
                     "Outline.");
    EXPECT_NE(bottom(), nullptr);
    // The new coordinate is part of the project now: a save must know.
    EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());
    // Released, not just copied: otherwise the object would be deleted at the end of the test and
    // the map left with a dead pointer.
    project().lstCoordinate.insert(0, kept.release());
}
