// The tools of a page's cards: relief pages rebuilt from the recommender,
// the other pages' tool slots marked stale, and the relief pages' check that
// every card has a cutter. A finishing card for which no cutter qualifies
// keeps its empty row, for a cutter chosen by hand, and the page says which
// collet or cutter would serve: the stage is never dropped in silence.

#include "ui/schemes/SchemeStepWidget.h"

#include "ui/schemes/SchemeStepCards.h"
#include "ui/schemes/cards/BasePathItemWgt.h"
#include "ui/schemes/cards/Chamfer2DSchemeItemWgt.h"
#include "ui/schemes/cards/Contour2DSchemeItemWgt.h"
#include "ui/schemes/cards/Contour3DSchemeItemWgt.h"
#include "ui/schemes/cards/Drill2DSchemeItemWgt.h"
#include "ui/schemes/cards/Drill3DSchemeItemWgt.h"
#include "ui/schemes/cards/Pocket2DSchemeItemWgt.h"
#include "ui/schemes/cards/Pocket3DSchemeItemWgt.h"
#include "ui/schemes/cards/Thread2DSchemeItemWgt.h"
#include "ui/schemes/cards/Thread3DSchemeItemWgt.h"

#include "project/ProjectManager.h"
#include "recommend/RecommendedToolValidity.h"
#include "recommend/ToolRecommendationResponse.h"
#include "recommend/strategies/ReliefFinishingChoice.h"
#include "recommend/strategies/ToolFilter.h"
#include "recommend/ui/ToolRecommendationNotifier.h"
#include "recommend/ui/ToolRecommendationSession.h"

#include <algorithm>

namespace {

template <typename... Cards> bool markDirtyAs(QWidget* widget)
{
    return ((dynamic_cast<Cards*>(widget) ? (dynamic_cast<Cards*>(widget)->markToolsDirty(), true)
                                          : false) ||
            ...);
}

QList<double> projectCollets()
{
    return ProjectManager::getInstance().getProjectInfo().lstClamDiameter;
}

bool hasCutter(const QWidget* widget)
{
    const auto* card = qobject_cast<const BasePathItemWgt*>(widget);
    if (!card)
        return false;
    const QList<Tool> tools = card->getCurToolList();
    return std::any_of(tools.begin(), tools.end(), RecommendedToolValidity::isValidTool);
}

// The finishing card at `row` holds no cutter: said with the page's other
// failures when a session collects them, else at once.
void reportNoFinishingCutter(QWidget* card, int row, ToolRecommendationSession* session)
{
    ToolRecommendationResponse response;
    response.status = ToolRecommendationStatus::NoMatchingTool;
    response.failure.status = ToolRecommendationStatus::NoMatchingTool;
    response.failure.stage = QStringLiteral("finishing");
    if (const auto* item = dynamic_cast<const BaseItem*>(card))
        response.failure.toolpathName = item->itemTitle();
    response.failure.message = relieffinishing::noCutterNotice(projectCollets(), row);
    if (session)
        session->report(response, ToolRecommendationNotifyPolicy::Deferred);
    else
        ToolRecommendationNotifier::notify(card, response,
                                           ToolRecommendationNotifyPolicy::Immediate);
}

// The finishing pass at `row` left out because no cutter qualifies for it:
// what would serve, and how to add the pass by hand.
void reportLeftOutPass(QWidget* page, int row, ToolRecommendationSession* session)
{
    ToolRecommendationResponse response;
    response.status = ToolRecommendationStatus::NoMatchingTool;
    response.failure.status = ToolRecommendationStatus::NoMatchingTool;
    response.failure.stage = QStringLiteral("finishing");
    response.failure.toolpathName = SchemeStepWidget::tr("Finishing");
    response.failure.message =
        relieffinishing::leftOutNotice(projectCollets(), row) + QLatin1Char(' ') +
        SchemeStepWidget::tr("To make it, add a finishing card and choose its cutter.");
    if (session)
        session->report(response, ToolRecommendationNotifyPolicy::Deferred);
    else
        ToolRecommendationNotifier::notify(page, response,
                                           ToolRecommendationNotifyPolicy::Immediate);
}

} // namespace

void SchemeStepWidget::updateRecommendedTools(ToolRecommendationSession* session)
{
    if (stepConfig.schemeType != SchemeType::Relief3D) {
        markAllSchemeItemToolsDirty();
        return;
    }
    clearListWidget(false);
    if (stepConfig.pathType == PathType::Relief3D && stepConfig.finishing) {
        const QList<RecommendedToolResult> results = schemeFinishingRecommendations();
        // A pass no cutter qualifies for, beside one that has its cutter,
        // is left out with a word instead of standing as an empty card that
        // Generate would refuse; with none at all the cards stay for the
        // cutters the user chooses by hand.
        const bool anyCutter =
            std::any_of(results.begin(), results.end(), relieffinishing::holdsCutter);
        for (int row = 0; row < results.size(); ++row) {
            if (anyCutter && !relieffinishing::holdsCutter(results[row])) {
                reportLeftOutPass(this, row, session);
                continue;
            }
            QWidget* card = addListItem({results[row]}, nullptr);
            if (card && !relieffinishing::holdsCutter(results[row])) {
                // Every cutter the reach rule takes, offered on the row,
                // which stays at "None" until the user chooses one.
                if (auto* cutters = qobject_cast<BasePathItemWgt*>(card))
                    cutters->offerCutters(relieffinishing::cuttersThatReach(projectCollets()));
                reportNoFinishingCutter(card, row, session);
            }
        }
    } else if (stepConfig.pathType == PathType::Relief3D ||
               stepConfig.pathType == PathType::Contour3D) {
        addListItem({}, session);
    }
}

void SchemeStepWidget::markAllSchemeItemToolsDirty()
{
    ToolFilter::invalidateInitialToolsCache();
    for (QWidget* card : schemeItems())
        markDirtyAs<Thread2DSchemeItemWgt, Drill2DSchemeItemWgt, Chamfer2DSchemeItemWgt,
                    Pocket2DSchemeItemWgt, Contour2DSchemeItemWgt, Pocket3DSchemeItemWgt,
                    Contour3DSchemeItemWgt, Thread3DSchemeItemWgt, Drill3DSchemeItemWgt>(card);
}

bool SchemeStepWidget::hasValidCutter() const
{
    if (stepConfig.schemeType != SchemeType::Relief3D)
        return true;
    const QList<QWidget*> cards = schemeItems();
    return std::all_of(cards.begin(), cards.end(), hasCutter);
}

QString SchemeStepWidget::missingCutterNotice() const
{
    if (stepConfig.schemeType != SchemeType::Relief3D)
        return QString();
    const bool finishing = stepConfig.pathType == PathType::Relief3D && stepConfig.finishing;
    const QList<QWidget*> cards = schemeItems();
    for (int row = 0; row < cards.size(); ++row) {
        if (hasCutter(cards[row]))
            continue;
        // A roughing or contour card: what its recommendation said.
        if (!finishing) {
            const auto* card = qobject_cast<const BasePathItemWgt*>(cards[row]);
            return card ? card->recommendationRefusal() : QString();
        }
        const auto* item = dynamic_cast<const BaseItem*>(cards[row]);
        return QStringLiteral("[%1] %2").arg(
            item ? item->itemTitle() : QString(),
            relieffinishing::noCutterNotice(projectCollets(), row));
    }
    return QString();
}
