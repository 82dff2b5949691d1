#pragma once
// Reads a JSON object from a file and writes one to a file.

#include <QJsonObject>
#include <QString>

class JsonControl
{
public:
    // True when the file could be opened. A text that is not a JSON object
    // (an array, or one that does not parse) leaves `object` as it was; a
    // parse error is only logged. Callers that need content test the object.
    static bool readJsonFile(const QString& path, QJsonObject& object);
    // Indented JSON in UTF-8, written through a temporary file and renamed
    // into place; false when the file cannot be written, and then the old
    // file is untouched.
    static bool saveJsonFile(const QJsonObject& object, const QString& path);
};
