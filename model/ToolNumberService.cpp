/*
 * Keeps the copies of a cutter on one number by matching them on identity key instead of by
 * pointer. The methods walk the operations from collectAllPaths and read or set numbers directly
 * on the project's Tool objects. The queries leave the project as it is, while cascadeSetNumber
 * and applyProjectNumbers write numbers first and then rebuild the operation's name prefix, which
 * has to follow them. applyIncomingToolNumber sets only the target's number and touches no
 * operation name.
 */
#include "model/ToolNumberService.h"

#include "model/CurrentProject.h"
#include "model/Paths.h"
#include "model/Tool.h"

#include <QMap>
#include <QSet>

#include <functional>
#include <map>
#include <set>

namespace {

// Assignable cutters of an operation, in list order.
QList<Tool*> assignableTools(const Paths* path)
{
    QList<Tool*> result;
    for (Tool* tool : path->getTools())
        if (ToolNumberService::isAssignableTool(tool))
            result.append(tool);
    return result;
}

int smallestFreeNumber(int candidate, const std::function<bool(int)>& used)
{
    while (used(candidate))
        ++candidate;
    return candidate;
}

} // namespace

// A cutter without an id, named "Ball 6" with type 0, gets the key "Ball 6|0". Two such copies
// therefore stop matching once the name or type of one changes.
QString ToolNumberService::identityKey(const Tool& tool)
{
    if (!tool.getId().isEmpty())
        return tool.getId();
    return tool.getToolName() + "|" + QString::number(tool.getToolType());
}

QString ToolNumberService::identityKey(const Tool* tool)
{
    return tool ? identityKey(*tool) : QString();
}

bool ToolNumberService::isAssignableTool(const Tool* tool)
{
    return tool && !tool->getToolName().isEmpty() && !identityKey(*tool).isEmpty();
}

QList<Paths*> ToolNumberService::collectAllPaths()
{
    // Null coordinate systems and null operations are dropped here, so callers dereference the
    // entries unchecked. The pointers are the project's own, so a change made through them changes
    // the project.
    QList<Paths*> result;
    for (const Coordinates* coordinates : CurrentProject::coordinateSystems()) {
        if (!coordinates)
            continue;
        for (Paths* path : coordinates->getPath())
            if (path)
                result.append(path);
    }
    return result;
}

// The first numbered copy in walk order decides. Copies with 0 or less are passed over, so an
// unassigned copy does not hide a numbered one further on.
int ToolNumberService::findExistingNumber(const QString& key, const Tool* skippedTool,
                                          const Paths* skippedPath)
{
    if (key.isEmpty())
        return -1;
    for (const Paths* path : collectAllPaths()) {
        if (path == skippedPath)
            continue;
        for (const Tool* tool : assignableTools(path))
            if (tool != skippedTool && identityKey(*tool) == key && tool->getToolNumber() > 0)
                return tool->getToolNumber();
    }
    return -1;
}

bool ToolNumberService::isOccupiedByOther(const QString& key, int number, const Tool* skippedTool)
{
    if (number <= 0 || key.isEmpty())
        return false;
    for (const Paths* path : collectAllPaths())
        for (const Tool* tool : assignableTools(path))
            if (tool != skippedTool && tool->getToolNumber() == number && identityKey(*tool) != key)
                return true;
    return false;
}

ToolNumberPreview ToolNumberService::previewNumberChanges(const QList<Tool>& incoming,
                                                          const Paths* current)
{
    std::map<QString, int> keyToNumber;
    std::map<int, std::set<QString>> numberToKeys;
    for (const Tool& tool : incoming) {
        if (!isAssignableTool(&tool))
            continue;
        const QString key = identityKey(tool);
        keyToNumber[key] = tool.getToolNumber();
        if (tool.getToolNumber() > 0)
            numberToKeys[tool.getToolNumber()].insert(key);
    }

    ToolNumberPreview preview;
    for (Paths* path : collectAllPaths()) {
        if (current && path == current)
            continue;
        bool changed = false;
        for (const Tool* tool : assignableTools(path)) {
            const QString key = identityKey(*tool);
            // The number this copy would carry afterwards: the incoming one if its key is listed,
            // else its own. If the incoming list gives key A the number 5, a stored A with 3 marks
            // its operation as affected, and a stored B with 5 joins A under 5 and causes a
            // conflict.
            const auto found = keyToNumber.find(key);
            const int effective =
                found != keyToNumber.end() ? found->second : tool->getToolNumber();
            if (effective != tool->getToolNumber())
                changed = true;
            if (effective > 0)
                numberToKeys[effective].insert(key);
        }
        if (changed && !preview.affectedPaths.contains(path))
            preview.affectedPaths.append(path);
    }

    // The sets hold keys, so many copies of one cutter count once. Only numbers from the incoming
    // list are looked at, so a clash on some other number is not reported.
    for (const auto& [key, number] : keyToNumber) {
        if (number > 0 && numberToKeys[number].size() >= 2) {
            preview.hasConflict = true;
            break;
        }
    }
    return preview;
}

// Counts operations, not cutters, and skips copies that already have the number, so a repeated
// call returns 0. It does not look for other cutters on that number; isOccupiedByOther or
// previewNumberChanges can answer that beforehand.
int ToolNumberService::cascadeSetNumber(const QString& key, int number)
{
    if (key.isEmpty())
        return 0;
    int count = 0;
    for (Paths* path : collectAllPaths()) {
        bool changed = false;
        for (Tool* tool : assignableTools(path)) {
            if (identityKey(*tool) == key && tool->getToolNumber() != number) {
                tool->setToolNumber(number);
                changed = true;
            }
        }
        if (changed) {
            refreshPathNamePrefix(path);
            ++count;
        }
    }
    return count;
}

void ToolNumberService::refreshPathNamePrefix(Paths* path)
{
    if (!path)
        return;
    const QString name = path->getPathName();
    const QString prefix = path->getToolNumberStr();
    // Everything up to the first ']' is taken as the old prefix: with the prefix "[T5]",
    // "[T3]Pocket" becomes "[T5]Pocket" and a plain "Pocket" gets it in front. An empty prefix
    // just removes the old one.
    const int close = name.indexOf(']');
    if (close < 0) {
        if (!prefix.isEmpty())
            path->setPathName(prefix + name);
        return;
    }
    path->setPathName(prefix + name.mid(close + 1));
}

void ToolNumberService::applyProjectNumbers(Paths* added)
{
    if (!added)
        return;
    QMap<QString, int> keyToNumber;
    QSet<int> used;
    for (const Paths* path : collectAllPaths()) {
        if (path == added)
            continue;
        for (const Tool* tool : assignableTools(path)) {
            if (tool->getToolNumber() <= 0)
                continue;
            const QString key = identityKey(*tool);
            if (!keyToNumber.contains(key))
                keyToNumber.insert(key, tool->getToolNumber());
            used.insert(tool->getToolNumber());
        }
    }

    bool changed = false;
    // Kept across the loop, since used only grows and no lower number comes free again. With 1, 2
    // and 4 taken, two new unnumbered cutters get 3 and 5.
    int candidate = 1;
    for (Tool* tool : assignableTools(added)) {
        const QString key = identityKey(*tool);
        int number = 0;
        if (keyToNumber.contains(key)) {
            number = keyToNumber.value(key);
        } else {
            if (tool->getToolNumber() > 0 && !used.contains(tool->getToolNumber())) {
                number = tool->getToolNumber();
            } else {
                candidate = smallestFreeNumber(candidate, [&](int n) { return used.contains(n); });
                number = candidate;
            }
            keyToNumber.insert(key, number);
            used.insert(number);
        }
        if (number != tool->getToolNumber()) {
            tool->setToolNumber(number);
            changed = true;
        }
    }
    if (changed)
        refreshPathNamePrefix(added);
}

bool ToolNumberService::applyIncomingToolNumber(Tool* target, const Tool* previous,
                                                const Paths* current,
                                                const QList<Tool>* editedTools)
{
    if (!isAssignableTool(target))
        return false;

    // Numbers from the edited list override stored ones for the same key, and an edited 0 makes
    // the stored copies count as unassigned.
    QMap<QString, int> edited;
    if (editedTools)
        for (const Tool& tool : *editedTools)
            if (&tool != previous && isAssignableTool(&tool))
                edited.insert(identityKey(tool), tool.getToolNumber());

    QMap<QString, int> keyToNumber;
    std::map<int, std::set<QString>> numberToKeys;
    const auto record = [&](const Tool* tool) {
        if (tool == target || tool == previous || !isAssignableTool(tool))
            return;
        const QString key = identityKey(*tool);
        const int effective = edited.contains(key) ? edited.value(key) : tool->getToolNumber();
        if (effective <= 0)
            return;
        if (!keyToNumber.contains(key))
            keyToNumber.insert(key, effective);
        numberToKeys[effective].insert(key);
    };
    for (const Paths* path : collectAllPaths())
        if (path != current)
            for (const Tool* tool : path->getTools())
                record(tool);
    if (editedTools)
        for (const Tool& tool : *editedTools)
            record(&tool);

    const QString targetKey = identityKey(*target);
    // In order of preference: the number the key already has, the replaced cutter's number if no
    // other cutter holds it, the lowest free one. If 1 and 4 are taken and the replaced cutter had
    // 4, the result is 2.
    int chosen = 0;
    if (keyToNumber.value(targetKey, 0) > 0) {
        chosen = keyToNumber.value(targetKey);
    } else if (isAssignableTool(previous) && previous->getToolNumber() > 0 &&
               numberToKeys.find(previous->getToolNumber()) == numberToKeys.end()) {
        chosen = previous->getToolNumber();
    } else {
        chosen = smallestFreeNumber(
            1, [&](int n) { return numberToKeys.find(n) != numberToKeys.end(); });
    }
    target->setToolNumber(chosen);

    // Only a number taken over from the key's other copies can have holders here, so true means
    // that those copies already share it with another key.
    const auto holders = numberToKeys.find(chosen);
    if (holders == numberToKeys.end())
        return false;
    std::set<QString> others = holders->second;
    others.erase(targetKey);
    return !others.empty();
}
