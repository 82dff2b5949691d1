#pragma once
// The fixture of the project-file tests: a sandboxed application data
// folder, the project manager with fake scene, thumbnail and warning
// services installed, an empty material cache, and builders of project
// containers made in code.

#include "project/ProjectManager.h"
#include "tests/project/ProjectSandbox.h"
#include "tests/project/TestKit.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

// Stands in for the scene facade and the shell.
struct FakeWorkspace
{
    int sceneBytes = 64;        // size of the scene file the writer produces
    bool writeScene = true;     // false: the writer writes nothing
    int scenesWritten = 0;      // scenes asked for, written or not
    int sameScene = 0;          // above 0: every scene asked for is the same, this one
    QStringList loadedScenes;   // paths handed to loadScene
    QByteArray lastLoadedScene; // content of the last one
    QString sceneLoadError;     // non-empty: loadScene fails with this text
    QStringList warnings;
    std::function<void()> duringThumbnail; // runs inside the thumbnail step

    ProjectServices services();
    // The bytes the writer produces for the n-th scene (from 1).
    QByteArray sceneContent(int n) const;
};

class ProjectFileTest : public ::testing::Test
{
protected:
    // Timers need an event dispatcher, which a core application brings.
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    static ProjectManager& manager() { return ProjectManager::getInstance(); }
    static void resetManager();
    bool autoSaveTimerActive() const;

    // The project JSON text of a record as the container holds it.
    static QByteArray projectJson(ProjectInfo& info);
    // A container whose entries have exactly these names and contents
    // (names are written as given, hostile ones included).
    static void makeArchive(const QString& path, const QList<QPair<QString, QByteArray>>& entries);
    // A complete container: project JSON of a record named `name`, scene,
    // marker, plus any extra entries.
    void makeContainer(const QString& path, const QString& name,
                       const QList<QPair<QString, QByteArray>>& extra = {});

    ProjectSandbox sandbox;
    FakeWorkspace fake;
    MaterialCacheScope materialCache; // empty unless a test fills it
    MaterialDataCtrl& catalog = materialCache.cache();
};
