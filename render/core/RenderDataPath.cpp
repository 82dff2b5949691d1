#include "RenderDataPath.h"

#include "AppPaths.h"

std::string renderDataPath(const std::string& relative)
{
    return getAppDataPath(QByteArray::fromStdString(relative)).toStdString();
}
