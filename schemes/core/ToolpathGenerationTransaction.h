#pragma once
// The operations of one scheme generation, held until the generation
// succeeds: committed, they belong to whoever took them; destroyed
// uncommitted, they are rolled back, so a failed generation leaves no
// toolpath, contour or operation of its own behind. User-interface thread.

#include <QList>
#include <QString>

#include <functional>

class Paths;

class ToolpathGenerationTransaction
{
public:
    using Rollback = std::function<void()>;

    // What the undo takes out of the scene besides the operations, given by
    // the caller that owns the scene (the Design page, through the facade).
    // An empty entry leaves that part of the scene as it is.
    struct SceneCleanup
    {
        // One operation's toolpath, contour and tab meshes.
        std::function<void(Paths*)> removeMeshes;
        std::function<void()> clearPreview;
    };

    // `paths` must outlive the transaction.
    ToolpathGenerationTransaction(QList<Paths*>& paths, SceneCleanup cleanup, Rollback rollback);
    // Uncommitted: removes every operation's toolpath, contour and tab
    // meshes, clears the preview area, deletes the operations, empties the
    // list, then runs the rollback callback.
    ~ToolpathGenerationTransaction();
    ToolpathGenerationTransaction(const ToolpathGenerationTransaction&) = delete;
    ToolpathGenerationTransaction& operator=(const ToolpathGenerationTransaction&) = delete;

    // The item that failed and its display text (-1 until one fails).
    void setLastFailedIndex(int index, const QString& text);
    int lastFailedIndex() const { return failedIndex; }
    QString lastFailedText() const { return failedText; }

    // Takes one operation out of the generation (a stage with nothing to
    // cut, left out): its meshes removed, the operation deleted and taken
    // out of the list. Nothing for an operation the list does not hold.
    void drop(Paths* path);

    void commit() { committed = true; }
    // The undo itself, committed or not: the owner leaves it to the
    // destructor. Null entries are skipped; all meshes go before any
    // operation is deleted.
    void rollback();
    bool isCommitted() const { return committed; }

private:
    QList<Paths*>& paths;
    SceneCleanup cleanup;
    Rollback onRollback;
    int failedIndex = -1;
    QString failedText;
    bool committed = false;
};
