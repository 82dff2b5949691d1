// Where no library cutter meets a relief's finishing rules (a library
// stored before the small ball noses for a metal finish were shipped), the
// guided relief and rotary roads still offer on each finishing row every
// cutter the reach rule takes: the library's cutters with data for the
// stock that a ticked collet holds and whose flute reaches the cut. The
// row stays at "None" until the user picks one from its list, by hand in
// the program's window; the road then makes every stage with the cutter
// picked.

#include "library/CutterLibraryStore.h"
#include "model/CutterChoice.h"
#include "model/ToolType.h"
#include "recommend/strategies/ReliefFinishingChoice.h"
#include "tests/audit/AuditFamilies.h"
#include "tests/audit/AuditRoads.h"
#include "ui/operations/cutter/CutterCmbWgt.h"

#include <QAbstractItemView>
#include <QListWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct OfferCase
{
    const char* name;
    bool rotary;
    audit::Family family;
    std::uint32_t seed;
};

void PrintTo(const OfferCase& c, std::ostream* out)
{
    *out << c.name;
}

// The names the reach rule takes, from the library as the store reads it:
// a milling cutter (no drill or thread mill) with data for the stock's
// material, its shank in a ticked collet, its flute at least as long as
// the cut is deep.
QStringList reachingNames(const ProjectInfo& project, double depth)
{
    QStringList names;
    for (const Tool& tool : CutterLibraryStore::instance().getToolsByHandleDiametersAndMaterial(
             project.lstClamDiameter, project.stStockInfo.materialobj.materialId)) {
        const std::int32_t type = tool.getToolType();
        if (isToolType(type, ToolType::Drill) || isToolType(type, ToolType::Thread))
            continue;
        const bool held = std::any_of(
            project.lstClamDiameter.begin(), project.lstClamDiameter.end(),
            [&](double collet) { return std::fabs(collet - tool.getHandleDiameter()) < 1e-6; });
        if (held && tool.getFluteLength() + 0.005 >= depth)
            names << tool.getToolName();
    }
    return names;
}

class FinishingListsOffered : public auditroad::GuidedRoad,
                              public ::testing::WithParamInterface<OfferCase>
{
protected:
    // The finishing rows shown at "None": a relief page's cards, the rotary
    // page's Finishing list.
    std::vector<CutterCmbWgt*> emptyFinishingRows() const
    {
        std::vector<CutterCmbWgt*> rows;
        QWidget* root = design.page;
        if (GetParam().rotary)
            root = design.page->findChild<QListWidget*>(QStringLiteral("lwFineCutter"));
        else if (SchemeStepWidget* page = roadsteps::shownSchemePage(design))
            root = page;
        for (CutterCmbWgt* row :
             root ? root->findChildren<CutterCmbWgt*>() : QList<CutterCmbWgt*>())
            if (const Tool shown = row->getCurrentTool();
                byhand::onScreen(row) && !isChosenCutter(&shown))
                rows.push_back(row);
        return rows;
    }

    // The row's first listed cutter picked in its drop-down by hand.
    static testing::AssertionResult pickFirst(CutterCmbWgt& row)
    {
        const QString name = row.listedTools().value(0).getToolName();
        if (!byhand::scrollTo(&row))
            return testing::AssertionFailure() << "the row cannot be reached";
        // Its arrow, as a user opens a drop-down; or Alt+Down from the
        // keyboard where the arrow does not open it.
        QTest::mouseClick(&row, Qt::LeftButton, Qt::NoModifier,
                          QPoint(row.width() - 10, row.height() / 2));
        QAbstractItemView* list = row.view();
        if (!list->isVisible()) {
            row.setFocus(Qt::MouseFocusReason);
            QTest::keyClick(&row, Qt::Key_Down, Qt::AltModifier);
        }
        if (!testwait::pumpUntil("the row's list open", [&] { return list->isVisible(); }))
            return testing::AssertionFailure() << "the row's list does not open";
        const QModelIndex first = list->model()->index(0, 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualRect(first).center());
        return testwait::pumpUntil("the cutter picked",
                                   [&] { return row.getCurrentTool().getToolName() == name; });
    }

    QStringList offeredOnRows;
    QStringList oracle;
    QString picked;
};

TEST_P(FinishingListsOffered, EveryRowListsTheCuttersThatReach)
{
    const OfferCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const audit::FamilyPart part =
        audit::makeFamilyPart(c.family, c.seed, folder.path().toStdString());
    ASSERT_TRUE(roadsteps::removeLibraryCutters(*library, roadsteps::shippedFinishingBalls()));
    ASSERT_TRUE(startWithPart(c.rotary ? QStringLiteral("4-Axis Rotary Carving")
                                       : QStringLiteral("3-Axis Relief Carving"),
                              QString::fromStdString(part.file), !c.rotary));
    // Before Next on the page that holds the finishing rows: each row at
    // "None" lists what the reach rule takes, and gets its first by hand.
    beforeNextOnPage = [this](SchemeStepWidget*) -> testing::AssertionResult {
        const std::vector<CutterCmbWgt*> rows = emptyFinishingRows();
        if (rows.empty() || !picked.isEmpty())
            return testing::AssertionSuccess();
        oracle = reachingNames(auditroad::project(), relieffinishing::cutDepth());
        for (CutterCmbWgt* row : rows) {
            QStringList listed;
            for (const Tool& tool : row->listedTools())
                listed << tool.getToolName();
            offeredOnRows = listed;
            EXPECT_EQ(listed, oracle);
            EXPECT_TRUE(row->getCurrentTool().getToolName().isEmpty());
            if (listed.isEmpty())
                continue;
            if (auto done = pickFirst(*row); !done)
                return done;
            picked = listed.first();
        }
        // Chosen by hand: a new calculation would take it back.
        finishingChosen = picked;
        return testing::AssertionSuccess();
    };
    ASSERT_TRUE(walkToToolpaths()) << part.description << boxTexts();
    std::printf("[ offered ] %s | %s | picked %s\n", c.name,
                offeredOnRows.join(QStringLiteral(", ")).toStdString().c_str(),
                picked.toStdString().c_str());
    ASSERT_FALSE(oracle.isEmpty()) << "no cutter reaches: the case tries nothing";
    EXPECT_FALSE(offeredOnRows.isEmpty());
    EXPECT_FALSE(picked.isEmpty());
    // Every stage made, the finishing with the cutter picked.
    bool finishedWithIt = false;
    for (const Paths* path : auditroad::operations()) {
        EXPECT_EQ(path->getPathState(), PathState::Success) << path->getPathName().toStdString();
        for (const Tool* tool : path->getTools())
            finishedWithIt = finishedWithIt || tool->getToolName() == picked;
    }
    EXPECT_TRUE(finishedWithIt) << boxTexts();
}

INSTANTIATE_TEST_SUITE_P(
    Roads, FinishingListsOffered,
    ::testing::Values(OfferCase{"ReliefGear", false, audit::Family::Gear, 4},
                      OfferCase{"ReliefHeightField", false, audit::Family::HeightField, 2},
                      OfferCase{"RotaryRevolution", true, audit::Family::Revolution, 1},
                      OfferCase{"RotarySection", true, audit::Family::Section, 3}),
    [](const ::testing::TestParamInfo<OfferCase>& info) { return std::string(info.param.name); });

} // namespace
