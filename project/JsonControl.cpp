/*
 * Moves a JSON object between memory and disk: reading parses with Qt, while writing formats
 * through JsonText and hands the bytes to SafeFileWrite.
 */
#include "project/JsonControl.h"

#include "geometry/SafeFileWrite.h"
#include "project/JsonText.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

bool JsonControl::readJsonFile(const QString& path, QJsonObject& object)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "文件打开失败:" << file.errorString();
        return false;
    }
    // Decoding first turns invalid UTF-8 bytes into replacement characters before the parser sees
    // them.
    const QString text = QString::fromUtf8(file.readAll());
    file.close();

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        qDebug() << "Json格式错误" << error.error;
    // A file holding {} does replace the caller's object, with an empty one.
    if (document.isObject())
        object = document.object();
    return true;
}

bool JsonControl::saveJsonFile(const QJsonObject& object, const QString& path)
{
    Utility::SafeFileWrite file(QFile::encodeName(path).toStdString());
    if (!file.open()) {
        qDebug() << "File open error";
        return false;
    }
    qDebug() << "File open!";
    const QByteArray text = JsonText::indented(object);
    // commit() runs only after a complete write, so a partly written text is not put in place.
    if (!file.write(text.constData(), std::size_t(text.size())) || !file.commit()) {
        qDebug() << "File write error" << QString::fromStdString(file.errorText());
        return false;
    }
    return true;
}
