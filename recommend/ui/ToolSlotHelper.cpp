/*
 * Moves a recommendation between a response, an operation card's slot and its selector. The
 * response overloads check the whole response and pass its first result to the result overloads,
 * which load the selector and then copy its current tool back into the slot, so that slot and
 * selector agree. Selector changes run under a scoped signal hold.
 */
#include "recommend/ui/ToolSlotHelper.h"

#include "recommend/RecommendedToolValidity.h"
#include "recommend/ToolRecommendationAPI.h"
#include "ui/operations/cutter/CutterCmbWgt.h"

namespace {

// A result without a valid main tool still counts as long as it offers alternatives.
bool usable(const RecommendedToolResult& result)
{
    return RecommendedToolValidity::isValidTool(result.tool) || !result.alternatives.isEmpty();
}

// Holds the selector's signals and restores the blocking it had before.
class HeldSignals
{
public:
    // blockSignals returns the previous state, so a selector that was already blocked stays
    // blocked after the hold ends.
    explicit HeldSignals(CutterCmbWgt* selector)
        : selector(selector), before(selector->blockSignals(true))
    {
    }
    ~HeldSignals() { selector->blockSignals(before); }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    CutterCmbWgt* selector;
    bool before;
};

} // namespace

bool ToolSlotHelper::isPersistedSelection(const Tool& tool)
{
    return RecommendedToolValidity::isPersistedSelection(tool);
}

bool ToolSlotHelper::isValidTool(const Tool& tool)
{
    return RecommendedToolValidity::isValidTool(tool);
}

void ToolSlotHelper::clearSlot(CutterCmbWgt* selector, Tool& slot)
{
    // The slot is emptied even without a selector, whereas the apply functions leave it untouched
    // when given a result and no selector.
    slot = Tool();
    if (selector) {
        HeldSignals held(selector);
        selector->clearRecommendationState();
    }
}

void ToolSlotHelper::applyFresh(CutterCmbWgt* selector, const RecommendedToolResult& result,
                                Tool& slot)
{
    if (!selector)
        return;
    if (!usable(result)) {
        clearSlot(selector, slot);
        return;
    }
    HeldSignals held(selector);
    selector->setRecommendedTool(result.tool, result.alternatives);
    slot = selector->getCurrentTool();
}

void ToolSlotHelper::applyAndRestore(CutterCmbWgt* selector, const RecommendedToolResult& result,
                                     Tool& slot)
{
    if (!selector)
        return;
    HeldSignals held(selector);
    const bool hasRecommendation = usable(result);
    if (hasRecommendation)
        selector->setRecommendedTool(result.tool, result.alternatives);
    // The recommendation is loaded first, so the list lookup below searches the new list. Material
    // state is merged only for a cutter found in that list.
    if (isPersistedSelection(slot)) {
        const bool listed = selector->containsInRecommendationList(slot.getId());
        const Tool kept = slot;
        selector->setCurTool(kept);
        if (listed)
            selector->mergeMaterialStateFrom(kept);
        slot = selector->getCurrentTool();
    } else if (hasRecommendation) {
        slot = selector->getCurrentTool();
    }
}

void ToolSlotHelper::applyFresh(CutterCmbWgt* selector, const ToolRecommendationResponse& response,
                                Tool& slot)
{
    if (ToolRecommendationAPI::hasValidRecommendedTool(response))
        applyFresh(selector, response.results.first(), slot);
    else
        clearSlot(selector, slot);
}

void ToolSlotHelper::applyAndRestore(CutterCmbWgt* selector,
                                     const ToolRecommendationResponse& response, Tool& slot)
{
    if (ToolRecommendationAPI::hasValidRecommendedTool(response)) {
        applyAndRestore(selector, response.results.first(), slot);
        return;
    }
    // With no recommendation, a slot that holds no persisted choice keeps its content; the fresh
    // variant clears it.
    if (!selector || !isPersistedSelection(slot))
        return;
    HeldSignals held(selector);
    const Tool kept = slot;
    selector->setCurTool(kept);
    slot = selector->getCurrentTool();
}
