#pragma once
// Puts a recommendation into an operation card's tool slot and its cutter
// selector, the same way for every card: fresh (the recommendation replaces
// the slot) or restoring (a cutter the user or a saved scheme chose stays
// selected). The selector's signals are held while it changes, so the
// card's change handlers do not run. Static operations; main thread only.

#include "recommend/RecommendedToolResult.h"
#include "recommend/ToolRecommendationResponse.h"

class CutterCmbWgt;
class Tool;

class ToolSlotHelper
{
public:
    // The slot holds a cutter chosen by the user or read from a scheme.
    static bool isPersistedSelection(const Tool& tool);
    // A cutter with an id and a name.
    static bool isValidTool(const Tool& tool);

    static void clearSlot(CutterCmbWgt* selector, Tool& slot);
    static void applyFresh(CutterCmbWgt* selector, const RecommendedToolResult& result, Tool& slot);
    static void applyAndRestore(CutterCmbWgt* selector, const RecommendedToolResult& result,
                                Tool& slot);
    // The response's first result when it recommended a cutter; otherwise
    // the slot is cleared (fresh) or the persisted cutter shown (restore).
    static void applyFresh(CutterCmbWgt* selector, const ToolRecommendationResponse& response,
                           Tool& slot);
    static void applyAndRestore(CutterCmbWgt* selector, const ToolRecommendationResponse& response,
                                Tool& slot);
};
