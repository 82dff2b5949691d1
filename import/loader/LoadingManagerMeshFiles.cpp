// The mesh-file members of LoadingManager: thin over the reader and the
// mesh builders in this folder.

#include "import/LoadingManager.h"

#include "geometry/FileHelper.h"
#include "import/loader/MeshFileContent.h"
#include "import/loader/MeshFileMeshes.h"
#include "scene/Mesh.h"
#include "scene/Sigs.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>

namespace {

// The colour of the machine's part models.
const glm::vec3 kMachinePartColour{0.16f, 0.73f, 0.168f};

// Shared first half of the three loaders below, which call it inside reportFailure, so the throw
// for an empty name leaves through that wrapper. Progress goes to 1 before the parse and to 3 only
// once the content is back; the callers carry on with 4 and 5.
MeshFileContent readReported(const std::string& utf8, bool joinVertices)
{
    std::printf("loading [%s]\n", utf8.c_str());
    if (utf8.empty())
        throw std::runtime_error("The file name is empty");
    Sigs::get()->sigLoadProgress(1);
    MeshFileContent content = readMeshFile(utf8, joinVertices);
    Sigs::get()->sigLoadProgress(3);
    return content;
}

} // namespace

std::vector<Mesh*> LoadingManager::loadBasicMesh2(const std::wstring& path, bool, bool centre)
{
    return reportFailure([&]() -> std::vector<Mesh*> {
        const std::string utf8 = Utility::wideToUtf8(path);
        // True asks the reader to join vertices; the two group loaders below pass false. The
        // result here is one merged mesh instead of a group of parts.
        const MeshFileContent content = readReported(utf8, true);
        Sigs::get()->sigLoadProgress(4);
        Sigs::get()->sigLoadProgress(5);
        return {buildMergedMesh(content, utf8, centre)};
    });
}

std::vector<Mesh*> LoadingManager::loadBasicMesh(const std::wstring& path, bool, bool centre)
{
    return reportFailure([&]() -> std::vector<Mesh*> {
        const std::string utf8 = Utility::wideToUtf8(path);
        const MeshFileContent content = readReported(utf8, false);
        Sigs::get()->sigLoadProgress(4);
        // No colour override and full opacity, unlike loadSTLMesh, which passes the fixed machine
        // part colour and its caller's opacity. Step 5 is reported only after the group is built,
        // so a throw in the build leaves progress at 4.
        Mesh* group = buildPartGroup(content, utf8, centre, std::nullopt, 1.0f);
        Sigs::get()->sigLoadProgress(5);
        return {group};
    });
}

std::vector<Mesh*> LoadingManager::loadSTLMesh(const std::wstring& path, float opacity, bool)
{
    return reportFailure([&]() -> std::vector<Mesh*> {
        const std::string utf8 = Utility::wideToUtf8(path);
        const MeshFileContent content = readReported(utf8, false);
        Sigs::get()->sigLoadProgress(4);
        // Centring is fixed to false here, and the unnamed bool parameter has no effect.
        Mesh* group = buildPartGroup(content, utf8, false, kMachinePartColour, opacity);
        Sigs::get()->sigLoadProgress(5);
        return {group};
    });
}

Mesh* LoadingManager::loadSingleMesh(const std::wstring& path, bool)
{
    // Always asks for centring. On success loadBasicMesh returns exactly one entry, the group
    // holding the parts, so front() drops nothing; an empty list becomes null, which callers must
    // check for.
    const std::vector<Mesh*> meshes = loadBasicMesh(path, false, true);
    return meshes.empty() ? nullptr : meshes.front();
}
