/*
 * Settles tool numbers in three steps: check the cutters, preview the effects and ask, then
 * cascade. The steps before the cascade change nothing, so an early return leaves the project as
 * it was.
 */
#include "ui/operations/rules/ToolNumberCommit.h"

#include "model/Tool.h"
#include "model/ToolNumberService.h"
#include "project/ProjectManager.h"

#include <QCoreApplication>

namespace {

QString commitTr(const char* text)
{
    return QCoreApplication::translate("PathToolWidget", text);
}

} // namespace

QString toolNumberQuestion(const ToolNumberPreview& preview)
{
    QString question;
    if (preview.hasConflict)
        question =
            commitTr("Different tools are using the same tool number. Do you want to continue?");
    if (!preview.affectedPaths.isEmpty()) {
        const QString renumber =
            commitTr("Changing the tool number will also update %1 other "
                     "toolpath(s) using the same tool. Do you want to continue?")
                .arg(preview.affectedPaths.size());
        // A conflict and a renumbering are put in one question, so the user answers once for both.
        question = question.isEmpty() ? renumber : question + "\n\n" + renumber;
    }
    return question;
}

ToolNumberCommit commitToolNumbers(const QList<Tool>& tools, const Paths* operation,
                                   const std::function<bool(const QString&)>& confirm)
{
    if (tools.isEmpty())
        return ToolNumberCommit::NoTool;
    // The whole list is checked first, so one unassignable cutter stops the commit before any
    // number is written.
    for (const Tool& tool : tools)
        if (!ToolNumberService::isAssignableTool(&tool))
            return ToolNumberCommit::NoTool;

    const QString question =
        toolNumberQuestion(ToolNumberService::previewNumberChanges(tools, operation));
    // An empty confirm counts as a refusal when there is a question; without a question it is not
    // called.
    if (!question.isEmpty() && !(confirm && confirm(question)))
        return ToolNumberCommit::Declined;

    for (const Tool& tool : tools)
        ToolNumberService::cascadeSetNumber(ToolNumberService::identityKey(tool),
                                            tool.getToolNumber());
    // Set on every commit, even when the numbers were already equal.
    ProjectManager::getInstance().setIsProjectChanged(true);
    return ToolNumberCommit::Committed;
}
