// The project JSON ("tovrin.prj" in a project file) from outside: read as
// the project file is, then into the project record. A record read from
// any text writes JSON that reads back to the same JSON.
#include "tests/fuzz/FuzzSupport.h"

#include "project/ProjectInfo.h"
#include "project/ProjectJsonFile.h"

#include <QDate>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QByteArray written(ProjectInfo& info)
{
    return QJsonDocument(info.toJson()).toJson(QJsonDocument::Compact);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        fuzz::silenceLogs();
        ProjectInfo::setDateSource([] { return QDate(2025, 3, 9); });
        return true;
    }();
    (void)ready;

    const QString path = fuzz::privateFolder() + "/tovrin.prj";
    {
        QFile file(path);
        fuzz::require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                          file.write(reinterpret_cast<const char*>(data), qint64(size)) ==
                              qint64(size),
                      "input file not written");
    }
    QJsonObject root;
    if (!ProjectJsonFile::read(path, root))
        return 0;

    ProjectInfo info;
    info.fromJson(root.value("project").toObject());
    const QByteArray first = written(info);
    ProjectInfo again;
    again.fromJson(QJsonDocument::fromJson(first).object());
    fuzz::require(written(again) == first, "a project record changes over a JSON round trip");
    return 0;
}
