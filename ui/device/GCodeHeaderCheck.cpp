#include "ui/device/GCodeHeaderCheck.h"

#include "cutsim/HeaderFields.h"

#include <QFile>
#include <QHash>
#include <QLatin1String>

#include <string>

namespace {

constexpr int kHeaderLines = 100;
const QLatin1String kRecordPrefix(";@KSW|");

// The records a complete header holds exactly once.
const char* const kSingleTags[] = {"BEGIN",  "SCHEMA", "MACHINE", "MATERIAL", "STOCK",
                                   "ORIGIN", "CAM",    "TIME",    "END"};
// The records it holds one of per tool and per toolpath.
const char* const kListTags[] = {"TOOL", "TOOLPATH"};

} // namespace

bool isGCodeHeaderComplete(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QHash<QString, int> counts;
    for (int line = 0; line < kHeaderLines && !file.atEnd(); ++line) {
        const QString text = QString::fromUtf8(file.readLine()).trimmed();
        if (!text.startsWith(kRecordPrefix))
            continue;
        // The record's kind as the one header reader tells markers apart.
        const std::string record = text.toUtf8().toStdString();
        const auto count = [&](const char* tag) {
            if (cutsim::isMarkerOf(record, tag))
                ++counts[QLatin1String(tag)];
        };
        for (const char* tag : kSingleTags)
            count(tag);
        for (const char* tag : kListTags)
            count(tag);
        if (cutsim::isMarkerOf(record, "END"))
            break;
    }
    for (const char* tag : kSingleTags)
        if (counts.value(QLatin1String(tag)) != 1)
            return false;
    for (const char* tag : kListTags)
        if (counts.value(QLatin1String(tag)) < 1)
            return false;
    return true;
}
