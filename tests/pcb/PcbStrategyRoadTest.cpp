// The two-sided board through the three strategy pages to its G-code, on a
// headless application: the pages, shown offscreen one after the other as
// the wizard shows them, make the side's processes, recommend the copper
// tools behind their progress dialog and group the holes onto drill
// tools; the generation then turns what they wrote into the same jobs as
// the processes arranged in code (see the G-code road).

#include "tests/pcb/PcbBoardJobFixture.h"

#include "pcb/services/toolpath/PCBDrillToolEntry.h"
#include "pcb/workflow/strategy/PCBStrategyProcesses.h"
#include "pcb/workflow/strategy/PCBStrategyWidget.h"
#include "tests/support/WaitFor.h"
#include "ui/operations/cutter/CutterCmbWgt.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using testwait::pumpUntil;

class PcbStrategyRoad : public PcbBoardJobFixture
{
protected:
    void TearDown() override
    {
        pages.clear();
        PcbBoardJobFixture::TearDown();
    }

    // A strategy page as the wizard makes it, its progress dialogs
    // recorded.
    PCBStrategyWidget& makePage(Side side, bool drill)
    {
        auto page = std::make_unique<PCBStrategyWidget>(projectRecord(), pageScene());
        page->resize(360, 900);
        page->setDrillPage(drill);
        page->setContext(pcb().boardMode, side);
        page->setProgressDialogMaker([this](QWidget* parent) {
            auto* dialog = new QProgressDialog(parent);
            ++dialogs;
            QObject::connect(dialog->findChild<QProgressBar*>(), &QProgressBar::valueChanged,
                             [this](int value) { progress.push_back(value); });
            return dialog;
        });
        pages.push_back(std::move(page));
        return *pages.back();
    }
    // The wizard going on to `page`: the page before is hidden.
    void showOnly(PCBStrategyWidget& page)
    {
        for (const auto& other : pages)
            if (other.get() != &page)
                other->hide();
        page.show();
        ASSERT_TRUE(pumpUntil("the page shown", [&page] { return page.isVisible(); }));
        ASSERT_TRUE(testwait::pumpPastTimers(0));
    }

    static QList<QFrame*> cardsOf(const PCBStrategyWidget& page)
    {
        return page.findChildren<QFrame*>(QStringLiteral("strategyCard"));
    }
    static QFrame* cardOf(const PCBStrategyWidget& page, Layer type)
    {
        for (QFrame* card : cardsOf(page))
            if (card->property("pcbLayerType").toInt() == static_cast<int>(type))
                return card;
        return nullptr;
    }
    static std::vector<std::string> titlesOf(const PCBStrategyWidget& page)
    {
        std::vector<std::string> titles;
        for (const QFrame* card : cardsOf(page))
            if (const auto* title = card->findChild<QLabel*>(QStringLiteral("strategyTitle")))
                titles.push_back(title->text().toStdString());
        return titles;
    }
    const PCBLayerStrategyInfo* processOf(Side side, Layer type)
    {
        return findLayerStrategy(pcb(), side, type);
    }
    QStringList copperTools(Side side)
    {
        const PCBLayerStrategyInfo* copper = processOf(side, Layer::Copper);
        return copper ? copperToolIdList(*copper) : QStringList();
    }

    // A side page shown for the first time recommends its copper tools
    // behind one progress dialog, which only goes forward, to the end: the
    // 1.0 mm corn bit, since it clears the board's copper, then the V-bit
    // for the gaps it cannot reach.
    void expectCopperRecommended(Side side)
    {
        ASSERT_TRUE(pumpUntil("the copper tools", [&] { return !copperTools(side).isEmpty(); }))
            << dialogs << " progress dialogs";
        EXPECT_EQ(copperTools(side),
                  (QStringList{PcbCutterLibrary::cornId(1.0), PcbCutterLibrary::vBitId()}));
        EXPECT_EQ(dialogs, 1);
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.front(), 0);
        EXPECT_EQ(progress.back(), 100);
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        dialogs = 0;
        progress.clear();
    }

    std::vector<std::unique_ptr<PCBStrategyWidget>> pages;
    int dialogs = 0;
    std::vector<int> progress;
};

} // namespace

TEST_F(PcbStrategyRoad, ThePagesSetUpTheBoardAndItsJobs)
{
    ASSERT_NO_FATAL_FAILURE(importAndAlignBoard());
    // The project before any strategy page: the processes arranged in code
    // start from it again below.
    const SchemeInfoPCB beforePages = pcb();
    const QStringList recommended{PcbCutterLibrary::cornId(1.0), PcbCutterLibrary::vBitId()};

    // The Top page, shown, lists its cards in order and recommends.
    PCBStrategyWidget& topStrategy = makePage(Side::Top, false);
    ASSERT_NO_FATAL_FAILURE(showOnly(topStrategy));
    EXPECT_EQ(titlesOf(topStrategy),
              (std::vector<std::string>{"Board Outline Setup", "Copper Layer", "Silkscreen Laser",
                                        "Solder Mask Opening", "Dowel Pins"}));
    ASSERT_NO_FATAL_FAILURE(expectCopperRecommended(Side::Top));
    {
        QFrame* copper = cardOf(topStrategy, Layer::Copper);
        ASSERT_NE(copper, nullptr);
        const QList<CutterCmbWgt*> selectors = copper->findChildren<CutterCmbWgt*>();
        ASSERT_EQ(selectors.size(), 2);
        EXPECT_TRUE(selectors[1]->isVisible());
        EXPECT_EQ(selectors[0]->getCurrentTool().getId(), recommended[0]);
        EXPECT_EQ(selectors[1]->getCurrentTool().getId(), recommended[1]);
        EXPECT_TRUE(processOf(Side::Top, Layer::Copper)
                        ->parameters.value("copperSecondToolVisible")
                        .toBool());
    }

    // The Top silkscreen switched off and on again: the part as it was.
    const QJsonObject beforeSwitch = pcb().toJson();
    for (bool on : {false, true}) {
        QFrame* card = cardOf(topStrategy, Layer::Silkscreen);
        ASSERT_NE(card, nullptr);
        auto* enable = card->findChild<QCheckBox*>(QStringLiteral("chkSwitchPCBStrategy"));
        ASSERT_NE(enable, nullptr);
        ASSERT_NE(enable->isChecked(), on);
        QTest::keyClick(enable, Qt::Key_Space);
        ASSERT_TRUE(pumpUntil("the silkscreen switched", [&] {
            return processOf(Side::Top, Layer::Silkscreen)->machiningEnabled == on;
        }));
        ASSERT_TRUE(testwait::pumpPastTimers(0));
    }
    EXPECT_EQ(pcb().toJson(), beforeSwitch);

    // The Bottom page recommends its own.
    PCBStrategyWidget& bottomStrategy = makePage(Side::Bottom, false);
    ASSERT_NO_FATAL_FAILURE(showOnly(bottomStrategy));
    ASSERT_NO_FATAL_FAILURE(expectCopperRecommended(Side::Bottom));
    // Without a Bottom solder-mask file the Bottom pads stand in for one,
    // switched off until the user asks for openings there (the processes
    // arranged in code open no Bottom mask).
    EXPECT_EQ(titlesOf(bottomStrategy),
              (std::vector<std::string>{"Copper Layer", "Solder Mask Opening", "Outline Layer"}));
    const PCBLayerStrategyInfo* bottomMask = processOf(Side::Bottom, Layer::Soldermask);
    ASSERT_NE(bottomMask, nullptr);
    EXPECT_EQ(bottomMask->parameters.value("geometrySource").toString(), "copperPadFallback");
    EXPECT_FALSE(bottomMask->machiningEnabled);
    {
        QFrame* card = cardOf(bottomStrategy, Layer::Soldermask);
        ASSERT_NE(card, nullptr);
        auto* enable = card->findChild<QCheckBox*>(QStringLiteral("chkSwitchPCBStrategy"));
        ASSERT_NE(enable, nullptr);
        EXPECT_FALSE(enable->isChecked());
    }
    EXPECT_EQ(copperTools(Side::Top), recommended);

    // The drilling page: the 0.6 mm corn bit pockets the two 0.8 mm holes,
    // the 1.0 mm one drills the 1.0 mm hole.
    PCBStrategyWidget& drillStrategy = makePage(Side::Unassigned, true);
    ASSERT_NO_FATAL_FAILURE(showOnly(drillStrategy));
    // The Shared drill file is drilled from the Top, with the pins.
    EXPECT_EQ(drillStrategy.side(), Side::Top);
    std::vector<std::string> rows;
    for (const QFrame* row : drillStrategy.findChildren<QFrame*>(QStringLiteral("drillToolEntry")))
        if (const auto* holes = row->findChild<QLabel*>(QStringLiteral("strategyProcess")))
            rows.push_back(
                (row->property("toolId").toString() + ": " + holes->text()).toStdString());
    EXPECT_EQ(rows, (std::vector<std::string>{"corn-0.6: Holes: <b>0.8&nbsp;mm</b>",
                                              "corn-1.0: Holes: <b>1&nbsp;mm</b>"}));
    // Each size is one feature of its group, its holes the feature's
    // meshes.
    std::vector<std::string> held;
    for (const PCBDrillToolEntry& entry : PCBDrillToolAssignmentService::entries(pcb(), Side::Top))
        for (const PCBDrillGroupInfo& group : pcb().drillGroups)
            if (group.executionSide == Side::Top && entry.groupKeys.contains(group.groupKey))
                for (const PCBDrillFeatureInfo& feature : group.features)
                    held.push_back(QStringLiteral("%1: %2 x %3 mm")
                                       .arg(entry.toolId)
                                       .arg(feature.objectReference.meshUuids.size())
                                       .arg(feature.featureSizeMm)
                                       .toStdString());
    EXPECT_EQ(held, (std::vector<std::string>{"corn-0.6: 2 x 0.8 mm", "corn-1.0: 1 x 1 mm"}));
    drillStrategy.hide();

    // What the pages wrote becomes the jobs of the processes arranged in
    // code.
    ASSERT_NO_FATAL_FAILURE(generate());
    const std::string topByPages = sideJob(0);
    const std::string bottomByPages = sideJob(1);
    ASSERT_FALSE(topByPages.empty());
    ASSERT_FALSE(bottomByPages.empty());
    pages.clear();
    pcb() = beforePages;
    ASSERT_NO_FATAL_FAILURE(arrangeProcessesByHand());
    ASSERT_NO_FATAL_FAILURE(generate());
    EXPECT_EQ(sideJob(0), topByPages);
    EXPECT_EQ(sideJob(1), bottomByPages);
}
