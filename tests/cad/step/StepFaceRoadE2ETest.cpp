// From a STEP file to the face records of the loaded model: a box with a
// blind bore and a through bore, written by the geometry library and read
// back through the loader, also under a locale with a decimal comma.

#include "geometry/MathConstants.h"
#include "tests/import/ImportFiles.h"

#include "cad/step/StepFaceSelection.h"
#include "geometry/FileHelper.h"
#include "import/LoadingManager.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "tests/support/StepKit.h"

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

namespace {

using importtest::ImportFolder;

class StepFaceRoad : public ImportFolder
{
protected:
    void SetUp() override
    {
        ImportFolder::SetUp();
        Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
        const char* current = std::setlocale(LC_ALL, nullptr);
        savedLocale = current ? current : "C";
    }
    void TearDown() override
    {
        std::setlocale(LC_ALL, savedLocale.c_str());
        ImportFolder::TearDown();
    }

    std::string savedLocale;
};

TEST_F(StepFaceRoad, BlindAndThroughBoresBecomeHolesOfTheLoadedModel)
{
    using namespace brenwick::test::stepkit;
    // 40 x 20 x 16: a blind bore of radius 3 and depth 10, a through bore
    // of radius 4.
    const std::string file = path("bored block.step");
    std::setlocale(LC_ALL, "C");
    ASSERT_TRUE(writeStep(boxWithBores(40, 20, 16, {{10, 10, 3, 10}, {30, 10, 4, 0}}), file));

    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        if (!std::setlocale(LC_ALL, locale)) {
            std::setlocale(LC_ALL, "C");
            continue; // the comma locale is not installed here
        }
        LoadingManager loader;
        const std::vector<Mesh*> meshes =
            loader.load(Utility::utf8ToWstring(file), LoadFormat::ByExtension);
        std::setlocale(LC_ALL, "C");
        ASSERT_EQ(meshes.size(), 1u) << loader.lastError();
        Mesh* faces = nullptr;
        for (Mesh* child : meshes.front()->children)
            if (child->name == "Faces")
                faces = child;
        ASSERT_NE(faces, nullptr);

        int walls = 0;
        for (const StepFaceRecord& r : faces->stepFaceCache->stepFaceRecords) {
            if (r.surfaceKind != StepSurfaceKind::Cylinder)
                continue;
            ++walls;
            const bool blind = std::abs(r.radius - 3.0) < 1e-6;
            SCOPED_TRACE(blind ? "blind" : "through");
            EXPECT_TRUE(r.isInternal);
            EXPECT_EQ(r.angularSpan, Math::kTwoPi);
            EXPECT_TRUE(r.inClosedHole);
            EXPECT_EQ(r.closedHoleId, blind ? 1 : 2);
            EXPECT_EQ(r.closedHoleHasFloor, blind);
            EXPECT_NEAR(r.closedHoleRadius, blind ? 3.0 : 4.0, 1e-6);
            // Wall heights come from bounding boxes widened by the model
            // tolerance.
            EXPECT_NEAR(r.closedHoleDepth, blind ? 10.0 : 16.0, 0.01);
        }
        EXPECT_EQ(walls, 2);
        loader.release();
    }
}

} // namespace
