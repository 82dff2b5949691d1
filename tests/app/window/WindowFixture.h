#pragma once
// A main window with recording pages in a private home, with every modal
// box and file dialog answered by a script. The project manager is put back
// to "no project" before and after each test.

#include "app/shell/Translator.h"
#include "app/window/MainWindow.h"
#include "base/AppSettings.h"
#include "library/ui/CutterLibWgt.h"
#include "project/ProjectManager.h"
#include "tests/app/window/RecordingPages.h"
#include "tests/base/AppSandbox.h"
#include "tests/support/ModalScript.h"
#include "tests/support/WaitFor.h"
#include "widgets/MyMessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

inline void resetProjectManager()
{
    ProjectManager& manager = ProjectManager::getInstance();
    manager.resetProjectInfo();
    manager.setIsProjectChanged(false);
    manager.setIsHaveProject(false);
    manager.setIsNewProject(true);
    manager.setProjectPath(QString());
}

class WindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetProjectManager();
        QDir().mkpath(AppSettings::appDataDir());
        // No scene yet: a file of the smallest size a scene has stands for it.
        savedServices = ProjectManager::getInstance().services();
        installSceneStandIns();
    }

    // The Design page binds the facade, which installs the scene hooks of
    // the real workspace: a window that is never shown has none, so the
    // stand-ins go in again after the window is made.
    static void installSceneStandIns()
    {
        ProjectServices& services = ProjectManager::getInstance().services();
        services.saveScene = [](const QString& path, QString&) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(QByteArray(64, '\0')) == 64;
        };
        services.sceneBytes = [](std::string& bytes, QString&) {
            bytes.assign(64, '\0');
            return true;
        };
        services.loadScene = [](const QString&, QString&) { return true; };
    }
    void TearDown() override
    {
        delete window.data();
        // The cutter library's window is one per process, its groups built
        // once from the library the store read: a test's library file goes
        // with its test, and a group one test deleted must not be missing
        // from the next test's file. The next test builds its own window.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* cutters = qobject_cast<CutterLibWgt*>(top))
                delete cutters;
        resetProjectManager();
        ProjectManager::getInstance().services() = savedServices;
    }

    // The program's own main window as a user finds it after start: sized,
    // on screen and active, so keys typed into its fields reach them.
    ::testing::AssertionResult showProgramWindow(int width, int height)
    {
        window = new MainWindow(&translator, nullptr);
        window->resize(width, height);
        window->show();
        ::testing::AssertionResult shown =
            testwait::pumpUntil("the window on screen", [&] { return window->isVisible(); });
        if (!shown)
            return shown;
        window->activateWindow();
        return testwait::pumpUntil("the window active",
                                   [&] { return QApplication::activeWindow() == window; });
    }

    MainWindow* makeWindow()
    {
        window = new MainWindow(&translator, nullptr, recording.pages());
        installSceneStandIns();
        return window;
    }

    // A complete auto-save written by the project manager itself.
    QString makeAutoSave()
    {
        ProjectManager& manager = ProjectManager::getInstance();
        manager.setIsProjectChanged(true);
        manager.sltAutoSaveProject();
        manager.setIsProjectChanged(false);
        EXPECT_TRUE(manager.getIsTempPrj());
        return AppSettings::appDataDir() + QStringLiteral("/temp/autosave");
    }

    bool configHas(const char* key)
    {
        return AppSettings::openConfig()->contains(QString::fromLatin1(key));
    }

    QStringList boxTitles() const
    {
        QStringList titles;
        for (const auto& box : script.boxes)
            titles << box.title;
        return titles;
    }

    AppSandbox sandbox;
    ModalScript script;
    Translator translator;
    RecordingPages recording;
    QPointer<MainWindow> window;
    ProjectServices savedServices;
};
