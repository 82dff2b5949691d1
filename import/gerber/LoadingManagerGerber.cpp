// LoadingManager::loadGerber: one board file through its own reader.

#include "geometry/FileHelper.h"
#include "import/LoadingManager.h"
#include "import/gerber/MyGerberParser.h"

// Reads one board file with a fresh reader; a load that returns false gives no meshes and no
// notes, otherwise the reader's notes are appended to noteTexts.
std::vector<Mesh*> LoadingManager::loadGerber(const std::wstring& path, bool asOutline)
{
    MyGerberParser reader;
    if (!reader.load(Utility::wideToUtf8(path), asOutline))
        return {};
    std::vector<Mesh*> meshes = reader.toMeshes();
    noteTexts.insert(noteTexts.end(), reader.notes.begin(), reader.notes.end());
    return meshes;
}
