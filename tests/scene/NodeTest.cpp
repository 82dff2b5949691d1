// The scene node: identifiers, names, the tree, deep copies, highlighting,
// CPU-side picking and the coordinate-system node. No OpenGL context.
#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/CubeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshCopy.h"
#include "scene/UltraSimpleUUID.h"

#include "render/core/MatcapMaterial.h"
#include "render/core/Material.h"
#include "render/core/MeshDashedLineMaterial.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

Mesh* boxNode(const std::string& name, int kind = MeshType::Model)
{
    // Each node is constructed as a Model and given its real kind afterwards, so the constructor
    // takes the same path for all kinds. The box is the unit cube from 0 to 1, which the bounds
    // and picking numbers below rely on.
    auto* node = new Mesh(new CubeGeometry({0, 0, 0}, {1, 1, 1}), new Material(), MeshType::Model);
    node->name = name;
    node->kind = kind;
    return node;
}

// A STEP face mesh whose triangles carry `faces` face ids (1..faces).
Mesh* stepFaces(int faces)
{
    auto* geometry = new Geometry();
    std::vector<glm::vec3> points;
    std::vector<float> ids;
    for (int f = 1; f <= faces; ++f) {
        // Face f is the triangle (f, 0), (f + 1, 0), (f, 1), so neighbouring faces touch at a
        // corner but share no vertex entry.
        const auto x = static_cast<float>(f);
        for (const glm::vec3& p :
             {glm::vec3(x, 0, 0), glm::vec3(x + 1, 0, 0), glm::vec3(x, 1, 0)}) {
            points.push_back(p);
            ids.push_back(static_cast<float>(f));
        }
    }
    geometry->position.setData(points);
    geometry->face_id.setData(ids);
    // The index list simply counts up. Vertices are not shared between triangles, because a vertex
    // carries one face id and a shared one would belong to two faces.
    std::vector<uint32_t> order(points.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<uint32_t>(i);
    geometry->indices.setData(order);
    auto* node = new Mesh(geometry, new Material(), MeshType::Model);
    node->kind = MeshType::StepModel;
    // The face count is set by hand and must match the ids above: picking reserves this many ids
    // for the node.
    node->stepFaceCount = faces;
    return node;
}

bool isIdCharacter(char c)
{
    // Any letter is accepted, not just hexadecimal digits.
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

TEST(NodeIds, FormatAndDistinctness)
{
    std::unordered_set<std::string> seen;
    seen.reserve(200000);
    for (int i = 0; i < 200000; ++i) {
        // Both generators feed the same set, so ids must be distinct across the two as well as
        // within each.
        const std::string id = i % 2 ? get_uuid() : UltraSimpleUUID::generate();
        // The length is 32 characters in groups of 8, 4, 4, 4 and 12, plus the four dashes at
        // positions 8, 13, 18 and 23.
        ASSERT_EQ(id.size(), 36u);
        for (std::size_t p = 0; p < id.size(); ++p) {
            if (p == 8 || p == 13 || p == 18 || p == 23)
                ASSERT_EQ(id[p], '-') << id;
            else
                ASSERT_TRUE(isIdCharacter(id[p])) << id;
        }
        ASSERT_TRUE(seen.insert(id).second) << "duplicate id after " << i << " ids";
    }
}

TEST(Node, ConstructionNamesAndDefaults)
{
    // An empty name falls back to the node's own id, and a node without geometry gets no bounding
    // box mesh.
    Mesh unnamed("", nullptr, MeshType::ModelLayer);
    EXPECT_EQ(unnamed.name, unnamed.uuid);
    EXPECT_EQ(unnamed.kind, MeshType::ModelLayer);
    EXPECT_EQ(unnamed.boundingMesh, nullptr);

    Mesh parent("parent", nullptr, MeshType::Model);
    // The constructor's parent argument sets only the upward link. The node enters the parent's
    // children through add() alone.
    Mesh named("named", &parent, MeshType::Model);
    EXPECT_EQ(named.name, "named");
    EXPECT_EQ(named.parent, &parent);
    EXPECT_TRUE(parent.children.empty());

    std::unique_ptr<Mesh> box(boxNode("box"));
    ASSERT_NE(box->boundingMesh, nullptr);
    EXPECT_EQ(box->boundingMesh->kind, MeshType::BoundingBox);
    EXPECT_FALSE(box->boundingMesh->pickable);
    EXPECT_FALSE(box->boundingMesh->visible);
    // The count starts at 0. Two addRef() calls make it 2, the first release() leaves 1 and
    // returns false, and the second reaches 0 and returns true. release() only reports this; the
    // unique_ptr still destroys the node.
    EXPECT_EQ(box->referenceCount(), 0);
    box->addRef();
    box->addRef();
    EXPECT_FALSE(box->release());
    EXPECT_TRUE(box->release());
}

TEST(Node, AddAndRemoveLeaveEarlierParentLinksInPlace)
{
    Mesh first("first", nullptr, MeshType::Model);
    Mesh second("second", nullptr, MeshType::Model);
    auto* child = new Mesh("child", nullptr, MeshType::Model);
    first.add(child);
    // A second add() does not detach the child from its first parent: it is now listed in both,
    // while its parent link names the latest.
    second.add(child);
    EXPECT_EQ(first.children.size(), 1u);
    EXPECT_EQ(second.children.size(), 1u);
    EXPECT_EQ(child->parent, &second);
    second.remove(child);
    EXPECT_TRUE(second.children.empty());
    // remove() takes the child out of the list but leaves its parent link as it was, so that link
    // is no proof of membership.
    EXPECT_EQ(child->parent, &second);
    second.remove(child); // not there: nothing happens
    // The child has to leave both lists before it is deleted, or first would keep a dangling
    // pointer. Removing a node does not destroy it, so the delete is the caller's job.
    first.remove(child);
    delete child;
}

TEST(Node, TraverseIsPreOrderAndFindTakesLastMatch)
{
    Mesh root("root", nullptr, MeshType::Model);
    auto* a = new Mesh("a", nullptr, MeshType::Model);
    auto* a1 = new Mesh("a1", nullptr, MeshType::Model);
    auto* b = new Mesh("b", nullptr, MeshType::Model);
    root.add(a);
    a->add(a1);
    root.add(b);
    std::string order;
    root.traverse([&](Mesh* node) { order += node->name + " "; });
    EXPECT_EQ(order, "root a a1 b ");

    // Two nodes now share an id. Pre-order reaches a1 before b, so a search that keeps the last
    // match returns b; one that stopped at the first would return a1.
    b->uuid = a1->uuid;
    EXPECT_EQ(root.find(a1->uuid), b);
    EXPECT_EQ(root.find("missing"), nullptr);
}

TEST(Node, CloneIsDeepWithNewIdsAndSurvivesTheSource)
{
    auto* source = boxNode("box");
    source->add(boxNode("left"));
    source->add(boxNode("right"));
    glm::mat4 placed = source->localMatrix;
    // glm matrices are column-major, so column 3 holds the translation: this moves the node by 5
    // along x.
    placed[3] = glm::vec4(5, 0, 0, 1);
    source->localMatrix = placed;
    source->selected = true;
    source->groupId = 3;
    // Only the local face records are filled in. The copy is expected to have two world records,
    // so clone() derives them from these.
    source->stepFaceCache->stepFaceRecords.resize(2);
    source->stepFaceCache->stepFaceNeighbours = {{2}, {1}};

    std::unique_ptr<Mesh> copy(source->clone());
    EXPECT_EQ(copy->name, "box_clone");
    ASSERT_EQ(copy->children.size(), 2u);
    EXPECT_EQ(copy->children[0]->name, "left_clone");
    EXPECT_EQ(copy->children[1]->name, "right_clone");
    EXPECT_EQ(copy->children[0]->parent, copy.get());
    EXPECT_EQ(copy->parent, nullptr);
    EXPECT_NE(copy->uuid, source->uuid);
    EXPECT_NE(copy->children[0]->uuid, source->children[0]->uuid);
    EXPECT_NE(copy->geometry, source->geometry);
    EXPECT_NE(copy->material, source->material);
    EXPECT_EQ(copy->localMatrix, source->localMatrix);
    // Selection and group membership belong to the source: it is selected and in group 3, while
    // the copy starts unselected with group -1.
    EXPECT_FALSE(copy->selected);
    EXPECT_EQ(copy->groupId, -1);
    EXPECT_EQ(copy->stepFaceCache->stepFaceWorldRecords.size(), 2u);
    EXPECT_EQ(copy->stepFaceCache->stepFaceNeighbours.size(), 2u);
    // clone() leaves the world bounds already computed. The cube's minimum x of 0 plus the
    // translation of 5 gives 5.
    EXPECT_FALSE(copy->worldBoundsDirty);
    EXPECT_EQ(copy->worldBounds.min.x, 5.0f);

    // The source goes first, taking its children along. The eight cube corners must still be
    // readable in the copy and its child, which fails if any geometry is shared.
    delete source;
    EXPECT_EQ(copy->geometry->position.data.size(), 8u);
    EXPECT_EQ(copy->children[1]->geometry->position.data.size(), 8u);
}

TEST(Node, RarelyUsedDataIsMadeOnFirstWriteAndCopiedOnlyWhenPresent)
{
    std::unique_ptr<Mesh> plain(boxNode("plain"));
    // Constness picks the accessor: through a const node a read yields a default, while arrow
    // access on a non-const node can make the record. Reading through plain directly would
    // therefore spoil the exists() checks below.
    const Mesh& readOnly = *plain;
    // Read through a const node: the defaults, and nothing made.
    EXPECT_TRUE(readOnly.stepFaceCache->stepFaceRecords.empty());
    EXPECT_TRUE(readOnly.stepFaceCache->stepFaceNeighbours.empty());
    EXPECT_FALSE(readOnly.stepFaceCache->stepFaceWorldRecordsValid);
    EXPECT_EQ(readOnly.stepFaceCache->stepFaceWorldMatrix, glm::mat4(1.0f));
    EXPECT_FALSE(readOnly.stepFaceCache->stepFaceChainCache.valid);
    EXPECT_EQ(readOnly.traceState->data, nullptr);
    EXPECT_TRUE((*readOnly.stepFeatureSets)[2].empty());
    EXPECT_TRUE(readOnly.image->isNull());
    EXPECT_EQ(readOnly.imageAttr->brightness, 0.0);
    EXPECT_EQ(readOnly.imageAttr->gamma, 0.0);
    EXPECT_FALSE(readOnly.imageAttr->forward);
    EXPECT_TRUE(readOnly.typeText->empty());
    EXPECT_TRUE(readOnly.traceMeshIds->empty());
    EXPECT_TRUE(readOnly.savedSelectedFaces->empty());
    EXPECT_TRUE(readOnly.stockBounds->isEmpty());
    EXPECT_FALSE(plain->stepFaceCache.exists());
    EXPECT_FALSE(plain->traceState.exists());
    EXPECT_FALSE(plain->stepFeatureSets.exists());
    EXPECT_FALSE(plain->image.exists());
    EXPECT_FALSE(plain->imageAttr.exists());
    EXPECT_FALSE(plain->typeText.exists());
    EXPECT_FALSE(plain->traceMeshIds.exists());
    EXPECT_FALSE(plain->savedSelectedFaces.exists());
    EXPECT_FALSE(plain->stockBounds.exists());

    // Neither way of copying gives a node without face data any.
    std::unique_ptr<Mesh> plainClone(plain->clone());
    // Both ways of copying are checked, since each has to test for a record before touching it; a
    // careless read from the source would create empty ones.
    std::unique_ptr<Mesh> plainCopy(copyMeshOwningClones(*plain));
    EXPECT_FALSE(plainClone->stepFaceCache.exists());
    EXPECT_FALSE(plainCopy->stepFaceCache.exists());
    EXPECT_FALSE(plainCopy->stepFeatureSets.exists());
    EXPECT_FALSE(plainCopy->image.exists());
    EXPECT_FALSE(plainCopy->traceMeshIds.exists());

    std::unique_ptr<Mesh> faces(boxNode("faces"));
    // The arrow on a non-const node makes the record here, before resize() runs on it. Plain
    // assignment, as with typeText below, makes one too.
    faces->stepFaceCache->stepFaceRecords.resize(3);
    faces->stepFaceCache->stepFaceRecords[1].area = 2.5;
    faces->stepFaceCache->stepFaceWorldRecordsValid = true;
    (*faces->stepFeatureSets)[1] = {4, 7};
    faces->typeText = "cubeMesh";
    faces->traceMeshIds = std::vector<std::string>{"a", "b"};
    faces->savedSelectedFaces = {2, 5};
    EXPECT_TRUE(faces->stepFaceCache.exists());
    std::unique_ptr<Mesh> facesCopy(copyMeshOwningClones(*faces));
    ASSERT_TRUE(facesCopy->stepFaceCache.exists());
    EXPECT_EQ(facesCopy->stepFaceCache->stepFaceRecords.size(), 3u);
    EXPECT_EQ(facesCopy->stepFaceCache->stepFaceRecords[1].area, 2.5);
    // This copy carries the validity flag over as it is, along with the records.
    EXPECT_TRUE(facesCopy->stepFaceCache->stepFaceWorldRecordsValid);
    EXPECT_EQ((*facesCopy->stepFeatureSets)[1], (std::set<int32_t>{4, 7}));
    EXPECT_EQ(*facesCopy->typeText, "cubeMesh");
    EXPECT_EQ(*facesCopy->traceMeshIds, (std::vector<std::string>{"a", "b"}));
    // The const view reads the copied list without being able to create one, so a missing list
    // would show as empty.
    EXPECT_EQ(*std::as_const(*facesCopy).savedSelectedFaces, (std::vector<int32_t>{2, 5}));
    // The copy's record is its own.
    facesCopy->stepFaceCache->stepFaceRecords[1].area = 9.0;
    (*facesCopy->stepFeatureSets)[1].clear();
    EXPECT_EQ(faces->stepFaceCache->stepFaceRecords[1].area, 2.5);
    EXPECT_EQ((*faces->stepFeatureSets)[1].size(), 2u);

    // A whole new record replaces the old one.
    faces->stepFaceCache = StepFaceCache();
    EXPECT_TRUE(faces->stepFaceCache->stepFaceRecords.empty());
    EXPECT_FALSE(faces->stepFaceCache->stepFaceWorldRecordsValid);
    // Clearing drops the record; a read gives the default again.
    faces->savedSelectedFaces.reset();
    // exists() is asked before the read, and the read goes through a const view so that it does
    // not bring the record back.
    EXPECT_FALSE(faces->savedSelectedFaces.exists());
    EXPECT_TRUE(std::as_const(*faces).savedSelectedFaces->empty());
}

TEST(Node, CloneOfStepGroupKeepsItsNameAndPrefersStashedMaterial)
{
    Mesh group("part.step", nullptr, MeshType::StepModel);
    group.childPick = true;
    std::unique_ptr<Mesh> copy(group.clone());
    // A STEP group without geometry keeps its plain name, where the boxes above gained the _clone
    // suffix.
    EXPECT_EQ(copy->name, "part.step");
    EXPECT_EQ(copy->kind, MeshType::StepModel);

    std::unique_ptr<Mesh> model(boxNode("m"));
    model->stashedMaterial = new MatcapMaterial();
    std::unique_ptr<Mesh> modelCopy(model->clone());
    // The stashed material wins over the node's current one: the copy gets a matcap as its active
    // material and has nothing stashed itself.
    EXPECT_EQ(modelCopy->material->name, "MatcapMaterial");
    EXPECT_EQ(modelCopy->stashedMaterial, nullptr);
}

TEST(Node, SharedDashedMaterialOutlivesItsNodes)
{
    // This material lives on the stack, so a node that deleted it would corrupt memory. It is
    // placed in both the active and the stashed slot because the node's destructor has to spare it
    // in each.
    MeshDashedLineMaterial shared;
    auto* a = new Mesh("a", nullptr, MeshType::Model);
    auto* b = new Mesh("b", nullptr, MeshType::Model);
    a->material = &shared;
    b->stashedMaterial = &shared;
    delete a;
    delete b;
    EXPECT_EQ(shared.name, "MeshDashedLineMaterial");
}

TEST(Node, AlphaShowReachesChildrenNotGrandchildren)
{
    Mesh root("root", nullptr, MeshType::Model);
    auto* child = new Mesh("child", nullptr, MeshType::Model);
    auto* grandchild = new Mesh("grandchild", nullptr, MeshType::Model);
    root.add(child);
    child->add(grandchild);
    // The value goes one level down only; the grandchild keeps the default of 1.
    root.AlphaShow(0.5);
    EXPECT_EQ(root.colorMix, 0.5);
    EXPECT_EQ(child->colorMix, 0.5);
    EXPECT_EQ(grandchild->colorMix, 1.0);
}

TEST(NodeHighlight, DimmingAndStates)
{
    std::unique_ptr<Mesh> node(boxNode("n"));
    Material& m = *node->material;
    node->dimmed = true;
    // State 0 respects the dimmed flag and shows the dim colour. State 10 is what clears the flag
    // and restores the normal colour, and state 2 selects.
    node->highlight(0, true);
    EXPECT_TRUE(node->dimmed);
    EXPECT_EQ(m.currentColor, m.dimColor);
    node->highlight(10, true);
    EXPECT_FALSE(node->dimmed);
    EXPECT_EQ(m.currentColor, m.color);
    node->highlight(2, true);
    EXPECT_TRUE(node->selected);
    node->deHighlight();
    EXPECT_FALSE(node->selected);
}

TEST(NodeHighlight, HoverOnSelectedNodes)
{
    std::unique_ptr<Mesh> model(boxNode("model"));
    auto* matcap = new MatcapMaterial();
    // The node holds a raw pointer, so assigning a new material does not free the old one; it is
    // deleted first.
    delete model->material;
    model->material = matcap;
    model->highlight(2, true);
    EXPECT_EQ(matcap->currentColor, matcap->selectColor);
    model->hover(true); // selected and hovered: state 3
    EXPECT_EQ(matcap->currentColor, matcap->hoverColor);

    std::unique_ptr<Mesh> image(boxNode("image", MeshType::Image));
    auto* imageMatcap = new MatcapMaterial();
    delete image->material;
    image->material = imageMatcap;
    image->highlight(2, true);
    // The same steps end differently by kind: a selected model turns to the hover colour, while a
    // selected image keeps its selection colour.
    image->hover(true);
    EXPECT_EQ(imageMatcap->currentColor, imageMatcap->selectColor);
}

TEST(NodeHighlight, StepFaceSelectionKeepsMaterialNormal)
{
    std::unique_ptr<Mesh> step(stepFaces(5));
    auto* matcap = new MatcapMaterial();
    delete step->material;
    step->material = matcap;
    // The picked face is set before highlighting, because selecting a STEP node adds that face to
    // selectedFaces. The material stays in its normal colour, so the selection is recorded per
    // face and not as a tint of the whole part.
    step->pickedFace = 4;
    step->highlight(2, true);
    EXPECT_EQ(step->selectedFaces, (std::vector<int32_t>{4}));
    EXPECT_EQ(matcap->currentColor, matcap->color);

    // Edges are never highlighted.
    std::unique_ptr<Mesh> edges(boxNode("edges", MeshType::StepEdges));
    edges->highlight(-1, true);
    EXPECT_FALSE(edges->dimmed);
}

TEST(NodePickDecode, IdsFollowTraversalAndStepFaces)
{
    Mesh root("root", nullptr, MeshType::Model);
    Mesh* a = boxNode("A");
    Mesh* b = stepFaces(5);
    Mesh* toolpath = boxNode("toolpath", MeshType::Toolpath);
    Mesh* c = boxNode("C");
    root.add(a);
    root.add(b);
    root.add(toolpath);
    toolpath->add(c);

    struct Case
    {
        int id;
        Mesh* owner;
    };
    // Ids are handed out in pre-order from 1. The root has no geometry and takes none, A takes 1,
    // the five faces of B take 2 to 6, the toolpath is skipped and its child C takes 7. Nothing
    // owns 8.
    for (const Case& expected :
         {Case{1, a}, Case{2, b}, Case{6, b}, Case{7, c}, Case{8, nullptr}}) {
        // pickMesh() advances this counter by reference as it walks the tree, so each search has
        // to start again from 1.
        int nextId = 1;
        EXPECT_EQ(root.pickMesh(expected.id, nextId, true, true), expected.owner) << expected.id;
    }
    int nextId = 1;
    EXPECT_EQ(root.pickMesh(4, nextId, false, false), b);
    // B starts at id 2, so id 4 is its third face: 4 - 2 + 1 = 3. With the last argument true the
    // result goes to hoverFace instead, and pickedFace keeps its value.
    EXPECT_EQ(b->pickedFace, 3);
    nextId = 1;
    root.pickMesh(5, nextId, false, true);
    EXPECT_EQ(b->hoverFace, 4);
    EXPECT_EQ(b->pickedFace, 3);
    nextId = 1;
    // With the third argument true the node is picked as a whole: B is still found through its
    // face ids, but pickedFace becomes -1.
    root.pickMesh(2, nextId, true, false);
    EXPECT_EQ(b->pickedFace, -1);

    // A hidden node and its subtree take no ids.
    a->visible = false;
    nextId = 1;
    EXPECT_EQ(root.pickMesh(1, nextId, true, true), b);
}

TEST(NodePickFrustum, CornersDecideAndHiddenParentsStillDescend)
{
    // A frustum around x, y in (0, 10), open along z.
    glm::myfrustum frustum{{{{0, 0, 0}, {1, 0, 0}},
                            {{10, 0, 0}, {-1, 0, 0}},
                            {{0, 0, 0}, {0, 1, 0}},
                            {{0, 10, 0}, {0, -1, 0}}}};
    Mesh root("root", nullptr, MeshType::Model);
    Mesh* inside = boxNode("inside");
    inside->setPosLocal({2, 2, 0});
    Mesh* straddling = boxNode("straddling");
    // This box spans x from 9.5 to 10.5 and so crosses the plane at 10, with corners on both
    // sides.
    straddling->setPosLocal({9.5f, 2, 0});
    Mesh* enclosing = boxNode("enclosing");
    // The rightmost factor applies first: the cube is centred, then scaled to span -15 to 15. It
    // surrounds the whole frustum, yet each of its corners lies outside.
    enclosing->setTransform(glm::scale(glm::mat4(1.0f), glm::vec3(30)) *
                                glm::translate(glm::mat4(1.0f), glm::vec3(-0.5f)),
                            false);
    root.add(inside);
    root.add(straddling);
    root.add(enclosing);

    auto names = [](const std::vector<Mesh*>& meshes) {
        std::string text;
        for (Mesh* m : meshes)
            text += m->name + " ";
        return text;
    };
    // With true all corners must be inside, with false one is enough. The enclosing box is missed
    // both times, since only corners are tested and not overlap.
    EXPECT_EQ(names(root.frustumPickMesh(frustum, true)), "inside ");
    EXPECT_EQ(names(root.frustumPickMesh(frustum, false)), "inside straddling ");

    // Hidden parent: not picked itself, its pickable child still is.
    Mesh* hidden = boxNode("hidden");
    hidden->visible = false;
    hidden->setPosLocal({20, 20, 0});
    Mesh* child = boxNode("child");
    // The parent's offset of 20 and the child's of -17 add up to 3, so the child spans 3 to 4 and
    // lies inside while its parent does not.
    child->setPosLocal({-17, -17, 0});
    hidden->add(child);
    root.add(hidden);
    EXPECT_EQ(names(root.frustumPickMesh(frustum, true)), "inside child ");
}

TEST(AxisNode, AttachedListAndChildren)
{
    AxisNodeMesh axis("frame", nullptr);
    EXPECT_EQ(axis.kind, MeshType::Coordinate);
    EXPECT_EQ(axis.active, 0);
    EXPECT_FALSE(axis.isOnBackSide());
    axis.zAxis = {0, 0, -1};
    EXPECT_TRUE(axis.isOnBackSide());

    std::unique_ptr<Mesh> toolpath(boxNode("toolpath", MeshType::Toolpath));
    axis.add(toolpath.get());
    // Toolpaths go to the attached list, which ignores repeats. Ordinary nodes go to children,
    // where adding one twice makes two entries and remove() drops just one of them.
    axis.add(toolpath.get());
    EXPECT_EQ(axis.attached.size(), 1u);
    EXPECT_TRUE(axis.children.empty());
    EXPECT_EQ(toolpath->parent, &axis);

    Mesh* model = boxNode("model");
    axis.add(model);
    axis.add(model);
    EXPECT_EQ(axis.children.size(), 2u);
    axis.remove(model);
    EXPECT_EQ(axis.children.size(), 1u);

    // The search covers the attached list as well as the children.
    EXPECT_EQ(axis.find(toolpath->uuid), toolpath.get());

    std::unique_ptr<Mesh> other(boxNode("other", MeshType::Toolpath));
    axis.remove(other.get());
    EXPECT_EQ(axis.attached.size(), 1u);
    // Attached nodes are removed by id and not by address: other is never attached, but once it
    // carries the toolpath's id, removing it takes the toolpath out.
    other->uuid = toolpath->uuid;
    axis.remove(other.get());
    EXPECT_TRUE(axis.attached.empty());
}

TEST(AxisNode, WorldBoundsCoverAttachedAndCloneDropsThem)
{
    AxisNodeMesh axis("frame", nullptr);
    Mesh* model = boxNode("model");
    axis.add(model);
    Mesh* toolpath = boxNode("toolpath", MeshType::Toolpath); // the node's now
    toolpath->setPosLocal({10, 0, 0});
    axis.add(toolpath);
    // The unit box moved by 10 ends at 11, so the attached toolpath counts towards the bounds.
    EXPECT_EQ(axis.getWorldBounds().max.x, 11.0f);

    std::unique_ptr<Mesh> copy(axis.clone());
    // Cloning gives a plain node without the attached list. Only the model is left, so the bounds
    // shrink to its maximum x of 1.
    EXPECT_EQ(dynamic_cast<AxisNodeMesh*>(copy.get()), nullptr);
    EXPECT_EQ(copy->children.size(), 1u);
    EXPECT_EQ(copy->getWorldBounds().max.x, 1.0f);
}

TEST(AxisNode, ActivationRule)
{
    AxisNodeMesh axis("frame", nullptr);
    Mesh* model = boxNode("model");
    Mesh* drawing = boxNode("drawing", MeshType::Vector2D);
    axis.add(model);
    axis.add(drawing);
    // Deactivating dims the 2D drawing but leaves the model alone; activating the node again lifts
    // the dimming.
    axis.activateThis(false);
    EXPECT_EQ(axis.active, 0);
    EXPECT_FALSE(model->dimmed);
    EXPECT_TRUE(drawing->dimmed);
    axis.activateThis(true);
    EXPECT_EQ(axis.active, 1);
    EXPECT_FALSE(drawing->dimmed);
}
