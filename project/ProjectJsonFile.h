#pragma once
// The project JSON of a container or an auto-save: {"project": record}.

#include <QJsonObject>
#include <QString>

struct ProjectInfo;
class QIODevice;

namespace ProjectJsonFile {

// The file's JSON object through JsonControl::readJsonFile. False when the
// file cannot be opened or holds no JSON object: an unreadable project must
// not open as an empty one that the next save writes over the user's file.
bool read(const QString& path, QJsonObject& object);

// Writes {"project": info.toJson()} as indented UTF-8 JSON (which also
// stamps the record's save date); false when the write fails.
bool write(QIODevice& device, ProjectInfo& info);

} // namespace ProjectJsonFile
