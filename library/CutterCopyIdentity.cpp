/*
 * Gathers the names and numbers in use across groups and loose cutters, then counts upwards from
 * the source until a free name and a free number are found, each on its own.
 */
#include "library/CutterCopyIdentity.h"

#include <QCoreApplication>

#include <algorithm>
#include <set>

CutterCopyIdentity cutterCopyIdentity(const Tool& source, const QList<Tools>& groups,
                                      const QList<Tool>& loose)
{
    std::set<QString> names;
    std::set<int> numbers;
    auto take = [&](const Tool& tool) {
        names.insert(tool.getToolName());
        numbers.insert(tool.getToolNumber());
    };
    for (const Tools& group : groups)
        for (const Tool& tool : group.getTools())
            take(tool);
    for (const Tool& tool : loose)
        take(tool);
    CutterCopyIdentity identity;
    for (int n = 1;; ++n) {
        identity.name =
            n == 1
                ? QCoreApplication::translate("CutterLibWgt", "%1 (copy)").arg(source.getToolName())
                : QCoreApplication::translate("CutterLibWgt", "%1 (copy %2)")
                      .arg(source.getToolName())
                      .arg(n);
        if (!names.count(identity.name))
            break;
    }
    // A source numbered 3 with 4 and 5 taken gives 6. A negative source number counts as 0, so the
    // search starts at 1.
    identity.toolNumber = std::max(source.getToolNumber(), 0) + 1;
    while (numbers.count(identity.toolNumber))
        ++identity.toolNumber;
    return identity;
}
