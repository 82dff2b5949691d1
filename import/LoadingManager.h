#pragma once
// The loader of drawings, images and models. `load` picks a reader by the
// file's lower-cased extension and hands its new meshes to the caller, which
// places them in the scene and owns them from then on. The loader keeps
// non-owning pointers to what it returned and the box around everything it
// brought in (the mirror copies use it as a pivot). The workspace owner
// holds the one loader; everything here runs on the user-interface thread.
//
// A load is all or nothing: a reader that fails part way destroys what it
// built, and `load` returns an empty list with the reason in `lastError()`.

#include "geometry/Aabb.h"

#include <functional>
#include <string>
#include <vector>

class ImageProgress;
class Mesh;

enum class LoadFormat {
    ByExtension = 0,
    // Read as Gerber whatever the file is called.
    Gerber = 1,
};

class LoadingManager
{
public:
    // `images` is the workspace's image processor (not owned; may be null).
    explicit LoadingManager(ImageProgress* images = nullptr);
    LoadingManager(const LoadingManager&) = delete;
    LoadingManager& operator=(const LoadingManager&) = delete;
    virtual ~LoadingManager() = default;

    // The new meshes of the file, or an empty list with `lastError()` set.
    // The flag is accepted and ignored. Never throws. Virtual so that the
    // workspace can be handed a loader that reads nothing from disk.
    virtual std::vector<Mesh*> load(const std::wstring& path, LoadFormat format,
                                    bool unused = false);

    // Why the last `load` returned nothing; empty after a successful one.
    const std::string& lastError() const { return lastErrorText; }
    // What the user is to be told about the last successful `load` (a unit
    // the reader assumed, parts of the drawing it left out); empty after a
    // failed one.
    const std::vector<std::string>& lastNotes() const { return noteTexts; }

    // Forgets the meshes `load` returned; they belong to whoever took them.
    void release();

    // --- mesh files (STL, OBJ and whatever else assimp reads) ---
    // One mesh holding every part, smooth-shaded, centred on the origin when
    // `centre` is set.
    std::vector<Mesh*> loadBasicMesh2(const std::wstring& path, bool unused, bool centre);
    // A group with one flat-shaded child per part.
    std::vector<Mesh*> loadBasicMesh(const std::wstring& path, bool unused, bool centre);
    // Like loadBasicMesh, never centred, in the machine-part colour at
    // `opacity` (drawn opaque).
    std::vector<Mesh*> loadSTLMesh(const std::wstring& path, float opacity, bool unused);
    // The group of loadBasicMesh(path, false, true), or null.
    Mesh* loadSingleMesh(const std::wstring& path, bool unused);

    // --- the other readers `load` dispatches to ---
    std::vector<Mesh*> loadDxf(const std::wstring& path, bool unused);
    std::vector<Mesh*> loadStep(const std::wstring& path);
    std::vector<Mesh*> loadImageAsMesh(const std::wstring& path);
    // The SVG group in a list, or an empty list; records nothing and
    // reports no stage. Throws when the file cannot be read.
    std::vector<Mesh*> loadSvg(const std::wstring& path);
    // Throws to its direct callers (the board-layer import). With
    // `asOutline` the strokes are read as their centre lines whatever the
    // file is called (see MyGerberParser::load).
    std::vector<Mesh*> loadGerber(const std::wstring& path, bool asOutline = false);

    // Every mesh `load` returned, in order; not owned.
    std::vector<Mesh*> loadedMeshes;
    ImageProgress* imageProgress = nullptr;
    // The union of the world boxes of everything `load` returned.
    glm::AABB contentBox;

private:
    std::vector<Mesh*> dispatch(const std::wstring& path, LoadFormat format);
    // Runs a reader for the members that report failure by an empty list:
    // an exception becomes `lastErrorText` and a line on standard error.
    std::vector<Mesh*> reportFailure(const std::function<std::vector<Mesh*>()>& read);

    std::string lastErrorText;
    std::vector<std::string> noteTexts;
};
