#pragma once
// Keeps the tool numbers of the many copies of one physical cutter
// consistent across the operations of the open project. Stateless: every
// call walks the current project afresh (coordinate systems in ascending
// key order, their operations in list order, each operation's own cutters).
//
// A cutter is identified by its identity key (its id, else its name, "|"
// and its decimal type); only cutters with a non-empty name are numbered,
// counted or changed. Numbers above 0 are assigned; 0 or less is unassigned.

#include "model/ToolNumberPreview.h"

#include <QList>
#include <QString>

class Paths;
class Tool;

class ToolNumberService
{
public:
    static QString identityKey(const Tool& tool);
    // A null string for a null pointer.
    static QString identityKey(const Tool* tool);
    static bool isAssignableTool(const Tool* tool);

    static QList<Paths*> collectAllPaths();

    // The number already used elsewhere for the key, or -1.
    static int findExistingNumber(const QString& key, const Tool* skippedTool,
                                  const Paths* skippedPath);
    // True when a cutter with another key already uses the number.
    static bool isOccupiedByOther(const QString& key, int number, const Tool* skippedTool);

    // What applying the incoming cutters' numbers would change; changes nothing.
    static ToolNumberPreview previewNumberChanges(const QList<Tool>& incoming,
                                                  const Paths* current);
    // Sets the number on every copy of the cutter and refreshes the names of
    // the operations it changed; returns their count.
    static int cascadeSetNumber(const QString& key, int number);
    // Replaces the "[T...]" prefix of the operation's name.
    static void refreshPathNamePrefix(Paths* path);
    // Numbers the cutters of a newly added operation to fit the project.
    static void applyProjectNumbers(Paths* added);
    // Chooses the number of a cutter picked for an operation; true when a
    // different cutter already uses that number.
    static bool applyIncomingToolNumber(Tool* target, const Tool* previous, const Paths* current,
                                        const QList<Tool>* editedTools);
};
