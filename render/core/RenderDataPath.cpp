/*
 * Resolves a relative data path through `getAppDataPath`, converting between `std::string` and
 * Qt's types.
 */
#include "render/core/RenderDataPath.h"

#include "base/AppPaths.h"

std::string renderDataPath(const std::string& relative)
{
    return getAppDataPath(QByteArray::fromStdString(relative)).toStdString();
}
