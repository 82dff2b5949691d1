// The default-parameter files of an operation's kind.
#include "geometry/SafeFileWrite.h"
#include "model/DefaultParamFiles.h"
#include "model/Paths.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

// Looks in the project's folder first and falls back to the shipped one, so a saved file takes the
// place of a shipped file with the same name. fromDefaultConfig records which folder was chosen,
// even when opening or parsing then fails. Each failure returns an empty object.
QJsonObject Paths::open_file(QString name)
{
    QString path = DefaultParamFiles::projectFolder() + name;
    if (QFileInfo(path).isFile()) {
        fromDefaultConfig = false;
    } else {
        path = DefaultParamFiles::shippedFolder() + name;
        fromDefaultConfig = true;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "File open error" << path;
        return QJsonObject();
    }
    qDebug() << "File open!" << path;
    const QByteArray text = file.readAll();
    file.close();

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        qDebug() << QStringLiteral("Json格式错误") << parseError.error;
        return QJsonObject();
    }
    return document.isObject() ? document.object() : QJsonObject();
}

bool Paths::loadJsonFile(QString name)
{
    if (name.isEmpty())
        name = DefaultParamFiles::fileNameForType(static_cast<int32_t>(type));
    const QJsonObject object = open_file(name);
    // An object without keys counts as a failure, so a file holding just {} also gives false and
    // leaves the stored parameters untouched.
    if (object.isEmpty())
        return false;
    // The call is virtual, so a subclass reads its own keys too. The id and the cutters are
    // replaced along with the rest.
    fromJson(object);
    return true;
}

void Paths::save_file(QJsonObject object, QString name)
{
    if (name.isEmpty())
        name = DefaultParamFiles::fileNameForType(static_cast<int32_t>(type));
    QDir().mkpath(DefaultParamFiles::projectFolder());

    const QString path = DefaultParamFiles::projectFolder() + name;
    Utility::SafeFileWrite file(QFile::encodeName(path).toStdString());
    if (!file.open()) {
        qDebug() << "Path File save error" << path;
        return;
    }
    qDebug() << "Path File save!" << path;
    const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Indented);
    // The commit runs only after a successful write. A failure is just logged, since the caller
    // gets no result.
    if (!file.write(text.constData(), std::size_t(text.size())) || !file.commit())
        qDebug() << "Path File save error" << path;
}
