#pragma once
// A workspace built without a GL context, with a core application for the
// project manager's timers and the project's changed mark reset around each
// test. The data folder beside the test program holds our shader and icon
// files.

#include "workspace/Application.h"

#include "project/ProjectManager.h"
#include "workspace/commands/CommandManager.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

class WorkspaceFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "WorkspaceOwnerTest";
            static char* argv[] = {name, nullptr};
            new QCoreApplication(argc, argv); // lives for the whole process
        }
    }

    void SetUp() override
    {
        ProjectManager::getInstance().setIsProjectChanged(false);
        app = std::make_unique<Application>(1001, 700);
    }

    void TearDown() override
    {
        app.reset();
        ProjectManager::getInstance().setIsProjectChanged(false);
    }

    Scene& scene() { return *app->scene; }

    std::unique_ptr<Application> app;
};
