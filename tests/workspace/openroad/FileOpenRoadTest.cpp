// End to end on a headless workspace: real STL, STEP, SVG and two-layer DXF
// files written by the test go through the facade's model and drawing
// imports and give their layers and meshes in the active coordinate system,
// growing the loader's content box; a truncated copy of each changes
// nothing and leaves its error with the loader.
#include "tests/import/ImportFiles.h"
#include "tests/support/FacadeView.h"

#include "tests/support/FacadeReset.h"
#include "tests/support/HeadlessWorkspace.h"

#include "model/Coordinates.h"
#include "project/ProjectManager.h"
#include "scene/AxisNodeMesh.h"
#include "workspace/Interaction.h"

#include "tests/workspace/openroad/StepBoxFile.h"

#include <gtest/gtest.h>

namespace {

class FileOpenRoad : public importtest::ImportFolder
{
protected:
    void SetUp() override
    {
        ImportFolder::SetUp();
        resetFacadeState();
        ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
        project.lstCoordinate.insert(project.emCurMachiningAngle, new Coordinates());
    }
    void TearDown() override
    {
        resetFacadeState();
        ImportFolder::TearDown();
    }

    DrawnVector<Mesh*>& system()
    {
        return workspace.mainScene->getCoordinateById(workspace.coordinateId)->children;
    }

    HeadlessWorkspace workspace;
};

// What one file is, how the page imports it and what it must give.
struct OpenCase
{
    const char* name;
    bool model;            // import3DModel, else importVectorModel
    std::size_t layers;    // entries of the import result
    glm::vec3 boxSize;     // of the content box it leaves, alone in the workspace
    std::size_t keepBytes; // the truncated copy keeps this many bytes
};

std::string dxfPairs(std::initializer_list<std::pair<int, const char*>> pairs)
{
    std::string s;
    for (const auto& [code, value] : pairs)
        s += std::to_string(code) + "\n" + value + "\n";
    return s;
}

std::string dxfLine(const char* layer, const char* x0, const char* y0, const char* x1,
                    const char* y1)
{
    return dxfPairs(
        {{0, "LINE"}, {8, layer}, {10, x0}, {20, y0}, {30, "0"}, {11, x1}, {21, y1}, {31, "0"}});
}

std::string contentOf(const OpenCase& c, const std::string& path)
{
    const std::string name = c.name;
    if (name == "part.stl")
        return importtest::binaryStl(
            2, {{0, 0, 0, 40, 0, 0, 0, 10, 0}, {0, 0, 5, 40, 0, 5, 0, 10, 5}});
    if (name == "box.step")
        return writeStepBox(path);
    if (name == "drawing.svg")
        // 72 px wide and 36 high at the importer's 72 px per inch: 25.4 x 12.7 mm.
        return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"72\" "
               "height=\"36\">\n<rect x=\"0\" y=\"0\" width=\"72\" height=\"36\"/>\n"
               "<path d=\"M10 10 L60 20\"/>\n</svg>\n";
    return dxfPairs({{0, "SECTION"}, {2, "ENTITIES"}}) + dxfLine("cut", "0", "0", "25", "0") +
           dxfLine("cut", "25", "0", "25", "15") + dxfLine("engrave", "5", "5", "10", "5") +
           dxfPairs({{0, "ENDSEC"}, {0, "EOF"}});
}

TEST_F(FileOpenRoad, RealFilesGiveTheirLayersAndATruncatedCopyChangesNothing)
{
    const OpenCase cases[] = {
        {"part.stl", true, 1, {40.0f, 10.0f, 5.0f}, 84 + 30},
        {"box.step", true, 1, {30.0f, 20.0f, 10.0f}, 600},
        {"drawing.svg", false, 1, {25.4f, 12.7f, 0.0f}, 90},
        {"layers.dxf", false, 2, {25.0f, 15.0f, 0.0f}, 40},
    };
    Interaction& facade = facadeWorkingWith(*Interaction::getInstance(), &workspace);
    int nextId = 1;
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path(c.name);
        const std::string bytes = contentOf(c, file);
        write(c.name, bytes);
        const std::string cutName = std::string("cut-") + c.name;
        const std::string cut = write(cutName, bytes.substr(0, c.keepBytes));

        // The box starts empty for each file, so it shows that file alone;
        // the scene keeps owning what earlier files loaded.
        workspace.files.loadedMeshes.clear();
        workspace.files.contentBox = glm::AABB();
        const std::size_t before = system().size();
        QList<QString> names;
        const Interaction::ImportResult result =
            c.model ? facade.import3DModel(QString::fromStdString(file), nextId)
                    : facade.importVectorModel(QString::fromStdString(file), nextId, names, false);
        ASSERT_EQ(result.size(), c.layers) << workspace.files.lastError();
        std::size_t meshes = 0;
        for (const auto& [id, uuids] : result) {
            EXPECT_GE(id, nextId);
            for (const std::string& uuid : uuids) {
                Mesh* mesh = workspace.mainScene->getMeshById(uuid);
                ASSERT_NE(mesh, nullptr);
                EXPECT_EQ(mesh->parent, static_cast<Mesh*>(workspace.mainScene->getCoordinateById(
                                            workspace.coordinateId)));
                ++meshes;
            }
        }
        EXPECT_EQ(system().size(), before + meshes);
        if (!c.model) {
            EXPECT_EQ(std::size_t(names.size()), c.layers);
        }
        const glm::vec3 size = workspace.files.contentBox.max - workspace.files.contentBox.min;
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(size[axis], c.boxSize[axis], 0.01f) << "axis " << axis;
        EXPECT_TRUE(workspace.files.lastError().empty());
        nextId += int(c.layers);

        // The truncated copy: no layer, no mesh, the same box, a reason.
        const glm::AABB box = workspace.files.contentBox;
        const std::vector<Mesh*> loaded = workspace.files.loadedMeshes;
        const std::size_t kept = system().size();
        const Interaction::ImportResult none =
            c.model ? facade.import3DModel(QString::fromStdString(cut), nextId)
                    : facade.importVectorModel(QString::fromStdString(cut), nextId, names, false);
        EXPECT_TRUE(none.empty());
        EXPECT_TRUE(names.isEmpty() || c.model);
        EXPECT_EQ(system().size(), kept);
        EXPECT_EQ(workspace.files.loadedMeshes, loaded);
        EXPECT_EQ(workspace.files.contentBox.min, box.min);
        EXPECT_EQ(workspace.files.contentBox.max, box.max);
        EXPECT_FALSE(workspace.files.lastError().empty());
        EXPECT_EQ(facade.view().openError(), workspace.files.lastError());
    }
}

} // namespace
