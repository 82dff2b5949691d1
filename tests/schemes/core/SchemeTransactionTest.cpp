// The generation transaction over a headless workspace: a rollback takes
// the new operations' meshes out of the scene, clears the preview area,
// deletes the operations and calls back once; a commit leaves all as it is.

#include "tests/workspace/ClipboardScene.h"

#include "model/Paths.h"
#include "render/core/Geometry.h"
#include "scene/MeshType.h"
#include "schemes/core/ToolpathGenerationTransaction.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using clipboardtest::ClipboardScene;

namespace {

// An operation that counts its own destruction.
class CountedPath : public Paths
{
public:
    explicit CountedPath(int& deaths) : deaths(deaths) {}
    ~CountedPath() override { ++deaths; }

private:
    int& deaths;
};

std::size_t nodeCount(const Mesh* mesh)
{
    std::size_t count = 1;
    for (const Mesh* child : mesh->children)
        count += nodeCount(child);
    return count;
}

class SchemeTransaction : public ::testing::Test
{
protected:
    void SetUp() override { s.facade(); }
    // The undo's scene work through the facade, as the Design page gives it.
    ToolpathGenerationTransaction::SceneCleanup cleanup()
    {
        Interaction* facade = &s.facade();
        return {[facade](Paths* path) { facade->deletePathMeshesFromPaths(path); },
                [facade] { facade->clearPreviewArea(); }};
    }
    // What a run left standing is the test's: the coordinate system only
    // holds toolpath meshes, it does not own them.
    void TearDown() override
    {
        s.facade().clearPreviewArea();
        for (const std::string& id : meshIds)
            if (Mesh* mesh = s.scene().getMeshById(id)) {
                s.scene().remove(mesh);
                delete mesh;
            }
    }

    // A new operation with one toolpath mesh in the scene.
    Paths* newOperation(const std::string& name)
    {
        auto* path = new CountedPath(deaths);
        Mesh* mesh = s.node(MeshType::Toolpath, name);
        meshIds.push_back(mesh->uuid);
        path->setMapGcodeMeshesUuid({{0, {mesh->uuid}}});
        return path;
    }

    // An outline offset into the preview area; the number of nodes it
    // added.
    std::size_t showPreview()
    {
        auto* geometry = new Geometry();
        geometry->drawMode = Geometry::kLines;
        geometry->position.data = {glm::vec3(0, 0, 0), glm::vec3(20, 0, 0), glm::vec3(20, 20, 0),
                                   glm::vec3(0, 20, 0), glm::vec3(0, 0, 0)};
        auto* outline = new Mesh(geometry, nullptr, MeshType::Vector2D);
        s.system()->add(outline);
        outline->updateBoundingBox();
        const std::size_t before = nodeCount(s.system());
        s.facade().showPreviewArea({outline}, 2.0f, Interaction::OffsetOutside, 0.0f,
                                   glm::vec3(0.0f));
        return nodeCount(s.system()) - before;
    }

    std::size_t meshesLeft()
    {
        std::size_t left = 0;
        for (const std::string& id : meshIds)
            left += s.scene().getMeshById(id) != nullptr;
        return left;
    }

    ClipboardScene s;
    int deaths = 0;
    int callbacks = 0;
    std::vector<std::string> meshIds;
};

} // namespace

TEST_F(SchemeTransaction, RollbackUndoesTheWholeRun)
{
    const std::size_t preview = showPreview();
    ASSERT_GT(preview, 0u);
    QList<Paths*> paths{newOperation("a"), newOperation("b"), newOperation("c")};
    const std::size_t withPreview = nodeCount(s.system());
    ASSERT_EQ(meshesLeft(), 3u);
    {
        ToolpathGenerationTransaction transaction(paths, cleanup(), [&] {
            ++callbacks;
            EXPECT_TRUE(paths.isEmpty());
        });
        EXPECT_EQ(transaction.lastFailedIndex(), -1);
        // The failed index does not narrow the undo.
        transaction.setLastFailedIndex(0, "first");
        transaction.setLastFailedIndex(2, "third");
        EXPECT_EQ(transaction.lastFailedIndex(), 2);
        EXPECT_EQ(transaction.lastFailedText(), "third");
    }
    EXPECT_TRUE(paths.isEmpty());
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(meshesLeft(), 0u);
    EXPECT_EQ(nodeCount(s.system()), withPreview - preview);
}

TEST_F(SchemeTransaction, CommittedLeavesEverything)
{
    const std::size_t preview = showPreview();
    QList<Paths*> paths{newOperation("a"), newOperation("b")};
    const QList<Paths*> before = paths;
    const std::size_t nodes = nodeCount(s.system());
    {
        ToolpathGenerationTransaction transaction(paths, cleanup(), [&] { ++callbacks; });
        transaction.commit();
        EXPECT_TRUE(transaction.isCommitted());
    }
    EXPECT_EQ(paths, before);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(meshesLeft(), 2u);
    EXPECT_EQ(nodeCount(s.system()), nodes);
    EXPECT_GT(preview, 0u);
    qDeleteAll(paths);
}

TEST_F(SchemeTransaction, WithoutInteractionTheSceneStays)
{
    QList<Paths*> paths{newOperation("a"), nullptr, newOperation("b")};
    {
        ToolpathGenerationTransaction transaction(paths, {}, [&] { ++callbacks; });
    }
    EXPECT_TRUE(paths.isEmpty());
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(meshesLeft(), 2u);
}

TEST_F(SchemeTransaction, NullEntriesAndAnEmptyCallback)
{
    QList<Paths*> paths{nullptr, newOperation("a"), nullptr};
    {
        ToolpathGenerationTransaction transaction(paths, cleanup(), {});
    }
    EXPECT_TRUE(paths.isEmpty());
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(meshesLeft(), 0u);
}

TEST_F(SchemeTransaction, AnExceptionLeavingTheScopeRollsBack)
{
    QList<Paths*> paths{newOperation("a"), newOperation("b")};
    EXPECT_THROW(
        {
            ToolpathGenerationTransaction transaction(paths, cleanup(), [&] { ++callbacks; });
            transaction.setLastFailedIndex(1, "b");
            throw std::runtime_error("generator failed");
        },
        std::runtime_error);
    EXPECT_TRUE(paths.isEmpty());
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(meshesLeft(), 0u);
}

// A stage left out of a run goes at once, meshes and all; the committed
// rest stays, and one the list does not hold is not touched.
TEST_F(SchemeTransaction, ADroppedOperationGoesAndTheRestCommits)
{
    Paths* roughing = newOperation("roughing");
    Paths* finishing = newOperation("finishing");
    QList<Paths*> paths{roughing, finishing};
    int strayDeaths = 0;
    CountedPath stray(strayDeaths);
    {
        ToolpathGenerationTransaction transaction(paths, cleanup(), [&] { ++callbacks; });
        transaction.drop(roughing);
        EXPECT_EQ(paths, QList<Paths*>{finishing});
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(meshesLeft(), 1u);
        transaction.drop(&stray);
        transaction.drop(nullptr);
        EXPECT_EQ(paths, QList<Paths*>{finishing});
        transaction.commit();
    }
    EXPECT_EQ(strayDeaths, 0);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(meshesLeft(), 1u);
    qDeleteAll(paths);
}
