// LoadingManager::loadGerber: one board file through its own reader.

#include "FileHelper.h"
#include "LoadingManager.h"
#include "gerber/MyGerberParser.h"

std::vector<Mesh*> LoadingManager::loadGerber(const std::wstring& path)
{
    MyGerberParser reader;
    if (!reader.load(Utility::wideToUtf8(path)))
        return {};
    return reader.toMeshes();
}
