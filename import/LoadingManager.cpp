#include "import/LoadingManager.h"

#include "geometry/FileHelper.h"
#include "import/svg/SvgParser.h"
#include "scene/Mesh.h"
#include "scene/Sigs.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// The board-layer and drill extensions, all read by the Gerber reader.
const char* const kGerberExtensions[] = {
    ".gbr", ".gdl", ".gtl", ".pho", ".gpt", ".gpb", ".gbl", ".gbp", ".grb", ".top",
    ".bot", ".gm2", ".gbo", ".gko", ".art", ".cmp", ".sol", ".gm3", ".gbs", ".gts",
    ".gto", ".gtp", ".gm1", ".gm4", ".xln", ".drl", ".pcb", ".wt5", ".txt", ".rou"};

bool isGerberExtension(const std::string& extension)
{
    for (const char* candidate : kGerberExtensions)
        if (extension == candidate)
            return true;
    return false;
}

// The last "." of the file name and what follows, ASCII letters lower-cased;
// empty for a name without a dot or whose only dot leads it (".dxf").
std::string lowerExtension(const fs::path& path)
{
    std::string extension = path.extension().string();
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

// Owns a reader's result until it is handed over, so a failure after the
// reader returned (growing the box) leaves nothing behind.
struct MeshListGuard
{
    std::vector<Mesh*> meshes;
    ~MeshListGuard()
    {
        for (Mesh* mesh : meshes)
            delete mesh;
    }
    std::vector<Mesh*> release() { return std::exchange(meshes, {}); }
};

} // namespace

LoadingManager::LoadingManager(ImageProgress* images) : imageProgress(images)
{
}

std::vector<Mesh*> LoadingManager::load(const std::wstring& path, LoadFormat format, bool)
{
    lastErrorText.clear();
    noteTexts.clear();
    try {
        MeshListGuard result{dispatch(path, format)};
        if (result.meshes.empty()) {
            noteTexts.clear();
            if (lastErrorText.empty())
                lastErrorText = "The file holds nothing that could be imported";
            return {};
        }
        glm::AABB grown = contentBox;
        for (Mesh* mesh : result.meshes)
            if (mesh)
                grown.extend(mesh->getWorldBounds());
        loadedMeshes.reserve(loadedMeshes.size() + result.meshes.size());
        contentBox = grown;
        std::vector<Mesh*> meshes = result.release();
        loadedMeshes.insert(loadedMeshes.end(), meshes.begin(), meshes.end());
        lastErrorText.clear();
        return meshes;
    } catch (const std::exception& error) {
        noteTexts.clear();
        lastErrorText = error.what();
        if (lastErrorText.empty())
            lastErrorText = "The file could not be read";
        return {};
    }
}

std::vector<Mesh*> LoadingManager::dispatch(const std::wstring& path, LoadFormat format)
{
    std::string utf8;
    try {
        utf8 = Utility::wideToUtf8(path);
    } catch (const std::range_error&) {
        throw std::runtime_error("locale not supported");
    }
    const fs::path file(utf8);
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) {
        if (ec && ec != std::errc::no_such_file_or_directory)
            throw fs::filesystem_error("Could not query the file", file, ec);
        throw std::runtime_error("File not found: " + utf8);
    }
    std::string extension = lowerExtension(file);
    if (extension.empty())
        throw std::runtime_error("The file name has no extension: " + utf8);
    if (format == LoadFormat::Gerber)
        extension = ".gbr";
    std::printf("extension is: %s \n", extension.c_str());

    if (extension == ".dxf") {
        Sigs::get()->sigLoadProgress(1);
        return loadDxf(path, false);
    }
    if (extension == ".step" || extension == ".stp")
        return loadStep(path);
    if (extension == ".png" || extension == ".jpg" || extension == ".bmp")
        return loadImageAsMesh(path);
    if (isGerberExtension(extension))
        return loadGerber(path);
    if (extension == ".svg") {
        // The stage is reported whatever the drawing gives.
        struct FinalStage
        {
            ~FinalStage() { Sigs::get()->sigLoadProgress(5); }
        } finalStage;
        std::vector<Mesh*> result;
        SvgParser reader;
        if (Mesh* group = reader.load(path)) {
            result.push_back(group);
            noteTexts.insert(noteTexts.end(), reader.leftOut.begin(), reader.leftOut.end());
        } else {
            // A drawing of a picture alone: what was left out is the reason.
            lastErrorText = "SVG drawing holds no path";
            for (const std::string& left : reader.leftOut)
                lastErrorText += "; " + left;
        }
        return result;
    }
    return loadBasicMesh2(path, false, true);
}

std::vector<Mesh*> LoadingManager::reportFailure(const std::function<std::vector<Mesh*>()>& read)
{
    try {
        return read();
    } catch (const std::exception& error) {
        lastErrorText = error.what();
        std::cerr << error.what() << '\n';
        return {};
    }
}

void LoadingManager::release()
{
    // Only forgotten: the returned meshes belong to whoever took them (the
    // scene, once they are imported), which destroys them.
    loadedMeshes.clear();
}

std::vector<Mesh*> LoadingManager::loadSvg(const std::wstring& path)
{
    std::vector<Mesh*> result;
    if (Mesh* group = SvgParser().load(path))
        result.push_back(group);
    return result;
}
