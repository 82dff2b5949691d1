#pragma once
// The fixture of the roads that start on an empty custom three-axis
// project: the program's own window at the roads' usual size, the
// workspace facade started afresh before and after each test, and a
// private folder for the files a road writes.

#include "tests/app/window/RoadSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/support/FacadeReset.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

class CustomDesignRoad : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        resetFacadeState();
        ASSERT_TRUE(files.isValid());
    }
    void TearDown() override
    {
        WindowFixture::TearDown();
        resetFacadeState();
    }

    // The window shown and active, then a new custom three-axis project
    // made by hand: its Design page in `design`.
    testing::AssertionResult openCustomDesign(roadsteps::DesignPage& design)
    {
        if (auto shown = showProgramWindow(1280, 900); !shown)
            return shown;
        return roadsteps::newCustom3AxisProject(*window, design);
    }

    QTemporaryDir files;
};
