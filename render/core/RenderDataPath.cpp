#include "RenderDataPath.h"

#include <QCoreApplication>
#include <QDir>

std::string renderDataPath(const std::string& relative)
{
    const QString base =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return (base + "/data/").toStdString() + relative;
}
