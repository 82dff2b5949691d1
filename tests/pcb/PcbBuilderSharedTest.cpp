// The helpers the PCB builders share: side names, the optional error text,
// source lookup, and the deepest line meshes below scene ids and layers,
// each once.

#include "tests/pcb/PcbProjectFixture.h"

#include "pcb/services/toolpath/PCBToolpathBuilderShared.h"
#include "render/core/Geometry.h"
#include "scene/MeshType.h"

namespace {

using Shared = PCBToolpathBuilderShared;

// Runs on the project fixture's scene, so the helpers look meshes up by uuid as they do in a real
// project.
class PcbBuilderShared : public PcbProjectFixture
{
protected:
    // Builds a mesh of the given kind with its points along x. Zero vertices still gives it a
    // geometry, only an empty one, and without a parent it goes to the scene's "pcb" group.
    Mesh* node(Mesh* parent, int kind, int vertices)
    {
        auto* geometry = new Geometry();
        geometry->drawMode = Geometry::kLines;
        for (int k = 0; k < vertices; ++k)
            geometry->position.data.emplace_back(k, 0.0f, 0.0f);
        auto* mesh = new Mesh(geometry, nullptr, kind);
        if (parent)
            parent->add(mesh);
        else
            scene()->add("pcb", mesh);
        return mesh;
    }
    static QString id(const Mesh* mesh) { return QString::fromStdString(mesh->uuid); }
};

} // namespace

TEST_F(PcbBuilderShared, NamesErrorsAndSources)
{
    EXPECT_EQ(Shared::sideName(PCBExecutionSide::Top), "Top");
    EXPECT_EQ(Shared::sideName(PCBExecutionSide::Bottom), "Bottom");
    // A side not yet assigned is named as Top.
    EXPECT_EQ(Shared::sideName(PCBExecutionSide::Unassigned), "Top");

    Shared::setError(nullptr, "ignored");
    QString error = "old";
    Shared::setError(&error, "new");
    EXPECT_EQ(error, "new");

    PCBSourceRecord a;
    a.sourceId = "a";
    PCBSourceRecord b = a;
    b.displayName = "second a";
    // Both records carry the id "a", so the lookup has to settle on the first, whose display name
    // is empty. No record has the id "b".
    pcb().sources = {a, b};
    ASSERT_NE(Shared::findSource(pcb(), "a"), nullptr);
    EXPECT_TRUE(Shared::findSource(pcb(), "a")->displayName.isEmpty());
    EXPECT_EQ(Shared::findSource(pcb(), "b"), nullptr);
}

TEST_F(PcbBuilderShared, GroupsGiveTheirLineMeshesOnce)
{
    // A line mesh with vertices is taken and ends the descent, so belowLine is left out. An empty
    // one is passed through to belowEmpty, and a Model never counts, even with vertices.
    Mesh* group = node(nullptr, MeshType::Model, 0);
    Mesh* first = node(group, MeshType::Vector2D, 2);
    Mesh* empty = node(group, MeshType::Vector2D, 0);
    Mesh* belowEmpty = node(empty, MeshType::Vector2D, 4);
    Mesh* belowLine = node(first, MeshType::Vector2D, 2);
    Mesh* model = node(group, MeshType::Model, 3);

    QStringList ids;
    QSet<QString> seen;
    Shared::appendSceneMesh(scene(), id(group), ids, seen);
    // Already listed through its group, so the seen set keeps it from entering twice.
    Shared::appendSceneMesh(scene(), id(first), ids, seen);
    // Empty ids, a null node and a null layer add nothing.
    Shared::appendSceneMesh(scene(), QString(), ids, seen);
    Shared::appendMachiningLeafMeshes(nullptr, ids, seen);
    Shared::appendGraphicsMeshes(scene(), nullptr, ids, seen);
    Shared::appendUniqueMeshId(QString(), ids, seen);
    EXPECT_EQ(ids, (QStringList{id(first), id(belowEmpty)}));
    EXPECT_FALSE(seen.contains(id(belowLine)));
    EXPECT_FALSE(seen.contains(id(model)));

    Graphics layer;
    // The Model and the unknown uuid give nothing, while the group is expanded as before. A fresh
    // seen set is needed, or the earlier ids would be held back.
    layer.setMeshesUuidList({model->uuid, group->uuid, "no-such-mesh"});
    QStringList fromLayer;
    QSet<QString> seenLayer;
    Shared::appendGraphicsMeshes(scene(), &layer, fromLayer, seenLayer);
    EXPECT_EQ(fromLayer, (QStringList{id(first), id(belowEmpty)}));
}
