// The scene file: round trips, the exact bytes of a small scene, older
// versions, and damaged files, which must fail clearly and change nothing.
#include "tests/scene/SceneFixtures.h"

#include "render/core/Geometry.h"
#include "scene/AxisGeometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/SceneByteWriter.h"

#include "render/core/MatcapMaterial.h"
#include "render/core/Material.h"
#include "render/core/MeshBasicMaterial.h"
#include "render/core/MeshInstanceLineMaterial.h"
#include "render/core/TextureItem.h"
#include "render/core/TextureManager.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using scenetest::box;

namespace {

// Checks Scene::save and Scene::load from two sides: whole scenes are saved, loaded and saved
// again, and files spelled out by hand with Bytes are compared with the writer's output or fed to
// the loader. The SceneFile fixture moves bytes between strings and a temporary folder, and fill
// builds the varied scene that the round trip and damage tests start from. Failure tests take a
// fingerprint of the target before loading and expect the same one afterwards. A separate test
// drives SceneByteWriter directly with seeded random fields, without a scene or a file.
const glm::vec3 kUnitX(1, 0, 0), kUnitY(0, 1, 0), kUnitZ(0, 0, 1);

// The file's encodings written out field by field, independently of the
// scene's own writer.
struct Bytes
{
    // Grows by appending only, so the order of the chained calls is the order of the fields in the
    // file.
    std::string data;
    Bytes& i32(int32_t v)
    {
        // Lowest byte first, whatever the host's byte order: 0x12345678 becomes 78 56 34 12. The
        // cast to unsigned makes the shift work on the plain bit pattern, so -1 gives four FF
        // bytes.
        for (int s = 0; s < 32; s += 8)
            data.push_back(static_cast<char>((static_cast<uint32_t>(v) >> s) & 0xFF));
        return *this;
    }
    Bytes& f32(float v)
    {
        int32_t bits;
        // Copies the bit pattern instead of converting the number: 1.0f is stored as 0x3F800000,
        // not as 1.
        std::memcpy(&bits, &v, 4);
        return i32(bits);
    }
    Bytes& flag(bool v)
    {
        data.push_back(v ? 1 : 0);
        return *this;
    }
    Bytes& str(const std::string& s)
    {
        // The length counts bytes and no terminator follows: "C" takes five bytes, 01 00 00 00 43,
        // and an empty string is just four zero bytes.
        i32(static_cast<int32_t>(s.size()));
        data += s;
        return *this;
    }
    Bytes& identity()
    {
        // Indices 0, 5, 10 and 15 are the diagonal of a 4 x 4 matrix. The identity reads the same
        // by rows and by columns, so files built with it say nothing about the order of the matrix
        // elements.
        for (int i = 0; i < 16; ++i)
            f32(i % 5 == 0 ? 1.0f : 0.0f);
        return *this;
    }
    Bytes& vec3(glm::vec3 v) { return f32(v.x).f32(v.y).f32(v.z); }
};

// GoogleTest builds a new fixture for each test, so each has its own folder and file names can
// repeat between tests. The folder is deleted with the fixture.
class SceneFile : public ::testing::Test
{
protected:
    std::string path(const std::string& name) const
    {
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }

    std::string write(const std::string& name, const std::string& bytes) const
    {
        const std::string p = path(name);
        // Opening with WriteOnly truncates an existing file, so loops can reuse one name without
        // leftover bytes. The QFile closes when it goes out of scope, before the caller opens the
        // path.
        QFile file(QString::fromStdString(p));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return p;
    }

    static std::string read(const std::string& p)
    {
        QFile file(QString::fromStdString(p));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray all = file.readAll();
        // The explicit size keeps the zero bytes inside the data; building from the pointer alone
        // would stop at the first one.
        return std::string(all.constData(), static_cast<std::size_t>(all.size()));
    }

    std::string saveBytes(Scene& scene, const std::string& name = "saved.scene")
    {
        std::string error;
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        // After a failed save the test goes on with whatever read finds.
        EXPECT_TRUE(scene.save(path(name), &error)) << error;
        return read(path(name));
    }

    // A scene with a rotated system holding nested nodes, a STEP model, a
    // textured image and a toolpath, a user-defined system, and a group.
    static void fill(Scene& scene)
    {
        // The two directions become the y and z axes, and x follows as their cross product: Z x X
        // = Y, which the round trip test checks.
        const std::string rotated = scene.addCoordinate({1, 2, 3}, kUnitZ, kUnitX, "");
        const std::string user = scene.addUserDefinedCoordinate({0, 0, -4}, kUnitZ, kUnitX, kUnitY);
        AxisNodeMesh* work = scene.getCoordinateById(rotated);
        work->originPoint = 3;

        Mesh* layer = new Mesh("layer", nullptr, MeshType::ModelLayer);
        Mesh* part = box("part", {0, 0, 0}, {2, 1, 1});
        part->material->setColor({0.2f, 0.4f, 0.6f});
        // An unnamed child with its own offset below a named part, so that an empty name, a deeper
        // level and a local transform all go through the file.
        Mesh* inner = box("", {0, 0, 0}, {1, 1, 1});
        inner->setPosLocal({0, 0, 5});
        part->add(inner);
        layer->add(part);
        work->add(layer);

        auto* faces = new Geometry();
        faces->position.setData({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
        faces->indices.setData({0, 1, 2, 1, 3, 2});
        // One id per vertex. Face 2 has no vertex, so stepFaceCount below matches the largest id,
        // 3, and not the number of distinct ids, 2.
        faces->face_id.setData({1, 1, 3, 3});
        Mesh* step = new Mesh(faces, new MatcapMaterial(), MeshType::StepModel);
        step->name = "step";
        step->kind = MeshType::StepModel;
        step->childPick = true;
        step->stepFaceCount = 3;
        step->pickedFace = 3;
        step->selectedFaces = {1, 3};
        layer->add(step);

        auto* image = new MeshBasicMaterial({1, 1, 1}, std::string());
        // 2 x 2 pixels of 4 channels make the 16 bytes. The last pixel has alpha 128, so the alpha
        // channel is not the same everywhere.
        const unsigned char pixels[16] = {255, 0, 0,   255, 0, 255, 0, 255,
                                          0,   0, 255, 255, 9, 9,   9, 128};
        image->texture = TextureManager::get()->creatTexture(pixels, 2, 2, 4);
        auto* quad = new Geometry();
        quad->position.setData({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        quad->uv.setData({{0, 0}, {1, 0}, {0, 1}});
        quad->indices.setData({0, 1, 2});
        Mesh* picture = new Mesh(quad, image, MeshType::Image);
        picture->name = "picture";
        picture->kind = MeshType::Image;
        work->add(picture);

        auto* line = new GCodeGeometry({{0, 0, 0}, {5, 0, 0}, {5, 0, 0}, {5, 5, 0}}, kUnitZ);
        // One code for each of the four points, counting the repeated (5, 0, 0) twice.
        line->vertexCodes = {0, 1, 1, 2};
        Mesh* path = new Mesh(line, new Material(), MeshType::Toolpath);
        path->name = "path";
        path->kind = MeshType::Toolpath;
        work->add(path);

        scene.getCoordinateById(user)->add(box("other"));
        // Both members lie below the layer and not at the top level, so a place in the top-level
        // list cannot identify them and the group depends on their uuids.
        scene.makeGroup({part, step}, -1);

        // The state loading leaves: every system off, then the first on.
        for (AxisNodeMesh* node : scene.getCoordinates())
            node->activateThis(false);
        work->activateThis(true);
    }

    QTemporaryDir dir;
};

// Loads as the program does once its undo history is cleared: what the load
// takes out of the scene (the old systems and their contents) is retired
// and released here.
bool loadFreeing(Scene& scene, const std::string& file, std::string& error)
{
    if (!scene.load(file, &error))
        return false;
    // Reached only after a successful load; a failed one has returned above, where the scene
    // should still hold its old contents.
    scene.releaseRetiredMeshes();
    return true;
}

// Identity of what a scene holds, to see that a failed load changed nothing.
std::vector<std::string> fingerprint(Scene& scene)
{
    std::vector<std::string> parts;
    for (AxisNodeMesh* node : scene.getCoordinates())
        node->traverse([&](Mesh* mesh) {
            // The uuid ties an entry to one node, and the child count shows nodes added or removed
            // below it. Order counts too, as the lists are compared element by element.
            parts.push_back(mesh->uuid + "/" + std::to_string(mesh->children.size()));
        });
    parts.push_back("groups " + std::to_string(scene.meshGroups.size()));
    parts.push_back("current " + scene.currentCoordinateId);
    return parts;
}

} // namespace

TEST_F(SceneFile, RoundTripIsIdenticalAfterReload)
{
    Scene original;
    fill(original);
    const std::string first = saveBytes(original, "first.scene");

    Scene loaded;
    std::string error;
    ASSERT_TRUE(loaded.load(path("first.scene"), &error)) << error;
    // Equal bytes show that loading lost nothing the file holds, but they cannot reveal a field
    // that save never writes. The checks that follow therefore look at the loaded objects
    // themselves.
    EXPECT_EQ(saveBytes(loaded, "second.scene"), first);

    const std::vector<AxisNodeMesh*> systems = loaded.getCoordinates();
    ASSERT_EQ(systems.size(), 2u);
    EXPECT_EQ(systems[0]->active, 1);
    EXPECT_EQ(systems[1]->active, 0);
    // The rotated system keeps its axes without being activated again.
    EXPECT_TRUE(scenetest::near(systems[0]->xAxis, kUnitY));
    EXPECT_TRUE(scenetest::near(systems[0]->yAxis, kUnitZ));
    EXPECT_TRUE(scenetest::near(systems[0]->zAxis, kUnitX));
    EXPECT_TRUE(scenetest::near(systems[1]->yAxis, kUnitZ));
    EXPECT_EQ(systems[0]->originPoint, 3);

    // The group members inside the systems survive.
    ASSERT_EQ(loaded.meshGroups.size(), 1u);
    ASSERT_EQ(loaded.meshGroups[0].size(), 2u);
    EXPECT_EQ(loaded.meshGroups[0][0]->name, "part");
    EXPECT_EQ(loaded.meshGroups[0][1]->name, "step");
    EXPECT_EQ(loaded.meshGroups[0][1]->groupId, 0);

    Mesh* step = loaded.meshGroups[0][1];
    EXPECT_TRUE(step->childPick);
    EXPECT_EQ(step->stepFaceCount, 3);
    // Activation on load clears the live face selection of STEP models; the
    // stored one comes back as the saved selection.
    step->pickedFace = 3;
    // Set after loading and saved with no activation in between, so the new file holds picked face
    // 3 and the selected faces 1 and 3.
    step->selectedFaces = {1, 3};
    saveBytes(loaded, "faces.scene");
    Scene again;
    ASSERT_TRUE(again.load(path("faces.scene"), &error)) << error;
    // Uuids survive the file, so the same node can be found again in another scene.
    Mesh* reloaded = again.getMeshById(step->uuid);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->savedPickedFace, 3);
    EXPECT_EQ(*reloaded->savedSelectedFaces, (std::vector<int32_t>{1, 3}));
    // A node read without faces keeps no saved selection.
    const Mesh* part = again.getMeshById(loaded.meshGroups[0][0]->uuid);
    ASSERT_NE(part, nullptr);
    EXPECT_FALSE(part->savedSelectedFaces.exists());

    Mesh* picture = nullptr;
    for (Mesh* child : systems[0]->children)
        if (child->name == "picture")
            picture = child;
    ASSERT_NE(picture, nullptr);
    auto* image = dynamic_cast<MeshBasicMaterial*>(picture->material.get());
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->texture, nullptr);
    EXPECT_EQ(image->texture->width, 2);
    EXPECT_FALSE(image->useColor);

    // The toolpath is held in attached, apart from the children, although fill added it with the
    // same add call as the picture.
    ASSERT_EQ(systems[0]->attached.size(), 1u);
    auto* line = dynamic_cast<GCodeGeometry*>(systems[0]->attached[0]->geometry.get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->vertexCodes, (std::vector<int32_t>{0, 1, 1, 2}));
}

TEST_F(SceneFile, GoldenBytesOfASmallScene)
{
    Scene scene;
    const std::string id = scene.addCoordinate({0, 0, 0}, kUnitY, kUnitZ, "C");
    AxisNodeMesh* node = scene.getCoordinateById(id);
    // Uuids are pinned here and on the mesh because the comparison below is byte for byte.
    node->uuid = "U0";
    auto* triangle = new Geometry();
    triangle->position.setData({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    triangle->indices.setData({0, 1, 2});
    auto* material = new Material();
    material->setColor({1, 0, 0});
    // Differs from the base colour so that writing the two in the wrong order would change the
    // bytes; the file holds the current colour first.
    material->setCurrentColor({0, 1, 0});
    Mesh* mesh = new Mesh(triangle, material, MeshType::Model);
    mesh->name = "m";
    mesh->uuid = "U1";
    mesh->pickedFace = 5;
    mesh->selectedFaces = {5, 6};
    node->add(mesh);
    scene.makeGroup({mesh}, -1);

    Bytes expected;
    // The version string takes 4 + 8 = 12 bytes, so the coordinate count starts at offset 12.
    expected.str("scene_v3").i32(1);
    // The coordinate node: no geometry, one child, kind 8, no attached.
    expected.str("C").str("U0").identity().i32(0).i32(1).i32(8).i32(0);
    // The last two numbers are the picked face, -1 for none, and the count of selected faces. For
    // the mesh below they are 5 and 2, and the ids 5 and 6 follow the count.
    expected.flag(true).i32(0).flag(false).i32(0).i32(-1).i32(0);
    // The mesh: geometry and material blocks.
    expected.str("m").str("U1").identity().i32(1).i32(0).i32(1);
    expected.flag(true).i32(0).flag(false).i32(0).i32(5).i32(2).i32(5).i32(6);
    // Each array is preceded by its size in bytes, not in elements: 3 points x 12 = 36 here and 3
    // indices x 4 = 12 on the next line. The zeros before the 12 are the sizes of arrays this
    // triangle leaves empty.
    expected.i32(4).i32(36).vec3({0, 0, 0}).vec3({1, 0, 0}).vec3({0, 1, 0});
    expected.i32(0).i32(0).i32(0).i32(12).i32(0).i32(1).i32(2);
    // The face ids: not enabled, and zero bytes of them.
    expected.flag(false).i32(0);
    // The closing 0 says that no texture follows; with a 1, its sizes and pixels would come next.
    expected.str("Material").vec3({0, 1, 0}).vec3({1, 0, 0}).i32(0);
    // Groups by place (the member is no top-level entry), then by uuid.
    expected.str("group").i32(1).i32(1).str("").i32(-1);
    expected.str("group_uuids").i32(1).i32(1).str("U1");
    EXPECT_EQ(saveBytes(scene), expected.data);
}

// An outline's normals, uvs and colour are one value for every vertex and
// its indices 0, 1, 2, ..., all held compact: the file holds every vertex's,
// as for arrays held in full, and saving leaves them compact.
TEST_F(SceneFile, OutlinesOfOneColourSaveEveryVertexOfTheirArrays)
{
    const std::vector<glm::vec3> segments{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 2, 0}};
    const glm::vec3 colour(1, 0, 0);
    // Fixed names and uuids make the two scenes differ in nothing but the geometry object, so a
    // difference between the files must come from there.
    const auto sceneWith = [&](Scene& scene, Geometry* outline) {
        const std::string id = scene.addCoordinate({0, 0, 0}, kUnitY, kUnitZ, "C");
        AxisNodeMesh* node = scene.getCoordinateById(id);
        node->uuid = "U0";
        auto* group = new Mesh("basic", nullptr, MeshType::ModelLayer);
        group->uuid = "U1";
        auto* mesh = new Mesh("U2", nullptr, MeshType::Vector2D);
        mesh->uuid = "U2";
        mesh->geometry = outline;
        mesh->material = new MeshInstanceLineMaterial(glm::vec3(1.0f), std::string());
        group->add(mesh);
        node->add(group);
    };
    Scene compact;
    auto* outline = new AxisGeometry(segments, colour);
    sceneWith(compact, outline);
    // Without this check the test could pass while comparing two geometries that both hold their
    // arrays in full.
    ASSERT_TRUE(outline->color.data.isRepeated());

    Scene full;
    auto* written = new Geometry();
    written->position.setData(segments);
    written->normal.setData(std::vector<glm::vec3>(4, {0, 1, 0}));
    written->uv.setData(std::vector<glm::vec2>(4, {0, 0}));
    written->color.setData(std::vector<glm::vec3>(4, colour));
    written->indices.setData({0, 1, 2, 3});
    written->drawMode = Geometry::kLines;
    sceneWith(full, written);

    const std::string bytes = saveBytes(compact, "compact.scene");
    EXPECT_EQ(bytes, saveBytes(full, "full.scene"));
    EXPECT_TRUE(outline->normal.data.isRepeated());
    EXPECT_TRUE(outline->uv.data.isRepeated());
    EXPECT_TRUE(outline->color.data.isRepeated());
    EXPECT_TRUE(outline->indices.data.isSequence());

    // The colours as the file holds them: a byte count, then each vertex's.
    Bytes colours;
    // 4 vertices x 12 bytes. Searching for the size together with the values shows that the array
    // is expanded, even if both files above were wrong in the same way.
    colours.i32(48);
    for (int k = 0; k < 4; ++k)
        colours.vec3(colour);
    EXPECT_NE(bytes.find(colours.data), std::string::npos);

    Scene loaded;
    std::string error;
    ASSERT_TRUE(loaded.load(path("compact.scene"), &error)) << error;
    Mesh* reloaded = loaded.getMeshById("U2");
    ASSERT_NE(reloaded, nullptr);
    ASSERT_NE(reloaded->geometry, nullptr);
    // Both forms give the same bytes, so the file cannot tell how an array was held. Only the
    // values are compared after loading, not the compact form.
    EXPECT_EQ(reloaded->geometry->color.data, std::vector<glm::vec3>(4, colour));
    EXPECT_EQ(reloaded->geometry->normal.data, std::vector<glm::vec3>(4, {0, 1, 0}));
    EXPECT_EQ(reloaded->geometry->indices.data, (std::vector<uint32_t>{0, 1, 2, 3}));
}

// Arrays of every form the scene holds (in full, one value repeated, a
// sequence from 0), of any length and any bit patterns, between fields
// that leave the buffer at odd offsets: the writer's bytes are the words
// written out one by one, little-endian.
TEST(SceneByteWriterArrays, EveryWordWrittenAsTheFieldByFieldEncoding)
{
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        // The engine's output for a seed is fixed by the C++ standard, and plain remainders are
        // used instead of library distributions, so the seed in a failure message is enough to
        // repeat the run.
        std::mt19937 random(seed);
        const auto word = [&] { return static_cast<int32_t>(random()); };
        const auto anyFloat = [&] {
            const int32_t bits = word();
            float value;
            // Random bits include NaNs, infinities and denormals. A NaN is unequal even to itself,
            // which is why the test compares bytes and never the floats.
            std::memcpy(&value, &bits, 4);
            return value;
        };
        const auto length = [&]() -> std::size_t {
            // Empty and single-element arrays each come up about one time in four. The default
            // case gives 20000 to 69999 elements, up to about 840 KB for an array of points.
            switch (random() % 4) {
            case 0:
                return 0;
            case 1:
                return 1;
            case 2:
                return random() % 40;
            default:
                return 20000 + random() % 50000;
            }
        };
        SceneByteWriter writer;
        Bytes expected;
        for (int field = 0; field < 24; ++field) {
            const std::size_t n = length();
            switch (random() % 7) {
            case 0: {
                std::vector<glm::vec3> points(n);
                for (glm::vec3& p : points)
                    p = {anyFloat(), anyFloat(), anyFloat()};
                writer.writeArray(points);
                expected.i32(static_cast<int32_t>(12 * n));
                for (const glm::vec3& p : points)
                    expected.vec3(p);
                break;
            }
            case 1: {
                std::vector<glm::vec2> uvs(n);
                for (glm::vec2& p : uvs)
                    p = {anyFloat(), anyFloat()};
                writer.writeArray(uvs);
                expected.i32(static_cast<int32_t>(8 * n));
                for (const glm::vec2& p : uvs)
                    expected.f32(p.x).f32(p.y);
                break;
            }
            case 2: {
                std::vector<int32_t> codes(n);
                for (int32_t& c : codes)
                    c = word();
                writer.writeArray(codes);
                expected.i32(static_cast<int32_t>(4 * n));
                for (int32_t c : codes)
                    expected.i32(c);
                break;
            }
            case 3: {
                AttributeValues<glm::vec3> repeated;
                const glm::vec3 value{anyFloat(), anyFloat(), anyFloat()};
                // Holds one value for n elements; the writer has to expand it to n copies, as the
                // loop below does for the expected bytes.
                repeated.fill(n, value);
                writer.writeArray(repeated);
                expected.i32(static_cast<int32_t>(12 * n));
                for (std::size_t k = 0; k < n; ++k)
                    expected.vec3(value);
                break;
            }
            case 4: {
                IndexValues indices;
                std::vector<std::uint32_t> values(n);
                for (std::size_t k = 0; k < n; ++k)
                    values[k] = static_cast<std::uint32_t>(k);
                // Half the time the indices take the compact sequence form, which equals the
                // values prepared above. Otherwise the values are overwritten with random words
                // and assigned in full, so they are the expected content either way.
                if (random() % 2 == 0) {
                    indices.fillSequence(n);
                } else {
                    for (std::uint32_t& v : values)
                        v = static_cast<std::uint32_t>(word());
                    indices = values;
                }
                writer.writeArray(indices);
                expected.i32(static_cast<int32_t>(4 * n));
                for (std::uint32_t v : values)
                    expected.i32(static_cast<int32_t>(v));
                break;
            }
            case 5: {
                const bool flag = random() % 2 == 0;
                // A single byte, which shifts all that follows it by one and so moves later arrays
                // off four-byte boundaries.
                writer.writeByte(flag);
                expected.flag(flag);
                break;
            }
            default: {
                // Zero to six equal letters: n = 23 gives 23 % 7 = 2 and 'a' + 23 = 'x', so the
                // text is "xx".
                const std::string text(n % 7, static_cast<char>('a' + n % 26));
                writer.writeString(text);
                expected.str(text);
                break;
            }
            }
        }
        ASSERT_EQ(writer.bytes.size(), expected.data.size()) << "seed " << seed;
        // A plain == inside EXPECT_TRUE keeps a mismatch from printing two strings that can be
        // megabytes long.
        EXPECT_TRUE(writer.bytes == expected.data) << "seed " << seed;
    }
}

TEST_F(SceneFile, OlderVersionsLoadWithTheirDefaults)
{
    // Builds the same scene, one system with one STEP mesh, in either old layout. Version 1 lacks
    // childPick, stepFaceCount and the face id block; neither version has a picked face, selected
    // faces or the group uuids.
    const auto file = [](const char* header, int version) {
        Bytes b;
        b.str(header).i32(1);
        b.str("C").str("U0").identity().i32(0).i32(1).i32(8).i32(0).flag(true).i32(0);
        if (version >= 2)
            b.flag(false).i32(0);
        b.str("s").str("U1").identity().i32(1).i32(0).i32(MeshType::StepModel).flag(true).i32(0);
        if (version >= 2)
            b.flag(true).i32(0); // childPick, stepFaceCount 0
        b.i32(4).i32(36).vec3({0, 0, 0}).vec3({1, 0, 0}).vec3({0, 1, 0});
        b.i32(0).i32(0).i32(0).i32(12).i32(0).i32(1).i32(2);
        // Three ids stored as floats of 4 bytes. They become 2, 5 and 5, so the count is 5
        // although 0 was stored above; rounding 5.9 would have given 6.
        if (version >= 2)
            b.flag(true).i32(12).f32(2.0f).f32(5.9f).f32(5.0f);
        // A material name the loader does not know must fall back to the plain Material instead of
        // failing the load.
        b.str("NoSuchMaterial").vec3({1, 1, 1}).vec3({1, 1, 1}).i32(0);
        b.str("group").i32(0);
        return b.data;
    };
    for (int version : {1, 2}) {
        Scene scene;
        std::string error;
        ASSERT_TRUE(scene.load(
            write("old.scene", file(version == 1 ? "scene" : "scene_v2", version)), &error))
            << error;
        Mesh* step = scene.getMeshById("U1");
        ASSERT_NE(step, nullptr);
        // Neither old layout stores these two, so they must hold the values of a mesh with nothing
        // picked.
        EXPECT_EQ(step->pickedFace, -1);
        EXPECT_TRUE(step->selectedFaces.empty());
        EXPECT_EQ(step->material->name, "Material");
        if (version == 1) {
            EXPECT_FALSE(step->childPick);
            EXPECT_EQ(step->stepFaceCount, 0);
            EXPECT_TRUE(step->geometry->face_id.data.empty());
        } else {
            EXPECT_TRUE(step->childPick);
            // Face ids truncate toward zero; the largest gives the count.
            EXPECT_EQ(step->stepFaceCount, 5);
            EXPECT_TRUE(step->geometry->face_id.enabled);
        }
        EXPECT_EQ(scene.getCoordinates().front()->active, 1);
    }
}

TEST_F(SceneFile, TexturePixelsAreTakenOnlyWhenTheSizesMatch)
{
    // Width x height x channels against the stored count: a mismatch is
    // skipped and the fields after it stay aligned.
    struct Case
    {
        // Signed 32-bit values as in the file, so that negative sizes can be written too.
        int32_t width, height, channels;
        std::vector<unsigned char> pixels;
        bool taken;
    };
    // The last two cases would pass a bare comparison of counts: 0 x 5 x 4 = 0 matches an empty
    // list, and -1 x -1 x 4 = 4 matches four bytes. Refusing them takes a check of the sizes
    // themselves.
    const Case cases[] = {
        {1, 1, 4, {1, 2, 3, 4}, true},
        {2, 2, 4, {}, false},           // what our writer stores after a failed read-back
        {2, 2, 4, {1, 2, 3}, false},    // too few
        {1, 1, 3, {1, 2, 3, 4}, false}, // too many
        {0, 5, 4, {}, false},
        {-1, -1, 4, {1, 2, 3, 4}, false},
    };
    for (const Case& c : cases) {
        Bytes b;
        b.str("scene_v3").i32(2);
        // Two nodes with the same content: if the pixels of A were skipped by the wrong number of
        // bytes, B would be read from the wrong place.
        for (const char* uuid : {"A", "B"}) {
            b.str("img").str(uuid).identity().i32(1).i32(0).i32(MeshType::Image);
            b.flag(true).i32(0).flag(false).i32(0).i32(-1).i32(0);
            b.i32(4).i32(36).vec3({0, 0, 0}).vec3({1, 0, 0}).vec3({0, 1, 0});
            b.i32(0).i32(0).i32(0).i32(12).i32(0).i32(1).i32(2).flag(false).i32(0);
            b.str("MeshBasicMaterial").vec3({1, 1, 1}).vec3({1, 1, 1});
            b.i32(1)
                .i32(c.width)
                .i32(c.height)
                .i32(c.channels)
                .i32(static_cast<int32_t>(c.pixels.size()));
            b.data.append(c.pixels.begin(), c.pixels.end());
        }
        b.str("group").i32(0);
        Scene scene;
        std::string error;
        // A mismatch costs only the texture: the load must succeed, and the mesh keeps its
        // MeshBasicMaterial.
        ASSERT_TRUE(scene.load(write("tex.scene", b.data), &error)) << error;
        // The image nodes are top-level entries here, so they count as coordinates although their
        // kind is Image.
        ASSERT_EQ(scene.getCoordinateCount(), 2);
        for (Mesh* mesh : scene.layers["Coordinate"]) {
            auto* material = dynamic_cast<MeshBasicMaterial*>(mesh->material.get());
            ASSERT_NE(material, nullptr);
            EXPECT_EQ(material->texture != nullptr, c.taken);
        }
    }
}

TEST_F(SceneFile, MissingOrForeignFilesChangeNothing)
{
    Scene scene;
    fill(scene);
    const auto before = fingerprint(scene);
    std::string error;
    EXPECT_FALSE(scene.load(path("absent.scene"), &error));
    EXPECT_NE(error.find("does not exist"), std::string::npos);
    // The header is a well-formed string with a version the loader does not know, so its text is
    // what gets refused, not a short read.
    EXPECT_FALSE(scene.load(write("foreign.scene", Bytes().str("scene_v9").i32(0).data), &error));
    EXPECT_NE(error.find("Not a scene file"), std::string::npos);
    EXPECT_FALSE(scene.load(write("empty.scene", ""), &error));
    EXPECT_EQ(fingerprint(scene), before);

    EXPECT_FALSE(scene.save("", &error));
    EXPECT_FALSE(scene.save(path("no/such/folder/x.scene"), &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(SceneFile, EveryTruncationFailsClearlyAndChangesNothing)
{
    Scene source;
    fill(source);
    const std::string full = saveBytes(source, "full.scene");
    // Without the group-uuid block the file is a complete older file.
    const std::size_t legacyEnd = full.rfind(Bytes().str("group_uuids").data);
    ASSERT_NE(legacyEnd, std::string::npos);

    Scene target;
    fill(target);
    const auto before = fingerprint(target);
    // One target takes all the cuts, so it must still match the first fingerprint after each
    // failure. Length 0 is the empty file, and the full length is left out because it would load.
    for (std::size_t length = 0; length < full.size(); ++length) {
        if (length == legacyEnd)
            continue;
        std::string error;
        ASSERT_FALSE(target.load(write("cut.scene", full.substr(0, length)), &error))
            << "length " << length;
        ASSERT_FALSE(error.empty());
        ASSERT_EQ(fingerprint(target), before) << "length " << length;
    }
    std::string error;
    // After all those failures the same scene must still accept a good file.
    EXPECT_TRUE(loadFreeing(target, write("cut.scene", full.substr(0, legacyEnd)), error)) << error;
}

TEST_F(SceneFile, CorruptedCountsFailClearlyAndChangeNothing)
{
    Scene source;
    fill(source);
    const std::string full = saveBytes(source, "full.scene");
    int failures = 0;
    // A negative count, the largest positive one, and one that is smaller but still far beyond
    // what this file holds.
    for (int32_t bad : {-1, 0x7FFFFFFF, 0x00FFFFFF}) {
        // Moves by one byte and not by four, because strings and flags leave the fields after them
        // at any offset.
        for (std::size_t at = 0; at + 4 <= full.size(); ++at) {
            // A new target for each round, because a load that succeeds replaces its contents.
            Scene target;
            const std::string id = target.addCoordinate({0, 0, 0}, kUnitY, kUnitZ, "keep");
            target.getCoordinateById(id)->add(box("kept"));
            const auto before = fingerprint(target);
            std::string damaged = full;
            for (int i = 0; i < 4; ++i)
                damaged[at + static_cast<std::size_t>(i)] =
                    static_cast<char>((static_cast<uint32_t>(bad) >> (8 * i)) & 0xFF);
            std::string error;
            if (loadFreeing(target, write("bad.scene", damaged), error)) {
                continue; // a value that happened to stay plausible
            }
            ++failures;
            ASSERT_FALSE(error.empty());
            ASSERT_EQ(fingerprint(target), before) << "offset " << at;
        }
    }
    // Guards against a run in which each damaged file loads and the checks above are never
    // reached.
    EXPECT_GT(failures, 0);
    // The coordinate count itself, at a known place, is refused.
    std::string damaged = full;
    // Offset 12 is where the count starts, after 4 length bytes and the 8 characters of scene_v3.
    damaged.replace(12, 4, Bytes().i32(-1).data);
    Scene target;
    std::string error;
    EXPECT_FALSE(target.load(write("count.scene", damaged), &error));
    EXPECT_NE(error.find("invalid count"), std::string::npos);
}
