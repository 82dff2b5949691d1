#pragma once
// The tool numbers settled across the project before an operation is
// generated: every cutter identity of the panel brought to the panel's
// number in every operation, after the user has agreed to a conflict or to
// renumbering other operations. Nothing changes unless the commit goes
// through.

#include "model/ToolNumberPreview.h"

#include <QList>
#include <QString>

#include <functional>

class Paths;
class Tool;

enum class ToolNumberCommit {
    NoTool,    // no cutter, or one without a name: nothing to number
    Declined,  // the user said no to the question
    Committed, // numbers cascaded, the project marked changed
};

// The question to ask before committing, empty when there is nothing to ask.
QString toolNumberQuestion(const ToolNumberPreview& preview);

// `confirm` is asked the question, when there is one, and answers whether to
// go on. The edited operation itself is left to the caller.
ToolNumberCommit commitToolNumbers(const QList<Tool>& tools, const Paths* operation,
                                   const std::function<bool(const QString&)>& confirm);
