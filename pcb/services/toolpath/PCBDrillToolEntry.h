#pragma once
// One drill tool of a PCB machining side: a library cutter (or none yet),
// whether the recommendation made it and may not be removed, and the keys
// of the side's drill groups it machines. Stored in the side's Drill
// process under "drillToolEntries"; the list order is the display order.

#include <QString>
#include <QStringList>

struct PCBDrillToolEntry
{
    QString entryId; // a uuid without braces; never empty once stored
    QString toolId;  // empty: no tool chosen yet
    bool systemRecommended = false;
    bool deletionProtected = false;
    QStringList groupKeys;

    bool operator==(const PCBDrillToolEntry& other) const
    {
        return entryId == other.entryId && toolId == other.toolId &&
               systemRecommended == other.systemRecommended &&
               deletionProtected == other.deletionProtected && groupKeys == other.groupKeys;
    }
};
