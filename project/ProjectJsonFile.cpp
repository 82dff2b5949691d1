#include "project/ProjectJsonFile.h"

#include "project/JsonControl.h"
#include "project/JsonText.h"
#include "project/ProjectInfo.h"

#include <QIODevice>

namespace ProjectJsonFile {

bool read(const QString& path, QJsonObject& object)
{
    // readJsonFile replaces the object only with a parsed JSON object, so a
    // key that project files never hold still being there means the file
    // held nothing usable.
    const QString unread = QStringLiteral("\u0001unread");
    QJsonObject result{{unread, true}};
    if (!JsonControl::readJsonFile(path, result) || result.contains(unread))
        return false;
    object = result;
    return true;
}

bool write(QIODevice& device, ProjectInfo& info)
{
    const QJsonObject root{{"project", info.toJson()}};
    const QByteArray text = JsonText::indented(root);
    return device.write(text) == text.size();
}

} // namespace ProjectJsonFile
