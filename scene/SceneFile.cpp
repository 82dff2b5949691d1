// Saving and loading the scene file "scene_v3": the coordinate systems with
// their subtrees, then the groups. Loading parses the whole file into new
// nodes first and replaces the scene's contents only when it all checks.

#include "scene/Scene.h"

#include "scene/AxisNodeMesh.h"
#include "scene/CoordinateAxes.h"
#include "scene/Mesh.h"
#include "scene/SceneByteReader.h"
#include "scene/SceneByteWriter.h"
#include "scene/SceneFileRecords.h"

#include "geometry/SafeFileWrite.h"
#include "render/core/MeshDashedLineMaterial.h"
#include "render/core/TextureItem.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

const char* const kHeader = "scene_v3";
const char* const kGroupTag = "group";
// Groups by member uuid, after the layer-and-index block that older readers
// stop at: members inside the coordinate systems survive a reload this way.
const char* const kGroupUuidTag = "group_uuids";

std::function<void(Mesh*)>& stepFaceCacheRebuilder()
{
    static std::function<void(Mesh*)> hook;
    return hook;
}

bool fail(std::string* error, const std::string& message)
{
    if (error)
        *error = message;
    return false;
}

// Where a group member sits among the top-level meshes: the first layer (in
// key order) that lists it and its position there, or ("", -1).
std::pair<std::string, int32_t>
topLevelPlace(const std::map<std::string, std::vector<Mesh*>>& layers, const Mesh* member)
{
    for (const auto& entry : layers)
        for (std::size_t i = 0; i < entry.second.size(); ++i)
            if (entry.second[i] == member)
                return {entry.first, static_cast<int32_t>(i)};
    return {std::string(), -1};
}

// Everything the file holds, parsed, before it is put into the scene.
struct StagedScene
{
    SceneFileRecords::ReadState records;
    std::vector<std::vector<std::pair<std::string, int32_t>>> groupPlaces;
    bool hasGroupUuids = false;
    std::vector<std::vector<std::string>> groupUuids;

    void discard()
    {
        for (Mesh* root : records.roots)
            SceneFileRecords::destroyTree(root);
        records.roots.clear();
        // The textures went with the materials that held them.
        records.textures.clear();
    }
};

void parseScene(SceneByteReader& in, StagedScene& staged)
{
    const std::string header = in.readString();
    if (header == "scene")
        staged.records.version = 1;
    else if (header == "scene_v2")
        staged.records.version = 2;
    else if (header == kHeader)
        staged.records.version = 3;
    else
        throw SceneFileError("Not a scene file: unknown header.");

    const std::size_t coordinates = in.readItemCount(89, "coordinate systems");
    for (std::size_t i = 0; i < coordinates; ++i)
        SceneFileRecords::readMesh(in, staged.records, nullptr);

    in.readString(); // the group tag, not checked
    const std::size_t groups = in.readItemCount(4, "groups");
    for (std::size_t g = 0; g < groups; ++g) {
        const std::size_t members = in.readItemCount(8, "group members");
        std::vector<std::pair<std::string, int32_t>> places;
        for (std::size_t m = 0; m < members; ++m) {
            std::string layer = in.readString();
            const int32_t index = in.readInt();
            places.emplace_back(std::move(layer), index);
        }
        staged.groupPlaces.push_back(std::move(places));
    }

    if (in.atEnd())
        return;
    if (in.readString() != kGroupUuidTag)
        return; // a later block this reader does not know
    staged.hasGroupUuids = true;
    const std::size_t uuidGroups = in.readItemCount(4, "groups");
    for (std::size_t g = 0; g < uuidGroups; ++g) {
        const std::size_t members = in.readItemCount(4, "group members");
        std::vector<std::string> ids;
        for (std::size_t m = 0; m < members; ++m)
            ids.push_back(in.readString());
        staged.groupUuids.push_back(std::move(ids));
    }
}

// The scene file's bytes: the header, the coordinate systems with their
// subtrees, the groups by layer and index, then the groups by member uuid.
std::string sceneBytes(const std::vector<Mesh*>& coordinateLayer,
                       const std::vector<std::vector<Mesh*>>& groups,
                       const std::map<std::string, std::vector<Mesh*>>& layers)
{
    SceneByteWriter out;
    std::vector<Mesh*> coordinates;
    std::size_t estimate = 1024;
    for (Mesh* entry : coordinateLayer)
        if (entry) {
            coordinates.push_back(entry);
            estimate += SceneFileRecords::estimatedBytes(*entry);
        }
    out.bytes.reserve(estimate);
    out.writeString(kHeader);
    out.writeInt(static_cast<int32_t>(coordinates.size()));
    for (Mesh* entry : coordinates)
        SceneFileRecords::writeMesh(out, *entry);

    out.writeString(kGroupTag);
    out.writeInt(static_cast<int32_t>(groups.size()));
    for (const std::vector<Mesh*>& group : groups) {
        out.writeInt(static_cast<int32_t>(group.size()));
        for (const Mesh* member : group) {
            const auto place = topLevelPlace(layers, member);
            out.writeString(place.first);
            out.writeInt(place.second);
        }
    }
    out.writeString(kGroupUuidTag);
    out.writeInt(static_cast<int32_t>(groups.size()));
    for (const std::vector<Mesh*>& group : groups) {
        int32_t count = 0;
        for (const Mesh* member : group)
            count += member ? 1 : 0;
        out.writeInt(count);
        for (const Mesh* member : group)
            if (member)
                out.writeString(member->uuid);
    }
    return std::move(out.bytes);
}

// The whole file, or false with an English `error`.
bool readSceneFile(const std::string& path, QByteArray& bytes, std::string* error)
{
    const QString name = QString::fromStdString(path);
    if (path.empty() || !QFileInfo::exists(name))
        return fail(error, "The scene file " + path + " does not exist.");
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, "The scene file " + path +
                               " cannot be opened: " + file.errorString().toStdString() + ".");
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(error, "The scene file " + path +
                               " cannot be read: " + file.errorString().toStdString() + ".");
    return true;
}

// Puts the read systems into the coordinate layer, the first one active.
void installCoordinates(std::vector<Mesh*>& list, const std::vector<Mesh*>& roots)
{
    list.clear();
    for (Mesh* root : roots) {
        list.push_back(root);
        if (auto* node = dynamic_cast<AxisNodeMesh*>(root)) {
            // The axes are kept in the matrix; without them a rotated system
            // would act as an upright one until it is activated again.
            CoordinateAxes::readBack(*node);
            node->activateThis(false);
        }
    }
    if (!list.empty())
        if (auto* first = dynamic_cast<AxisNodeMesh*>(list.front()))
            first->activateThis(true);
}

// The members of read group `g`: by uuid when the file has them (members
// inside the coordinate systems are found that way), else by layer and
// index among the top-level meshes.
std::vector<Mesh*> groupMembers(Scene& scene, const StagedScene& staged, std::size_t g)
{
    std::vector<Mesh*> members;
    if (staged.hasGroupUuids) {
        if (g < staged.groupUuids.size())
            for (const std::string& id : staged.groupUuids[g])
                if (Mesh* member = scene.getMeshById(id))
                    members.push_back(member);
        return members;
    }
    for (const auto& place : staged.groupPlaces[g]) {
        const auto layer = scene.layers.find(place.first);
        if (place.second >= 0 && layer != scene.layers.end() &&
            static_cast<std::size_t>(place.second) < layer->second.size())
            members.push_back(layer->second[static_cast<std::size_t>(place.second)]);
    }
    return members;
}

} // namespace

void Scene::setStepFaceCacheRebuilder(std::function<void(Mesh*)> rebuilder)
{
    stepFaceCacheRebuilder() = std::move(rebuilder);
}

std::string Scene::fileBytes()
{
    return sceneBytes(coordinateLayer(), meshGroups, layers);
}

bool Scene::save(const std::string& path, std::string* error)
{
    std::printf("SaveFile:%s\n", path.c_str());
    if (path.empty())
        return fail(error, "No file name was given for the scene.");

    const std::string bytes = fileBytes();
    std::string writeError;
    if (!Utility::writeFileReplacing(path, bytes.data(), bytes.size(), writeError))
        return fail(error, writeError);
    return true;
}

bool Scene::load(const std::string& path, std::string* error)
{
    QByteArray bytes;
    if (!readSceneFile(path, bytes, error))
        return false;

    StagedScene staged;
    if (!dashedLineMaterial)
        dashedLineMaterial = new MeshDashedLineMaterial();
    staged.records.sharedDashedLine = dashedLineMaterial;
    try {
        SceneByteReader in(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        parseScene(in, staged);
    } catch (const std::exception& e) {
        staged.discard();
        return fail(error, e.what());
    }

    // Everything checked: replace the coordinate systems' contents. The old
    // systems and what they held are retired, for the history may still
    // point at them.
    clear(false);
    const std::vector<Mesh*> previous = coordinateLayer();
    installCoordinates(coordinateLayer(), staged.records.roots);
    if (staged.records.dashedLineColoured) {
        dashedLineMaterial->currentColor = staged.records.dashedLineCurrentColour;
        dashedLineMaterial->color = staged.records.dashedLineColour;
    }
    for (Mesh* old : previous)
        if (std::find(retiredMeshes.begin(), retiredMeshes.end(), old) == retiredMeshes.end())
            retiredMeshes.push_back(old);
    if (stepFaceCacheRebuilder())
        for (auto& entry : layers)
            for (Mesh* top : entry.second)
                if (top)
                    stepFaceCacheRebuilder()(top);

    for (std::size_t g = 0; g < staged.groupPlaces.size(); ++g) {
        std::vector<Mesh*> members = groupMembers(*this, staged, g);
        for (Mesh* member : members)
            member->groupId = static_cast<int>(meshGroups.size());
        meshGroups.push_back(std::move(members));
    }
    return true;
}

QDataStream& operator<<(QDataStream& stream, const Scene*&)
{
    return stream;
}

QDataStream& operator>>(QDataStream& stream, Scene*&)
{
    return stream;
}
