#pragma once
// Where no cutter the project's collets hold serves a stage, a collet the
// set-up offers may: the road names it with the cutter it would hold and
// takes it in one step (the collet ticked, the stage recommended again),
// on every road that recommends.

#include "recommend/ToolRecommendationResponse.h"

#include <QString>

#include <functional>

class QWidget;
#include <utility>

namespace colletremedy {

// Whether the response names a cutter for its first role.
bool serves(const ToolRecommendationResponse& response);

// The first collet the set-up offers and the project lacks under which
// `ask` (a recommendation read from the project) names a cutter, with that
// cutter's name; 0 when none does. The project's collets are restored.
std::pair<double, QString> colletThatServes(const std::function<ToolRecommendationResponse()>& ask);

// Ticks `collet` in the project (its size and its set-up code).
void tickCollet(double collet);

// The card `cardTitle` offered `collet` with the `cutter` it would hold in
// one question; Yes ticks the collet. True once it is ticked.
bool askToTake(QWidget* parent, const QString& cardTitle, double collet, const QString& cutter);

} // namespace colletremedy
