/*
 * Renumbers the jobs' tools in place in a single pass, remembering the number given to each
 * identity key, so the order of the paths decides who keeps a number.
 */
#include "pcb/services/toolpath/PCBToolNumbers.h"

#include "model/Paths.h"
#include "model/Tool.h"
#include "model/ToolNumberService.h"

#include <QMap>
#include <QSet>
#include <QString>

void numberBoardTools(const QList<Paths*>& paths)
{
    QMap<QString, int> numberOf;
    QSet<int> taken;
    for (Paths* path : paths) {
        if (!path)
            continue;
        for (Tool* tool : path->getTools()) {
            if (!ToolNumberService::isAssignableTool(tool))
                continue;
            const QString key = ToolNumberService::identityKey(*tool);
            // Zero means this cutter has not been met yet.
            int number = numberOf.value(key, 0);
            if (number == 0) {
                number = tool->getToolNumber();
                // Tools numbered 1, 1 and 2 end as 1, 2 and 3: the second takes the free 2,
                // displacing the third.
                if (number <= 0 || taken.contains(number)) {
                    number = 1;
                    while (taken.contains(number))
                        ++number;
                }
                numberOf.insert(key, number);
                taken.insert(number);
            }
            tool->setToolNumber(number);
        }
    }
}
