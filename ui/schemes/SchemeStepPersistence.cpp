// The page's cards kept in, and rebuilt from, the open project's scheme list
// of the page's kind.

#include "ui/schemes/SchemeStepWidget.h"

#include "ui/schemes/SchemeStepCards.h"
#include "ui/schemes/cards/BasePathItemWgt.h"
#include "ui/schemes/cards/Chamfer2DSchemeItemWgt.h"
#include "ui/schemes/cards/Chamfer3DSchemeItemWgt.h"
#include "ui/schemes/cards/Contour2DSchemeItemWgt.h"
#include "ui/schemes/cards/Contour3DSchemeItemWgt.h"
#include "ui/schemes/cards/Drill2DSchemeItemWgt.h"
#include "ui/schemes/cards/Drill3DSchemeItemWgt.h"
#include "ui/schemes/cards/LaserImageSchemeItemWgt.h"
#include "ui/schemes/cards/LaserVectorSchemeItemWgt.h"
#include "ui/schemes/cards/Pocket2DSchemeItemWgt.h"
#include "ui/schemes/cards/Pocket3DSchemeItemWgt.h"
#include "ui/schemes/cards/Thread2DSchemeItemWgt.h"
#include "ui/schemes/cards/Thread3DSchemeItemWgt.h"

#include "project/ProjectManager.h"
#include "widgets/MyMessageBox.h"

#include <type_traits>

namespace {

// Returns a reference, so what is written through it lands directly in the open project.
ProjectInfo& openProject()
{
    return ProjectManager::getInstance().getProjectInfo();
}

// Writes the cards of one kind into `list`, in row order.
template <typename Card, typename Info>
void storeCards(const QList<QWidget*>& cards, QList<Info>& list)
{
    // The list is rebuilt from nothing, so a card taken off the page also leaves the project. A
    // widget that is not a `Card` is skipped, and the records keep the order of the remaining
    // cards.
    list.clear();
    for (QWidget* widget : cards)
        if (auto* card = dynamic_cast<Card*>(widget))
            list << card->getSchemeItemInfo();
}

// Counterpart of storeCards for the generic relief card, whose lists hold BaseSchemeItemInfo. It
// finds the cards through Qt's meta-object cast.
void storeReliefCards(const QList<QWidget*>& cards, QList<BaseSchemeItemInfo>& list)
{
    list.clear();
    for (QWidget* widget : cards)
        if (auto* card = qobject_cast<BasePathItemWgt*>(widget))
            list << card->getSchemeItemInfo();
}

// Calls `visit` with the page's list and its card class; false when the
// page's scheme and kind have none. `restored` tells whether the list is
// read back into cards.
template <typename Visit> bool withPageList(const SchemeStepConfig& config, Visit&& visit)
{
    // The card pointer handed to `visit` is null in each case and must not be dereferenced. It
    // only carries the card class to a generic lambda, which recovers it from the parameter's
    // type. The class named here must be the one createSchemeCard makes for the same
    // configuration, or the casts fail: saving would then skip the cards and restoring would count
    // them as dropped.
    ProjectInfo& info = openProject();
    const PathType kind = config.pathType;
    switch (config.schemeType) {
    case SchemeType::CNC2D:
        switch (kind) {
        case PathType::Pocket2D:
            return visit(info.SchemeInfo2DCNC.lstPocket2DScheme,
                         static_cast<Pocket2DSchemeItemWgt*>(nullptr), true);
        case PathType::Thread2D:
            return visit(info.SchemeInfo2DCNC.lstThread2DScheme,
                         static_cast<Thread2DSchemeItemWgt*>(nullptr), true);
        case PathType::Drill2D:
            return visit(info.SchemeInfo2DCNC.lstDrill2DScheme,
                         static_cast<Drill2DSchemeItemWgt*>(nullptr), true);
        case PathType::Contour2D:
            return visit(info.SchemeInfo2DCNC.lstContour2DScheme,
                         static_cast<Contour2DSchemeItemWgt*>(nullptr), true);
        // The last argument is false: saving writes this list, but updateUIFromPrj makes no cards
        // from it. The 3D chamfer list is treated the same way.
        case PathType::Chamfer2D:
            return visit(info.SchemeInfo2DCNC.lstChamfer2DScheme,
                         static_cast<Chamfer2DSchemeItemWgt*>(nullptr), false);
        default:
            return false;
        }
    case SchemeType::Laser:
        if (kind == PathType::LaserVector)
            return visit(info.SchemeInfo2DLaser.lstLaserVectorScheme,
                         static_cast<LaserVectorSchemeItemWgt*>(nullptr), true);
        if (kind == PathType::LaserImage)
            return visit(info.SchemeInfo2DLaser.lstLaserImageScheme,
                         static_cast<LaserImageSchemeItemWgt*>(nullptr), true);
        return false;
    case SchemeType::Relief3D:
        // Roughing and finishing share one card class but have separate lists, so the finishing
        // flag alone keeps one stage from overwriting the other.
        if (kind == PathType::Relief3D)
            return visit(config.finishing ? info.SchemeInfo3DRelief.lstFineScheme
                                          : info.SchemeInfo3DRelief.lstRoughScheme,
                         static_cast<BasePathItemWgt*>(nullptr), true);
        // The relief scheme has its own contour list with generic cards, apart from the Contour3D
        // list of the CNC3D scheme below.
        if (kind == PathType::Contour3D)
            return visit(info.SchemeInfo3DRelief.lstContourScheme,
                         static_cast<BasePathItemWgt*>(nullptr), true);
        return false;
    case SchemeType::CNC3D:
        switch (kind) {
        case PathType::Pocket3D:
            // As with relief, the stage picks the list and the card class stays the same.
            return visit(config.finishing ? info.SchemeInfo3DCNC.lstFinePocket3DScheme
                                          : info.SchemeInfo3DCNC.lstRoughPocket3DScheme,
                         static_cast<Pocket3DSchemeItemWgt*>(nullptr), true);
        case PathType::Thread3D:
            return visit(info.SchemeInfo3DCNC.lstThread3DScheme,
                         static_cast<Thread3DSchemeItemWgt*>(nullptr), true);
        case PathType::Drill3D:
            return visit(info.SchemeInfo3DCNC.lstDrill3DScheme,
                         static_cast<Drill3DSchemeItemWgt*>(nullptr), true);
        case PathType::Contour3D:
            return visit(info.SchemeInfo3DCNC.lstContour3DScheme,
                         static_cast<Contour3DSchemeItemWgt*>(nullptr), true);
        case PathType::Chamfer3D:
            return visit(info.SchemeInfo3DCNC.lstChamfer3DScheme,
                         static_cast<Chamfer3DSchemeItemWgt*>(nullptr), false);
        default:
            return false;
        }
    // A scheme without step lists, such as Relief4D, ends here and `visit` is not called.
    default:
        return false;
    }
}

// Known at compile time, so `if constexpr` in the lambdas below instantiates only the branch whose
// calls fit the card and its record type.
template <typename Card> constexpr bool isReliefCard()
{
    return std::is_same_v<Card, BasePathItemWgt>;
}

} // namespace

// Overwrites the project's list for this page with the cards now shown. A page for which
// withPageList finds no list leaves the project as it was, and the project is not marked changed
// here.
void SchemeStepWidget::saveSchemeToPrj()
{
    const QList<QWidget*> cards = schemeItems();
    withPageList(stepConfig, [&cards](auto& list, auto* cardType, bool) {
        using Card = std::remove_pointer_t<decltype(cardType)>;
        if constexpr (isReliefCard<Card>())
            storeReliefCards(cards, list);
        else
            storeCards<Card>(cards, list);
        return true;
    });
}

// Empties the page, then makes a card for each stored record in list order and fills it from that
// record. The opposite direction of saveSchemeToPrj.
void SchemeStepWidget::updateUIFromPrj()
{
    // Rebuilding what the project holds changes nothing in it; only records
    // the page cannot show (beyond its one-card limit) mark it changed.
    clearListWidget(false);
    // Counted inside the lambda through its reference capture and read after it returns, so the
    // user gets one message for the whole page instead of one per record.
    int dropped = 0;
    const bool finishingRelief = stepConfig.schemeType == SchemeType::Relief3D &&
                                 stepConfig.pathType == PathType::Relief3D && stepConfig.finishing;
    withPageList(stepConfig, [&](auto& list, auto* cardType, bool restored) {
        using Card = std::remove_pointer_t<decltype(cardType)>;
        if (!restored)
            return true;
        // Fetched once for all records. On pages other than relief finishing it stays empty, and
        // the cards' recommended lists are then left alone.
        const QList<RecommendedToolResult> finishing =
            finishingRelief ? schemeFinishingRecommendations() : QList<RecommendedToolResult>();
        // A copy: the cards' own signals may save the page meanwhile.
        const auto records = list;
        for (int i = 0; i < records.size(); ++i) {
            auto* card = dynamic_cast<Card*>(addListItem({}, nullptr, false));
            // The cast gives null both when no card was added and when the card is of another
            // class. The loop goes on so that the count is complete: with three records and one
            // card accepted, `dropped` ends at 2.
            if (!card) {
                ++dropped;
                continue;
            }
            if constexpr (isReliefCard<Card>()) {
                card->setBaseSchemeItemInfo(records[i]);
                // The first card gets the first recommendation and later cards the second, if
                // there is one. With two entries, records 0, 1 and 2 get entries 0, 1 and 1; with
                // a single entry they all get entry 0.
                if (!finishing.isEmpty())
                    card->setRecommendedToolList(
                        {finishing.at(i > 0 && finishing.size() > 1 ? 1 : 0)});
                // Comes after the recommended list is set, so the cutters stored in the record are
                // applied last.
                card->ChangeCurToolList(records[i].lstTools);
            } else {
                card->setSchemeItemInfo(records[i]);
            }
        }
        return true;
    });
    if (dropped == 0)
        return;
    // The dropped records are not removed from the project's list here. The next saveSchemeToPrj
    // does that, since it rewrites the list from the cards on the page.
    ProjectManager::getInstance().setIsProjectChanged(true);
    MyMessageBox::warning(
        this, tr("error"),
        tr("At most one toolpath! %1 more stored toolpath(s) were not restored.").arg(dropped),
        QMessageBox::Ok);
}
