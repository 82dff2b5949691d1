#pragma once
// Which card a scheme page makes, and its limits.

#include "schemes/core/SchemeStepConfig.h"

#include "recommend/RecommendedToolResult.h"

#include <QList>
#include <QString>

#include <string>
#include <vector>

class SchemeItemCardBase;
class Interaction;
class QWidget;

// The card of the page's kind titled `title`, starting with the page's
// selection where the kind takes it (no objects otherwise), empty tools and
// cutter ids, working in `facade`'s workspace; null for a kind without
// cards.
SchemeItemCardBase* createSchemeCard(const SchemeStepConfig& config, const QString& title,
                                     const std::vector<std::string>& selection, int selectionCount,
                                     Interaction* facade, QWidget* parent);
// The rough relief and rough 3D pocket pages hold at most one card.
bool schemePageHoldsOneCard(const SchemeStepConfig& config);
// The generic relief cards: the relief pages and the contour page of the
// relief scheme.
bool schemePageUsesReliefCards(const SchemeStepConfig& config);
// The finishing cutters of relief machining for the open project's chucks
// and stock: two on metal, one otherwise; each entry's tool the cutter to
// machine with (its first alternative where the wanted one is missing),
// or no named cutter where none qualifies.
QList<RecommendedToolResult> schemeFinishingRecommendations();
