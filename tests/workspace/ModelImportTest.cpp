// Files into the scene through the facade: which import an extension asks
// for, layer ids, names and colours from the project's counter, unique
// names per list, placement by the project's options, and real STL files
// through the workspace's loader.

#include "tests/support/FacadeView.h"
#include "tests/workspace/FacadeScene.h"

#include "tests/import/ImportFiles.h"

#include "import/LoadingManager.h"
#include "model/Coordinates.h"
#include "project/ProjectManager.h"
#include "scene/GridMesh.h"
#include "workspace/ImportLayers.h"
#include "workspace/Interaction.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFileInfo>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using facadetest::FacadeScene;

// A loader that reads nothing from disk: each file name gives the meshes
// scripted for it (name, kind, box), and every request is recorded.
class ScriptedLoader : public LoadingManager
{
public:
    // One mesh to be made for a file. The two corners default to a 10 x 10 x 10 box at the origin,
    // so a test that doesn't care about size can write just {"part"}.
    struct Part
    {
        std::string name;
        int kind = MeshType::Model;
        glm::vec3 low{0.0f};
        glm::vec3 high{10.0f};
    };

    // The request is recorded before the lookup, so a file nobody scripted still counts as asked
    // for and simply yields no meshes. Tests can then tell "never reached the loader" from "loaded
    // but empty". The meshes are new on each call and belong to the caller from then on.
    std::vector<Mesh*> load(const std::wstring& path, LoadFormat format, bool) override
    {
        requests.emplace_back(QString::fromStdWString(path), format);
        std::vector<Mesh*> meshes;
        // Lookup uses the bare file name with its case kept, so /models/Part.STL finds the entry
        // "Part.STL" whatever folder the test names.
        const auto found = parts.find(QFileInfo(QString::fromStdWString(path)).fileName());
        if (found == parts.end())
            return meshes;
        for (const Part& part : found->second) {
            auto* geometry = new Geometry();
            geometry->drawMode = Geometry::kLines;
            // Two points are enough: the bounding box computed from them spans exactly low to
            // high, which makes sizes and centres after placement easy to predict.
            geometry->position.data = {part.low, part.high};
            auto* mesh = new Mesh(geometry, nullptr, MeshType::Model);
            // The mesh is constructed as a model and then given the scripted kind, so a test can
            // offer an import vectors or images without a real file of that sort.
            mesh->kind = part.kind;
            mesh->name = part.name;
            mesh->updateBoundingBox();
            meshes.push_back(mesh);
        }
        return meshes;
    }

    std::map<QString, std::vector<Part>> parts;
    // Full path and requested format in call order, so back() is the latest import and size()
    // tells whether an import got as far as the loader.
    std::vector<std::pair<QString, LoadFormat>> requests;
};

// Gives each test a freshly reset project with one coordinate system, a grid of known size and the
// scripted loader in place of the workspace's own.
class ModelImport : public importtest::ImportFolder
{
protected:
    void SetUp() override
    {
        ImportFolder::SetUp();
        ProjectManager::getInstance().resetProjectInfo();
        ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
        coordinates = new Coordinates();
        // Filing the system under the current machining angle is what makes it the current one. An
        // import with no entry for that angle reads nothing, as the first test checks.
        project.lstCoordinate.insert(project.emCurMachiningAngle, coordinates);
        project.stModelAutoProcess = ModelAutoProcess();
        // Turning and aligning are switched off so that boxes stay where the script put them; a
        // test that needs such an option sets it itself. Scaling keeps its default here.
        project.stModelAutoProcess.bAutoRotate = false;
        project.stModelAutoProcess.bAutoAlign = false;
        project.stModelAutoProcess.bAutoAlign2D = false;
        auto* grid = dynamic_cast<GridMesh*>(work.scene()->getMeshByName("grid"));
        ASSERT_NE(grid, nullptr);
        // The grid covers 100 x 60 in X and Y, so its centre is (50, 30). The placement test
        // expects aligned models and images at that point.
        grid->changeTo(glm::vec3(0.0f, 0.0f, -20.0f), glm::vec3(100.0f, 60.0f, 0.0f));
        auto scripted = std::make_unique<ScriptedLoader>();
        // The raw pointer must be taken before ownership moves on, because the test goes on
        // scripting files through it after the workspace holds the loader.
        loader = scripted.get();
        fakeLoader = std::move(scripted);
        // Installs the scripted loader and keeps the workspace's own in one step; fakeLoader is
        // left empty afterwards.
        realLoader = std::exchange(work.app.loadingManager, std::move(fakeLoader));
    }
    void TearDown() override
    {
        work.app.loadingManager = std::move(realLoader);
        // The project is a singleton that outlives the test, so layers and options are cleared
        // here as well as in SetUp to keep them from leaking into other suites.
        ProjectManager::getInstance().resetProjectInfo();
        ImportFolder::TearDown();
    }

    ProjectInfo& project() { return ProjectManager::getInstance().getProjectInfo(); }
    // A swap rather than a move: the scripted loader stays alive in realLoader, so the loader
    // pointer does not dangle while real files are read.
    void useRealLoader() { std::swap(work.app.loadingManager, realLoader); }

    FacadeScene work;
    // The initialiser reads work, so this member has to stay declared after it. The facade is the
    // process-wide instance, here given this fixture's view.
    Interaction* facade =
        &facadeWorkingWith(*Interaction::getInstance(), work.app.workspaceView.get());
    Coordinates* coordinates = nullptr;
    ScriptedLoader* loader = nullptr;
    std::unique_ptr<LoadingManager> fakeLoader;
    std::unique_ptr<LoadingManager> realLoader;
};

TEST_F(ModelImport, ExtensionChoosesTheImportLowerCasedAndOthersDoNothing)
{
    struct Row
    {
        const char* file;
        int kind;
    };
    // -1 stands for "no import". Just the text after the last dot counts, so part.stl.bak is
    // refused, and a dot in a folder name, as in dir.stl/file, does not make an extension.
    const Row rows[] = {{"Part.STL", importlayers::ModelLayerKind},
                        {"part.stl.bak", -1},
                        {"a.Dxf", importlayers::DrawingLayer},
                        {"b.svg", importlayers::DrawingLayer},
                        {"m.stp", importlayers::ModelLayerKind},
                        {"p.JPEG", importlayers::ImageLayer},
                        {"board.gtl", importlayers::BoardLayer},
                        {"drill.txt", importlayers::BoardLayer},
                        {"notes", -1},
                        {"dir.stl/file", -1}};
    for (const Row& row : rows)
        EXPECT_EQ(importlayers::layerKindFor(row.file), row.kind) << row.file;

    loader->parts["Part.STL"] = {{"part"}};
    facade->importModelFile("/models/part.stl.bak");
    // An unsupported extension is turned away before the loader is called, not after an empty
    // load.
    EXPECT_TRUE(loader->requests.empty());
    facade->importModelFile("/models/Part.STL");
    ASSERT_EQ(project().lst3DModels.size(), 1);
    EXPECT_EQ(project().lst3DModels[0]->getName(), "Part.STL");
    EXPECT_EQ(static_cast<int>(project().lst3DModels[0]->getType()), 3);
    EXPECT_EQ(project().lst3DModels[0]->getColor(), QColor("#FBFDFD"));

    // A .txt file is read as a board layer, whatever it holds.
    loader->parts["drill.txt"] = {{"holes", MeshType::Vector2D}};
    facade->importModelFile("/boards/drill.txt");
    // Two requests, not three: Part.STL and drill.txt were read, the .bak file was not.
    ASSERT_EQ(loader->requests.size(), 2u);
    EXPECT_EQ(loader->requests.back().second, LoadFormat::Gerber);
    ASSERT_EQ(coordinates->getGraphics().size(), 1);
    EXPECT_EQ(static_cast<int>(coordinates->getGraphics()[0]->getType()), 2);

    // Without a current coordinate system nothing is read.
    project().emCurMachiningAngle = 3;
    facade->importModelFile("/models/Part.STL");
    // SetUp filed its system under the earlier angle, so after the change there is no current one.
    // The count staying at two shows the import gives up before loading.
    EXPECT_EQ(loader->requests.size(), 2u);
}

TEST_F(ModelImport, AModelFileRedrawsTheStockBoundaryEvenWhenItGivesNothing)
{
    StockInfo& stock = project().stStockInfo;
    stock.StockShape = StockShapeType::Square;
    stock.length = 100;
    stock.width = 60;
    stock.height = 20;
    facade->importModelFile("/models/empty.stl");
    EXPECT_TRUE(project().lst3DModels.isEmpty());
    // The stock of 100 x 60 x 20 gives half sizes 50, 30 and 10. The file has no script, so the
    // boundary was redrawn although no layer came of it.
    EXPECT_EQ(work.scene()->stockBoundary.halfSize, glm::vec3(50.0f, 30.0f, 10.0f));

    // The model's meshes take the boundary's effect; drawings never do.
    loader->parts["plate.stl"] = {{"plate"}};
    loader->parts["outline.dxf"] = {{"outline", MeshType::Vector2D}};
    // The drawing goes in first, so it is already in the scene when the model import redraws the
    // boundary. The check below then also covers that import leaving existing drawings alone.
    facade->importModelFile("/drawings/outline.dxf");
    facade->importModelFile("/models/plate.stl");
    ASSERT_EQ(project().lst3DModels.size(), 1);
    ASSERT_EQ(coordinates->getGraphics().size(), 1);
    // Yields null for a layer without meshes, so the assertions below report it instead of front()
    // being called on an empty list.
    auto firstMesh = [this](const Graphics* layer) {
        const std::vector<std::string> uuids = layer->getMeshesUuidList();
        return uuids.empty() ? nullptr : work.scene()->getMeshById(uuids.front());
    };
    Mesh* plate = firstMesh(project().lst3DModels[0]);
    Mesh* outline = firstMesh(coordinates->getGraphics()[0]);
    ASSERT_NE(plate, nullptr);
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(plate->stockBoundaryEffect);
    EXPECT_FALSE(outline->stockBoundaryEffect);
}

TEST_F(ModelImport, DrawingLayersTakeIdsNamesAndPaletteFromTheCounter)
{
    // Each scripted mesh becomes a layer of its own. Starting from 7 the three take ids 7, 8 and
    // 9, and the counter ends at 10, ready for the next layer.
    loader->parts["a.dxf"] = {
        {"L1", MeshType::Vector2D}, {"L2", MeshType::Vector2D}, {"dir/L3", MeshType::Vector2D}};
    project().nGraphihcessMaxNum = 7;
    facade->importModelFile("/drawings/a.dxf");

    const QList<Graphics*> layers = coordinates->getGraphics();
    ASSERT_EQ(layers.size(), 3);
    // The usual name is file--mesh. A slash in the mesh name cuts away everything before it, the
    // file prefix included, so "dir/L3" ends up as plain "L3".
    const char* names[] = {"a.dxf--L1", "a.dxf--L2", "L3"};
    const char* colours[] = {"#F9429D", "#02B1FE", "#FF85A2"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(layers[i]->getId(), 7 + i);
        EXPECT_EQ(layers[i]->getName(), names[i]);
        EXPECT_EQ(layers[i]->getColor(), QColor(colours[i]));
        EXPECT_EQ(static_cast<int>(layers[i]->getType()), 1);
        EXPECT_TRUE(layers[i]->getShowState());
        EXPECT_FALSE(layers[i]->getActiveState());
        ASSERT_EQ(layers[i]->getMeshesUuidList().size(), 1u);
        EXPECT_NE(work.scene()->getMeshById(layers[i]->getMeshesUuidList()[0]), nullptr);
    }
    EXPECT_EQ(project().nGraphihcessMaxNum, 10);
    EXPECT_TRUE(project().lst3DModels.isEmpty());
    // A drawing leaves the format to the loader, unlike a board file, which is requested as Gerber
    // explicitly.
    EXPECT_EQ(loader->requests.front().second, LoadFormat::ByExtension);
    EXPECT_EQ(importlayers::paletteColour(14), QColor("#8038FA"));
}

TEST_F(ModelImport, NamesAreNumberedWithinTheirOwnList)
{
    loader->parts["part.stl"] = {{"part"}};
    for (int i = 0; i < 3; ++i)
        facade->importModelFile("/models/part.stl");
    ASSERT_EQ(project().lst3DModels.size(), 3);
    EXPECT_EQ(project().lst3DModels[0]->getName(), "part.stl");
    EXPECT_EQ(project().lst3DModels[1]->getName(), "part.stl(1)");
    EXPECT_EQ(project().lst3DModels[2]->getName(), "part.stl(2)");

    // A drawing layer of the same name does not count against a model, and
    // the reverse.
    EXPECT_EQ(facade->reGraphicsName("/other/part.stl", true), "part.stl");
    auto* drawing = new Graphics();
    drawing->setName("x.dxf");
    // The flag of reGraphicsName picks the list to compare with: true looks at the drawing layers,
    // false at the models. The same name is therefore free in one list and numbered in the other.
    coordinates->setGraphics({drawing});
    EXPECT_EQ(facade->reGraphicsName("/x.dxf", false), "x.dxf");
    EXPECT_EQ(facade->reGraphicsName("/x.dxf", true), "x.dxf(1)");
    // A name with placeholders in it is numbered as it stands.
    drawing->setName("%2.dxf");
    // Chained QString::arg calls on "%1(%2)" would give "1.dxf(1)" here, because the second call
    // also replaces the %2 that came in with the name.
    EXPECT_EQ(facade->reGraphicsName("/%2.dxf", true), "%2.dxf(1)");
}

TEST_F(ModelImport, PlacementFollowsTheProjectOptions)
{
    // A 100 mm model far off the stock: an .stl is scaled and not aligned
    // with the scale option alone, a STEP model never scaled but aligned.
    project().stStockInfo.StockShape = Square;
    project().stStockInfo.length = 50.0;
    project().stStockInfo.width = 50.0;
    project().stStockInfo.height = 50.0;
    project().stModelAutoProcess.bAutoScale = true;
    // A cube with sides of 100 centred at x = 250, twice the stock's 50 in each direction and well
    // away from the grid's centre.
    const ScriptedLoader::Part big{"big", MeshType::Model, glm::vec3(200.0f, 0.0f, 0.0f),
                                   glm::vec3(300.0f, 100.0f, 100.0f)};
    loader->parts["big.stl"] = {big};
    loader->parts["big.step"] = {big};

    facade->importModelFile("/m/big.stl");
    Mesh* scaled = work.scene()->getMeshById(project().lst3DModels[0]->getMeshesUuidList()[0]);
    // The box is recomputed before it is read, so the check does not depend on the import having
    // refreshed it after placing the mesh.
    scaled->updateBoundingBox();
    const glm::AABB scaledBox = scaled->getWorldBounds();
    // 45 is nine tenths of the stock's 50, a factor of 0.45 on the 100 wide model. The centre
    // staying at 250 shows that scaling happens about the model's own centre.
    EXPECT_NEAR(scaledBox.getDiagonal().x, 45.0f, 0.01f);
    EXPECT_NEAR(scaledBox.getCenter().x, 250.0f, 0.01f);

    facade->importModelFile("/m/big.step");
    Mesh* step = work.scene()->getMeshById(project().lst3DModels[1]->getMeshesUuidList()[0]);
    step->updateBoundingBox();
    const glm::AABB stepBox = step->getWorldBounds();
    EXPECT_NEAR(stepBox.getDiagonal().x, 100.0f, 0.01f);
    // The grid's centre is (50, 30). The align option is off in this fixture, so the move comes
    // from the file being a STEP model.
    EXPECT_NEAR(stepBox.getCenter().x, 50.0f, 0.01f);
    EXPECT_NEAR(stepBox.getCenter().y, 30.0f, 0.01f);
    EXPECT_TRUE(facade->getSelectedMeshes().empty());

    // Images are centred on the stock for the current origin choice.
    loader->parts["photo.png"] = {{"photo", MeshType::Image, glm::vec3(-30.0f, -30.0f, 0.0f),
                                   glm::vec3(-10.0f, -10.0f, 0.0f)}};
    facade->importModelFile("/pictures/photo.png");
    ASSERT_EQ(coordinates->getGraphics().size(), 1);
    Mesh* image = work.scene()->getMeshById(coordinates->getGraphics()[0]->getMeshesUuidList()[0]);
    image->updateBoundingBox();
    // The picture's box was centred at (-20, -20), so reaching (50, 30) takes a real move in both
    // directions.
    EXPECT_NEAR(image->getWorldBounds().getCenter().x, 50.0f, 0.01f);
    EXPECT_NEAR(image->getWorldBounds().getCenter().y, 30.0f, 0.01f);
    EXPECT_TRUE(facade->getSelectedMeshes().empty());
}

// A model keeps the orientation of its file unless the project's option to
// turn its long axis horizontal is on (the default): then its longest
// extent is turned onto X, about Z when it lies along Y, about Y when it
// stands up.
class ImportOrientation : public ModelImport
{
protected:
    // Imports one file with the turn option set beforehand and returns the size of the resulting
    // box. It reads the newest layer, because layers pile up when a test calls it several times.
    glm::vec3 importedSize(const char* file, bool turn)
    {
        project().stModelAutoProcess.bAutoRotate = turn;
        facade->importModelFile(file);
        Mesh* mesh =
            work.scene()->getMeshById(project().lst3DModels.back()->getMeshesUuidList()[0]);
        mesh->updateBoundingBox();
        return mesh->getWorldBounds().getDiagonal();
    }
};

TEST_F(ImportOrientation, TheLongAxisIsTurnedOntoXOnlyWhenTheProjectAsks)
{
    EXPECT_TRUE(ModelAutoProcess().bAutoRotate);
    // With the turn on, 10 x 20 x 5 becomes 20 x 10 x 5 (X and Y trade places) and 10 x 5 x 20
    // becomes 20 x 5 x 10 (X and Z do). A box already longest in X is left as it is.
    const struct
    {
        const char* file;
        glm::vec3 size;
        bool turn;
        glm::vec3 expected;
    } cases[] = {
        {"/m/long-y.stl", {10, 20, 5}, false, {10, 20, 5}},
        {"/m/long-y.stl", {10, 20, 5}, true, {20, 10, 5}},
        {"/m/tall.stl", {10, 5, 20}, true, {20, 5, 10}},
        {"/m/long-x.stl", {20, 10, 5}, true, {20, 10, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + std::string(c.turn ? " turned" : " as drawn"));
        // Assigning replaces the earlier script, so the two cases sharing long-y.stl do not add up
        // to two meshes.
        loader->parts[QFileInfo(c.file).fileName()] = {
            {"box", MeshType::Model, glm::vec3(0.0f), c.size}};
        const glm::vec3 size = importedSize(c.file, c.turn);
        EXPECT_NEAR(size.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(size.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(size.z, c.expected.z, 1e-3f);
    }
}

TEST_F(ModelImport, RealStlFilesImportAndATruncatedOneIsRefused)
{
    useRealLoader();
    // Two parallel triangles, 20 long and 10 wide, at heights 0 and 5. The 20 in X is what the
    // loop checks for both encodings.
    const std::vector<std::array<float, 9>> triangles{{0, 0, 0, 20, 0, 0, 0, 10, 0},
                                                      {0, 0, 5, 20, 0, 5, 0, 10, 5}};
    const std::string ascii = write("ascii.stl", importtest::asciiStl(triangles));
    const std::string binary = write("binary.stl", importtest::binaryStl(2, triangles));
    std::string cut = importtest::binaryStl(2, triangles);
    // A triangle takes 50 bytes in a binary STL, so dropping 30 leaves the second record
    // incomplete while the first is still whole.
    cut.resize(cut.size() - 30);
    const std::string truncated = write("truncated.stl", cut);

    for (const std::string& file : {ascii, binary}) {
        facade->importModelFile(QString::fromStdString(file));
        ASSERT_FALSE(project().lst3DModels.isEmpty()) << file;
        Graphics* layer = project().lst3DModels.back();
        EXPECT_EQ(layer->getName(), QFileInfo(QString::fromStdString(file)).fileName());
        ASSERT_FALSE(layer->getMeshesUuidList().empty());
        Mesh* mesh = work.scene()->getMeshById(layer->getMeshesUuidList()[0]);
        ASSERT_NE(mesh, nullptr);
        mesh->updateBoundingBox();
        EXPECT_NEAR(mesh->getWorldBounds().getDiagonal().x, 20.0f, 0.01f) << file;
    }
    // Taken after the two good imports, so the refused file is measured against them: it must add
    // no layer, not even the one intact triangle, and use up no id.
    const int layers = project().lst3DModels.size();
    const int counter = project().nGraphihcessMaxNum;
    facade->importModelFile(QString::fromStdString(truncated));
    EXPECT_EQ(project().lst3DModels.size(), layers);
    EXPECT_EQ(project().nGraphihcessMaxNum, counter);
    EXPECT_FALSE(work.app.loadingManager->lastError().empty());
}

} // namespace
