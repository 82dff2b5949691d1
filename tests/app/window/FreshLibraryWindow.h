#pragma once
// The main window of a road that starts from a fresh data folder: the
// program's own style, the cutter library built from the program's seed as
// on a first start and read into the cutter store (which otherwise keeps
// the cutters an earlier test of the process read), and the facade's
// state put back before and after. The boxes the modal seam answered are
// there for a failure's message.

#include "app/window/ApplicationStyle.h"
#include "library/CutterLibraryStore.h"
#include "library/LibraryProvisioning.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/library/LibraryDbFixture.h"
#include "tests/support/FacadeReset.h"

#include <QApplication>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <string>

class FreshLibraryWindow : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        resetFacadeState();
        applyApplicationStyle(*qApp);
        library = std::make_unique<librarytest::LibraryFile>();
        ASSERT_EQ(LibraryProvisioning().ensure().status, LibraryProvisioning::Status::Created);
        CutterLibraryStore::instance().getAllToolListFromDatabase();
    }
    void TearDown() override
    {
        WindowFixture::TearDown();
        library.reset();
        resetFacadeState();
    }

    // The window shown and a new project from the Home page's mode card
    // titled `mode`, until its Design page draws.
    testing::AssertionResult newProjectShown(const QString& mode)
    {
        if (!showProgramWindow(1280, 1000))
            return testing::AssertionFailure() << "the window does not show";
        return roadsteps::newSchemeProject(*window, mode, design);
    }

    // What the boxes said, each on a line of its own.
    std::string boxTexts() const { return roadsteps::saidInBoxes(script); }

    std::unique_ptr<librarytest::LibraryFile> library;
    roadsteps::DesignPage design;
};
