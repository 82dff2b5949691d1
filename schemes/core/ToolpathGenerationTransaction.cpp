#include "schemes/core/ToolpathGenerationTransaction.h"

#include "model/Paths.h"

#include <utility>

ToolpathGenerationTransaction::ToolpathGenerationTransaction(QList<Paths*>& paths,
                                                             SceneCleanup cleanup,
                                                             Rollback rollback)
    : paths(paths), cleanup(std::move(cleanup)), onRollback(std::move(rollback))
{
}

ToolpathGenerationTransaction::~ToolpathGenerationTransaction()
{
    if (!committed)
        rollback();
}

void ToolpathGenerationTransaction::rollback()
{
    if (cleanup.removeMeshes)
        for (Paths* path : paths)
            if (path)
                cleanup.removeMeshes(path);
    if (cleanup.clearPreview)
        cleanup.clearPreview();
    // Taken out of the list first, so that a callback looking at it never
    // meets a deleted operation.
    const QList<Paths*> owned = std::exchange(paths, QList<Paths*>());
    qDeleteAll(owned);
    if (onRollback)
        onRollback();
}

void ToolpathGenerationTransaction::drop(Paths* path)
{
    if (!path || !paths.contains(path))
        return;
    if (cleanup.removeMeshes)
        cleanup.removeMeshes(path);
    paths.removeAll(path);
    delete path;
}

void ToolpathGenerationTransaction::setLastFailedIndex(int index, const QString& text)
{
    failedIndex = index;
    failedText = text;
}
