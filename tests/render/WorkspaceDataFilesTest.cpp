// The workspace without its anti-aliasing files: it still builds, says so
// in one critical line and runs without the pass. The test moves a data file
// aside, so it runs from a data folder of its own that no other test
// program reads.
#include "tests/render/WorkspaceFixture.h"

#include "base/AppPaths.h"
#include "render/PostPass.h"
#include "scene/Scene.h"

#include <QFile>
#include <QString>
#include <QStringList>

namespace {

QStringList captured;

void captureMessages(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtCriticalMsg)
        captured.append(text);
}

// Moves a data file aside for the lifetime of the guard.
struct HiddenFile
{
    explicit HiddenFile(const QString& path) : path(path)
    {
        hidden = QFile::rename(path, path + ".hidden");
    }
    ~HiddenFile()
    {
        if (hidden)
            QFile::rename(path + ".hidden", path);
    }
    QString path;
    bool hidden = false;
};

using WorkspaceDataFiles = WorkspaceFixture;

} // namespace

TEST_F(WorkspaceDataFiles, MissingAntiAliasingFilesGiveTheCriticalLine)
{
    app.reset();
    const QString vertex = QString::fromUtf8(getAppDataPath("predefines/shaders/fxaa.vs"));
    const QString fragment = QString::fromUtf8(getAppDataPath("predefines/shaders/fxaa.fs"));
    {
        HiddenFile hidden(vertex);
        ASSERT_TRUE(hidden.hidden) << vertex.toStdString();
        captured.clear();
        const QtMessageHandler previous = qInstallMessageHandler(captureMessages);
        app = std::make_unique<Application>(1001, 700);
        qInstallMessageHandler(previous);
        EXPECT_EQ(app->fxaaPass, nullptr);
        ASSERT_EQ(captured.size(), 1);
        EXPECT_EQ(captured[0], "FXAA disabled because its shaders could not be loaded: " + vertex +
                                   " " + fragment);
        EXPECT_FALSE(app->developerPanelVisible);
        EXPECT_NE(scene().getMeshByName("grid"), nullptr);
    }
    app = std::make_unique<Application>(1001, 700);
    EXPECT_NE(app->fxaaPass, nullptr);
}
