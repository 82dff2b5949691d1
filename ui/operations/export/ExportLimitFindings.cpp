/*
 * Runs the limit check on each toolpath in list order and gathers the results; a toolpath with
 * several findings gives several lines, and null entries are skipped.
 */
#include "ui/operations/export/ExportLimitFindings.h"

#include "model/Paths.h"
#include "ui/operations/checks/OperationLimitChecks.h"

QStringList exportLimitFindings(const QList<Paths*>& paths, const MachineLimits& limits)
{
    QStringList findings;
    for (const Paths* path : paths) {
        if (!path)
            continue;
        for (const QString& finding : checkOperationLimits(*path, limits))
            findings << path->getPathName() + QStringLiteral(": ") + finding;
    }
    return findings;
}
