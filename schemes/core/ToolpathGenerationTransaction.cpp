#include "schemes/core/ToolpathGenerationTransaction.h"

#include "model/Paths.h"
#include "workspace/Interaction.h"

#include <utility>

ToolpathGenerationTransaction::ToolpathGenerationTransaction(QList<Paths*>& paths,
                                                             Interaction* facade, Rollback rollback)
    : paths(paths), facade(facade), onRollback(std::move(rollback))
{
}

ToolpathGenerationTransaction::~ToolpathGenerationTransaction()
{
    if (!committed)
        rollback();
}

void ToolpathGenerationTransaction::rollback()
{
    if (facade) {
        for (Paths* path : paths)
            if (path)
                facade->deletePathMeshesFromPaths(path);
        facade->clearPreviewArea();
    }
    // Taken out of the list first, so that a callback looking at it never
    // meets a deleted operation.
    const QList<Paths*> owned = std::exchange(paths, QList<Paths*>());
    qDeleteAll(owned);
    if (onRollback)
        onRollback();
}

void ToolpathGenerationTransaction::setLastFailedIndex(int index, const QString& text)
{
    failedIndex = index;
    failedText = text;
}
