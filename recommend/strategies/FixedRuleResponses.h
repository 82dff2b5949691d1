#pragma once
// The answers of the strategies that choose cutters by fixed rules.
#include "recommend/ToolRecommendationResponse.h"

#include <QList>
#include <QString>
#include <QStringList>

class Tool;

namespace FixedRule {

// A translated text of the strategies (context "QObject").
QString text(const char* source);
// A failure without results: its message is `message` when given, else the
// first reason, else the status's standard message.
ToolRecommendationResponse failure(ToolRecommendationStatus status, const QString& label,
                                   int libraryCount, const QStringList& reasons = {},
                                   const QString& message = QString());
// The first candidate, with the others as its alternatives; a cutter
// without an id is no answer.
ToolRecommendationResponse firstCandidate(const QList<Tool>& candidates, const QString& label,
                                          int libraryCount);

} // namespace FixedRule
