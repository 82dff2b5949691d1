#include "ui/schemes/ToolpathGenerationTransaction.h"

#include "model/Paths.h"
#include "workspace/Interaction.h"

ToolpathGenerationTransaction::ToolpathGenerationTransaction(QList<Paths*>& paths,
                                                             Interaction* facade, Rollback rollback)
    : paths(paths), facade(facade), rollback(std::move(rollback))
{
}

ToolpathGenerationTransaction::~ToolpathGenerationTransaction()
{
    if (committed)
        return;
    if (facade) {
        for (Paths* path : paths)
            facade->deletePathMeshesFromPaths(path);
        facade->clearPreviewArea();
    }
    qDeleteAll(paths);
    paths.clear();
    if (rollback)
        rollback();
}

void ToolpathGenerationTransaction::setLastFailedIndex(int index, const QString& text)
{
    failedIndex = index;
    failedText = text;
}
