// The loader's choice of reader, its record of what it returned, the content
// box and the all-or-nothing failure road.

#include "tests/import/ImportFiles.h"

#include "geometry/FileHelper.h"
#include "import/LoadingManager.h"
#include "scene/Mesh.h"

#include <gtest/gtest.h>

namespace {

using importtest::ImportFolder;

const std::array<float, 9> kTriangle{0, 0, 0, 4, 0, 0, 0, 2, 0};

class ModelLoader : public ImportFolder
{
protected:
    // Tests here do not delete what load() returns, since the loader holds the same pointers in
    // loadedMeshes until release(). The last test has already released by now, so a second call on
    // an empty record must be harmless. The base call is needed to remove the folder.
    void TearDown() override
    {
        loader.release();
        ImportFolder::TearDown();
    }
    std::vector<Mesh*> load(const std::string& utf8, LoadFormat format = LoadFormat::ByExtension)
    {
        return loader.load(Utility::utf8ToWstring(utf8), format);
    }

    LoadingManager loader;
};

TEST_F(ModelLoader, RoutesByLowerCasedExtensionAndLogsIt)
{
    struct Case
    {
        const char* name;
        LoadFormat format;
        const char* logged; // the extension line, or "" for none
        const char* error;  // the start of lastError()
    };
    // The explicit Gerber format wins over the name: board.dxf is logged as .gbr. A name that is
    // only a dot and letters counts as having no extension, and an explicit format does not rescue
    // it.
    const Case cases[] = {
        {"Part.DXF", LoadFormat::ByExtension, ".dxf", "DXF file could not be read"},
        {"Part.Dxf", LoadFormat::ByExtension, ".dxf", "DXF file could not be read"},
        {"board.dxf", LoadFormat::Gerber, ".gbr", "The file holds nothing that could be imported"},
        {"top.CMP", LoadFormat::ByExtension, ".cmp",
         "The file holds nothing that could be imported"},
        {"b.sol", LoadFormat::ByExtension, ".sol", "The file holds nothing that could be imported"},
        {"holes.drl", LoadFormat::ByExtension, ".drl",
         "The file holds nothing that could be imported"},
        {"notes.txt", LoadFormat::ByExtension, ".txt",
         "The file holds nothing that could be imported"},
        {"photo.png", LoadFormat::ByExtension, ".png", "Image file could not be decoded"},
        // Not an image extension: the general mesh reader refuses it.
        {"photo.jpeg", LoadFormat::ByExtension, ".jpeg", "error loading 3d model file: "},
        {"noextension", LoadFormat::ByExtension, "", "The file name has no extension"},
        {".dxf", LoadFormat::ByExtension, "", "The file name has no extension"},
        {".dxf", LoadFormat::Gerber, "", "The file name has no extension"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every file gets the same useless text, so the error tells which reader was chosen.
        const std::string file = write(c.name, "not a drawing\n");
        ::testing::internal::CaptureStdout();
        const std::vector<Mesh*> meshes = load(file, c.format);
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_TRUE(meshes.empty());
        const std::string logged =
            *c.logged ? std::string("extension is: ") + c.logged + " \n" : std::string();
        // Only the start is compared, as a reader may print more after the extension line.
        EXPECT_EQ(out.substr(0, logged.size()), logged);
        if (!*c.logged) {
            EXPECT_EQ(out, "");
        }
        // rfind with position 0 can match only at the start, so this is a prefix test; the general
        // mesh reader's message may go on after the colon.
        EXPECT_EQ(loader.lastError().rfind(c.error, 0), 0u) << loader.lastError();
    }
    EXPECT_TRUE(loader.loadedMeshes.empty());
    EXPECT_TRUE(loader.contentBox.isEmpty());
}

TEST_F(ModelLoader, MissingFileReturnsNothingSilently)
{
    ::testing::internal::CaptureStdout();
    // The name has an extension, yet no extension line may appear: existence is checked before the
    // format is chosen and logged.
    EXPECT_TRUE(load(path("absent.stl")).empty());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(loader.lastError(), "File not found: " + path("absent.stl"));
}

TEST_F(ModelLoader, UnencodablePathIsReportedNotThrown)
{
    // 0xD800 is half of a surrogate pair and has no UTF-8 form alone. No such file is written, so
    // the message also shows that the path is converted before the file is looked for.
    const std::wstring bad = std::wstring(L"part") + wchar_t(0xD800) + L".stl";
    EXPECT_TRUE(loader.load(bad, LoadFormat::ByExtension).empty());
    EXPECT_EQ(loader.lastError(), "locale not supported");
}

TEST_F(ModelLoader, RecordsLoadsInOrderAndGrowsTheContentBox)
{
    const std::string a = write("a.stl", importtest::asciiStl({kTriangle}));
    const std::string b = write("b.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");

    const std::vector<Mesh*> first = load(a);
    ASSERT_EQ(first.size(), 1u) << loader.lastError();
    EXPECT_EQ(loader.lastError(), "");
    // Centred: the 4 x 2 triangle spans -2..2 by -1..1.
    EXPECT_NEAR(loader.contentBox.min.x, -2.0f, 1e-6f);
    EXPECT_NEAR(loader.contentBox.max.y, 1.0f, 1e-6f);

    // A failed load between them changes nothing.
    const std::string damaged = write("c.stl", importtest::binaryStl(3, {kTriangle}));
    const glm::AABB before = loader.contentBox;
    EXPECT_TRUE(load(damaged).empty());
    EXPECT_EQ(loader.lastError(), "STL file is damaged");
    EXPECT_EQ(loader.loadedMeshes, first);
    // A tolerance of 0 asks for the very same box.
    EXPECT_TRUE(loader.contentBox.isSimilarTo(before, 0.0f));

    // Moved between the loads to tell a growing box from a rebuilt one. Rebuilt from the meshes as
    // they stand now, it would reach x = 12; the expected maximum stays 2. The second triangle is
    // 1 by 1 and lies within the first extent, so it adds nothing.
    first.front()->setPosLocal({10.0f, 0.0f, 0.0f});
    const std::vector<Mesh*> second = load(b);
    ASSERT_EQ(second.size(), 1u) << loader.lastError();
    const std::vector<Mesh*> expected{first.front(), second.front()};
    EXPECT_EQ(loader.loadedMeshes, expected);
    // The box keeps the first load's extent as it was loaded and adds the
    // second's world box.
    EXPECT_NEAR(loader.contentBox.min.x, -2.0f, 1e-6f);
    EXPECT_NEAR(loader.contentBox.max.x, 2.0f, 1e-6f);
    EXPECT_NEAR(loader.contentBox.min.y, -1.0f, 1e-6f);

    // The pointers in first and second are not used after this.
    loader.release();
    EXPECT_TRUE(loader.loadedMeshes.empty());
}

} // namespace
