/*
 * Load and store steps for the thread panel; loading reads the tool panel, which must therefore
 * show the right cutter already.
 */
#include "ui/operations/dialogs/ThreadDialogSteps.h"

#include "model/ThreadBasePath.h"
#include "ui/operations/panels/PathThreadTypeWidget.h"
#include "ui/operations/panels/PathToolWidget.h"

void loadThreadPanel(PathThreadTypeWidget& panel, const PathToolWidget& tool, Paths& operation)
{
    panel.getCurrentPathThreadType(&operation);
    panel.setThreadSize(tool.valueThreadSize());
}

void storeThreadPanel(PathThreadTypeWidget& panel, Paths& operation)
{
    // Thread milling is always cut the one way.
    if (auto* thread = dynamic_cast<ThreadBasePath*>(&operation))
        thread->setDirection(Direction(2));
    // Runs for an operation of any kind, while the direction is set only on thread operations.
    panel.setCurrentPathThreadType(&operation);
}
