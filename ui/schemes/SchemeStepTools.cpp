// The tools of a page's cards: relief pages rebuilt from the recommender,
// the other pages' tool slots marked stale, and the relief pages' check that
// every card has a cutter.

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

#include "recommend/strategies/ToolFilter.h"

#include <algorithm>

namespace {

template <typename... Cards> bool markDirtyAs(QWidget* widget)
{
    return ((dynamic_cast<Cards*>(widget) ? (dynamic_cast<Cards*>(widget)->markToolsDirty(), true)
                                          : false) ||
            ...);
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
        for (const RecommendedToolResult& result : schemeFinishingRecommendations())
            addListItem({result}, nullptr);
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
    for (QWidget* widget : schemeItems()) {
        auto* card = qobject_cast<BasePathItemWgt*>(widget);
        if (!card)
            return false;
        const QList<Tool> tools = card->getCurToolList();
        if (std::none_of(tools.begin(), tools.end(),
                         [](const Tool& tool) { return !tool.getId().isEmpty(); }))
            return false;
    }
    return true;
}
